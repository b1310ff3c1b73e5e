#include "platform/navigation/nav_geometry.h"

#include <array>
#include <cassert>
#include <cmath>

#include <glm/common.hpp>

namespace platform {

void NavGeometry::AddMesh(std::span<const glm::vec3> meshVertices, std::span<const std::uint32_t> meshIndices) {
    assert(meshIndices.size() % 3 == 0);
    const auto base = static_cast<std::uint32_t>(vertices.size());
    vertices.insert(vertices.end(), meshVertices.begin(), meshVertices.end());
    indices.reserve(indices.size() + meshIndices.size());
    for (std::uint32_t index : meshIndices) {
        assert(index < meshVertices.size());
        indices.push_back(base + index);
    }
}

void NavGeometry::AddBox(const glm::vec3& centre, const glm::vec3& halfExtents, float yawDegrees) {
    // Game yaw: local +X maps to (cos, 0, -sin) and local +Z to (sin, 0, cos).
    const float radians = yawDegrees * 0.017453292519943295f;
    const float c = std::cos(radians);
    const float s = std::sin(radians);
    const glm::vec3 axisX{c, 0.0f, -s};
    const glm::vec3 axisZ{s, 0.0f, c};
    std::array<glm::vec3, 8> corners;
    for (int i = 0; i < 8; ++i) {
        const float x = (i & 1) ? halfExtents.x : -halfExtents.x;
        const float y = (i & 2) ? halfExtents.y : -halfExtents.y;
        const float z = (i & 4) ? halfExtents.z : -halfExtents.z;
        corners[static_cast<std::size_t>(i)] = centre + axisX * x + glm::vec3{0.0f, y, 0.0f} + axisZ * z;
    }
    // Corner index bits: 1 = +X, 2 = +Y, 4 = +Z. Each face is listed so that cross(b - a, c - a)
    // points out of the box.
    static constexpr std::array<std::uint32_t, 36> BOX_INDICES = {
        2, 6, 7, 2, 7, 3, // +Y top
        0, 1, 5, 0, 5, 4, // -Y bottom
        1, 3, 7, 1, 7, 5, // +X
        0, 4, 6, 0, 6, 2, // -X
        4, 5, 7, 4, 7, 6, // +Z
        0, 2, 3, 0, 3, 1, // -Z
    };
    AddMesh(corners, BOX_INDICES);
}

void NavGeometry::Clear() {
    vertices.clear();
    indices.clear();
}

void NavGeometry::Bounds(glm::vec3& outMin, glm::vec3& outMax) const {
    bool any = false;
    for (const glm::vec3& v : vertices) {
        if (!std::isfinite(v.x) || !std::isfinite(v.y) || !std::isfinite(v.z)) continue;
        outMin = any ? glm::min(outMin, v) : v;
        outMax = any ? glm::max(outMax, v) : v;
        any = true;
    }
    if (!any) outMin = outMax = glm::vec3(0.0f);
}

} // namespace platform
