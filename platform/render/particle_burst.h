#pragma once

#include "platform/core/component.h"
#include "platform/core/math.h"

#include <vector>

namespace platform {

// A one-shot burst of small camera-facing quads (sparks, dust, blood): count particles leave the
// object's position when it starts, inside a cone of spread degrees around its forward axis, at
// up to speed, fall with gravity and fade out over their lifetime. Simulated on scaled time in
// world space, so a burst spawned from a template keeps going where it was made. With
// destroyWhenDone the object destroys itself once the last particle is gone. Metres, seconds.
class ParticleBurst : public Component {
public:
    // Lists its fields and operations for scene files and the runner.
    static void Describe(TypeRegistry& registry);

    struct Particle {
        Vec3 position{0, 0, 0}; // world space, m
        Vec3 velocity{0, 0, 0}; // m/s
        float age = 0;          // s
        float lifetime = 1;     // s; between 0.75 and 1 times the burst's lifetime
        float size = 0.05f;     // m, edge of the quad
    };

    int count = 12;
    float speed = 3;       // m/s, the fastest particle
    float lifetime = 0.5f; // s, the longest-lived particle
    float size = 0.05f;    // m
    Color color{1, 1, 1, 1};
    float gravity = 9.81f; // m/s^2, downwards
    float spread = 60;     // degrees, half angle of the cone around forward (180: every direction)
    bool destroyWhenDone = true;

    // Starts a new burst (the object's start does it once on its own). Replaces live particles.
    void Emit();
    const std::vector<Particle>& particles() const { return live; }
    bool isPlaying() const { return !live.empty(); }
    // The colour a particle is drawn with: the burst colour, fading out with age.
    Color ColorOf(const Particle& p) const;

    void Start() override;
    void Update() override;

private:
    std::vector<Particle> live;
    bool emitted = false;
    bool finished = false;
};

} // namespace platform
