#pragma once

#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace game {

class EnemyHealth;
class Zadizu;

// Scene glue for enemy objects: at scene start it notes its EnemyHealth and the scene's Zadizu,
// and nothing reads them; the fields stay so that scenes which set them still load.
class ZadizuEnemy : public platform::Component {
public:
    // Lists its fields and operations for scene files and the runner.
    static void Describe(platform::TypeRegistry& registry);

    platform::Ref<EnemyHealth> enemyHealth;
    platform::Ref<Zadizu> zadizuSpawner;

    void Start() override;
};

} // namespace game
