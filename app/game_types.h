#pragma once

#include "platform/core/reflection.h"

namespace platform {
class World;
}

namespace app {

// Registers the component types of the game folders (gameplay, interaction, enemies, ...).
void RegisterGameTypes(platform::TypeRegistry& registry);

// Gives a world the game's own content the engine draws by name: the surface textures of the
// supermarket and the cats, in the world's texture library.
void AddGameContent(platform::World& world);

} // namespace app
