#pragma once

#include "platform/audio/audio_backend.h"
#include "platform/audio/audio_clip.h"
#include "platform/core/component.h"

#include <memory>
#include <vector>

namespace platform {

class AudioSystem;

// Plays clips from an object. Play starts the main clip (from the start, replacing a main
// clip still playing); PlayOneShot layers extra sounds on top that do not count for
// isPlaying and end by themselves. Stop and Pause act on everything the source plays. With
// playOnAwake the clip starts each time the source is enabled; disabling or destroying a
// source silences it. Needs the world's AudioSystem; without one it stays silent.
// volume 0..1, pitch is the playback speed, spatialBlend 0 (2D) .. 1 (3D). While it sounds,
// the AudioSystem moves its voices with its object every frame and muffles them behind walls.
class AudioSource : public Component {
public:
    // Lists its fields and operations for scene files and the runner.
    static void Describe(TypeRegistry& registry);

    std::shared_ptr<const AudioClip> clip;
    float volume = 1;
    bool loop = false;
    bool playOnAwake = false;
    float spatialBlend = 0;
    float pitch = 1;
    bool mute = false;

    void Play();
    void PlayOneShot(const std::shared_ptr<const AudioClip>& oneShot) { PlayOneShot(oneShot, 1.0f); }
    void PlayOneShot(const std::shared_ptr<const AudioClip>& oneShot, float volumeScale);
    void Stop();
    void Pause();
    void UnPause();

    // The main clip is playing and not paused.
    bool isPlaying() const;
    // Seconds into the main clip.
    float time() const;
    // The voice Play started (0 when none), as the backend knows it.
    VoiceId voice() const { return mainVoice; }

    // From the AudioSystem, once a frame while the source sounds: its voices take the object's
    // position and move their obstruction towards the given one (at once on the first call
    // after Play); false when nothing plays any more.
    bool Follow(float obstruction, float unscaledDt);
    // The share of the sound the walls take as it is heard now, and whether it has been measured
    // since the source last started sounding.
    float heardObstruction() const { return obstruction; }
    bool obstructionMeasured() const { return obstructionKnown; }

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    struct OneShot {
        VoiceId voice;
        float volumeScale;
    };
    AudioSystem* System() const;
    AudioBackend* Backend() const;
    VoiceParams Params(float volumeScale) const;
    void StartFollowing(AudioSystem& system);
    void Silence();

    VoiceId mainVoice = 0;
    std::shared_ptr<const AudioClip> mainClip; // what Play started (clip may change since)
    std::vector<OneShot> oneShots;
    float obstruction = 0; // as heard now, eased towards the walls between it and the ears
    bool obstructionKnown = false;
};

} // namespace platform
