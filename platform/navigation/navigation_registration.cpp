/*
 * Describes the agent and obstacle components to the type registry under string names, so their
 * values can be read and set without knowing the C++ types. Values go through the components' own
 * accessors, with updateRotation as the one plain field. A property with nullptr in place of its
 * setter is read-only, which is how the state the agent reports, such as its velocity or path
 * status, is kept apart from its settings.
 */
#include "platform/navigation/navigation_registration.h"

#include "platform/core/reflection.h"
#include "platform/navigation/nav_mesh_agent.h"
#include "platform/navigation/nav_mesh_obstacle.h"

namespace platform {

void RegisterNavigationTypes(TypeRegistry& registry) {
    // The agent's entry stands for both types: they are registered together, so a second call with
    // the same registry changes nothing.
    if (registry.Find("NavMeshAgent")) return;
    using A = NavMeshAgent;
    // Setting the destination property drops the result of SetDestination, since a property setter
    // has nowhere to return it; callers who need the result use the method of that name.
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

    using O = NavMeshObstacle;
    // The strings are the names the registry knows, and need not match the accessors: carve reads
    // carving() and writes through SetCarving().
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
