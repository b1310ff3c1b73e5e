#pragma once

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/core/routine.h"

namespace platform {
class Animator;
class GameObject;
class Image;
class NavMeshAgent;
} // namespace platform

namespace game {

// A simple melee enemy: it walks to the player once within 3 m, sets its "Attack" trigger on
// every frame within 1.3 m (no cool-down), and at 0 health or below plays "Die", stops and is
// removed 2 s later. player is required.
class ZadizuAI : public platform::Component {
public:
    // Lists its fields and operations for scene files and the runner.
    static void Describe(platform::TypeRegistry& registry);

    static constexpr float APPROACH_DISTANCE = 3.0f; // m
    static constexpr float ATTACK_DISTANCE = 1.3f;   // m
    static constexpr float WALK_SPEED = 0.7f;        // m/s
    static constexpr float REMOVE_DELAY = 2.0f;      // s

    platform::Ref<platform::Animator> animator;
    platform::Ref<platform::NavMeshAgent> agent;
    platform::Ref<platform::GameObject> player;
    platform::Ref<platform::Image> healthBar;
    float maxHealth = 100;
    float currentHealth = 0; // set to maxHealth at scene start
    bool isDead = false;

    void Start() override;
    void Update() override;
    void TakeDamage(float dmg);
    void Die();

private:
    platform::Routine AttackRoutine();
};

} // namespace game
