/*
 * Watches Zadizu each frame and, when she is found dead, runs one delayed routine that reactivates
 * and resets her.
 */
#include "enemies/ZadizuRespawn.h"

#include "enemies/Zadizu.h"
#include "platform/core/game_object.h"
#include "platform/core/reflection.h"

namespace game {

void ZadizuRespawn::Update() {
    const Zadizu* z = zadizu.Get();
    // isRespawning stays true through the wait, so the following frames do not start a second
    // countdown for the same death.
    if (z && !z->isAlive && !isRespawning) StartRoutine(RespawnRoutine());
}

platform::Routine ZadizuRespawn::RespawnRoutine() {
    isRespawning = true;
    co_await platform::WaitSeconds(RESPAWN_DELAY);
    // Looked up again because she may be gone after the wait.
    if (Zadizu* z = zadizu.Get()) {
        z->gameObject().SetActive(true);
        z->ResetZadizu();
    }
    // Cleared after the reset, so Update cannot begin another countdown before she has been
    // brought back.
    isRespawning = false;
}

void ZadizuRespawn::Describe(platform::TypeRegistry& registry) {
    registry.Register<ZadizuRespawn>("ZadizuRespawn")
        .Field("zadizu", &ZadizuRespawn::zadizu)
        .Field("isRespawning", &ZadizuRespawn::isRespawning);
}

} // namespace game
