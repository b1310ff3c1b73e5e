#pragma once

#include "platform/audio/audio_backend.h"
#include "platform/audio/registration.h"
#include "platform/core/world.h"

#include <memory>
#include <vector>

namespace platform {

class AudioListener;
class AudioSource;

// The world's sound service: owns the backend, advances it each frame with unscaled time
// (sound keeps running in slow motion and while the game is paused by time scale), and holds
// the listener settings: a master volume (0..1) and a pause that freezes every voice (the
// pause menu). The static accessors act on a world's service and are what game code calls.
//
// After every frame's LateUpdate it tells the backend where the listener's object is and moves
// each sounding source's voices to where their objects are now. Positioned sounds are muffled
// by the level's static geometry: one ray from the listener to the source, and every static
// collider it crosses (no Rigidbody, not a trigger, not the source's own object) lets
// WALL_PASS of the sound through.
class AudioSystem : public WorldService {
public:
    AudioSystem(World& owner, std::unique_ptr<AudioBackend> audioBackend);

    AudioBackend& backend() { return *output; }
    const AudioBackend& backend() const { return *output; }

    float listenerVolume() const { return volume; }
    bool listenerPause() const { return paused; }
    void SetListenerVolume(float value);
    void SetListenerPause(bool value);
    // The app's background: the output falls silent until it is lifted.
    bool suspended() const { return outputSuspended; }
    void SetSuspended(bool value);

    // On the world's AudioSystem; without one they log a warning (set) or read the defaults.
    static void SetListenerVolume(World& world, float value);
    static void SetListenerPause(World& world, bool value);
    static float ListenerVolume(const World& world);
    static bool ListenerPause(const World& world);

    static constexpr float WALL_PASS = 0.35f;
    static constexpr int MAX_WALLS = 4; // more walls than this count as this many

    // The first enabled, active listener, or null.
    AudioListener* listener() const;

    // Share (0..1) of a positioned sound from the source's object that walls take away on its
    // way to the listener; 0 without a listener or without physics.
    float ObstructionAt(const AudioSource& source);

    // AudioSource's hooks: a source that starts a voice is followed until it is silent.
    void Track(AudioSource& source);
    void Untrack(AudioSource& source);

    void Animate(float dt, float unscaledDt) override;
    void AfterLateUpdate() override;

private:
    float ObstructionBetween(const AudioListener* ears, const AudioSource& source);

    World& world;
    std::unique_ptr<AudioBackend> output;
    float volume = 1;
    bool paused = false;
    bool outputSuspended = false;
    float frameSeconds = 0;
    std::vector<AudioSource*> sounding;
    mutable std::vector<AudioListener*> listenerScratch;
};

} // namespace platform
