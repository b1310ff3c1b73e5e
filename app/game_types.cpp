#include "app/game_types.h"

#include "ads/AdsTypes.h"
#include "enemies/EnemiesTypes.h"
#include "gameplay/GameplayTypes.h"
#include "gameplay/LevelGoalTypes.h"
#include "interaction/GunTypes.h"
#include "interaction/InteractionTypes.h"
#include "ui_motion/registration.h"

namespace app {

void RegisterGameTypes(platform::TypeRegistry& registry) {
    // Collaborators first, so references to them know their type names.
    game::RegisterAdsTypes(registry);
    game::RegisterLevelGoalTypes(registry);
    game::RegisterEnemiesTypes(registry);
    game::RegisterInteractionTypes(registry);
    game::RegisterGunTypes(registry);
    game::RegisterGameplayTypes(registry);
    game::RegisterUiMotionTypes(registry);
}

} // namespace app
