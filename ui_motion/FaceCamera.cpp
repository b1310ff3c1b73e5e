/*
 * Copies the main camera's forward direction in LateUpdate; the camera is looked up afresh each
 * time, so a switch of main camera is followed without rewiring.
 */
#include "ui_motion/FaceCamera.h"

#include "platform/core/game_object.h"
#include "platform/core/transform.h"
#include "platform/core/world.h"
#include "platform/render/camera.h"

namespace game {

void FaceCamera::LateUpdate() {
    if (const platform::Camera* camera = platform::Camera::main(world()))
        transform().SetForward(camera->transform().forward());
}

void FaceCamera::Describe(platform::TypeRegistry& registry) {
    registry.Register<FaceCamera>("FaceCamera");
}

} // namespace game
