#pragma once

#include "platform/core/component.h"
#include "platform/core/ref.h"

#include <string>

namespace platform {
class Collider;
class FirstPersonController;
class GameObject;
class Rigidbody;
} // namespace platform

namespace game {

// Hiding under a bed. The area's trigger volume registers the player (found through
// PlayerRootMarker) and shows the area's own hide button; hiding moves the player to hidePoint,
// squashes the player's height to hideScaleY, freezes the body and turns walking off (looking
// stays on). Zadizu takes a squashed player for a hidden one. Leaving puts the player at
// exitPoint with the height normalScaleY. Only the area entered last in the world (currentActiveArea) hides,
// so of two overlapping beds the later one wins. The area's own object must carry
// requiredTriggerTag, or it never reacts. hidePoint and exitPoint are required.
class BedHideArea : public platform::Component {
public:
    // Lists its fields and operations for scene files and the runner.
    static void Describe(platform::TypeRegistry& registry);

    platform::Ref<platform::GameObject> hidePoint;
    platform::Ref<platform::GameObject> exitPoint;
    platform::Ref<platform::GameObject> hideButton;
    platform::Ref<platform::GameObject> unhideButton;
    platform::Ref<platform::GameObject> joystickRoot;
    platform::Ref<platform::GameObject> movementControlsRoot;
    platform::Ref<platform::FirstPersonController> firstPersonController;
    platform::Ref<platform::Rigidbody> playerRb;
    float hideScaleY = 0.1f;
    float normalScaleY = 0.9f;
    std::string requiredTriggerTag = "BedHide";
    platform::Ref<platform::GameObject> currentPlayer;
    bool playerInside = false;
    bool isHidden = false;

    void Start() override;
    void OnTriggerEnter(platform::Collider& other) override;
    void OnTriggerExit(platform::Collider& other) override;

    void HidePlayer();
    void UnhidePlayer();
    bool IsPlayerHidden() const { return isHidden; }

private:
    bool warnedMissingPoints = false;
};

} // namespace game
