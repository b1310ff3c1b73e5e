#pragma once

namespace platform {
class TypeRegistry;
}

namespace game {

// Registers the UI motion and ambience components with their fields and operations.
void RegisterUiMotionTypes(platform::TypeRegistry& registry);

} // namespace game
