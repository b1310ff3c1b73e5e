#pragma once

namespace platform {
class TypeRegistry;
}

namespace game {

// Registers Zadizu and the other enemies, hiding places and noise, for scene files and the runner.
void RegisterEnemiesTypes(platform::TypeRegistry& registry);

} // namespace game
