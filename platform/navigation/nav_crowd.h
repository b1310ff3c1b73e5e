#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include <glm/vec3.hpp>

#include "platform/navigation/nav_path.h"

class dtCrowd;

namespace platform {

class NavMesh;

// Per-agent movement settings. Metres, seconds, degrees.
struct NavAgentParams {
    float speed = 3.5f;            // m/s, top speed
    float acceleration = 8.0f;     // m/s^2, both speeding up and braking
    float angularSpeed = 120.0f;   // degrees/s, how fast the facing yaw turns towards the velocity
    float radius = 0.35f;          // m, for avoidance between agents
    float height = 1.8f;           // m
    float stoppingDistance = 0.0f; // m; the agent stops once this close to the end of its path
    bool autoBraking = true;       // true: slow down to arrive; false: full speed up to the stop
};

// Plain handle of an agent; 0 is never a live agent.
struct NavAgentId {
    std::uint32_t value = 0;
    friend bool operator==(NavAgentId, NavAgentId) = default;
};

// Agents moving over a NavMesh with DetourCrowd (path following, local avoidance). Positions and
// velocities are in game coordinates.
//
// On top of the crowd: stopping distance and braking (the crowd itself only slows down within two
// radii of the goal, which this class cancels and replaces), facing yaw limited by the angular
// speed (the crowd never rotates anything), isStopped, remaining distance along the corridor and
// the path status the component layer reports. Update(dt) once a frame after NavMesh obstacle
// updates. Steady-state updates do not allocate. The NavMesh must outlive the crowd.
class NavCrowd {
public:
    static constexpr int DEFAULT_MAX_AGENTS = 128;
    // Largest straight-path corner list used for remaining distance; longer corridors are measured
    // up to this many corners (a crowd corridor holds at most 256 polygons).
    static constexpr int MAX_CORNERS = 256;

    // maxAgentRadius (m) bounds every agent's radius; it sizes the crowd's neighbour grid.
    explicit NavCrowd(NavMesh& mesh, int maxAgents = DEFAULT_MAX_AGENTS, float maxAgentRadius = 1.0f);
    ~NavCrowd();
    NavCrowd(const NavCrowd&) = delete;
    NavCrowd& operator=(const NavCrowd&) = delete;

    // Places an agent at the mesh point nearest to `position`. If there is none, the agent exists
    // but is not on the mesh (IsOnNavMesh false) until a Warp succeeds. nullopt when the crowd is full.
    [[nodiscard]] std::optional<NavAgentId> AddAgent(const glm::vec3& position, const NavAgentParams& params);
    void RemoveAgent(NavAgentId id);
    bool IsValid(NavAgentId id) const;
    bool IsOnNavMesh(NavAgentId id) const;
    // Teleports the agent (snapped to the mesh); keeps its destination. False if it cannot be placed.
    [[nodiscard]] bool Warp(NavAgentId id, const glm::vec3& position);

    void SetParams(NavAgentId id, const NavAgentParams& params);
    const NavAgentParams& Params(NavAgentId id) const;

    // Requests a path to the mesh point near `target` (snapped within NavMesh::QueryHalfExtents).
    // False, and nothing changes, when the target does not snap or the agent is not on the mesh.
    [[nodiscard]] bool SetDestination(NavAgentId id, const glm::vec3& target);
    // Follows a path from NavMesh::CalculatePath: the agent heads for its last corner.
    [[nodiscard]] bool SetPath(NavAgentId id, const NavPath& path);
    // The same, from the end point of an already calculated path (allocates nothing).
    [[nodiscard]] bool SetPathEnd(NavAgentId id, const glm::vec3& end, bool partial);
    void ResetPath(NavAgentId id);
    void SetStopped(NavAgentId id, bool stopped);
    bool IsStopped(NavAgentId id) const;

    bool HasPath(NavAgentId id) const;
    // True between a request and the update that resolves it.
    bool PathPending(NavAgentId id) const;
    NavPathStatus PathStatus(NavAgentId id) const;
    // Metres along the corridor's corners to its end; 0 without a path, infinity while pending.
    float RemainingDistance(NavAgentId id) const;
    glm::vec3 Destination(NavAgentId id) const;
    glm::vec3 Position(NavAgentId id) const;
    glm::vec3 Velocity(NavAgentId id) const; // m/s
    float FacingYaw(NavAgentId id) const;    // degrees about +Y, 0 = facing +Z, 90 = facing +X
    void SetFacingYaw(NavAgentId id, float yawDegrees);

    void Update(float dt);

private:
    struct CrowdDeleter {
        void operator()(dtCrowd* crowd) const;
    };
    struct AgentSlot {
        NavAgentParams params;
        glm::vec3 position{0.0f};    // game frame; kept for agents off the mesh
        glm::vec3 destination{0.0f}; // game frame, as snapped
        int crowdIndex = -1;         // -1 while not on the mesh
        float facingYaw = 0.0f;      // degrees
        float remaining = 0.0f;      // m, from the last update
        std::uint16_t generation = 1;
        bool used = false;
        bool hasDestination = false;
        bool stopped = false;
        bool arrived = false;
        bool requestedPartial = false; // SetPath handed over a partial path
    };

    AgentSlot* Find(NavAgentId id);
    const AgentSlot* Find(NavAgentId id) const;
    [[nodiscard]] bool Place(AgentSlot& slot, const glm::vec3& position);
    [[nodiscard]] bool Request(AgentSlot& slot, const glm::vec3& target);
    void ApplySpeed(AgentSlot& slot);
    void MeasureRemaining(AgentSlot& slot);
    void Turn(AgentSlot& slot, float dt);

    NavMesh& mesh;
    std::unique_ptr<dtCrowd, CrowdDeleter> crowd;
    float maxRadius = 1.0f;
    std::vector<AgentSlot> agents;
    std::vector<std::uint32_t> freeAgents;
    std::array<float, MAX_CORNERS * 3> cornerBuffer{};
};

} // namespace platform
