#pragma once

#include "platform/core/component.h"
#include "platform/core/reflection.h"

namespace game {

// Spins its object about its own X axis, every frame, on game time (by positive angles:
// rotationSpeed in degrees per second).
class ContinuousRotationX : public platform::Component {
public:
    float rotationSpeed = 50; // degrees per second

    void Update() override;

    static void Describe(platform::TypeRegistry& registry);
};

} // namespace game
