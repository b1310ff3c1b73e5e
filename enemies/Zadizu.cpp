#include "enemies/Zadizu.h"

#include "platform/core/game_object.h"
#include "platform/core/world.h"

#include <algorithm>

namespace game {

platform::Ref<Zadizu> Zadizu::instance;

void Zadizu::Awake() {
    instance = this;
}

void Zadizu::Start() {
    currentHealth = maxHealth;
    BloodPanelCheck = true;
    isAlive = true;
    currentState = AIState::Wander;
}

void Zadizu::ResetForDay(int dayIndex) {
    StopAllRoutines();
    if (!dayStartPositions.empty()) {
        const int last = static_cast<int>(dayStartPositions.size()) - 1;
        const auto index = static_cast<std::size_t>(std::clamp(dayIndex, 0, last));
        if (platform::GameObject* point = dayStartPositions[index].Get()) {
            const platform::Quat facing = point->transform().rotation();
            world().Teleport(gameObject(), point->transform().position(), &facing);
        }
    }
    currentHealth = maxHealth;
    BloodPanelCheck = true;
    isAlive = true;
    isAttacking = false;
    isSearchingHide = false;
    if (!gameObject().activeSelf()) gameObject().SetActive(true);
    // The agent, the HUD, the sounds and the idle clip are reset here once her AI exists.
    currentState = AIState::Wander;
    isChasing = false;
}

} // namespace game
