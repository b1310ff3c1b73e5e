#pragma once

#include "platform/core/math.h"
#include "platform/core/reflection.h"
#include "platform/navigation/nav_path.h"

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

namespace platform {

enum class NavMeshPathStatus : std::uint8_t {
    PathComplete, // the path reaches the requested end
    PathPartial,  // the end cannot be reached; the path leads to the closest reachable point
    PathInvalid,  // start or end is not on the navmesh, or no path was asked for
};
template <> struct EnumTraits<NavMeshPathStatus> {
    static constexpr std::string_view typeName = "NavMeshPathStatus";
    static constexpr std::array<std::string_view, 3> names = {"PathComplete", "PathPartial", "PathInvalid"};
};

// The game's name for a status of the navmesh layer.
inline NavMeshPathStatus ToPathStatus(NavPathStatus status) {
    switch (status) {
    case NavPathStatus::Complete:
        return NavMeshPathStatus::PathComplete;
    case NavPathStatus::Partial:
        return NavMeshPathStatus::PathPartial;
    case NavPathStatus::Invalid:
        break;
    }
    return NavMeshPathStatus::PathInvalid;
}

// A path over the navmesh as game code sees it: the status and the corners in world space
// (metres), start first. Keep one and pass it to every query: the corner list is reused, so
// repeated queries stop allocating once it has grown to the longest path seen.
class NavMeshPath {
public:
    NavMeshPathStatus status = NavMeshPathStatus::PathInvalid;
    std::vector<Vec3> corners;

    void ClearCorners() {
        corners.clear();
        status = NavMeshPathStatus::PathInvalid;
    }
    // Sum of the corner-to-corner distances in metres.
    float Length() const {
        float total = 0;
        for (std::size_t i = 1; i < corners.size(); ++i)
            total += glm::distance(corners[i - 1], corners[i]);
        return total;
    }
};

// Where a navmesh sample landed: the nearest mesh point and its distance from the query point.
struct NavMeshHit {
    Vec3 position{0, 0, 0}; // world space, metres
    float distance = 0;     // metres
    bool hit = false;
};

} // namespace platform
