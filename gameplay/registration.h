#pragma once

namespace platform {
class TypeRegistry;
}

namespace game {

// Registers the gameplay controller, the task chain, the level sequence, the level goals and the gem wallet, for scene
// files and the runner.
void RegisterGameplayTypes(platform::TypeRegistry& registry);

} // namespace game
