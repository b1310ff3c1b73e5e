/*
 * Adds a negative turn about Y scaled by the frame time: at 50, a 0.04 s frame adds -2 degrees,
 * and a negative rotationSpeed turns it round.
 */
#include "ui_motion/ContinuousRotationY.h"

#include "platform/core/transform.h"
#include "platform/core/world.h"

namespace game {

void ContinuousRotationY::Update() {
    const float dt = world().time().deltaTime();
    transform().Rotate(platform::Vec3{0, -rotationSpeed * dt, 0});
}

void ContinuousRotationY::Describe(platform::TypeRegistry& registry) {
    registry.Register<ContinuousRotationY>("ContinuousRotationY")
        .Field("rotationSpeed", &ContinuousRotationY::rotationSpeed);
}

} // namespace game
