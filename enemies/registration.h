#pragma once

namespace platform {
class TypeRegistry;
}

namespace game {

// Registers Zadizu and the other enemies, noise and the difficulty the player chose, for scene files and the
// runner.
void RegisterEnemiesTypes(platform::TypeRegistry& registry);

} // namespace game
