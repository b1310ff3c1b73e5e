/*
 * Forwards an agent's settings, destination and movement requests to its entry in the
 * NavigationSystem crowd, and answers queries from that entry. Crowd() is the gate: it finds the
 * entry afresh on each call, and without one the queries return neutral values and the requests
 * are refused or only remembered. Movement settings and the stopped flag are stored in the
 * component first, so they hold while the agent is outside the crowd. The path seen by game code
 * is a per-frame cache, and the methods that change the route or the position mark it stale.
 */
#include "platform/navigation/nav_mesh_agent.h"

#include "platform/core/reflection.h"
#include "platform/core/world.h"
#include "platform/navigation/navigation_system.h"

#include <limits>

namespace platform {

namespace {
// Same value as the initial cachedPathFrame: a frame number that the world's counter does not
// reach in practice, so it means "nothing cached".
constexpr std::uint64_t NO_FRAME = ~std::uint64_t{0};
// Turns negative, NaN and infinite input into 0, so -2 gives 0 and 3.5 stays 3.5.
float NonNegative(float v) {
    return std::isfinite(v) && v > 0 ? v : 0.0f;
}
} // namespace

// Null when the agent is not registered, when the system has no crowd, or when the crowd does not
// know id. Callers must test the result, and a non-null result also proves that system is set.
NavCrowd* NavMeshAgent::Crowd() const {
    if (!system) return nullptr;
    NavCrowd* c = system->crowd();
    return c && c->IsValid(id) ? c : nullptr;
}

// Hands over the whole params struct, whichever field changed. Outside the crowd this does nothing
// and params simply keeps the new value.
void NavMeshAgent::ApplyParams() {
    if (NavCrowd* c = Crowd()) c->SetParams(id, params);
}

void NavMeshAgent::SetSpeed(float value) {
    params.speed = NonNegative(value);
    ApplyParams();
}
void NavMeshAgent::SetAngularSpeed(float value) {
    params.angularSpeed = NonNegative(value);
    ApplyParams();
}
void NavMeshAgent::SetAcceleration(float value) {
    params.acceleration = NonNegative(value);
    ApplyParams();
}
void NavMeshAgent::SetStoppingDistance(float value) {
    params.stoppingDistance = NonNegative(value);
    ApplyParams();
}
void NavMeshAgent::SetAutoBraking(bool value) {
    params.autoBraking = value;
    ApplyParams();
}
void NavMeshAgent::SetRadius(float value) {
    params.radius = NonNegative(value);
    ApplyParams();
}
void NavMeshAgent::SetHeight(float value) {
    params.height = NonNegative(value);
    ApplyParams();
}

// Refuses unless the agent is in the crowd and on the mesh; past that check, the result is the
// crowd's own answer for target.
bool NavMeshAgent::SetDestination(Vec3 target) {
    NavCrowd* c = Crowd();
    if (!c || !c->IsOnNavMesh(id)) {
        // Warns once rather than on every refused call, which could be each frame. The flag is
        // shared with OnEnable, and a successful Warp re-arms it.
        if (!warnedOffMesh)
            world().log.Warning("NavMeshAgent \"" + gameObject().name() +
                                "\": SetDestination needs an active agent placed on the navmesh");
        warnedOffMesh = true;
        return false;
    }
    // Without this, path() called again in the same frame would return the route to the old
    // destination.
    cachedPathFrame = NO_FRAME;
    return c->SetDestination(id, target);
}

Vec3 NavMeshAgent::destination() const {
    NavCrowd* c = Crowd();
    return c ? c->Destination(id) : transform().position();
}

// Starts from the crowd's position for the agent, not from the transform. On refusal the result is
// emptied, so a reused NavMeshPath does not keep corners from an earlier query.
bool NavMeshAgent::CalculatePath(Vec3 target, NavMeshPath& result) const {
    NavCrowd* c = Crowd();
    if (!c || !c->IsOnNavMesh(id)) {
        result.ClearCorners();
        return false;
    }
    return system->CalculatePath(c->Position(id), target, result);
}

// Only the last corner and the partial flag reach the crowd; the corners between are not passed
// on. An invalid or empty path is refused before back() is called, which needs at least one
// corner.
bool NavMeshAgent::SetPath(const NavMeshPath& newPath) {
    NavCrowd* c = Crowd();
    if (!c || newPath.status == NavMeshPathStatus::PathInvalid || newPath.corners.empty()) return false;
    cachedPathFrame = NO_FRAME;
    return c->SetPathEnd(id, newPath.corners.back(), newPath.status == NavMeshPathStatus::PathPartial);
}

void NavMeshAgent::ResetPath() {
    cachedPathFrame = NO_FRAME;
    if (NavCrowd* c = Crowd()) c->ResetPath(id);
}

// The returned reference is to cachedPath, so its contents change when a later call recomputes.
// For example, in frame 120 the first call computes, the second returns the cache, and after
// SetDestination the third computes again.
const NavMeshPath& NavMeshAgent::path() const {
    const std::uint64_t frame = world().frameCount();
    if (cachedPathFrame == frame) return cachedPath;
    // Stamped before the query, so an agent without a path also gets its empty result cached for
    // the frame.
    cachedPathFrame = frame;
    cachedPath.ClearCorners();
    // hasPath() is true only when Crowd() is non-null, which is why c is used below without a
    // test.
    if (hasPath() && CalculatePath(destination(), cachedPath)) {
        // The corners are this frame's; the status is the one the agent is following.
        NavCrowd* c = Crowd();
        // Only Partial is taken over from the agent; otherwise the status of the fresh query
        // stands.
        cachedPath.status =
            c->PathStatus(id) == NavPathStatus::Partial ? NavMeshPathStatus::PathPartial : cachedPath.status;
    }
    return cachedPath;
}

NavMeshPathStatus NavMeshAgent::pathStatus() const {
    NavCrowd* c = Crowd();
    return c ? ToPathStatus(c->PathStatus(id)) : NavMeshPathStatus::PathInvalid;
}

bool NavMeshAgent::hasPath() const {
    NavCrowd* c = Crowd();
    return c && c->HasPath(id);
}

bool NavMeshAgent::pathPending() const {
    NavCrowd* c = Crowd();
    return c && c->PathPending(id);
}

float NavMeshAgent::remainingDistance() const {
    NavCrowd* c = Crowd();
    return c ? c->RemainingDistance(id) : 0.0f;
}

bool NavMeshAgent::isStopped() const {
    return stoppedWanted;
}

// Records the wish before looking for the crowd, because isStopped() reads this flag and not the
// crowd.
void NavMeshAgent::SetStopped(bool stopped) {
    stoppedWanted = stopped;
    if (NavCrowd* c = Crowd()) c->SetStopped(id, stopped);
}

bool NavMeshAgent::isOnNavMesh() const {
    NavCrowd* c = Crowd();
    return c && c->IsOnNavMesh(id);
}

Vec3 NavMeshAgent::velocity() const {
    NavCrowd* c = Crowd();
    return c && c->IsOnNavMesh(id) ? Vec3(c->Velocity(id)) : Vec3{0, 0, 0};
}

// Changes nothing on the component unless the crowd accepts the move. The position is then read
// back, since the crowd may have snapped it to the mesh, and writtenPosition and the transform get
// that same value.
bool NavMeshAgent::Warp(Vec3 position) {
    NavCrowd* c = Crowd();
    if (!c || !c->Warp(id, position)) return false;
    cachedPathFrame = NO_FRAME;
    warnedOffMesh = false;
    writtenPosition = c->Position(id);
    transform().SetPosition(writtenPosition);
    return true;
}

// Passes the agent to the service, if the world has one; system is not set here.
void NavMeshAgent::OnEnable() {
    if (NavigationSystem* s = world().Get<NavigationSystem>()) {
        s->AddAgent(*this);
    } else if (!warnedOffMesh) {
        world().log.Warning("NavMeshAgent \"" + gameObject().name() + "\": the world has no navigation service");
        warnedOffMesh = true;
    }
}

void NavMeshAgent::OnDisable() {
    if (system) system->RemoveAgent(*this);
}

// Setters go through the public methods, so values from scene files get the same clamping and
// reach the crowd. Properties given nullptr have no setter. The destination property drops the
// success flag; the SetDestination method entry keeps it.
void NavMeshAgent::Describe(TypeRegistry& registry) {
    using A = NavMeshAgent;
    registry.Register<A>("NavMeshAgent")
        .Property<float>(
            "speed", [](const A& a) { return a.speed(); }, [](A& a, float v) { a.SetSpeed(v); })
        .Property<float>(
            "angularSpeed", [](const A& a) { return a.angularSpeed(); }, [](A& a, float v) { a.SetAngularSpeed(v); })
        .Property<float>(
            "acceleration", [](const A& a) { return a.acceleration(); }, [](A& a, float v) { a.SetAcceleration(v); })
        .Property<float>(
            "stoppingDistance", [](const A& a) { return a.stoppingDistance(); },
            [](A& a, float v) { a.SetStoppingDistance(v); })
        .Property<bool>(
            "autoBraking", [](const A& a) { return a.autoBraking(); }, [](A& a, bool v) { a.SetAutoBraking(v); })
        .Property<float>(
            "radius", [](const A& a) { return a.radius(); }, [](A& a, float v) { a.SetRadius(v); })
        .Property<float>(
            "height", [](const A& a) { return a.height(); }, [](A& a, float v) { a.SetHeight(v); })
        .Field("updateRotation", &A::updateRotation)
        .Property<bool>(
            "isStopped", [](const A& a) { return a.isStopped(); }, [](A& a, bool v) { a.SetStopped(v); })
        .Property<bool>(
            "enabled", [](const A& a) { return a.enabled(); }, [](A& a, bool v) { a.SetEnabled(v); })
        .Property<Vec3>(
            "destination", [](const A& a) { return a.destination(); }, [](A& a, Vec3 v) { (void)a.SetDestination(v); })
        .Property<float>(
            "remainingDistance", [](const A& a) { return a.remainingDistance(); }, nullptr)
        .Property<Vec3>(
            "velocity", [](const A& a) { return a.velocity(); }, nullptr)
        .Property<bool>(
            "hasPath", [](const A& a) { return a.hasPath(); }, nullptr)
        .Property<bool>(
            "pathPending", [](const A& a) { return a.pathPending(); }, nullptr)
        .Property<bool>(
            "isOnNavMesh", [](const A& a) { return a.isOnNavMesh(); }, nullptr)
        .Property<NavMeshPathStatus>(
            "pathStatus", [](const A& a) { return a.pathStatus(); }, nullptr)
        .Method("SetDestination", &A::SetDestination)
        .Method("Warp", &A::Warp)
        .Method("ResetPath", &A::ResetPath);
}

} // namespace platform
