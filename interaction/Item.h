#pragma once

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/ref.h"

#include <string>

namespace platform {
class AudioSource;
class Rigidbody;
} // namespace platform

namespace game {

// A loose piece of goods (a tin, a bottle, a box), tagged "Item". The interaction detector picks
// it up, carries it and throws it. An impact at noiseThreshold or faster makes a noise that
// Zadizu hears (at most one per soundCooldown); one at breakThreshold or faster breaks it: every
// body in it flies apart, settles, and freezes, and this behaviour is removed while the pieces
// stay in the scene. The player walking into it nudges it away. Speeds are the relative speeds
// of collisions in m/s.
class Item : public platform::Component {
public:
    // Lists its fields and operations for scene files and the runner.
    static void Describe(platform::TypeRegistry& registry);

    platform::Ref<platform::AudioSource> breakSound;
    bool IsBreakable = true;
    float breakThreshold = 10;
    float noiseThreshold = 2;
    float soundCooldown = 0.25f; // seconds
    float playerPushForce = 4;   // impulse, N s
    float playerCollisionNoiseThreshold = 0.5f;
    std::string playerTag = "Player";
    bool isHeld = false;
    float lastSoundTime = -999; // seconds since start
    platform::Ref<platform::Rigidbody> rb;

    void Awake() override;
    void OnCollisionEnter(const platform::Collision& collision) override;

    void SetHeldState(bool value);
    void BreakItem();

    // Tells Zadizu about a noise when she is there to hear it (alive and not attacking).
    static void AlertZadizu(platform::World& world, const platform::Vec3& position);

private:
    void MakeNoise(const platform::Collision& collision);
    bool broken = false;
};

} // namespace game
