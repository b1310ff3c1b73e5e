#pragma once

#include "enemies/AIState.h"
#include "platform/core/component.h"
#include "platform/core/ref.h"

#include <cstdint>
#include <vector>

namespace platform {
class GameObject;
}

namespace game {

// The old woman who hunts the player through the supermarket. One lives in each gameplay
// scene and is reached through instance (the last one created wins).
//
// For now she holds what the day cycle needs: her start point for each day, her health and the
// damage gate that the gameplay controller sets before a scene is left. Wandering, chasing,
// searching hiding spots and attacking come with her navigation-driven AI.
class Zadizu : public platform::Component {
public:
    static platform::Ref<Zadizu> instance;

    int maxHealth = 100;
    int currentHealth = 0; // set to maxHealth at scene start; may go below 0
    // Damage gate: true at scene start and after every reset; cleared when an attack starts.
    bool BloodPanelCheck = false;
    bool isAlive = true;
    bool isChasing = false;
    // Start position and facing for each day (index 0 = the first day).
    std::vector<platform::Ref<platform::GameObject>> dayStartPositions;
    bool isAttacking = false;
    bool isSearchingHide = false;
    AIState currentState = AIState::Wander;

    void Awake() override;
    void Start() override;

    // Full reset for a day (0 = the first day; clamped to the list of start points): back to
    // that day's start point with full health, wandering.
    void ResetForDay(int dayIndex);
};

} // namespace game
