#pragma once

#include "platform/core/component.h"
#include "platform/core/math.h"

namespace platform {

class World;

// A ray in world space: origin and unit direction.
struct Ray {
    Vec3 origin{0, 0, 0};
    Vec3 direction{0, 0, 1};
};

// A perspective camera looking along its object's +Z. fieldOfView is the vertical angle in
// degrees; near and far clip planes in metres. The main camera is the enabled camera on an
// active object tagged "MainCamera". The picture is drawn from the enabled camera on an active
// object with the highest depth (the first in hierarchy order among equals), so switching camera
// objects on and off cuts from one shot to another.
class Camera : public Component {
public:
    // Lists its fields and operations for scene files and the runner.
    static void Describe(TypeRegistry& registry);

    float fieldOfView = 60;
    float nearClipPlane = 0.05f;
    float farClipPlane = 100;
    float depth = 0;
    // Width / height of the viewport; the front end keeps it up to date.
    float aspect = 16.0f / 9.0f;

    // Ray through a viewport point ((0,0) bottom-left, (1,1) top-right).
    Ray ViewportPointToRay(const Vec2& viewport) const;

    static Camera* main(const World& world);
    // The camera the picture is drawn from (see above), or null.
    static Camera* Rendering(const World& world);
};

} // namespace platform
