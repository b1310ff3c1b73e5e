/*
 * Describes two effect components to the type registry, so that their settings can be read and
 * written by name. Plain members go in as fields, while values that must pass through a setter go
 * in as getter and setter pairs.
 */
#include "platform/render/effects_registration.h"

#include "platform/core/reflection.h"
#include "platform/render/line_renderer.h"
#include "platform/render/particle_burst.h"

namespace platform {

void RegisterEffectTypes(TypeRegistry& registry) {
    // Both types are registered together, so finding the first one means the second is there too
    // and a repeated call changes nothing.
    if (registry.Find("LineRenderer")) return;
    using L = LineRenderer;
    // The positions go through SetPositions and SetPositionCount, so a write from a scene file
    // takes the same path as one from code.
    registry.Register<L>("LineRenderer")
        .Property<std::vector<Vec3>>(
            "positions", [](const L& l) { return l.positions(); },
            [](L& l, std::vector<Vec3> v) { l.SetPositions(std::move(v)); })
        .Property<int>(
            "positionCount", [](const L& l) { return l.positionCount(); }, [](L& l, int n) { l.SetPositionCount(n); })
        .Field("width", &L::width)
        .Field("color", &L::color)
        .Field("useWorldSpace", &L::useWorldSpace)
        .Property<bool>(
            "enabled", [](const L& l) { return l.enabled(); }, [](L& l, bool v) { l.SetEnabled(v); });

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
