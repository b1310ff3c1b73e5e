#pragma once

#include "platform/core/component.h"
#include "platform/core/reflection.h"

namespace game {

// Spins its object about its own Z axis, every frame, on game time (by negative angles:
// rotationSpeed in degrees per second).
class ContinuousRotation : public platform::Component {
public:
    float rotationSpeed = 50; // degrees per second

    void Update() override;

    static void Describe(platform::TypeRegistry& registry);
};

} // namespace game
