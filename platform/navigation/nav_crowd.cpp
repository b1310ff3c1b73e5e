#include "platform/navigation/nav_crowd.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <limits>

#include <DetourCommon.h>
#include <DetourCrowd.h>

#include "platform/navigation/nav_frame.h"
#include "platform/navigation/nav_mesh.h"

namespace platform {
namespace {

// Arrival when the remaining distance is within the stopping distance or this, whichever is larger.
constexpr float ARRIVAL_EPSILON = 0.05f; // m
// The crowd scales speed by distance / (2 * radius) near the goal; the cancelling boost is capped so
// the last few centimetres still converge instead of overshooting.
constexpr float MAX_SLOWDOWN_BOOST = 8.0f;
// Seconds ahead that local avoidance looks for collisions.
constexpr float AVOIDANCE_HORIZON = 1.0f;
// Below this horizontal speed the facing yaw stays where it is.
constexpr float TURN_MIN_SPEED = 0.1f; // m/s
// A new destination this close to the current one, on the same polygon, keeps the current request.
constexpr float SAME_TARGET_DISTANCE = 0.01f; // m
// A new destination closer than this to the current one moves the corridor's end instead of replanning.
constexpr float SLIDE_TARGET_DISTANCE = 0.5f; // m

std::uint32_t EncodeAgentId(std::uint32_t index, std::uint16_t generation) {
    return (static_cast<std::uint32_t>(generation) << 16) | (index + 1);
}

dtCrowdAgentParams ToCrowdParams(const NavAgentParams& params, float maxSpeed) {
    dtCrowdAgentParams out{};
    out.radius = params.radius;
    out.height = params.height;
    out.maxAcceleration = params.acceleration;
    out.maxSpeed = maxSpeed;
    out.collisionQueryRange = params.radius * 12.0f;
    out.pathOptimizationRange = params.radius * 30.0f;
    out.separationWeight = 2.0f;
    out.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO |
                      DT_CROWD_OBSTACLE_AVOIDANCE | DT_CROWD_SEPARATION;
    out.obstacleAvoidanceType = 0;
    out.queryFilterType = 0;
    return out;
}

bool IsPending(const dtCrowdAgent& agent) {
    return agent.targetState == DT_CROWDAGENT_TARGET_REQUESTING ||
           agent.targetState == DT_CROWDAGENT_TARGET_WAITING_FOR_QUEUE ||
           agent.targetState == DT_CROWDAGENT_TARGET_WAITING_FOR_PATH;
}

NavAgentParams Sanitised(NavAgentParams params, float maxRadius) {
    auto finiteOr = [](float value, float fallback) { return std::isfinite(value) ? value : fallback; };
    const NavAgentParams defaults;
    params.speed = std::max(0.0f, finiteOr(params.speed, defaults.speed));
    params.acceleration = std::max(0.0f, finiteOr(params.acceleration, defaults.acceleration));
    params.angularSpeed = std::max(0.0f, finiteOr(params.angularSpeed, defaults.angularSpeed));
    params.radius = std::clamp(finiteOr(params.radius, defaults.radius), 0.01f, maxRadius);
    params.height = std::max(0.01f, finiteOr(params.height, defaults.height));
    params.stoppingDistance = std::max(0.0f, finiteOr(params.stoppingDistance, 0.0f));
    return params;
}

} // namespace

void NavCrowd::CrowdDeleter::operator()(dtCrowd* c) const {
    dtFreeCrowd(c);
}

NavCrowd::NavCrowd(NavMesh& navMesh, int maxAgents, float maxAgentRadius)
    : mesh(navMesh), crowd(dtAllocCrowd()), maxRadius(maxAgentRadius) {
    assert(mesh.IsReady() && "bake or load the NavMesh before creating a crowd on it");
    assert(maxAgents > 0 && maxAgents < 0xffff && maxAgentRadius > 0.0f);
    const bool ok = crowd && crowd->init(maxAgents, maxAgentRadius, mesh.DetourNavMesh());
    assert(ok && "dtCrowd::init failed");
    static_cast<void>(ok);
    // Local avoidance also treats the mesh boundary as obstacles and, with the crowd's default
    // 2.5 s horizon, slows agents down seconds before they near a wall even when their goal is
    // in front of it. A 1 s horizon keeps steering around other agents and leaves speed alone.
    dtObstacleAvoidanceParams avoidance = *crowd->getObstacleAvoidanceParams(0);
    avoidance.horizTime = AVOIDANCE_HORIZON;
    crowd->setObstacleAvoidanceParams(0, &avoidance);
    agents.reserve(static_cast<std::size_t>(maxAgents));
    freeAgents.reserve(static_cast<std::size_t>(maxAgents));
    ++mesh.attachedCrowds;
}

NavCrowd::~NavCrowd() {
    crowd.reset();
    --mesh.attachedCrowds;
}

NavCrowd::AgentSlot* NavCrowd::Find(NavAgentId id) {
    const std::uint32_t index = (id.value & 0xffffu) - 1;
    if (id.value == 0 || index >= agents.size()) return nullptr;
    AgentSlot& slot = agents[index];
    return slot.used && slot.generation == (id.value >> 16) ? &slot : nullptr;
}

const NavCrowd::AgentSlot* NavCrowd::Find(NavAgentId id) const {
    return const_cast<NavCrowd*>(this)->Find(id);
}

bool NavCrowd::Place(AgentSlot& slot, const glm::vec3& position) {
    assert(slot.crowdIndex < 0);
    slot.position = position;
    float point[3], nearest[3];
    nav_frame::ToRecast(position, point);
    dtPolyRef ref = 0;
    mesh.DetourQuery()->findNearestPoly(point, mesh.QueryHalfExtents(), &mesh.Filter(), &ref, nearest);
    if (ref == 0) return false;
    const dtCrowdAgentParams params = ToCrowdParams(slot.params, 0.0f);
    const int index = crowd->addAgent(nearest, &params);
    if (index < 0) return false;
    slot.crowdIndex = index;
    slot.position = nav_frame::ToGame(nearest);
    return true;
}

std::optional<NavAgentId> NavCrowd::AddAgent(const glm::vec3& position, const NavAgentParams& params) {
    std::uint32_t index = 0;
    if (!freeAgents.empty()) {
        index = freeAgents.back();
        freeAgents.pop_back();
    } else {
        if (agents.size() >= agents.capacity()) {
            mesh.Warn("navmesh crowd is full, agent not added");
            return std::nullopt;
        }
        index = static_cast<std::uint32_t>(agents.size());
        agents.emplace_back();
    }
    AgentSlot& slot = agents[index];
    const std::uint16_t generation = slot.generation;
    slot = AgentSlot{};
    slot.generation = generation;
    slot.used = true;
    slot.params = Sanitised(params, maxRadius);
    if (!Place(slot, position)) mesh.Warn("navmesh agent is not close enough to the navmesh to be placed");
    return NavAgentId{EncodeAgentId(index, slot.generation)};
}

void NavCrowd::RemoveAgent(NavAgentId id) {
    AgentSlot* slot = Find(id);
    if (!slot) return;
    if (slot->crowdIndex >= 0) crowd->removeAgent(slot->crowdIndex);
    slot->crowdIndex = -1;
    slot->used = false;
    slot->generation = static_cast<std::uint16_t>(slot->generation == 0xffff ? 1 : slot->generation + 1);
    freeAgents.push_back(static_cast<std::uint32_t>(slot - agents.data()));
}

bool NavCrowd::IsValid(NavAgentId id) const {
    return Find(id) != nullptr;
}

bool NavCrowd::IsOnNavMesh(NavAgentId id) const {
    const AgentSlot* slot = Find(id);
    return slot && slot->crowdIndex >= 0 && crowd->getAgent(slot->crowdIndex)->state != DT_CROWDAGENT_STATE_INVALID;
}

bool NavCrowd::Warp(NavAgentId id, const glm::vec3& position) {
    AgentSlot* slot = Find(id);
    if (!slot) return false;
    // dtCrowd has no teleport: take the agent out and put it back, then ask for the same target.
    if (slot->crowdIndex >= 0) crowd->removeAgent(slot->crowdIndex);
    slot->crowdIndex = -1;
    if (!Place(*slot, position)) return false;
    if (slot->hasDestination) {
        const bool partial = slot->requestedPartial;
        if (!Request(*slot, slot->destination)) slot->hasDestination = false;
        slot->requestedPartial = partial;
    }
    return true;
}

void NavCrowd::SetParams(NavAgentId id, const NavAgentParams& params) {
    AgentSlot* slot = Find(id);
    assert(slot && "unknown agent");
    if (!slot) return;
    slot->params = Sanitised(params, maxRadius);
    ApplySpeed(*slot);
}

const NavAgentParams& NavCrowd::Params(NavAgentId id) const {
    const AgentSlot* slot = Find(id);
    assert(slot && "unknown agent");
    static const NavAgentParams NONE;
    return slot ? slot->params : NONE;
}

bool NavCrowd::Request(AgentSlot& slot, const glm::vec3& target) {
    if (slot.crowdIndex < 0) return false;
    float point[3], nearest[3];
    nav_frame::ToRecast(target, point);
    dtPolyRef ref = 0;
    mesh.DetourQuery()->findNearestPoly(point, mesh.QueryHalfExtents(), &mesh.Filter(), &ref, nearest);
    if (ref == 0) return false;
    const dtCrowdAgent* agent = crowd->getAgent(slot.crowdIndex);
    // Asking again for the same target makes the crowd plan from scratch; a component that sets the
    // destination every frame would otherwise keep its agent permanently pending.
    const bool requested = agent->targetState == DT_CROWDAGENT_TARGET_VALID || IsPending(*agent);
    if (slot.hasDestination && requested && agent->targetRef == ref &&
        dtVdistSqr(agent->targetPos, nearest) < SAME_TARGET_DISTANCE * SAME_TARGET_DISTANCE)
        return true;
    // A target that moved a little (a chased player) slides the end of the existing corridor along
    // the surface instead of planning again; the crowd only replans when that cannot reach it.
    if (slot.hasDestination && agent->targetState == DT_CROWDAGENT_TARGET_VALID &&
        dtVdist2DSqr(agent->targetPos, nearest) < SLIDE_TARGET_DISTANCE * SLIDE_TARGET_DISTANCE) {
        dtCrowdAgent* editable = crowd->getEditableAgent(slot.crowdIndex);
        if (editable->corridor.moveTargetPosition(nearest, mesh.query.get(), &mesh.Filter()) &&
            dtVdistSqr(editable->corridor.getTarget(), nearest) < SAME_TARGET_DISTANCE * SAME_TARGET_DISTANCE) {
            dtVcopy(editable->targetPos, editable->corridor.getTarget());
            editable->targetRef = editable->corridor.getLastPoly();
            slot.destination = nav_frame::ToGame(editable->targetPos);
            slot.arrived = false;
            return true;
        }
    }
    if (!crowd->requestMoveTarget(slot.crowdIndex, ref, nearest)) return false;
    slot.destination = nav_frame::ToGame(nearest);
    slot.hasDestination = true;
    slot.arrived = false;
    slot.requestedPartial = false;
    slot.remaining = std::numeric_limits<float>::infinity();
    return true;
}

bool NavCrowd::SetDestination(NavAgentId id, const glm::vec3& target) {
    AgentSlot* slot = Find(id);
    if (!slot) return false;
    if (!Request(*slot, target)) return false;
    ApplySpeed(*slot);
    return true;
}

bool NavCrowd::SetPath(NavAgentId id, const NavPath& path) {
    if (path.status == NavPathStatus::Invalid || path.corners.empty()) return false;
    return SetPathEnd(id, path.corners.back(), path.status == NavPathStatus::Partial);
}

bool NavCrowd::SetPathEnd(NavAgentId id, const glm::vec3& end, bool partial) {
    AgentSlot* slot = Find(id);
    if (!slot) return false;
    // The path's polygons may be stale after an obstacle rebuilt a tile, so the crowd plans its own
    // corridor to the path's end; for a partial path that end is already the closest reachable point.
    if (!Request(*slot, end)) return false;
    slot->requestedPartial = partial;
    ApplySpeed(*slot);
    return true;
}

void NavCrowd::ResetPath(NavAgentId id) {
    AgentSlot* slot = Find(id);
    if (!slot) return;
    if (slot->crowdIndex >= 0) crowd->resetMoveTarget(slot->crowdIndex);
    slot->hasDestination = false;
    slot->arrived = false;
    slot->requestedPartial = false;
    slot->remaining = 0.0f;
    ApplySpeed(*slot);
}

void NavCrowd::SetStopped(NavAgentId id, bool stopped) {
    AgentSlot* slot = Find(id);
    if (!slot) return;
    slot->stopped = stopped;
    ApplySpeed(*slot);
}

bool NavCrowd::IsStopped(NavAgentId id) const {
    const AgentSlot* slot = Find(id);
    return slot && slot->stopped;
}

bool NavCrowd::HasPath(NavAgentId id) const {
    const AgentSlot* slot = Find(id);
    if (!slot || !slot->hasDestination || slot->crowdIndex < 0) return false;
    const dtCrowdAgent* agent = crowd->getAgent(slot->crowdIndex);
    // While waiting for the full plan the crowd already follows a first, shorter corridor.
    return agent->targetState == DT_CROWDAGENT_TARGET_VALID ||
           agent->targetState == DT_CROWDAGENT_TARGET_WAITING_FOR_QUEUE ||
           agent->targetState == DT_CROWDAGENT_TARGET_WAITING_FOR_PATH;
}

bool NavCrowd::PathPending(NavAgentId id) const {
    const AgentSlot* slot = Find(id);
    return slot && slot->hasDestination && slot->crowdIndex >= 0 && IsPending(*crowd->getAgent(slot->crowdIndex));
}

NavPathStatus NavCrowd::PathStatus(NavAgentId id) const {
    const AgentSlot* slot = Find(id);
    if (!slot || !slot->hasDestination || slot->crowdIndex < 0) return NavPathStatus::Invalid;
    const dtCrowdAgent* agent = crowd->getAgent(slot->crowdIndex);
    if (agent->targetState == DT_CROWDAGENT_TARGET_FAILED || agent->targetState == DT_CROWDAGENT_TARGET_NONE)
        return NavPathStatus::Invalid;
    return agent->partial || slot->requestedPartial ? NavPathStatus::Partial : NavPathStatus::Complete;
}

float NavCrowd::RemainingDistance(NavAgentId id) const {
    const AgentSlot* slot = Find(id);
    return slot ? slot->remaining : 0.0f;
}

glm::vec3 NavCrowd::Destination(NavAgentId id) const {
    const AgentSlot* slot = Find(id);
    return slot && slot->hasDestination ? slot->destination : (slot ? slot->position : glm::vec3{0.0f});
}

glm::vec3 NavCrowd::Position(NavAgentId id) const {
    const AgentSlot* slot = Find(id);
    if (!slot) return glm::vec3{0.0f};
    if (slot->crowdIndex < 0) return slot->position;
    return nav_frame::ToGame(crowd->getAgent(slot->crowdIndex)->npos);
}

glm::vec3 NavCrowd::Velocity(NavAgentId id) const {
    const AgentSlot* slot = Find(id);
    if (!slot || slot->crowdIndex < 0) return glm::vec3{0.0f};
    return nav_frame::ToGame(crowd->getAgent(slot->crowdIndex)->vel);
}

float NavCrowd::FacingYaw(NavAgentId id) const {
    const AgentSlot* slot = Find(id);
    return slot ? slot->facingYaw : 0.0f;
}

void NavCrowd::SetFacingYaw(NavAgentId id, float yawDegrees) {
    AgentSlot* slot = Find(id);
    if (slot && std::isfinite(yawDegrees)) slot->facingYaw = std::remainder(yawDegrees, 360.0f);
}

void NavCrowd::ApplySpeed(AgentSlot& slot) {
    if (slot.crowdIndex < 0) return;
    const dtCrowdAgent* agent = crowd->getAgent(slot.crowdIndex);
    float speed = slot.params.speed;
    if (slot.stopped || slot.arrived || !slot.hasDestination) {
        speed = 0.0f; // the crowd then brakes at maxAcceleration
    } else if (!IsPending(*agent) && std::isfinite(slot.remaining)) {
        if (slot.params.autoBraking) {
            // Fastest speed from which a constant deceleration still stops at the stopping distance.
            const float brakingRoom = std::max(0.0f, slot.remaining - slot.params.stoppingDistance);
            speed = std::min(speed, std::sqrt(2.0f * slot.params.acceleration * brakingRoom));
        }
        // DetourCrowd multiplies the speed by distance / (2 * radius) once the goal corner is that
        // close. Braking is decided above, so undo that here.
        const int corners = agent->ncorners;
        if (corners > 0 && (agent->cornerFlags[corners - 1] & DT_STRAIGHTPATH_END)) {
            const float slowDownRadius = slot.params.radius * 2.0f;
            const float distance = dtVdist2D(agent->npos, &agent->cornerVerts[(corners - 1) * 3]);
            if (distance < slowDownRadius)
                speed *= slowDownRadius / std::max(distance, slowDownRadius / MAX_SLOWDOWN_BOOST);
        }
    }
    const dtCrowdAgentParams params = ToCrowdParams(slot.params, speed);
    crowd->updateAgentParameters(slot.crowdIndex, &params);
}

void NavCrowd::MeasureRemaining(AgentSlot& slot) {
    const dtCrowdAgent* agent = crowd->getAgent(slot.crowdIndex);
    if (!slot.hasDestination || agent->targetState == DT_CROWDAGENT_TARGET_FAILED ||
        agent->targetState == DT_CROWDAGENT_TARGET_NONE || agent->state == DT_CROWDAGENT_STATE_INVALID) {
        slot.remaining = 0.0f;
        return;
    }
    if (IsPending(*agent)) {
        slot.remaining = std::numeric_limits<float>::infinity();
        return;
    }
    const dtPathCorridor& corridor = agent->corridor;
    int count = 0;
    mesh.DetourQuery()->findStraightPath(agent->npos, corridor.getTarget(), corridor.getPath(), corridor.getPathCount(),
                                         cornerBuffer.data(), nullptr, nullptr, &count, MAX_CORNERS);
    float length = 0.0f;
    const float* previous = agent->npos;
    for (int i = 0; i < count; ++i) {
        const float* corner = &cornerBuffer[static_cast<std::size_t>(i) * 3];
        length += dtVdist(previous, corner);
        previous = corner;
    }
    slot.remaining = length;
}

void NavCrowd::Turn(AgentSlot& slot, float dt) {
    const glm::vec3 velocity = nav_frame::ToGame(crowd->getAgent(slot.crowdIndex)->vel);
    if (velocity.x * velocity.x + velocity.z * velocity.z < TURN_MIN_SPEED * TURN_MIN_SPEED) return;
    const float target = std::atan2(velocity.x, velocity.z) * 57.29577951308232f;
    const float delta = std::remainder(target - slot.facingYaw, 360.0f);
    const float step = slot.params.angularSpeed * dt;
    slot.facingYaw = std::remainder(slot.facingYaw + std::clamp(delta, -step, step), 360.0f);
}

void NavCrowd::Update(float dt) {
    if (!(dt > 0.0f) || !std::isfinite(dt)) return;
    for (AgentSlot& slot : agents)
        if (slot.used) ApplySpeed(slot);
    crowd->update(dt, nullptr);
    for (AgentSlot& slot : agents) {
        if (!slot.used || slot.crowdIndex < 0) continue;
        dtCrowdAgent* agent = crowd->getEditableAgent(slot.crowdIndex);
        slot.position = nav_frame::ToGame(agent->npos);
        MeasureRemaining(slot);
        if (slot.hasDestination && !slot.arrived && agent->targetState == DT_CROWDAGENT_TARGET_VALID &&
            slot.remaining <= std::max(slot.params.stoppingDistance, ARRIVAL_EPSILON)) {
            slot.arrived = true;
            // Without auto-braking the agent ran at full speed up to here: stop dead rather than
            // sliding past the stopping distance while the crowd decelerates.
            if (!slot.params.autoBraking) {
                dtVset(agent->vel, 0.0f, 0.0f, 0.0f);
                dtVset(agent->nvel, 0.0f, 0.0f, 0.0f);
                dtVset(agent->dvel, 0.0f, 0.0f, 0.0f);
            }
            ApplySpeed(slot);
        }
        Turn(slot, dt);
    }
}

} // namespace platform
