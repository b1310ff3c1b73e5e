#pragma once

#include "platform/core/math.h"

#include <cstdint>

namespace platform {

class AudioClip;

// Handle of one playing sound; 0 is none. A handle is never reused within a backend.
using VoiceId = std::uint64_t;

// How a voice sounds: the source's volume (already multiplied by any one-shot scale and by
// mute), pitch (playback speed factor), looping, and where it is for 3D sounds, with the
// share of its loudness that walls between it and the listener take away.
struct VoiceParams {
    float volume = 1;       // 0..1
    float pitch = 1;        // playback speed; the clip lasts length / pitch
    bool loop = false;      // repeats until stopped
    float spatialBlend = 0; // 0 = flat 2D, 1 = fully positioned
    Vec3 position{0, 0, 0}; // world metres
    float obstruction = 0;  // 0 a clear line to the listener .. 1 silenced by walls
};

// What makes the sound: the silent backend for tests and the headless runner, a mixer on
// devices. Voices advance only through Update with the frame's unscaled time, so every
// backend agrees on when a sound ends. The listener settings (volume, pause) apply to all
// voices; a listener pause freezes them where they are.
class AudioBackend {
public:
    virtual ~AudioBackend() = default;

    virtual VoiceId Play(const AudioClip& clip, const VoiceParams& params) = 0;
    virtual void Stop(VoiceId voice) = 0;
    // Pauses or resumes one voice (the source's Pause/UnPause).
    virtual void SetPaused(VoiceId voice, bool paused) = 0;
    virtual void SetParams(VoiceId voice, const VoiceParams& params) = 0;
    // The voice exists, has not ended, and is not paused by its source.
    virtual bool IsPlaying(VoiceId voice) const = 0;
    // The voice exists and has not ended (it may be paused).
    virtual bool IsAlive(VoiceId voice) const = 0;
    // Seconds into the clip (0 for a voice that has ended).
    virtual float Position(VoiceId voice) const = 0;

    virtual void SetListener(float volume, bool paused) = 0;
    // Holds the output itself while the app is in the background, apart from the listener
    // pause the game sets: voices keep their own paused state for the return. A backend that
    // makes no sound has nothing to hold (its voices advance only through Update, which does
    // not run while the world stands still).
    virtual void SetSuspended(bool /*suspended*/) {}
    // Where the ears are (world metres) and which way is right, for distance and panning.
    virtual void SetListenerPose(const Vec3& position, const Vec3& right) = 0;
    // Advances every voice by unscaled seconds.
    virtual void Update(float unscaledDt) = 0;
};

} // namespace platform
