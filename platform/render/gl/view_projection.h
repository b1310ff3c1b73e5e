#pragma once

#include "platform/core/math.h"

namespace platform {

// Camera matrices for OpenGL. The engine's frame is left-handed (+Z forward); OpenGL's eye
// space is right-handed with the camera looking down -Z. This is the one place the two meet:
// the view matrix is the inverse of the camera's pose (scale ignored) followed by a mirror of
// Z, so +X stays right and +Y stays up on screen. A mirror flips triangle winding, which the
// renderer accounts for when it picks the front face.
class ViewProjection {
public:
    static Mat4 View(const Vec3& position, const Quat& rotation);
    // Perspective with a vertical field of view in degrees, near and far in metres.
    static Mat4 Perspective(float fieldOfView, float aspect, float nearPlane, float farPlane);
};

} // namespace platform
