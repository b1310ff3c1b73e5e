/*
 * Builds OpenGL view and projection matrices from a camera pose and lens values, pulling
 * out-of-range lens values back into limits.
 */
#include "platform/render/gl/view_projection.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>

namespace platform {

Mat4 ViewProjection::View(const Vec3& position, const Quat& rotation) {
    Mat4 pose = glm::translate(Mat4{1.0f}, position) * glm::mat4_cast(glm::normalize(rotation));
    Mat4 mirrorZ = glm::scale(Mat4{1.0f}, Vec3{1, 1, -1});
    return mirrorZ * glm::inverse(pose);
}

Mat4 ViewProjection::Perspective(float fieldOfView, float aspect, float nearPlane, float farPlane) {
    float fov = std::clamp(fieldOfView, 1.0f, 179.0f);
    float n = std::max(nearPlane, 0.001f);
    // Keeps far at least 1% beyond near: near 10 with far 5 gives 10.1, so the depth range doesn't
    // collapse.
    float f = std::max(farPlane, n * 1.01f);
    return glm::perspective(fov * DEG2RAD, std::max(aspect, 0.01f), n, f);
}

} // namespace platform
