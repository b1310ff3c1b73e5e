#pragma once

namespace platform {
class TypeRegistry;
}

namespace game {

// Registers the enemy components for scene files and the runner: Zadizu, hiding spots, bed
// hiding areas, noise triggers, ghosts and respawners.
void RegisterEnemiesTypes(platform::TypeRegistry& registry);

} // namespace game
