#pragma once

namespace platform {
class TypeRegistry;
}

namespace game {

// Registers the ad manager, for scene files and the runner.
void RegisterAdsTypes(platform::TypeRegistry& registry);

} // namespace game
