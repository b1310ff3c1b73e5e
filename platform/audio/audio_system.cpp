#include "platform/audio/audio_system.h"

#include "platform/audio/audio_listener.h"
#include "platform/audio/audio_source.h"
#include "platform/core/game_object.h"
#include "platform/core/math.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_system.h"

#include <algorithm>
#include <cassert>
#include <cmath>

namespace platform {

// The backend must not be null. It receives the starting volume and pause at once, so both sides
// agree from the first voice.
AudioSystem::AudioSystem(World& owner, std::unique_ptr<AudioBackend> audioBackend)
    : world(owner), output(std::move(audioBackend)) {
    assert(output && "AudioSystem needs a backend");
    output->SetListener(volume, paused);
}

void AudioSystem::SetListenerVolume(float value) {
    // NaN becomes silence, since clamping by comparison cannot be relied on to catch it.
    volume = std::isnan(value) ? 0.0f : Clamp01(value);
    output->SetListener(volume, paused);
}

void AudioSystem::SetListenerPause(bool value) {
    paused = value;
    output->SetListener(volume, paused);
}

void AudioSystem::SetSuspended(bool value) {
    if (value == outputSuspended) return;
    outputSuspended = value;
    output->SetSuspended(value);
}

void AudioSystem::SetListenerVolume(World& w, float value) {
    if (AudioSystem* s = w.Get<AudioSystem>())
        s->SetListenerVolume(value);
    else
        w.log.Warning("listener volume ignored: the world has no AudioSystem");
}

void AudioSystem::SetListenerPause(World& w, bool value) {
    if (AudioSystem* s = w.Get<AudioSystem>())
        s->SetListenerPause(value);
    else
        w.log.Warning("listener pause ignored: the world has no AudioSystem");
}

float AudioSystem::ListenerVolume(const World& w) {
    const AudioSystem* s = w.Get<AudioSystem>();
    return s ? s->volume : 1.0f;
}

bool AudioSystem::ListenerPause(const World& w) {
    const AudioSystem* s = w.Get<AudioSystem>();
    return s && s->paused;
}

AudioListener* AudioSystem::listener() const {
    // The world keeps the listeners at hand; only with several live ones does hierarchy order
    // (the first found walking the scene) need the walk.
    Component* only = nullptr;
    for (Component* c : world.ComponentsOfType<AudioListener>()) {
        if (c->destroying() || !c->isActiveAndEnabled()) continue;
        if (only) {
            listenerScratch.clear();
            world.FindObjectsOfType(listenerScratch);
            for (AudioListener* l : listenerScratch)
                if (l->isActiveAndEnabled()) return l;
            return nullptr;
        }
        only = c;
    }
    return static_cast<AudioListener*>(only);
}

float AudioSystem::ObstructionAt(const AudioSource& source) {
    return ObstructionBetween(listener(), source);
}

float AudioSystem::ObstructionBetween(const AudioListener* ears, const AudioSource& source) {
    Physics* physics = world.Get<Physics>();
    if (!ears || !physics) return 0;
    const Vec3 from = ears->transform().position(), to = source.transform().position();
    const float distance = glm::distance(from, to);
    if (distance < 1e-3f) return 0;
    const GameObject& own = source.gameObject();
    int walls = 0;
    // Walls are static: the bodies on the way (goods, carts, enemies) are left out before any shape test.
    for (const RaycastHit& hit : physics->RaycastAllStatic(from, (to - from) / distance, distance)) {
        if (hit.rigidbody || !hit.collider || hit.collider->isTrigger) continue;
        const GameObject& o = hit.gameObject();
        if (&o == &own || own.IsDescendantOf(o) || o.IsDescendantOf(own)) continue;
        if (++walls == MAX_WALLS) break;
    }
    return 1 - std::pow(WALL_PASS, static_cast<float>(walls));
}

void AudioSystem::Track(AudioSource& source) {
    if (std::find_if(sounding.begin(), sounding.end(), [&](const Followed& f) { return f.source == &source; }) ==
        sounding.end())
        sounding.push_back({&source, source.heardObstruction(), source.obstructionMeasured()});
}

void AudioSystem::Untrack(AudioSource& source) {
    std::erase_if(sounding, [&](const Followed& f) { return f.source == &source; });
}

void AudioSystem::Animate(float, float unscaledDt) {
    output->Update(unscaledDt);
    frameSeconds += unscaledDt;
}

void AudioSystem::AfterLateUpdate() {
    const AudioListener* ears = listener();
    if (ears) output->SetListenerPose(ears->transform().position(), ears->transform().right());
    // Rays for this frame: first every positioned source that has none yet, then the others in turn.
    const bool walls = ears && world.Get<Physics>();
    int rays = 0;
    for (Followed& f : sounding) {
        f.fresh = false;
        if (!(f.source->spatialBlend > 0) || !walls) {
            f.obstruction = 0;
            f.measured = false;
        } else if (!f.measured && rays < MAX_OBSTRUCTION_RAYS) {
            f.obstruction = ObstructionBetween(ears, *f.source);
            f.measured = f.fresh = true;
            ++rays;
        } else if (!f.measured) {
            f.obstruction = f.source->heardObstruction(); // stays as it is until its turn
        }
    }
    const std::size_t count = sounding.size(), start = nextRay;
    for (std::size_t k = 0; k < count && rays < MAX_OBSTRUCTION_RAYS; ++k) {
        const std::size_t i = (start + k) % count;
        Followed& f = sounding[i];
        if (!f.measured || f.fresh) continue;
        f.obstruction = ObstructionBetween(ears, *f.source);
        ++rays;
        nextRay = (i + 1) % count;
    }
    raysLastFrame = rays;
    for (std::size_t i = 0; i < sounding.size();) {
        Followed& f = sounding[i];
        if (f.source->Follow(f.obstruction, frameSeconds)) {
            ++i;
        } else {
            sounding.erase(sounding.begin() + static_cast<std::ptrdiff_t>(i));
            if (nextRay > i) --nextRay;
        }
    }
    if (nextRay >= sounding.size()) nextRay = 0;
    frameSeconds = 0;
}

} // namespace platform
