#pragma once

namespace platform {
class TypeRegistry;
}

namespace game {

// Registers the ad components (manager, remote-config handler, triggers) for scene files and the runner.
void RegisterAdsTypes(platform::TypeRegistry& registry);

} // namespace game
