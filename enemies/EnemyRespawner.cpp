#include "enemies/EnemyRespawner.h"

#include "enemies/EnemiesState.h"
#include "platform/core/game_object.h"
#include "platform/core/reflection.h"
#include "platform/core/world.h"
#include "platform/scene/scene_builder.h"
#include "platform/scene/scene_description.h"

namespace game {

EnemyRespawner* EnemyRespawner::Instance(platform::World& world) {
    return EnemiesState::Of(world).respawner.Get();
}

void EnemyRespawner::Awake() {
    EnemiesState::Of(world()).respawner = this;
}

void EnemyRespawner::Start() {
    SpawnInitialEnemies();
}

// Enemy i uses point i, so no point is used twice in one call. With 3 enemies and 2 points, two
// are spawned and i = 2 logs the warning.
void EnemyRespawner::SpawnInitialEnemies() {
    for (int i = 0; i < numberOfEnemiesToSpawn; ++i) {
        const auto index = static_cast<std::size_t>(i);
        if (index < spawnPoints.size()) {
            // An unset entry has no position to spawn at; it is skipped like a missing point.
            if (const platform::GameObject* point = spawnPoints[index].Get())
                SpawnEnemyAt(point->transform().position());
            else
                world().log.Warning("Not enough spawn points for the number of enemies.");
        } else {
            world().log.Warning("Not enough spawn points for the number of enemies.");
        }
    }
}

void EnemyRespawner::SpawnEnemyAt(platform::Vec3 position) {
    if (!enemyPrefab) {
        world().log.Warning("EnemyRespawner \"" + gameObject().name() + "\": no enemyPrefab to spawn");
        return;
    }
    // The enemy is created under this object with the identity rotation; the facing of the spawn
    // point is not used.
    if (platform::GameObject* enemy =
            platform::Instantiate(world(), *enemyPrefab, &gameObject(), position, platform::Quat{1, 0, 0, 0}))
        enemy->SetActive(true);
}

// The argument is ignored: the new enemy comes from the prefab, and the old one is not removed
// here.
void EnemyRespawner::Respawn(platform::Ref<platform::GameObject>) {
    StartRoutine(RespawnRoutine());
}

platform::Routine EnemyRespawner::RespawnRoutine() {
    co_await platform::WaitSeconds(RESPAWN_DELAY);
    // Tested after the wait, so the list as it is then counts, and an empty one has no index to
    // draw. An unset entry ends the routine without a spawn.
    if (spawnPoints.empty()) co_return;
    const int index = world().random.Range(0, static_cast<int>(spawnPoints.size()));
    if (const platform::GameObject* point = spawnPoints[static_cast<std::size_t>(index)].Get())
        SpawnEnemyAt(point->transform().position());
}

void EnemyRespawner::Describe(platform::TypeRegistry& registry) {
    using platform::Ref;
    using R = EnemyRespawner;
    registry.Register<R>("EnemyRespawner")
        .Property<Ref<R>>(
            "instance", [](const R& r) { return EnemiesState::Of(r.world()).respawner; }, nullptr)
        .Field("enemyPrefab", &R::enemyPrefab)
        .Field("spawnPoints", &R::spawnPoints)
        .Field("numberOfEnemiesToSpawn", &R::numberOfEnemiesToSpawn)
        .Method("SpawnInitialEnemies", &R::SpawnInitialEnemies)
        .Method("Respawn", &R::Respawn)
        .Method("SpawnEnemyAt", &R::SpawnEnemyAt);
}

} // namespace game
