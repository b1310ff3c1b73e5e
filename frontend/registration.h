#pragma once

namespace platform {
class TypeRegistry;
}

namespace game {

// Registers the front end's components (splash, watchdog, menus, cat shop, settings), for scene
// files and the runner.
void RegisterFrontendTypes(platform::TypeRegistry& registry);

} // namespace game
