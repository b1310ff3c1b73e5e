/*
 * Drives a small melee enemy by comparing its distance to the player each frame. Update feeds the
 * agent a new destination while the player is near and starts the attack routine when closer
 * still, while TakeDamage lowers health from outside and calls Die once it runs out. The isDead
 * flag ties these together: once set, both Update and TakeDamage return at once.
 */
#include "enemies/ZadizuAI.h"

#include "enemies/Zadizu.h"
#include "platform/animation/animator.h"
#include "platform/core/game_object.h"
#include "platform/core/reflection.h"
#include "platform/core/world.h"
#include "platform/navigation/nav_mesh_agent.h"
#include "platform/ui/image.h"

namespace game {

void ZadizuAI::Start() {
    currentHealth = maxHealth;
    if (platform::NavMeshAgent* a = agent.Get()) a->SetSpeed(WALK_SPEED);
}

void ZadizuAI::Update() {
    if (isDead) return;
    const platform::GameObject* target = player.Get();
    if (!target) return;
    const platform::Vec3 at = target->transform().position();
    const float d = glm::distance(transform().position(), at);
    // Both tests use the same straight-line distance, height included. At 2 m the enemy only
    // walks; at 1.2 m it walks and attacks.
    if (d < APPROACH_DISTANCE)
        if (platform::NavMeshAgent* a = agent.Get()) (void)a->SetDestination(at);
    if (d < ATTACK_DISTANCE) StartRoutine(AttackRoutine());
}

platform::Routine ZadizuAI::AttackRoutine() {
    if (platform::Animator* a = animator.Get()) a->SetTrigger("Attack");
    co_await platform::WaitSeconds(1.0f);
}

void ZadizuAI::TakeDamage(float dmg) {
    if (isDead) return;
    currentHealth -= dmg;
    // Float division gives the filled share: 75 of 100 health gives 0.75. A maxHealth of zero
    // gives an empty bar instead of a division by zero.
    if (platform::Image* bar = healthBar.Get()) bar->SetFillAmount(maxHealth != 0 ? currentHealth / maxHealth : 0.0f);
    if (currentHealth <= 0) Die();
}

void ZadizuAI::Die() {
    // Set first, so further hits in the delay before removal cannot call Die again through
    // TakeDamage.
    isDead = true;
    if (platform::NavMeshAgent* a = agent.Get()) a->SetStopped(true);
    if (platform::Animator* a = animator.Get()) a->SetTrigger("Die");
    Invoke("RemoveDeadEnemy", REMOVE_DELAY, [this] { world().Destroy(gameObject()); });
}

void ZadizuAI::Describe(platform::TypeRegistry& registry) {
    using A = ZadizuAI;
    registry.Register<A>("ZadizuAI")
        .Field("animator", &A::animator)
        .Field("agent", &A::agent)
        .Field("player", &A::player)
        .Field("healthBar", &A::healthBar)
        .Field("maxHealth", &A::maxHealth)
        .Field("currentHealth", &A::currentHealth)
        .Field("isDead", &A::isDead)
        .Method("TakeDamage", &A::TakeDamage)
        .Method("Die", &A::Die);
}

} // namespace game
