#pragma once

namespace platform {
class TypeRegistry;
}

namespace game {

// Registers the enemy components (Zadizu) for scene files and the runner.
void RegisterEnemiesTypes(platform::TypeRegistry& registry);

} // namespace game
