#include "app/game_types.h"

#include "ads/registration.h"
#include "enemies/registration.h"
#include "frontend/registration.h"
#include "gameplay/SurfaceTextures.h"
#include "gameplay/registration.h"
#include "interaction/registration.h"
#include "platform/core/world.h"
#include "platform/render/texture_library.h"
#include "story/registration.h"
#include "ui_motion/registration.h"

namespace app {

void RegisterGameTypes(platform::TypeRegistry& registry) {
    // Collaborators first, so references to them know their type names.
    game::RegisterAdsTypes(registry);
    game::RegisterGameplayTypes(registry);
    game::RegisterEnemiesTypes(registry);
    game::RegisterInteractionTypes(registry);
    game::RegisterStoryTypes(registry);
    game::RegisterUiMotionTypes(registry);
    game::RegisterFrontendTypes(registry);
}

void AddGameContent(platform::World& world) {
    game::SurfaceTextures::AddTo(world.Context<platform::TextureLibrary>());
}

} // namespace app
