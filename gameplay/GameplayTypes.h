#pragma once

namespace platform {
class TypeRegistry;
}

namespace game {

// Registers the gameplay components (GameManager, TaskManager, LevelParentManager, GemsManager)
// with every field and public operation, for scene files and the runner.
void RegisterGameplayTypes(platform::TypeRegistry& registry);

} // namespace game
