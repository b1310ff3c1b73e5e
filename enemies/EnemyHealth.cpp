/*
 * Turns damage into either a timed chase or a delayed replacement, both run as routines spread
 * over frames. TakeDamage lowers the health, redraws the bar and then picks one of the two by the
 * health left. The replacement is a copy of the whole object, and Start resets what the copy
 * inherited.
 */
#include "enemies/EnemyHealth.h"

#include "platform/animation/animator.h"
#include "platform/core/game_object.h"
#include "platform/core/reflection.h"
#include "platform/core/world.h"
#include "platform/navigation/nav_mesh_agent.h"
#include "platform/scene/object_copy.h"
#include "platform/ui/image.h"

namespace game {

void EnemyHealth::Start() {
    // A replacement copy starts afresh, whatever its original was doing.
    // The copy takes over the dead ghost's agent settings, its stop included: it starts moving.
    isChasing = false;
    if (platform::NavMeshAgent* a = agent.Get()) {
        a->SetStopped(false);
        a->ResetPath();
    }
    currentHealth = maxHealth;
    RefreshHealthBar();
}

// With maxHealth 100, a hit of 30 leaves 70, fills the bar to 0.7 and starts a chase; a further
// hit of 80 gives -10 and calls Die.
void EnemyHealth::TakeDamage(float damage) {
    currentHealth -= damage;
    RefreshHealthBar();
    if (currentHealth > 0 && !isChasing) StartRoutine(ChaseRoutine());
    if (currentHealth <= 0) Die();
}

void EnemyHealth::Die() {
    if (platform::Animator* a = animator.Get()) a->SetTrigger("Die");
    if (platform::NavMeshAgent* a = agent.Get()) a->SetStopped(true);
    StartRoutine(RespawnRoutine());
}

void EnemyHealth::RefreshHealthBar() {
    // A maxHealth of 0 shows an empty bar instead of dividing by zero.
    if (platform::Image* bar = healthBar.Get()) bar->SetFillAmount(maxHealth != 0 ? currentHealth / maxHealth : 0.0f);
}

platform::Routine EnemyHealth::ChaseRoutine() {
    isChasing = true;
    float t = 0;
    while (t < chaseDuration) {
        // Both references are fetched again on each pass, since either object may go away between
        // frames. The time runs on even when there is nothing to steer.
        platform::NavMeshAgent* a = agent.Get();
        platform::GameObject* target = player.Get();
        if (a && target && a->isOnNavMesh()) {
            a->SetSpeed(runSpeed);
            (void)a->SetDestination(target->transform().position());
        }
        t += world().time().deltaTime();
        co_await platform::NextFrame();
    }
    isChasing = false;
    // Sending the agent to its own position ends the pursuit where it stands.
    if (platform::NavMeshAgent* a = agent.Get(); a && a->isOnNavMesh()) (void)a->SetDestination(transform().position());
}

platform::Routine EnemyHealth::RespawnRoutine() {
    co_await platform::WaitSeconds(RESPAWN_DELAY);
    platform::GameObject& self = gameObject();
    if (self.destroyRequested()) co_return; // an earlier replacement already took its place
    if (platform::GameObject* copy =
            platform::CopyObject(self, self.transform().position(), self.transform().rotation()))
        copy->SetActive(true);
    // Destroyed last, because the object is the source of the copy.
    world().Destroy(self);
}

void EnemyHealth::Describe(platform::TypeRegistry& registry) {
    using H = EnemyHealth;
    registry.Register<H>("EnemyHealth")
        .Field("maxHealth", &H::maxHealth)
        .Field("currentHealth", &H::currentHealth)
        .Field("healthBar", &H::healthBar)
        .Field("animator", &H::animator)
        .Field("agent", &H::agent)
        .Field("player", &H::player)
        .Field("runSpeed", &H::runSpeed)
        .Field("isChasing", &H::isChasing)
        .Field("chaseDuration", &H::chaseDuration)
        .Method("TakeDamage", &H::TakeDamage)
        .Method("Die", &H::Die);
}

} // namespace game
