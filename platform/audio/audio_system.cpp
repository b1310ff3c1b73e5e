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

AudioSystem::AudioSystem(World& owner, std::unique_ptr<AudioBackend> audioBackend)
    : world(owner), output(std::move(audioBackend)) {
    assert(output && "AudioSystem needs a backend");
    output->SetListener(volume, paused);
}

void AudioSystem::SetListenerVolume(float value) {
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
    listenerScratch.clear();
    world.FindObjectsOfType(listenerScratch);
    for (AudioListener* l : listenerScratch)
        if (l->isActiveAndEnabled()) return l;
    return nullptr;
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
    for (const RaycastHit& hit : physics->RaycastAll(from, (to - from) / distance, distance)) {
        if (hit.rigidbody || !hit.collider || hit.collider->isTrigger) continue;
        const GameObject& o = hit.gameObject();
        if (&o == &own || own.IsDescendantOf(o) || o.IsDescendantOf(own)) continue;
        if (++walls == MAX_WALLS) break;
    }
    return 1 - std::pow(WALL_PASS, static_cast<float>(walls));
}

void AudioSystem::Track(AudioSource& source) {
    if (std::find(sounding.begin(), sounding.end(), &source) == sounding.end()) sounding.push_back(&source);
}

void AudioSystem::Untrack(AudioSource& source) {
    std::erase(sounding, &source);
}

void AudioSystem::Animate(float, float unscaledDt) {
    output->Update(unscaledDt);
    frameSeconds += unscaledDt;
}

void AudioSystem::AfterLateUpdate() {
    const AudioListener* ears = listener();
    if (ears) output->SetListenerPose(ears->transform().position(), ears->transform().right());
    for (std::size_t i = 0; i < sounding.size();) {
        AudioSource* source = sounding[i];
        float obstruction = source->spatialBlend > 0 ? ObstructionBetween(ears, *source) : 0.0f;
        if (source->Follow(obstruction, frameSeconds))
            ++i;
        else
            sounding.erase(sounding.begin() + static_cast<std::ptrdiff_t>(i));
    }
    frameSeconds = 0;
}

} // namespace platform
