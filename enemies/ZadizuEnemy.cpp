#include "enemies/ZadizuEnemy.h"

#include "enemies/EnemiesState.h"
#include "enemies/EnemyHealth.h"
#include "enemies/Zadizu.h"
#include "platform/core/reflection.h"

namespace game {

void ZadizuEnemy::Start() {
    enemyHealth = GetComponent<EnemyHealth>();
    zadizuSpawner = EnemiesState::Of(world()).zadizu;
}

void ZadizuEnemy::Describe(platform::TypeRegistry& registry) {
    registry.Register<ZadizuEnemy>("ZadizuEnemy")
        .Field("enemyHealth", &ZadizuEnemy::enemyHealth)
        .Field("zadizuSpawner", &ZadizuEnemy::zadizuSpawner);
}

} // namespace game
