#pragma once

#include "platform/core/component.h"
#include "platform/core/reflection.h"

namespace game {

// Spins its object about its own Y axis, every frame, on game time (by negative angles:
// rotationSpeed in degrees per second).
class ContinuousRotationY : public platform::Component {
public:
    float rotationSpeed = 50; // degrees per second

    void Update() override;

    static void Describe(platform::TypeRegistry& registry);
};

} // namespace game
