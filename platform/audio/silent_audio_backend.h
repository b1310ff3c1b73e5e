#pragma once

#include "platform/audio/audio_backend.h"
#include "platform/audio/voice_mix.h"

#include <unordered_map>

namespace platform {

// A backend that makes no sound but keeps time like a real one: a voice plays for the clip's
// length divided by its pitch (a looping one until stopped), paused voices and everything
// during a listener pause stand still. Driven only by Update, never by a wall clock. Mix tells
// how loud and where a voice would sound, from the listener's pose and the rolloff.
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
    void SetListenerPose(const Vec3& position, const Vec3& right) override;
    void Update(float unscaledDt) override;

    void SetRolloff(const AudioRolloff& value) { rolloff = value; }
    // The mix of a live voice; a silent one for a voice that has ended.
    VoiceMix Mix(VoiceId voice) const;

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
    Vec3 listenerPosition{0, 0, 0};
    Vec3 listenerRight{1, 0, 0};
    AudioRolloff rolloff;
};

} // namespace platform
