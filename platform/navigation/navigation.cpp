/*
 * Forwards static queries to the world's NavigationSystem and turns a missing service into an
 * ordinary failed query.
 */
#include "platform/navigation/navigation.h"

#include "platform/core/world.h"
#include "platform/navigation/navigation_system.h"

namespace platform {

bool Navigation::SamplePosition(const World& world, const Vec3& point, NavMeshHit& hit, float maxDistance) {
    hit = NavMeshHit{};
    const NavigationSystem* system = world.Get<NavigationSystem>();
    return system && system->SamplePosition(point, maxDistance, hit);
}

bool Navigation::CalculatePath(const World& world, const Vec3& from, const Vec3& to, NavMeshPath& path) {
    NavigationSystem* system = world.Get<NavigationSystem>();
    if (!system) {
        // No system is there to reset the path, so corners left from an earlier query have to go
        // here.
        path.ClearCorners();
        return false;
    }
    return system->CalculatePath(from, to, path);
}

} // namespace platform
