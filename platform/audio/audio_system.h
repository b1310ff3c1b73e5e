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
// WALL_PASS of the sound through. At most MAX_OBSTRUCTION_RAYS such rays are cast a frame: a
// sound that starts gets its ray at once, the others take turns and keep their last reading
// in between (the sources ease towards it over a tenth of a second anyway), so a crowd of
// sounding enemies costs the same few rays as a handful.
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
    static constexpr int MAX_OBSTRUCTION_RAYS = 8;

    // The first enabled, active listener, or null.
    AudioListener* listener() const;

    // Share (0..1) of a positioned sound from the source's object that walls take away on its
    // way to the listener; 0 without a listener or without physics.
    float ObstructionAt(const AudioSource& source);

    // AudioSource's hooks: a source that starts a voice is followed until it is silent.
    void Track(AudioSource& source);
    void Untrack(AudioSource& source);

    // How many obstruction rays the last frame cast.
    int obstructionRaysLastFrame() const { return raysLastFrame; }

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
    // A sounding source and the share of it the walls took at its last ray.
    struct Followed {
        AudioSource* source = nullptr;
        float obstruction = 0;
        bool measured = false; // it has had a ray since it started sounding positioned
        bool fresh = false;    // its first ray was this frame's
    };
    std::vector<Followed> sounding;
    std::size_t nextRay = 0; // where the turns of the measured sources go on
    int raysLastFrame = 0;
    mutable std::vector<AudioListener*> listenerScratch;
};

} // namespace platform
