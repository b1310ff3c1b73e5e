/*
 * Adds rotationSpeed times the frame time about X, so the pace doesn't depend on frame rate: at
 * 50, a 0.1 s frame adds 5 degrees.
 */
#include "ui_motion/ContinuousRotationX.h"

#include "platform/core/transform.h"
#include "platform/core/world.h"

namespace game {

void ContinuousRotationX::Update() {
    const float dt = world().time().deltaTime();
    transform().Rotate(platform::Vec3{rotationSpeed * dt, 0, 0});
}

void ContinuousRotationX::Describe(platform::TypeRegistry& registry) {
    registry.Register<ContinuousRotationX>("ContinuousRotationX")
        .Field("rotationSpeed", &ContinuousRotationX::rotationSpeed);
}

} // namespace game
