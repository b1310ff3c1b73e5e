#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include <glm/vec3.hpp>

namespace platform {

// The triangle soup a navmesh is baked from, in game coordinates (metres). The caller gathers it from
// static colliders. Triangles follow the game's winding: the front face is the side that
// cross(b - a, c - a) points to, so a floor's triangles must have that normal pointing up (+Y).
// Conversion to Recast's frame happens inside the baker, not here.
class NavGeometry {
public:
    // Appends a triangle mesh; indices are relative to the given vertices. Bad indices are dropped
    // by the baker's validation, so they are only asserted here.
    void AddMesh(std::span<const glm::vec3> meshVertices, std::span<const std::uint32_t> meshIndices);

    // Appends a solid box (12 outward-facing triangles). Centre and half extents in metres, yaw in
    // degrees about +Y (+90 turns +Z towards +X).
    void AddBox(const glm::vec3& centre, const glm::vec3& halfExtents, float yawDegrees = 0.0f);

    void Clear();
    bool Empty() const { return indices.empty(); }

    // The box around every finite vertex (both zero when there is none).
    void Bounds(glm::vec3& outMin, glm::vec3& outMax) const;

    const std::vector<glm::vec3>& Vertices() const { return vertices; }
    const std::vector<std::uint32_t>& Indices() const { return indices; } // three per triangle

private:
    std::vector<glm::vec3> vertices;
    std::vector<std::uint32_t> indices;
};

} // namespace platform
