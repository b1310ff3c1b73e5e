#pragma once

#include "platform/audio/audio_backend.h"
#include "platform/audio/silent_audio_backend.h"

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

struct Mix_Chunk;

namespace platform {

// How loud a positioned sound is at a distance from the listener: full up to minDistance,
// then falling linearly to silence at maxDistance, or as minDistance / distance (inverse,
// cut to silence past maxDistance). Metres.
struct AudioRolloff {
    enum class Mode { Linear, Inverse };
    Mode mode = Mode::Inverse;
    float minDistance = 1;
    float maxDistance = 30;

    // Gain 0..1 at a distance.
    float Gain(float distance) const;
};

// Gain (0..1) and left/right levels (0..1 each) of one voice, from its source's volume and
// place, the listener's pose and the global volume. spatialBlend mixes the flat sound (0) with
// the positioned one (1).
struct VoiceMix {
    float gain = 1;
    float left = 1;
    float right = 1;
};
VoiceMix MixVoice(const VoiceParams& params, float listenerVolume, const Vec3& listenerPosition,
                  const Vec3& listenerRight, const AudioRolloff& rolloff);

// Plays the synthesised clips through SDL2_mixer, one mixer channel per voice. Playing state
// (when a voice ends, pauses, positions) is kept by a silent backend driven by Update, exactly
// as in the headless runner, so the game behaves the same with or without sound; the mixer
// only makes it audible. Clips are synthesised on first use and kept as mixer chunks (one per
// clip and pitch). The front end tells it where the listener is each frame.
class SdlAudioBackend : public AudioBackend {
public:
    // Opens the default audio device; null with the reason in error when there is none (no
    // device, or SDL's dummy driver).
    static std::unique_ptr<SdlAudioBackend> Open(std::string& error);
    ~SdlAudioBackend() override;
    SdlAudioBackend(const SdlAudioBackend&) = delete;
    SdlAudioBackend& operator=(const SdlAudioBackend&) = delete;

    VoiceId Play(const AudioClip& clip, const VoiceParams& params) override;
    void Stop(VoiceId voice) override;
    void SetPaused(VoiceId voice, bool paused) override;
    void SetParams(VoiceId voice, const VoiceParams& params) override;
    bool IsPlaying(VoiceId voice) const override;
    bool IsAlive(VoiceId voice) const override;
    float Position(VoiceId voice) const override;
    void SetListener(float volume, bool paused) override;
    void Update(float unscaledDt) override;

    // Where the ears are (world metres) and which way is right, for panning.
    void SetListenerPose(const Vec3& position, const Vec3& right);
    void SetRolloff(const AudioRolloff& value) { rolloff = value; }

private:
    SdlAudioBackend(int frequency, unsigned short format, int channels);
    Mix_Chunk* ChunkFor(const AudioClip& clip, float pitch);
    void Apply(VoiceId voice);
    void Halt(VoiceId voice);

    struct Voice {
        int channel = -1; // -1: no mixer channel (all busy); it still keeps time
        VoiceParams params;
        bool paused = false;
    };
    SilentAudioBackend timing;
    std::unordered_map<VoiceId, Voice> voices;
    std::vector<VoiceId> channelOwner; // voice holding each mixer channel, 0 for none
    std::unordered_map<std::string, Mix_Chunk*> chunks;
    int deviceFrequency;
    unsigned short deviceFormat;
    int deviceChannels;
    float masterVolume = 1;
    bool listenerPaused = false;
    Vec3 listenerPosition{0, 0, 0};
    Vec3 listenerRight{1, 0, 0};
    AudioRolloff rolloff;
};

} // namespace platform
