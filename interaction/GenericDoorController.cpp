/*
 * Each frame finds the door in view and then turns the door that is swinging. The two can differ:
 * currentDoor follows the camera ray, while rotatingDoor stays with the last door a button was
 * pressed for. A click only sets the target yaw, the DoorState and the buttons through BeginSwing;
 * Swing does the turning over the following frames.
 */
#include "interaction/GenericDoorController.h"

#include "interaction/DoorState.h"
#include "platform/core/reflection.h"
#include "platform/core/world.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_system.h"
#include "platform/render/camera.h"
#include "platform/ui/button.h"

#include <glm/glm.hpp>

#include <algorithm>
#include <cmath>

namespace game {

namespace {

void Show(const platform::Ref<platform::Button>& button, bool shown) {
    if (platform::Button* b = button.Get())
        if (b->gameObject().activeSelf() != shown) b->gameObject().SetActive(shown);
}

DoorState& StateOf(platform::GameObject& door) {
    if (DoorState* state = door.GetComponent<DoorState>()) return *state;
    return door.AddComponent<DoorState>();
}

} // namespace

// The remainder lies between -360 and 360, so one full turn added or taken away is enough. From
// 350 to 10 the difference is -340, which becomes 20.
float GenericDoorController::DeltaAngle(float from, float to) {
    float d = std::fmod(to - from, 360.0f);
    if (d > 180.0f) d -= 360.0f;
    if (d < -180.0f) d += 360.0f;
    return d;
}

void GenericDoorController::Start() {
    if (!playerCamera) playerCamera = platform::Camera::main(world());
    // Each handler goes on its button exactly once per controller.
    if (!hooked) {
        // The handlers look the controller up at each click, so a click after it is gone does
        // nothing.
        platform::Ref<GenericDoorController> self(this);
        if (platform::Button* b = openButton.Get()) {
            b->onClick.AddListener([self] {
                if (GenericDoorController* c = self.Get()) c->OpenDoor();
            });
        }
        if (platform::Button* b = closeButton.Get()) {
            b->onClick.AddListener([self] {
                if (GenericDoorController* c = self.Get()) c->CloseDoor();
            });
        }
        hooked = true;
    }
    HideButtons();
}

void GenericDoorController::Update() {
    DetectDoor();
    Swing();
}

void GenericDoorController::DetectDoor() {
    // Cleared first, so that a frame without a hit leaves no door for the buttons to act on.
    currentDoor.Reset();
    platform::Camera* cam = playerCamera.Get();
    platform::Physics* physics = world().Get<platform::Physics>();
    if (cam && physics) {
        platform::RaycastHit hit;
        const platform::Vec3 forward = cam->transform().forward();
        const float length = glm::length(forward);
        // Dividing by the length gives a direction of length 1; the test before it avoids dividing
        // by zero.
        if (length > 0 && physics->Raycast(cam->transform().position(), forward / length, hit, rayDistance) &&
            hit.collider && hit.collider->CompareTag(doorTag)) {
            platform::GameObject& door = hit.collider->gameObject();
            currentDoor = &door;
            const bool open = StateOf(door).isOpen;
            Show(openButton, !open);
            Show(closeButton, open);
            return;
        }
    }
    HideButtons();
}

void GenericDoorController::Swing() {
    platform::GameObject* door = rotatingDoor.Get();
    if (!isRotating || !door) return;
    platform::Transform& t = door->transform();
    const platform::Vec3 euler = t.localEulerAngles();
    // At rate 6 and a frame of 0.02 s the step is 0.12, so a gap of 100 degrees shrinks to 88. The
    // upper limit keeps a long frame from swinging past the target.
    const float step = std::clamp(rotationSpeed * world().time().deltaTime(), 0.0f, 1.0f);
    float yaw = euler.y + DeltaAngle(euler.y, targetY) * step;
    // Each step covers only a share of the gap, so without the snap the swing would go on in ever
    // smaller steps.
    const bool arrived = std::abs(DeltaAngle(yaw, targetY)) < SNAP_ANGLE;
    if (arrived) {
        yaw = targetY;
        isRotating = false;
    }
    t.SetLocalEulerAngles({euler.x, yaw, euler.z});
}

void GenericDoorController::BeginSwing(bool open) {
    platform::GameObject* door = currentDoor.Get();
    if (!door) return;
    DoorState& state = StateOf(*door);
    rotatingDoor = door;
    targetY = open ? openY : closeY;
    isRotating = true;
    // Recorded as the swing starts, so DetectDoor offers the opposite button while the door is
    // still turning, and pressing it reverses the swing.
    state.isOpen = open;
    Show(open ? openButton : closeButton, false);
    Show(open ? closeButton : openButton, true);
}

void GenericDoorController::OpenDoor() {
    BeginSwing(true);
}
void GenericDoorController::CloseDoor() {
    BeginSwing(false);
}

void GenericDoorController::HideButtons() {
    Show(openButton, false);
    Show(closeButton, false);
}

void GenericDoorController::Describe(platform::TypeRegistry& registry) {
    using G = GenericDoorController;
    registry.Register<G>("GenericDoorController")
        .Field("playerCamera", &G::playerCamera)
        .Field("openButton", &G::openButton)
        .Field("closeButton", &G::closeButton)
        .Field("rayDistance", &G::rayDistance)
        .Field("doorTag", &G::doorTag)
        .Field("openY", &G::openY)
        .Field("closeY", &G::closeY)
        .Field("rotationSpeed", &G::rotationSpeed)
        .Field("currentDoor", &G::currentDoor)
        .Field("rotatingDoor", &G::rotatingDoor)
        .Field("targetY", &G::targetY)
        .Field("isRotating", &G::isRotating)
        .Method("OpenDoor", &G::OpenDoor)
        .Method("CloseDoor", &G::CloseDoor)
        .Method("HideButtons", &G::HideButtons);
}

} // namespace game
