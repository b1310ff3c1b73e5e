/*
 * Turns one frame's input actions into first-person motion, split between two callbacks.
 * FixedUpdate probes the ground and steers the Rigidbody by velocity changes, leaving isGrounded,
 * isWalking and isSprinting behind; Update then turns the view, resizes the capsule for crouching
 * and uses those flags to bob the camera. Look and jump requests are consumed from InputActions,
 * while movement and crouch are read as held state. Awake must run first, because it caches the
 * body, the capsule and the standing measurements that the rest scales from.
 */
#include "platform/input/first_person_controller.h"

#include "platform/core/reflection.h"
#include "platform/core/world.h"
#include "platform/input/input_actions.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_system.h"
#include "platform/physics/rigidbody.h"

#include <algorithm>
#include <cmath>

namespace platform {

void FirstPersonController::Awake() {
    body = GetComponent<Rigidbody>();
    capsule = GetComponent<CapsuleCollider>();
    if (!body)
        world().log.Warning("FirstPersonController on \"" + gameObject().name() +
                            "\" has no Rigidbody; it cannot move");
    if (body) body->SetFreezeRotation(true);
    // Crouching scales from this stored height, never from the current one, so repeated crouches
    // cannot shrink the capsule further.
    if (capsule) standingHeight = capsule->height;
    if (GameObject* cam = playerCamera.Get()) cameraRest = cam->transform().localPosition();
    Vec3 e = transform().eulerAngles();
    yaw = e.y;
    if (GameObject* cam = playerCamera.Get()) {
        float p = cam->transform().localEulerAngles().x;
        // Euler angles may come back as 0..360, while pitch is signed around level: 350 becomes
        // -10, which the clamp in SetView can handle.
        pitch = p > 180 ? p - 360 : p;
    }
}

void FirstPersonController::OnEnable() {
    if (auto* input = world().Get<InputActions>()) input->SetController(this);
}

// Clears the registration only while it is still this controller's, so another one enabled in the
// meantime keeps its place.
void FirstPersonController::OnDisable() {
    if (auto* input = world().Get<InputActions>(); input && input->controller() == this) input->SetController(nullptr);
}

// maxLookAngle must not be negative, since std::clamp needs its low bound at or below the high
// one. fmod keeps the sign, so a yaw of -390 becomes -30 and then 330.
void FirstPersonController::SetView(float newPitch, float newYaw) {
    pitch = std::clamp(newPitch, -maxLookAngle, maxLookAngle);
    yaw = std::fmod(newYaw, 360.0f);
    if (yaw < 0) yaw += 360.0f;
    ApplyView();
}

// Yaw goes on the body and pitch on the camera alone, so the forward axis used for walking stays
// level wherever the player looks.
void FirstPersonController::ApplyView() {
    transform().SetRotation(EulerToQuat({0, yaw, 0}));
    if (GameObject* cam = playerCamera.Get()) cam->transform().SetLocalEulerAngles({pitch, 0, 0});
}

void FirstPersonController::UpdateCrouch(bool wanted) {
    if (wanted == isCrouched) return;
    isCrouched = wanted;
    float factor = wanted ? crouchHeight : 1.0f;
    if (capsule) {
        capsule->height = standingHeight * factor;
        // Lowers the centre by half the lost height so the feet stay put: 2 m at factor 0.6 gives
        // height 1.2 and centre -0.4, with the bottom still at -1.
        capsule->center = {0, -(standingHeight - capsule->height) * 0.5f, 0};
        capsule->Refresh();
    }
}

void FirstPersonController::Update() {
    InputActions* input = world().Get<InputActions>();
    if (!input) return;
    Vec2 target;
    // Both look inputs are consumed even when the camera is locked, so movement made meanwhile
    // does not swing the view on unlocking.
    bool pointed = input->ConsumeLookTarget(target);
    Vec2 delta = input->ConsumeLookDelta();
    if (cameraCanMove) {
        // Someone else may have turned the player (a hiding spot, a respawn): look on from there.
        if (!pointed && delta != Vec2{0, 0}) {
            yaw = transform().eulerAngles().y;
            if (GameObject* cam = playerCamera.Get()) {
                float p = cam->transform().localEulerAngles().x;
                pitch = p > 180 ? p - 360 : p;
            }
        }
        if (pointed)
            SetView(target.x, target.y);
        else if (delta != Vec2{0, 0})
            SetView(pitch + delta.x * mouseSensitivity, yaw + delta.y * mouseSensitivity);
    }
    UpdateCrouch(input->crouching());

    // Head bob on the camera while walking on the ground.
    if (GameObject* cam = playerCamera.Get()) {
        Vec3 rest = cameraRest * (isCrouched ? crouchHeight : 1.0f);
        if (enableHeadBob && isWalking && isGrounded) {
            float speedFactor = isSprinting ? sprintSpeed / walkSpeed : isCrouched ? crouchSpeed / walkSpeed : 1.0f;
            // Phase follows speed: with the defaults, sprinting advances it 5/3 as fast as walking
            // and crouching half as fast.
            bobPhase += world().time().deltaTime() * bobSpeed * speedFactor;
            rest += Vec3{std::cos(bobPhase * 0.5f) * bobAmount * 0.5f, std::abs(std::sin(bobPhase)) * bobAmount, 0};
        } else {
            bobPhase = 0;
        }
        // Rebuilt from the rest position each frame, so bob offsets never accumulate.
        cam->transform().SetLocalPosition(rest);
    }
}

void FirstPersonController::FixedUpdate() {
    InputActions* input = world().Get<InputActions>();
    if (!input || !body) return;
    // Grounded: a short ray down from the bottom of the capsule.
    float half = capsule ? capsule->height * 0.5f : 1.0f;
    // Starts 0.05 m above the capsule's bottom; the 0.15 m ray therefore reaches 0.1 m below the
    // feet, standing or crouched.
    Vec3 feet = transform().position() + (capsule ? capsule->center : Vec3{0, 0, 0}) - Vec3{0, half - 0.05f, 0};
    isGrounded = false;
    if (auto* physics = world().Get<Physics>()) {
        RaycastHit hit;
        if (physics->Raycast(feet, {0, -1, 0}, hit, 0.15f))
            isGrounded = hit.collider != capsule && hit.rigidbody != body;
    }
    if (!playerCanMove) {
        isWalking = isSprinting = false;
        return;
    }
    Vec2 axes = input->moveAxes();
    // Only longer input is normalized: a diagonal (1, 1) is no faster than straight ahead, while a
    // half-tilted stick still walks slowly.
    if (glm::length(axes) > 1) axes = glm::normalize(axes);
    isWalking = glm::length(axes) > 0.01f;
    isSprinting = isWalking && input->sprinting() && !isCrouched;
    float speed = isCrouched ? crouchSpeed : isSprinting ? sprintSpeed : walkSpeed;
    Vec3 wish = (transform().right() * axes.x + transform().forward() * axes.y) * speed;
    Vec3 v = body->velocity();
    // Reach the wished horizontal velocity at once; gravity keeps the vertical one.
    body->AddForce({wish.x - v.x, 0, wish.z - v.z}, ForceMode::VelocityChange);
    // ConsumeJump comes first so that a press in the air or while crouched is discarded instead of
    // firing on landing.
    if (input->ConsumeJump() && isGrounded && !isCrouched) body->AddForce({0, jumpPower, 0}, ForceMode::VelocityChange);
}

// Does not check for an earlier registration; RegisterInputTypes does that before calling it.
void FirstPersonController::Describe(TypeRegistry& registry) {
    registry.Register<FirstPersonController>("FirstPersonController")
        .Field("playerCamera", &FirstPersonController::playerCamera)
        .Field("walkSpeed", &FirstPersonController::walkSpeed, 0, 100)
        .Field("sprintSpeed", &FirstPersonController::sprintSpeed, 0, 100)
        .Field("crouchSpeed", &FirstPersonController::crouchSpeed, 0, 100)
        .Field("jumpPower", &FirstPersonController::jumpPower, 0, 100)
        .Field("mouseSensitivity", &FirstPersonController::mouseSensitivity, 0, 100)
        .Field("maxLookAngle", &FirstPersonController::maxLookAngle, 0, 90)
        .Field("playerCanMove", &FirstPersonController::playerCanMove)
        .Field("cameraCanMove", &FirstPersonController::cameraCanMove)
        .Field("enableHeadBob", &FirstPersonController::enableHeadBob)
        .Field("bobSpeed", &FirstPersonController::bobSpeed, 0, 100)
        .Field("bobAmount", &FirstPersonController::bobAmount, 0, 10)
        .Field("crouchHeight", &FirstPersonController::crouchHeight, 0, 10)
        .Field("isGrounded", &FirstPersonController::isGrounded)
        .Field("isWalking", &FirstPersonController::isWalking)
        .Field("isSprinting", &FirstPersonController::isSprinting)
        .Field("isCrouched", &FirstPersonController::isCrouched)
        .Field("pitch", &FirstPersonController::pitch)
        .Field("yaw", &FirstPersonController::yaw);
}

} // namespace platform
