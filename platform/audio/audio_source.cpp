/*
 * Starts, updates and ends the voices of one object. Play and PlayOneShot enrol the source with
 * the AudioSystem, start a voice in the backend and keep its id. The system then calls Follow each
 * frame, which drops ended voices and sends fresh parameters to the rest until none are left.
 * Stop, OnDisable and OnDestroy all end in Silence, which stops the voices and withdraws the
 * source.
 */
#include "platform/audio/audio_source.h"

#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_system.h"
#include "platform/core/game_object.h"
#include "platform/core/reflection.h"
#include "platform/core/world.h"

#include <algorithm>
#include <string>

namespace platform {

AudioSystem* AudioSource::System() const {
    return world().Get<AudioSystem>();
}

AudioBackend* AudioSource::Backend() const {
    AudioSystem* system = System();
    return system ? &system->backend() : nullptr;
}

// Muting sends volume 0 instead of stopping, so a muted voice keeps its place. The product is
// clamped: volume 0.8 at scale 0.5 gives 0.4, volume 1 at scale 3 gives 1. Loop is the source's
// own, so one-shot callers must clear it.
VoiceParams AudioSource::Params(float volumeScale) const {
    VoiceParams p;
    p.volume = mute ? 0.0f : std::clamp(volume * volumeScale, 0.0f, 1.0f);
    p.pitch = pitch;
    p.loop = loop;
    p.spatialBlend = spatialBlend;
    p.position = transform().position();
    p.obstruction = p.spatialBlend > 0 ? obstruction : 0.0f;
    return p;
}

// Must run before Params, so that a new voice starts with the measured obstruction. A source that
// is already sounding keeps its eased value.
void AudioSource::StartFollowing(AudioSystem& system) {
    if (!obstructionKnown && spatialBlend > 0) {
        obstruction = system.ObstructionAt(*this);
        obstructionKnown = true;
    }
    system.Track(*this);
}

// Returning false tells the AudioSystem to drop the source from its list. Easing moves by
// unscaledDt * 10 of the gap: at 0.02 s, going from 0 towards 0.65 gives 0.13. The cap at 1 keeps
// a long frame from overshooting.
bool AudioSource::Follow(float target, float unscaledDt) {
    AudioBackend* backend = Backend();
    if (!backend) return false;
    std::erase_if(oneShots, [&](const OneShot& s) { return !backend->IsAlive(s.voice); });
    if (mainVoice && !backend->IsAlive(mainVoice)) mainVoice = 0;
    if (!mainVoice && oneShots.empty()) {
        // Forgotten so that the next start measures the walls afresh instead of easing from an old
        // value.
        obstructionKnown = false;
        return false;
    }
    // Eased over about a tenth of a second, so walking past a door frame does not click.
    obstruction = obstructionKnown ? obstruction + (target - obstruction) * std::min(1.0f, unscaledDt * 10) : target;
    obstructionKnown = true;
    if (mainVoice) backend->SetParams(mainVoice, Params(1));
    for (const OneShot& s : oneShots) {
        VoiceParams p = Params(s.volumeScale);
        // Params copied the source's loop flag, which must not reach a one-shot.
        p.loop = false;
        backend->SetParams(s.voice, p);
    }
    return true;
}

void AudioSource::Play() {
    if (!clip) {
        world().log.Warning("AudioSource on \"" + PathOf(&gameObject()) + "\" has no clip to play");
        return;
    }
    // Without an AudioSystem no voice starts, yet the clip is still remembered and the observer
    // still told.
    if (AudioSystem* system = System()) {
        StartFollowing(*system);
        AudioBackend& backend = system->backend();
        if (mainVoice) backend.Stop(mainVoice);
        mainVoice = backend.Play(*clip, Params(1));
    }
    // Stop reports this name, even if clip is assigned something else meanwhile.
    mainClip = clip;
    if (WorldObserver* o = world().observer()) o->OnAudio(*this, "play", clip->name);
}

void AudioSource::PlayOneShot(const std::shared_ptr<const AudioClip>& oneShot, float volumeScale) {
    if (!oneShot) {
        world().log.Warning("AudioSource on \"" + PathOf(&gameObject()) + "\": PlayOneShot without a clip");
        return;
    }
    if (AudioSystem* system = System()) {
        StartFollowing(*system);
        AudioBackend& backend = system->backend();
        // Clears ended voices here as well as in Follow, so many shots within one frame do not
        // pile up dead entries.
        std::erase_if(oneShots, [&](const OneShot& s) { return !backend.IsAlive(s.voice); });
        VoiceParams p = Params(volumeScale);
        p.loop = false; // a one-shot never repeats
        oneShots.push_back(OneShot{backend.Play(*oneShot, p), volumeScale});
    }
    if (WorldObserver* o = world().observer()) o->OnAudio(*this, "one_shot", oneShot->name);
}

void AudioSource::Stop() {
    // A paused main clip counts as playing here: stopping it is a real change.
    const AudioBackend* backend = Backend();
    // Read before Silence, which clears the voice and the clip name. One-shots alone cause no
    // "stop" event.
    bool wasPlaying = backend && mainVoice && backend->IsAlive(mainVoice);
    std::string name = mainClip ? mainClip->name : "";
    Silence();
    if (wasPlaying)
        if (WorldObserver* o = world().observer()) o->OnAudio(*this, "stop", name);
}

void AudioSource::Silence() {
    if (AudioSystem* system = System()) {
        AudioBackend& backend = system->backend();
        if (mainVoice) backend.Stop(mainVoice);
        for (const OneShot& s : oneShots)
            backend.Stop(s.voice);
        // The AudioSystem holds a plain pointer to this source, so it has to be removed before the
        // source is destroyed.
        system->Untrack(*this);
    }
    mainVoice = 0;
    mainClip = nullptr;
    oneShots.clear();
    obstructionKnown = false;
}

// The voice ids are kept, so UnPause can resume the same voices.
void AudioSource::Pause() {
    if (AudioBackend* backend = Backend()) {
        if (mainVoice) backend->SetPaused(mainVoice, true);
        for (const OneShot& s : oneShots)
            backend->SetPaused(s.voice, true);
    }
}

void AudioSource::UnPause() {
    if (AudioBackend* backend = Backend()) {
        if (mainVoice) backend->SetPaused(mainVoice, false);
        for (const OneShot& s : oneShots)
            backend->SetPaused(s.voice, false);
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

// Harmless after OnDisable: the ids are already cleared and there is nothing left to untrack.
void AudioSource::OnDestroy() {
    Silence();
}

void AudioSource::Describe(TypeRegistry& registry) {
    using OneShot = void (AudioSource::*)(const std::shared_ptr<const AudioClip>&);
    // The cast on PlayOneShot selects the overload without a volume scale.
    registry.Register<AudioSource>("AudioSource")
        .Field("clip", &AudioSource::clip)
        .Field("volume", &AudioSource::volume)
        .Field("loop", &AudioSource::loop)
        .Field("playOnAwake", &AudioSource::playOnAwake)
        .Field("spatialBlend", &AudioSource::spatialBlend)
        .Field("pitch", &AudioSource::pitch)
        .Field("mute", &AudioSource::mute)
        .Method("Play", &AudioSource::Play)
        .Method("Stop", &AudioSource::Stop)
        .Method("Pause", &AudioSource::Pause)
        .Method("UnPause", &AudioSource::UnPause)
        .Method("PlayOneShot", static_cast<OneShot>(&AudioSource::PlayOneShot));
}

} // namespace platform
