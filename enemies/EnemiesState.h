#pragma once

#include "platform/core/ref.h"
#include "platform/core/world.h"

namespace game {

class EnemyRespawner;
class Zadizu;

// What the enemies keep for one world: the Zadizu and the respawner last woken in it. One per
// world (`World::Context<EnemiesState>()`), kept across scene loads.
struct EnemiesState {
    platform::Ref<Zadizu> zadizu;
    platform::Ref<EnemyRespawner> respawner;

    static EnemiesState& Of(platform::World& world) { return world.Context<EnemiesState>(); }
};

} // namespace game
