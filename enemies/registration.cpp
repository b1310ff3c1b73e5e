#include "enemies/registration.h"

#include "enemies/EnemyHealth.h"
#include "enemies/EnemyRespawner.h"
#include "enemies/ImpactRelay.h"
#include "enemies/NoiseTrigger.h"
#include "enemies/PlayerPreferences.h"
#include "enemies/PowerCut.h"
#include "enemies/ThreatCues.h"
#include "enemies/Zadizu.h"
#include "enemies/ZadizuAI.h"
#include "enemies/ZadizuEnemy.h"
#include "enemies/ZadizuHitDetector.h"
#include "enemies/ZadizuRespawn.h"
#include "platform/core/reflection.h"

namespace game {

void RegisterEnemiesTypes(platform::TypeRegistry& registry) {
    // Registering twice would list every field twice.
    if (registry.Find<Zadizu>()) return;
    Zadizu::Describe(registry);
    NoiseTrigger::Describe(registry);
    ZadizuRespawn::Describe(registry);
    EnemyHealth::Describe(registry);
    ZadizuAI::Describe(registry);
    EnemyRespawner::Describe(registry);
    ZadizuEnemy::Describe(registry);
    ZadizuHitDetector::Describe(registry);
    ImpactRelay::Describe(registry);
    ThreatCues::Describe(registry);
    PlayerPreferences::Describe(registry);
    PowerCut::Describe(registry);
}

} // namespace game
