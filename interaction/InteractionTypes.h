#pragma once

namespace platform {
class TypeRegistry;
}

namespace game {

// Registers the player interaction components (the detector and its marker, goods and bombs,
// doors, racks and saved items, soup cans, gems and carts) and the hiding spot for scene files
// and the runner.
void RegisterInteractionTypes(platform::TypeRegistry& registry);

} // namespace game
