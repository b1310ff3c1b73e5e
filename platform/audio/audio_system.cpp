#include "platform/audio/audio_system.h"

#include "platform/audio/audio_listener.h"
#include "platform/core/math.h"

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
    std::vector<AudioListener*> all;
    world.FindObjectsOfType(all);
    for (AudioListener* l : all)
        if (l->isActiveAndEnabled()) return l;
    return nullptr;
}

void AudioSystem::Animate(float, float unscaledDt) {
    output->Update(unscaledDt);
}

} // namespace platform
