#include "enemies/ZadizuEnemy.h"

#include "enemies/EnemiesState.h"
#include "enemies/EnemyHealth.h"
#include "enemies/Zadizu.h"
#include "platform/core/game_object.h"
#include "platform/core/reflection.h"
#include "platform/physics/collision.h"

namespace game {

void ZadizuEnemy::Start() {
    enemyHealth = GetComponent<EnemyHealth>();
    zadizuSpawner = EnemiesState::Of(world()).zadizu;
}

void ZadizuEnemy::OnCollisionEnter(const platform::Collision& collision) {
    // Goods hitting this enemy are noticed but do nothing; Zadizu takes her own hits.
    if (collision.gameObject && collision.gameObject->CompareTag("Item")) (void)collision.relativeVelocity;
}

void ZadizuEnemy::Describe(platform::TypeRegistry& registry) {
    registry.Register<ZadizuEnemy>("ZadizuEnemy")
        .Field("enemyHealth", &ZadizuEnemy::enemyHealth)
        .Field("zadizuSpawner", &ZadizuEnemy::zadizuSpawner);
}

} // namespace game
