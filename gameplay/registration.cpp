#include "gameplay/registration.h"

#include "gameplay/GameManager.h"
#include "gameplay/GemsManager.h"
#include "gameplay/GoalLine.h"
#include "gameplay/LevelManager.h"
#include "gameplay/LevelParentManager.h"
#include "gameplay/PlayerCatSkin.h"
#include "gameplay/PlayerPreferences.h"
#include "gameplay/PowerCut.h"
#include "gameplay/SoundCaptions.h"
#include "gameplay/TaskManager.h"
#include "gameplay/TaskReward.h"
#include "gameplay/ZadizuHitManager.h"
#include "platform/core/reflection.h"

namespace game {

void RegisterGameplayTypes(platform::TypeRegistry& registry) {
    // Registering twice would list every field twice.
    if (registry.Find<LevelManager>()) return;
    LevelManager::Describe(registry);
    ZadizuHitManager::Describe(registry);
    GameManager::Describe(registry);
    TaskManager::Describe(registry);
    LevelParentManager::Describe(registry);
    GemsManager::Describe(registry);
    PlayerCatSkin::Describe(registry);
    PlayerPreferences::Describe(registry);
    SoundCaptions::Describe(registry);
    GoalLine::Describe(registry);
    TaskReward::Describe(registry);
    PowerCut::Describe(registry);
}

} // namespace game
