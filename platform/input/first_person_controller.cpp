#include "platform/input/first_person_controller.h"

#include "platform/core/reflection.h"
#include "platform/core/world.h"

namespace platform {

void RegisterInputTypes(TypeRegistry& registry) {
    registry.Register<FirstPersonController>("FirstPersonController")
        .Field("playerCamera", &FirstPersonController::playerCamera)
        .Field("walkSpeed", &FirstPersonController::walkSpeed)
        .Field("sprintSpeed", &FirstPersonController::sprintSpeed)
        .Field("crouchSpeed", &FirstPersonController::crouchSpeed)
        .Field("jumpPower", &FirstPersonController::jumpPower)
        .Field("mouseSensitivity", &FirstPersonController::mouseSensitivity)
        .Field("playerCanMove", &FirstPersonController::playerCanMove)
        .Field("cameraCanMove", &FirstPersonController::cameraCanMove)
        .Field("enableHeadBob", &FirstPersonController::enableHeadBob);
}

} // namespace platform
