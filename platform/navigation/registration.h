#pragma once

namespace platform {

class TypeRegistry;

// Registers NavMeshAgent and NavMeshObstacle, with their fields and operations, so scene files and the runner
// reach them by name. Safe to call more than once.
void RegisterNavigationTypes(TypeRegistry& registry);

} // namespace platform
