#pragma once

#include "platform/audio/audio_backend.h"

#include <unordered_map>

namespace platform {

// A backend that makes no sound but keeps time like a real one: a voice plays for the clip's
// length divided by its pitch (a looping one until stopped), paused voices and everything
// during a listener pause stand still. Driven only by Update, never by a wall clock.
class SilentAudioBackend : public AudioBackend {
public:
    VoiceId Play(const AudioClip& clip, const VoiceParams& params) override;
    void Stop(VoiceId voice) override;
    void SetPaused(VoiceId voice, bool paused) override;
    void SetParams(VoiceId voice, const VoiceParams& params) override;
    bool IsPlaying(VoiceId voice) const override;
    bool IsAlive(VoiceId voice) const override;
    float Position(VoiceId voice) const override;
    void SetListener(float volume, bool paused) override;
    void Update(float unscaledDt) override;

    std::size_t voiceCount() const { return voices.size(); }
    float listenerVolume() const { return masterVolume; }

private:
    struct Voice {
        double length = 0;   // seconds of clip
        double position = 0; // seconds into the clip
        VoiceParams params;
        bool paused = false;
    };
    std::unordered_map<VoiceId, Voice> voices;
    VoiceId nextId = 1;
    float masterVolume = 1;
    bool listenerPaused = false;
};

} // namespace platform
