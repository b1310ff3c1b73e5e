#pragma once

namespace platform {
class TypeRegistry;
}

namespace game {

// Registers the player interaction components (PlayerDetection) for scene files and the runner.
void RegisterInteractionTypes(platform::TypeRegistry& registry);

} // namespace game
