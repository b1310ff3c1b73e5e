#pragma once

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/ref.h"

namespace platform {

class GameObject;
class Rigidbody;
class CapsuleCollider;

// The player's first-person controller: walk, sprint, crouch, jump and look, driven by the
// world's input actions (keyboard, touch or the runner's script). It needs a Rigidbody with
// frozen rotation and a CapsuleCollider on its object; playerCamera is the camera's object,
// a child that pitches while the body yaws. The game switches movement (playerCanMove) and
// look (cameraCanMove) off while the player hides. Speeds in m/s, jumpPower in m/s upwards,
// angles in degrees, mouseSensitivity scales look deltas.
class FirstPersonController : public Component {
public:
    // Lists its fields and operations for scene files and the runner.
    static void Describe(TypeRegistry& registry);

    Ref<GameObject> playerCamera;
    float walkSpeed = 3;
    float sprintSpeed = 5;
    float crouchSpeed = 1.5f;
    float jumpPower = 4;
    float mouseSensitivity = 1;
    float maxLookAngle = 85;
    bool playerCanMove = true;
    bool cameraCanMove = true;
    bool enableHeadBob = true;
    float bobSpeed = 10;       // radians of bob phase per second at walking speed
    float bobAmount = 0.05f;   // metres
    float crouchHeight = 0.6f; // fraction of the standing camera height and capsule

    // State, read by the game and the trace.
    bool isGrounded = false;
    bool isWalking = false;
    bool isSprinting = false;
    bool isCrouched = false;
    float pitch = 0;
    float yaw = 0;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void FixedUpdate() override;

    // Points the view (degrees; pitch positive looks down).
    void SetView(float newPitch, float newYaw);

private:
    void ApplyView();
    void UpdateCrouch(bool wanted);

    Rigidbody* body = nullptr;
    CapsuleCollider* capsule = nullptr;
    Vec3 cameraRest{0, 0, 0};
    float standingHeight = 2;
    float bobPhase = 0;
};

} // namespace platform
