#pragma once

#include "platform/core/component.h"
#include "platform/core/reflection.h"

namespace game {

// Keeps a flat sprite parallel to the screen: after all frame updates its forward direction is
// set to the main camera's. Without a main camera the object is left alone.
class FaceCamera : public platform::Component {
public:
    void LateUpdate() override;

    static void Describe(platform::TypeRegistry& registry);
};

} // namespace game
