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

// Health for a ghost enemy. A hit that leaves it standing sends it after the player at runSpeed
// for chaseDuration seconds (a hit during a pursuit does not lengthen it); at 0 health or below
// it plays "Die", stops, and 10 s later is replaced by a fresh copy of itself at the same place.
// There is no dead flag: each further hit sets "Die" again and schedules another replacement.
class EnemyHealth : public platform::Component {
public:
    // Lists its fields and operations for scene files and the runner.
    static void Describe(platform::TypeRegistry& registry);

    static constexpr float RESPAWN_DELAY = 10.0f; // s

    float maxHealth = 100;
    float currentHealth = 0; // set to maxHealth at scene start
    platform::Ref<platform::Image> healthBar;
    platform::Ref<platform::Animator> animator;
    platform::Ref<platform::NavMeshAgent> agent;
    platform::Ref<platform::GameObject> player;
    float runSpeed = 1.2f; // m/s
    bool isChasing = false;
    float chaseDuration = 15.0f; // s

    void Start() override;
    void TakeDamage(float damage);
    void Die();

private:
    void RefreshHealthBar();
    platform::Routine ChaseRoutine();
    platform::Routine RespawnRoutine();
};

} // namespace game
