/*
 * Turns the object a little further each frame in proportion to the frame's length: at 50, a 0.02
 * s frame adds -1 degree about Z.
 */
#include "ui_motion/ContinuousRotation.h"

#include "platform/core/transform.h"
#include "platform/core/world.h"

namespace game {

void ContinuousRotation::Update() {
    const float dt = world().time().deltaTime();
    transform().Rotate(platform::Vec3{0, 0, -rotationSpeed * dt});
}

void ContinuousRotation::Describe(platform::TypeRegistry& registry) {
    registry.Register<ContinuousRotation>("ContinuousRotation")
        .Field("rotationSpeed", &ContinuousRotation::rotationSpeed);
}

} // namespace game
