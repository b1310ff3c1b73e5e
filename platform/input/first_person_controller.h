#pragma once

#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace platform {

class GameObject;

// The player's first-person controller: walk, sprint, crouch, jump and look, driven by the
// world's input actions, with two switches the game sets: movement allowed (playerCanMove)
// and camera look allowed (cameraCanMove). Speeds in m/s, jump power in m/s upwards.
class FirstPersonController : public Component {
public:
    Ref<GameObject> playerCamera;
    float walkSpeed = 3;
    float sprintSpeed = 5;
    float crouchSpeed = 1.5f;
    float jumpPower = 4;
    float mouseSensitivity = 1;
    bool playerCanMove = true;
    bool cameraCanMove = true;
    bool enableHeadBob = true;
};

void RegisterInputTypes(class TypeRegistry& registry);

} // namespace platform
