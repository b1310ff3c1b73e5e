#include "ui_motion/ContinuousRotation.h"

#include "platform/core/transform.h"
#include "platform/core/world.h"

namespace game {

void ContinuousRotation::Update() {
    const float dt = world().time().deltaTime();
    switch (axis) {
    case RotationAxis::X:
        transform().Rotate(platform::Vec3{rotationSpeed * dt, 0, 0});
        break;
    case RotationAxis::Y:
        transform().Rotate(platform::Vec3{0, -rotationSpeed * dt, 0});
        break;
    case RotationAxis::Z:
        transform().Rotate(platform::Vec3{0, 0, -rotationSpeed * dt});
        break;
    }
}

void ContinuousRotation::Describe(platform::TypeRegistry& registry) {
    registry.Register<ContinuousRotation>("ContinuousRotation")
        .Field("rotationSpeed", &ContinuousRotation::rotationSpeed)
        .Field("axis", &ContinuousRotation::axis);
    registry.Register<ContinuousRotationX>("ContinuousRotationX").Base<ContinuousRotation>();
    registry.Register<ContinuousRotationY>("ContinuousRotationY").Base<ContinuousRotation>();
}

} // namespace game
