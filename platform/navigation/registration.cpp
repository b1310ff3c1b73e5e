#include "platform/navigation/registration.h"

#include "platform/core/reflection.h"
#include "platform/navigation/nav_mesh_agent.h"
#include "platform/navigation/nav_mesh_obstacle.h"

namespace platform {

void RegisterNavigationTypes(TypeRegistry& registry) {
    // Registering twice would list every field twice.
    if (registry.Find<NavMeshAgent>()) return;
    NavMeshAgent::Describe(registry);
    NavMeshObstacle::Describe(registry);
}

} // namespace platform
