#pragma once

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/navigation/nav_mesh.h"

#include <optional>

namespace platform {

class NavigationSystem;

// A box that cuts a hole in the navmesh while it is enabled and active (a closed door, a
// pushed crate). The box is center and size in the object's local space, placed by the object's
// world position, yaw and scale (pitch and roll are ignored: carving is vertical). Moving the
// object moves the hole; the service rebuilds the touched tiles over the next frames. Give the
// real size: the agent radius is added when carving. Metres.
class NavMeshObstacle : public Component {
public:
    // Lists its fields and operations for scene files and the runner.
    static void Describe(TypeRegistry& registry);

    Vec3 center() const { return boxCenter; }
    void SetCenter(Vec3 value);
    Vec3 size() const { return boxSize; }
    void SetSize(Vec3 value);
    // false: the obstacle is kept but cuts nothing.
    bool carving() const { return carve; }
    void SetCarving(bool value);

    // The box in world space as the navmesh sees it.
    NavBoxObstacle WorldBox() const;

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class NavigationSystem;
    Vec3 boxCenter{0, 0, 0};
    Vec3 boxSize{1, 1, 1};
    bool carve = true;
    NavigationSystem* system = nullptr;  // set while registered
    std::optional<NavObstacleId> handle; // set while in the mesh
    unsigned placedVersion = 0;          // transform version the box was placed at
};

} // namespace platform
