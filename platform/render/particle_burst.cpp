/*
 * Launches a burst of particles, moves them each frame and retires them. Start emits unless Emit
 * has already run, and Update ages and culls the shared list until it is empty. The emitted flag
 * keeps Update from ending a burst that hasn't begun, and finished makes the ending happen once
 * per burst. Emit clears finished, so an object that is kept can play again.
 */
#include "platform/render/particle_burst.h"

#include "platform/core/game_object.h"
#include "platform/core/reflection.h"
#include "platform/core/world.h"

#include <algorithm>
#include <cmath>

namespace platform {

void ParticleBurst::Emit() {
    live.clear();
    emitted = true;
    finished = false;
    const int n = std::clamp(count, 0, 10000);
    if (n != count)
        world().log.Warning("ParticleBurst on \"" + gameObject().name() + "\": bad count, using " + std::to_string(n));
    live.reserve(static_cast<std::size_t>(n));
    Random& random = world().random;
    const Vec3 origin = transform().position();
    const Quat rotation = transform().rotation();
    // Spread 60 gives 0.5, so z is drawn from 0.5 to 1; spread 180 gives -1, which covers the
    // whole sphere.
    const float cosSpread = std::cos(std::clamp(spread, 0.0f, 180.0f) * DEG2RAD);
    for (int i = 0; i < n; ++i) {
        // A direction uniform over the cone's cap: cos(angle) uniform in [cosSpread, 1].
        const float z = random.Range(cosSpread, 1.0f);
        const float around = random.Range(0.0f, 360.0f) * DEG2RAD;
        const float r = std::sqrt(std::max(0.0f, 1.0f - z * z));
        const Vec3 direction = rotation * Vec3{r * std::cos(around), r * std::sin(around), z};
        Particle p;
        p.position = origin;
        p.velocity = direction * (std::max(speed, 0.0f) * random.Range(0.5f, 1.0f));
        p.lifetime = std::max(lifetime, 0.0f) * random.Range(0.75f, 1.0f);
        p.size = size;
        live.push_back(p);
    }
}

Color ParticleBurst::ColorOf(const Particle& p) const {
    Color c = color;
    // Alpha falls linearly: age 0.1 of lifetime 0.4 keeps 75%. A zero lifetime is fully
    // transparent and avoids the division.
    c.a *= p.lifetime > 0 ? Clamp01(1.0f - p.age / p.lifetime) : 0.0f;
    return c;
}

void ParticleBurst::Start() {
    if (!emitted) Emit();
}

void ParticleBurst::Update() {
    if (finished) return;
    const float dt = world().time().deltaTime();
    if (dt > 0) {
        for (Particle& p : live) {
            p.age += dt;
            // Velocity changes before position, so the move already includes this frame's gravity.
            p.velocity.y -= gravity * dt;
            p.position += p.velocity * dt;
        }
        std::erase_if(live, [](const Particle& p) { return p.age >= p.lifetime; });
    }
    // Checked even when dt is 0, so a burst with count 0 finishes on its first update.
    if (emitted && live.empty()) {
        finished = true;
        if (destroyWhenDone) world().Destroy(gameObject());
    }
}

void ParticleBurst::Describe(TypeRegistry& registry) {
    using P = ParticleBurst;
    registry.Register<P>("ParticleBurst")
        .Field("count", &P::count)
        .Field("speed", &P::speed)
        .Field("lifetime", &P::lifetime)
        .Field("size", &P::size)
        .Field("color", &P::color)
        .Field("gravity", &P::gravity)
        .Field("spread", &P::spread)
        .Field("destroyWhenDone", &P::destroyWhenDone)
        .Property<bool>(
            "enabled", [](const P& p) { return p.enabled(); }, [](P& p, bool v) { p.SetEnabled(v); })
        .Method("Emit", &P::Emit);
}

} // namespace platform
