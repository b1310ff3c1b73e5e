#pragma once

#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace platform {
class Collider;
class GameObject;
} // namespace platform

namespace game {

// A gun lying in the level: the player walking into its trigger volume switches gunUIOrWeapon
// on, reports the pickup to the task chain and removes the pickup. Lasts until the level is
// reloaded; nothing is saved.
class GunPickup : public platform::Component {
public:
    // Lists its fields and operations for scene files and the runner.
    static void Describe(platform::TypeRegistry& registry);

    platform::Ref<platform::GameObject> gunUIOrWeapon;
    bool picked = false;

    void OnTriggerEnter(platform::Collider& other) override;
};

} // namespace game
