/*
 * Keeps time for voices without producing sound. Play files a voice under a fresh id, Update moves
 * its position on, and a one-shot that reaches its end is dropped from the map. Being in that map
 * is what makes a voice alive, so calls with an ended or unknown id do nothing or return false or
 * zeros.
 */
#include "platform/audio/silent_audio_backend.h"

#include "platform/audio/audio_clip.h"

#include <cmath>

namespace platform {

VoiceId SilentAudioBackend::Play(const AudioClip& clip, const VoiceParams& params) {
    VoiceId id = nextId++;
    voices[id] = Voice{clip.length, 0, params, false};
    return id;
}

void SilentAudioBackend::Stop(VoiceId voice) {
    voices.erase(voice);
}

void SilentAudioBackend::SetPaused(VoiceId voice, bool paused) {
    if (auto it = voices.find(voice); it != voices.end()) it->second.paused = paused;
}

void SilentAudioBackend::SetParams(VoiceId voice, const VoiceParams& params) {
    if (auto it = voices.find(voice); it != voices.end()) it->second.params = params;
}

bool SilentAudioBackend::IsPlaying(VoiceId voice) const {
    auto it = voices.find(voice);
    return it != voices.end() && !it->second.paused;
}

bool SilentAudioBackend::IsAlive(VoiceId voice) const {
    return voices.count(voice) != 0;
}

float SilentAudioBackend::Position(VoiceId voice) const {
    auto it = voices.find(voice);
    return it == voices.end() ? 0.0f : static_cast<float>(it->second.position);
}

void SilentAudioBackend::SetListener(float volume, bool paused) {
    masterVolume = volume;
    listenerPaused = paused;
}

void SilentAudioBackend::SetListenerPose(const Vec3& position, const Vec3& right) {
    listenerPosition = position;
    listenerRight = right;
}

VoiceMix SilentAudioBackend::Mix(VoiceId voice) const {
    auto it = voices.find(voice);
    if (it == voices.end()) return VoiceMix{0, 0, 0};
    return MixVoice(it->second.params, masterVolume, listenerPosition, listenerRight, rolloff);
}

void SilentAudioBackend::Update(float unscaledDt) {
    if (listenerPaused || unscaledDt <= 0) return;
    for (auto it = voices.begin(); it != voices.end();) {
        Voice& v = it->second;
        // Position counts clip seconds, not elapsed ones: at pitch 2 a 3-second clip ends after
        // 1.5 seconds of updates. A negative pitch also moves forward.
        if (!v.paused) v.position += static_cast<double>(unscaledDt) * std::fabs(v.params.pitch);
        if (v.params.loop) {
            // Wrapping keeps the overshoot, so 1.6 in a 1.5-second loop becomes 0.1; a zero length
            // is skipped because fmod would give NaN.
            if (v.length > 0) v.position = std::fmod(v.position, v.length);
            ++it;
        } else if (v.position >= v.length) {
            it = voices.erase(it);
        } else {
            ++it;
        }
    }
}

} // namespace platform
