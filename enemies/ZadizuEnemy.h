#pragma once

#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace platform {
struct Collision;
}

namespace game {

class EnemyHealth;
class Zadizu;

// Scene glue kept on older enemy objects: it finds its EnemyHealth and the scene's Zadizu and
// notices goods hitting it, without any effect on the game.
class ZadizuEnemy : public platform::Component {
public:
    // Lists its fields and operations for scene files and the runner.
    static void Describe(platform::TypeRegistry& registry);

    platform::Ref<EnemyHealth> enemyHealth;
    platform::Ref<Zadizu> zadizuSpawner;

    void Start() override;
    void OnCollisionEnter(const platform::Collision& collision) override;
};

} // namespace game
