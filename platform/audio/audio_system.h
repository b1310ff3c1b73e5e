#pragma once

#include "platform/audio/audio_backend.h"
#include "platform/audio/audio_registration.h"
#include "platform/core/world.h"

#include <memory>

namespace platform {

class AudioListener;

// The world's sound service: owns the backend, advances it each frame with unscaled time
// (sound keeps running in slow motion and while the game is paused by time scale), and holds
// the listener settings: a master volume (0..1) and a pause that freezes every voice (the
// pause menu). The static accessors act on a world's service and are what game code calls.
class AudioSystem : public WorldService {
public:
    AudioSystem(World& owner, std::unique_ptr<AudioBackend> audioBackend);

    AudioBackend& backend() { return *output; }
    const AudioBackend& backend() const { return *output; }

    float listenerVolume() const { return volume; }
    bool listenerPause() const { return paused; }
    void SetListenerVolume(float value);
    void SetListenerPause(bool value);

    // On the world's AudioSystem; without one they log a warning (set) or read the defaults.
    static void SetListenerVolume(World& world, float value);
    static void SetListenerPause(World& world, bool value);
    static float ListenerVolume(const World& world);
    static bool ListenerPause(const World& world);

    // The first enabled, active listener, or null.
    AudioListener* listener() const;

    void Animate(float dt, float unscaledDt) override;

private:
    World& world;
    std::unique_ptr<AudioBackend> output;
    float volume = 1;
    bool paused = false;
};

} // namespace platform
