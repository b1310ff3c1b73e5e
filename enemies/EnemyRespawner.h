#pragma once

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/ref.h"
#include "platform/core/routine.h"

#include <memory>
#include <vector>

namespace platform {
class GameObject;
struct Template;
} // namespace platform

namespace game {

// Places copies of an enemy template at spawn points: numberOfEnemiesToSpawn of them at scene
// start (one per spawn point, in order; a warning for each one without a point), and one more at
// a random spawn point 10 s after each Respawn call. Copies become children of this object.
class EnemyRespawner : public platform::Component {
public:
    // Lists its fields and operations for scene files and the runner.
    static void Describe(platform::TypeRegistry& registry);

    // The world's respawner (the last one woken), or null.
    static EnemyRespawner* Instance(platform::World& world);
    static constexpr float RESPAWN_DELAY = 10.0f; // s

    std::shared_ptr<const platform::Template> enemyPrefab;
    std::vector<platform::Ref<platform::GameObject>> spawnPoints;
    int numberOfEnemiesToSpawn = 3;

    void Awake() override;
    void Start() override;

    void SpawnInitialEnemies();
    // One more copy after 10 s; oldEnemy is left as it is.
    void Respawn(platform::Ref<platform::GameObject> oldEnemy);
    void SpawnEnemyAt(platform::Vec3 position);

private:
    platform::Routine RespawnRoutine();
};

} // namespace game
