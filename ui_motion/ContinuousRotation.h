#pragma once

#include "platform/core/component.h"
#include "platform/core/reflection.h"

#include <array>
#include <string_view>

namespace game {

enum class RotationAxis { X, Y, Z };

// Spins its object about one of its own axes, every frame, on game time: rotationSpeed in
// degrees per second, by positive angles about X and by negative ones about Y and Z.
class ContinuousRotation : public platform::Component {
public:
    float rotationSpeed = 50; // degrees per second
    RotationAxis axis = RotationAxis::Z;

    void Update() override;

    static void Describe(platform::TypeRegistry& registry);
};

// The spinner about X and about Y under the names scene files give them.
class ContinuousRotationX : public ContinuousRotation {
public:
    ContinuousRotationX() { axis = RotationAxis::X; }
};
class ContinuousRotationY : public ContinuousRotation {
public:
    ContinuousRotationY() { axis = RotationAxis::Y; }
};

} // namespace game

template <> struct platform::EnumTraits<game::RotationAxis> {
    static constexpr std::string_view typeName = "RotationAxis";
    static constexpr std::array<std::string_view, 3> names{"X", "Y", "Z"};
};
