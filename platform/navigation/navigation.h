#pragma once

#include "platform/core/math.h"
#include "platform/navigation/nav_mesh_path.h"

namespace platform {

class World;

// Navmesh queries for game code, through the world's NavigationSystem:
//   NavMeshHit hit;
//   if (Navigation::SamplePosition(world, point, hit, 2.0f)) spawnAt = hit.position;
// Every query fails cleanly (false, an empty hit or an invalid path) when the world has no
// navigation service or no mesh. World space, metres.
class Navigation {
public:
    Navigation() = delete;

    // Nearest navmesh point within maxDistance of point.
    [[nodiscard]] static bool SamplePosition(const World& world, const Vec3& point, NavMeshHit& hit, float maxDistance);
    // A path between two points (status and corners); true when complete or partial.
    [[nodiscard]] static bool CalculatePath(const World& world, const Vec3& from, const Vec3& to, NavMeshPath& path);
};

} // namespace platform
