#pragma once

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/navigation/nav_crowd.h"
#include "platform/navigation/nav_mesh_path.h"

#include <cstdint>

namespace platform {

class NavigationSystem;

// Moves its object over the navmesh towards a destination, following the corridor of the
// world's NavigationSystem crowd (with local avoidance between agents). The object's position is
// the agent's feet on the mesh; with updateRotation its yaw turns towards the direction of travel
// at angularSpeed, and a facing set by hand (or by a teleport) holds until the agent moves. It joins the crowd when
// enabled if a mesh exists, or when the scene's mesh is baked; until then (or when placed off the mesh) isOnNavMesh is
// false and destinations are refused. Teleporting its object, or moving it by hand, warps the agent. Metres, seconds,
// degrees.
class NavMeshAgent : public Component {
public:
    // Lists its fields and operations for scene files and the runner.
    static void Describe(TypeRegistry& registry);

    bool updateRotation = true;

    // ---- movement settings (applied to the crowd at once) ----
    float speed() const { return params.speed; } // m/s
    void SetSpeed(float value);
    float angularSpeed() const { return params.angularSpeed; } // degrees/s
    void SetAngularSpeed(float value);
    float acceleration() const { return params.acceleration; } // m/s^2
    void SetAcceleration(float value);
    float stoppingDistance() const { return params.stoppingDistance; } // m
    void SetStoppingDistance(float value);
    bool autoBraking() const { return params.autoBraking; }
    void SetAutoBraking(bool value);
    float radius() const { return params.radius; } // m
    void SetRadius(float value);
    float height() const { return params.height; } // m
    void SetHeight(float value);

    // ---- destination and path ----
    // Asks for a path to the mesh point nearest target. False (and nothing changes) when the agent
    // is not on the mesh or target does not snap to it.
    [[nodiscard]] bool SetDestination(Vec3 target);
    // The destination as snapped to the mesh (the agent's position without one).
    Vec3 destination() const;
    // Finds a path from the agent to target without following it.
    [[nodiscard]] bool CalculatePath(Vec3 target, NavMeshPath& result) const;
    // Follows a path found by CalculatePath: the agent heads for its last corner.
    [[nodiscard]] bool SetPath(const NavMeshPath& newPath);
    void ResetPath();
    // The current path from the agent to its destination (recomputed at most once a frame).
    const NavMeshPath& path() const;
    NavMeshPathStatus pathStatus() const;
    bool hasPath() const;
    bool pathPending() const;
    // Metres along the path to its end; 0 without a path, infinity while the path is pending.
    float remainingDistance() const;

    // ---- state ----
    bool isStopped() const;
    void SetStopped(bool stopped);
    bool isOnNavMesh() const;
    Vec3 velocity() const; // m/s
    // Moves the agent to the mesh point nearest position, keeping its destination.
    [[nodiscard]] bool Warp(Vec3 position);

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class NavigationSystem;
    void ApplyParams();
    NavCrowd* Crowd() const;

    NavAgentParams params;
    NavigationSystem* system = nullptr; // set while registered
    NavAgentId id;                      // set while in the crowd
    bool stoppedWanted = false;         // kept while outside the crowd
    bool warnedOffMesh = false;
    Vec3 writtenPosition{0, 0, 0};    // where the service last put the object
    Quat writtenRotation{1, 0, 0, 0}; // how the service last turned it
    mutable NavMeshPath cachedPath;
    mutable std::uint64_t cachedPathFrame = ~std::uint64_t{0};
};

} // namespace platform
