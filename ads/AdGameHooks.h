#pragma once

#include <functional>

namespace game {

// What the ad manager asks of the game it serves. The ads sit below the gameplay, so the
// gameplay fills these in (one set per world, `World::Context<AdGameHooks>()`); an empty hook
// means no level is running and there is nothing to tell.
struct AdGameHooks {
    // A full-screen ad just closed: the level's countdown to its next in-game ad starts again.
    std::function<void()> resetGameplayAdTimer;
};

} // namespace game
