#pragma once

namespace platform {
class TypeRegistry;
}

namespace game {

// Registers the player's interaction detector and what it uses: goods and bombs, doors, racks and saved items,
// soup cans, gems, carts, the laser gun and the hiding places, and the HUD's goal line and the task chain's
// rewards, for scene files and the runner.
void RegisterInteractionTypes(platform::TypeRegistry& registry);

} // namespace game
