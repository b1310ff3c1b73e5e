#pragma once

#include <cstdint>
#include <vector>

#include <glm/vec3.hpp>

namespace platform {

enum class NavPathStatus : std::uint8_t {
    Complete, // reaches the requested end
    Partial,  // the end is not reachable; the path leads to the closest reachable point
    Invalid,  // start or end is not on the mesh (or no query was made)
};

// A path found by NavMesh::CalculatePath: its corners in game coordinates (metres), start first.
// Keep one NavPath and pass it to every query: its corner buffer is reused, so repeated queries do
// not allocate once it has grown to the longest path seen.
struct NavPath {
    NavPathStatus status = NavPathStatus::Invalid;
    std::vector<glm::vec3> corners;

    // Sum of the corner-to-corner distances in metres; 0 for an empty or single-corner path.
    float Length() const;
    void Clear() {
        status = NavPathStatus::Invalid;
        corners.clear();
    }
};

} // namespace platform
