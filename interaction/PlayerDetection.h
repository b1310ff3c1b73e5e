#pragma once

#include "gameplay/RespawnAware.h"
#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/physics/collision.h"

#include <vector>

namespace platform {
class Camera;
class FirstPersonController;
class GameObject;
class Image;
class Outline;
class Rigidbody;
} // namespace platform

namespace game {

class DoorInteractable;
class HideSpot;
class RackSequencePlacer;

// The player's interaction detector, on the player's root object. Every frame it casts one ray
// from the centre of the view (detectRange metres; walls do not stop it) and, walking the hits
// nearest first, finds the door and the pickable thing (tagged "Item", "Bomb", "Key" or
// "remotecontrol", with a body) under the crosshair; it lights the thing up, tints the crosshair
// and shows the context buttons. It owns what the player holds: picking, throwing (impulse 20
// along the view), putting on a nearby rack, using the door, and hiding in and leaving a hiding
// spot, during which movement and look are off and nothing is detected. Zadizu reads IsHidden
// and CurrentHideSpot. The camera, the crosshair and the pick, throw and put buttons are needed;
// the door, hide and unhide buttons are optional.
class PlayerDetection : public platform::Component, public RespawnAware {
public:
    // Lists its fields and operations for scene files and the runner.
    static void Describe(platform::TypeRegistry& registry);

    platform::Ref<platform::Camera> cam;
    float detectRange = 5; // metres
    platform::Ref<platform::GameObject> holdPosition;
    platform::Ref<platform::Rigidbody> heldItem;
    platform::Ref<platform::GameObject> pickButton;
    platform::Ref<platform::GameObject> throwButton;
    platform::Ref<platform::Image> crosshair;
    bool canPick = false;
    platform::Ref<platform::Rigidbody> detectedItem;
    platform::Ref<platform::GameObject> putButton;
    platform::Ref<RackSequencePlacer> nearbyRack;
    platform::Ref<platform::GameObject> doorButton;
    platform::Ref<DoorInteractable> detectedDoor;
    platform::Ref<platform::GameObject> hideButton;
    platform::Ref<platform::GameObject> unhideButton;
    platform::Ref<HideSpot> nearbyHideSpot;
    platform::Ref<HideSpot> currentHideSpot;
    bool isHidden = false;
    platform::Ref<platform::Outline> currentOutline;
    platform::Ref<platform::FirstPersonController> controller;
    platform::Ref<platform::Rigidbody> playerRb;

    // Impulse of a throw along the view, N s.
    static constexpr float THROW_IMPULSE = 20;

    bool IsHidden() const { return isHidden; }
    HideSpot* CurrentHideSpot() const;
    platform::Rigidbody* HeldItem() const;

    void Awake() override;
    void Start() override;
    void Update() override;

    // The player's actions; each does nothing while Zadizu's catch holds the player (from her
    // attack's start until the day transition is over).
    void PickItem();
    void ThrowItem();
    void PutItem();
    void InteractDoor();
    void HideInSpot();
    void UnhideFromSpot();
    // Out of the spot whatever holds the player (the respawn's clean-up).
    void ForceExitHide();
    void ResetInteractionStateForRespawn() override;
    void SetNearbyRack(platform::Ref<RackSequencePlacer> rack);
    void ClearNearbyRack(platform::Ref<RackSequencePlacer> rack);
    void SetNearbyHideSpot(platform::Ref<HideSpot> spot);
    void ClearNearbyHideSpot(platform::Ref<HideSpot> spot);
    void ClearOutline();
    void DetectInteractables();

private:
    bool HeldIsShelvable() const;
    platform::Vec3 ViewForward() const;
    void MovePlayerTo(platform::GameObject& target);
    void LeaveHideSpot();
    void HideActionButtons();
    // The hits of this frame's ray, sorted here; reused so a frame allocates nothing.
    std::vector<platform::RaycastHit> hits;
};

} // namespace game
