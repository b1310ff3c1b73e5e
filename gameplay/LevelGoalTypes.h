#pragma once

namespace platform {
class TypeRegistry;
}

namespace game {

// Registers the level goals (LevelManager, ZadizuHitManager) for scene files and the runner.
void RegisterLevelGoalTypes(platform::TypeRegistry& registry);

} // namespace game
