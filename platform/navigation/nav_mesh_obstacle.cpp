/*
 * Keeps a box in the object's local space and turns it into the upright world-space box that the
 * navmesh carves. Each setter stores its value first and then asks the service to refresh, but
 * only while the obstacle is registered, so earlier changes wait in the fields until OnEnable adds
 * it.
 */
#include "platform/navigation/nav_mesh_obstacle.h"

#include "platform/core/reflection.h"
#include "platform/core/world.h"
#include "platform/navigation/navigation_system.h"

#include <cmath>

namespace platform {

void NavMeshObstacle::SetCenter(Vec3 value) {
    boxCenter = value;
    if (system) system->RefreshObstacle(*this);
}

void NavMeshObstacle::SetSize(Vec3 value) {
    // Keeps each axis at 0.01 or more, so (2, 0, -1) becomes (2, 0.01, 0.01).
    boxSize = glm::max(value, Vec3{0.01f, 0.01f, 0.01f});
    if (system) system->RefreshObstacle(*this);
}

void NavMeshObstacle::SetCarving(bool value) {
    carve = value;
    if (system) system->RefreshObstacle(*this);
}

NavBoxObstacle NavMeshObstacle::WorldBox() const {
    const Transform& t = transform();
    // A mirrored object has negative scale; without abs the half extents would turn negative. Size
    // 2 at scale -3 gives a half extent of 3.
    const Vec3 scale = glm::abs(t.lossyScale());
    NavBoxObstacle box;
    box.centre = t.TransformPoint(boxCenter);
    box.halfExtents = boxSize * scale * 0.5f;
    // Yaw of the object's forward axis, so a pitched or rolled object still carves upright.
    const Vec3 forward = t.forward();
    // atan2(x, z) gives 0 degrees for +Z and 90 for +X. When forward points straight up or down it
    // has no horizontal direction, so the Euler yaw is used.
    box.yawDegrees = (std::abs(forward.x) + std::abs(forward.z) > 1e-6f) ? std::atan2(forward.x, forward.z) * RAD2DEG
                                                                         : t.eulerAngles().y;
    return box;
}

void NavMeshObstacle::OnEnable() {
    if (NavigationSystem* s = world().Get<NavigationSystem>()) s->AddObstacle(*this);
}

void NavMeshObstacle::OnDisable() {
    if (system) system->RemoveObstacle(*this);
}

void NavMeshObstacle::Describe(TypeRegistry& registry) {
    using O = NavMeshObstacle;
    registry.Register<O>("NavMeshObstacle")
        .Property<Vec3>(
            "center", [](const O& o) { return o.center(); }, [](O& o, Vec3 v) { o.SetCenter(v); })
        .Property<Vec3>(
            "size", [](const O& o) { return o.size(); }, [](O& o, Vec3 v) { o.SetSize(v); })
        .Property<bool>(
            "carve", [](const O& o) { return o.carving(); }, [](O& o, bool v) { o.SetCarving(v); })
        .Property<bool>(
            "enabled", [](const O& o) { return o.enabled(); }, [](O& o, bool v) { o.SetEnabled(v); });
}

} // namespace platform
