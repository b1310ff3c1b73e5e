#pragma once

#include "platform/core/reflection.h"

namespace app {

// Registers the component types of the game folders (gameplay, interaction, enemies, ...).
void RegisterGameTypes(platform::TypeRegistry& registry);

} // namespace app
