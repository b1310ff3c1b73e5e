#pragma once

#include "platform/audio/audio_backend.h"
#include "platform/audio/silent_audio_backend.h"
#include "platform/audio/voice_mix.h"

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

struct Mix_Chunk;

namespace platform {

// Plays the synthesised clips through SDL2_mixer, one mixer channel per voice. Playing state
// (when a voice ends, pauses, positions) is kept by a silent backend driven by Update, exactly
// as in the headless runner, so the game behaves the same with or without sound; the mixer
// only makes it audible. Clips are synthesised on first use and kept as mixer chunks (one per
// clip and pitch). How loud and where each voice sounds is the silent backend's mix.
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
    void SetSuspended(bool suspended) override;
    void Update(float unscaledDt) override;

    // The device went away (unplugged, taken by another program): the mixer is closed and the
    // game plays on without sound, its voices keeping time, while Update tries every
    // REOPEN_SECONDS of play to open the default device again. Sounds started after that are
    // heard; those that were playing stay silent until they end.
    void DeviceLost();
    // Tries to open the default device now (one came back); true when sound is on again.
    bool TryReopen();
    bool deviceOpen() const { return open; }
    static constexpr float REOPEN_SECONDS = 1.0f;

    void SetListenerPose(const Vec3& position, const Vec3& right) override;
    void SetRolloff(const AudioRolloff& value);
    // The mixer's volume (0..MIX_MAX_VOLUME, 128) of the channel a voice plays on; -1 for a
    // voice without a channel.
    int ChannelVolume(VoiceId voice) const;
    // Whether the mixer holds the channel a voice plays on (false for a voice without one).
    bool ChannelPaused(VoiceId voice) const;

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
    bool listenerPaused = false;
    bool suspended = false;
    bool open = true;
    float sinceReopenTry = 0;
};

} // namespace platform
