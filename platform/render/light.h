#pragma once

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/reflection.h"

namespace platform {

enum class LightType { Directional, Point, Spot };

// A light: directional (along its object's +Z), point (range in metres) or spot (a cone of
// spotAngle degrees along +Z). The player's flashlight is a spot light on the camera.
class Light : public Component {
public:
    // Lists its fields and operations for scene files and the runner.
    static void Describe(TypeRegistry& registry);

    LightType type = LightType::Point;
    Color color{1, 1, 1, 1};
    float intensity = 1;
    float range = 10;
    float spotAngle = 30;
    bool shadows = false;
};

} // namespace platform

template <> struct platform::EnumTraits<platform::LightType> {
    static constexpr std::string_view typeName = "LightType";
    static constexpr std::array<std::string_view, 3> names{"Directional", "Point", "Spot"};
};
