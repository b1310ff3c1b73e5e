#include "platform/audio/audio_source.h"

#include "platform/audio/audio_system.h"
#include "platform/core/game_object.h"
#include "platform/core/world.h"

#include <algorithm>
#include <string>

namespace platform {

AudioBackend* AudioSource::Backend() const {
    AudioSystem* system = world().Get<AudioSystem>();
    return system ? &system->backend() : nullptr;
}

VoiceParams AudioSource::Params(float volumeScale) const {
    VoiceParams p;
    p.volume = mute ? 0.0f : std::clamp(volume * volumeScale, 0.0f, 1.0f);
    p.pitch = pitch;
    p.loop = loop;
    p.spatialBlend = spatialBlend;
    p.position = transform().position();
    return p;
}

void AudioSource::Play() {
    if (!clip) {
        world().log.Warning("AudioSource on \"" + PathOf(&gameObject()) + "\" has no clip to play");
        return;
    }
    AudioBackend* backend = Backend();
    if (backend) {
        if (mainVoice) backend->Stop(mainVoice);
        mainVoice = backend->Play(*clip, Params(1));
    }
    mainClip = clip;
    if (WorldObserver* o = world().observer()) o->OnAudio(*this, "play", clip->name);
}

void AudioSource::PlayOneShot(const std::shared_ptr<const AudioClip>& oneShot, float volumeScale) {
    if (!oneShot) {
        world().log.Warning("AudioSource on \"" + PathOf(&gameObject()) + "\": PlayOneShot without a clip");
        return;
    }
    if (AudioBackend* backend = Backend()) {
        std::erase_if(oneShots, [&](VoiceId v) { return !backend->IsAlive(v); });
        VoiceParams p = Params(volumeScale);
        p.loop = false; // a one-shot never repeats
        oneShots.push_back(backend->Play(*oneShot, p));
    }
    if (WorldObserver* o = world().observer()) o->OnAudio(*this, "one_shot", oneShot->name);
}

void AudioSource::Stop() {
    // A paused main clip counts as playing here: stopping it is a real change.
    const AudioBackend* backend = Backend();
    bool wasPlaying = backend && mainVoice && backend->IsAlive(mainVoice);
    std::string name = mainClip ? mainClip->name : "";
    Silence();
    if (wasPlaying)
        if (WorldObserver* o = world().observer()) o->OnAudio(*this, "stop", name);
}

void AudioSource::Silence() {
    if (AudioBackend* backend = Backend()) {
        if (mainVoice) backend->Stop(mainVoice);
        for (VoiceId v : oneShots)
            backend->Stop(v);
    }
    mainVoice = 0;
    mainClip = nullptr;
    oneShots.clear();
}

void AudioSource::Pause() {
    if (AudioBackend* backend = Backend()) {
        if (mainVoice) backend->SetPaused(mainVoice, true);
        for (VoiceId v : oneShots)
            backend->SetPaused(v, true);
    }
}

void AudioSource::UnPause() {
    if (AudioBackend* backend = Backend()) {
        if (mainVoice) backend->SetPaused(mainVoice, false);
        for (VoiceId v : oneShots)
            backend->SetPaused(v, false);
    }
}

bool AudioSource::isPlaying() const {
    const AudioBackend* backend = Backend();
    return backend && mainVoice && backend->IsPlaying(mainVoice);
}

float AudioSource::time() const {
    const AudioBackend* backend = Backend();
    return backend && mainVoice ? backend->Position(mainVoice) : 0.0f;
}

void AudioSource::OnEnable() {
    if (playOnAwake && clip) Play();
}

void AudioSource::OnDisable() {
    Silence();
}

void AudioSource::OnDestroy() {
    Silence();
}

} // namespace platform
