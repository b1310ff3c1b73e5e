#pragma once

#include "platform/core/component.h"
#include "platform/core/ref.h"

#include <string>

namespace platform {
class Button;
class Camera;
class GameObject;
} // namespace platform

namespace game {

// Simple hinged doors: casts its own ray from the player's camera, shows its open or close
// button while a door tagged doorTag is in front of the player, and swings that door about its
// vertical axis to openY or closeY (local yaw in degrees), always the short way round. One door
// swings at a time; starting another leaves the first where it got to. Each door records its
// state in a DoorState, added when missing.
class GenericDoorController : public platform::Component {
public:
    // Lists its fields and operations for scene files and the runner.
    static void Describe(platform::TypeRegistry& registry);

    platform::Ref<platform::Camera> playerCamera;
    platform::Ref<platform::Button> openButton;
    platform::Ref<platform::Button> closeButton;
    float rayDistance = 4; // metres
    std::string doorTag = "Door";
    float openY = -100; // degrees
    float closeY = 0;
    float rotationSpeed = 6; // interpolation rate, 1/s
    platform::Ref<platform::GameObject> currentDoor;
    platform::Ref<platform::GameObject> rotatingDoor;
    float targetY = 0;
    bool isRotating = false;

    // Swings that close the gap below this many degrees snap to the target.
    static constexpr float SNAP_ANGLE = 0.5f;

    void Start() override;
    void Update() override;

    void OpenDoor();
    void CloseDoor();
    void HideButtons();

    // Shortest signed angle from one yaw to another, in [-180, 180] degrees.
    static float DeltaAngle(float from, float to);

private:
    void BeginSwing(bool open);
    void DetectDoor();
    void Swing();
    bool hooked = false;
};

} // namespace game
