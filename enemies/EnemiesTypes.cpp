/*
 * Fills the type registry with the enemy components, so that their members can be reached by
 * string name. Plain members are listed by member pointer, static or computed values through
 * getter lambdas, and operations as methods. RegisterEnemiesTypes is the way in: it checks the
 * registry once and then runs three helpers, which keep no state of their own and write only to
 * the registry they are given. The strings are the names that outside users rely on, so changing
 * one breaks them, while renaming a C++ member only needs its pointer updated here.
 */
#include "enemies/EnemiesTypes.h"

#include "enemies/BedHideArea.h"
#include "enemies/EnemyHealth.h"
#include "enemies/EnemyRespawner.h"
#include "enemies/HideSpot.h"
#include "enemies/NoiseTrigger.h"
#include "enemies/Zadizu.h"
#include "enemies/ZadizuAI.h"
#include "enemies/ZadizuEnemy.h"
#include "enemies/ZadizuHitDetector.h"
#include "enemies/ZadizuRespawn.h"
#include "gameplay/LevelManager.h"
#include "interaction/PlayerDetection.h"
#include "platform/animation/animation.h"
#include "platform/animation/animator.h"
#include "platform/audio/audio_source.h"
#include "platform/core/reflection.h"
#include "platform/input/first_person_controller.h"
#include "platform/navigation/nav_mesh_agent.h"
#include "platform/physics/rigidbody.h"
#include "platform/scene/scene_description.h"
#include "platform/ui/image.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"

namespace game {

namespace {

using platform::Ref;

// Lists the tuning values, the object references and the running state side by side, so timers
// such as nextRepathTime and the current state can be inspected by name as well as the speeds and
// distances. A new member of Zadizu stays unreachable by name until it gets a line here.
void RegisterZadizu(platform::TypeRegistry& registry) {
    using Z = Zadizu;
    // The static instance belongs to no single object, so it is offered through a getter that
    // ignores the object passed to it. The queries further down are getters too, because they are
    // computed on each read. ReachedDestination needs an argument that a property read cannot
    // supply, so the lambda fixes it at 1.2.
    registry.Register<Z>("Zadizu")
        .Property<Ref<Z>>(
            "instance", [](const Z&) { return Z::instance; }, nullptr)
        .Field("zadizuAnimation", &Z::zadizuAnimation)
        .Field("idleClipName", &Z::idleClipName)
        .Field("walkClipName", &Z::walkClipName)
        .Field("hitClipName", &Z::hitClipName)
        .Field("agent", &Z::agent)
        .Field("player", &Z::player)
        .Field("BloodPanel", &Z::BloodPanel)
        .Field("HitSound", &Z::HitSound)
        .Field("ChaseSound", &Z::ChaseSound)
        .Field("BgSound", &Z::BgSound)
        .Field("safeText", &Z::safeText)
        .Field("timerText", &Z::timerText)
        .Field("walkSpeed", &Z::walkSpeed)
        .Field("runSpeed", &Z::runSpeed)
        .Field("hitForceThreshold", &Z::hitForceThreshold)
        .Field("detectionRadius", &Z::detectionRadius)
        .Field("catchDistance", &Z::catchDistance)
        .Field("attackStopDistance", &Z::attackStopDistance)
        .Field("wanderRadius", &Z::wanderRadius)
        .Field("wanderWaitMin", &Z::wanderWaitMin)
        .Field("wanderWaitMax", &Z::wanderWaitMax)
        .Field("hideWaitSeconds", &Z::hideWaitSeconds)
        .Field("obstacleMask", &Z::obstacleMask)
        .Field("doorCheckDistance", &Z::doorCheckDistance)
        .Field("doorCheckRadius", &Z::doorCheckRadius)
        .Field("forwardRayHeight", &Z::forwardRayHeight)
        .Field("navMeshSampleDistance", &Z::navMeshSampleDistance)
        .Field("repathInterval", &Z::repathInterval)
        .Field("stuckCheckTime", &Z::stuckCheckTime)
        .Field("minimumMoveDistance", &Z::minimumMoveDistance)
        .Field("playerFloorRayHeight", &Z::playerFloorRayHeight)
        .Field("playerFloorRayDistance", &Z::playerFloorRayDistance)
        .Field("floorMask", &Z::floorMask)
        .Field("maxHealth", &Z::maxHealth)
        .Field("currentHealth", &Z::currentHealth)
        .Field("healthBar", &Z::healthBar)
        .Field("BloodParticles", &Z::BloodParticles)
        .Field("DieSound", &Z::DieSound)
        .Field("BloodPanelCheck", &Z::BloodPanelCheck)
        .Field("isAlive", &Z::isAlive)
        .Field("isChasing", &Z::isChasing)
        .Field("dayStartPositions", &Z::dayStartPositions)
        .Field("isAttacking", &Z::isAttacking)
        .Field("isSearchingHide", &Z::isSearchingHide)
        .Field("playerDetection", &Z::playerDetection)
        .Field("nextWanderMoveTime", &Z::nextWanderMoveTime)
        .Field("nextDoorCheckTime", &Z::nextDoorCheckTime)
        .Field("nextRepathTime", &Z::nextRepathTime)
        .Field("lastStuckCheckPosition", &Z::lastStuckCheckPosition)
        .Field("lastStuckCheckTimer", &Z::lastStuckCheckTimer)
        .Field("currentPlayingClip", &Z::currentPlayingClip)
        .Field("currentState", &Z::currentState)
        // Queries, readable from scripts.
        .Property<bool>(
            "IsPlayerHidden", [](const Z& z) { return z.IsPlayerHidden(); }, nullptr)
        .Property<float>(
            "GetHorizontalDistanceToPlayer", [](const Z& z) { return z.GetHorizontalDistanceToPlayer(); }, nullptr)
        .Property<bool>(
            "ReachedDestination", [](const Z& z) { return z.ReachedDestination(1.2f); }, nullptr)
        .Method("OnSoundHeard", &Z::OnSoundHeard)
        .Method("StopChase", &Z::StopChase)
        .Method("ResetForDay", &Z::ResetForDay)
        .Method("ResetZadizu", &Z::ResetZadizu)
        .Method("TakeDamage", &Z::TakeDamage)
        .Method("StartChaseToPlayer", &Z::StartChaseToPlayer)
        .Method("MoveToRandomPoint", &Z::MoveToRandomPoint)
        .Method("CheckDoorAhead", &Z::CheckDoorAhead)
        .Method("UpdateAnimationByMovement", &Z::UpdateAnimationByMovement)
        .MethodJson("CanSeePlayer", 0,
                    [](Z& z, const platform::Json&) -> platform::ValueResult {
                        (void)z.CanSeePlayer();
                        // The bool from CanSeePlayer is not passed on; the caller gets an empty
                        // result, which says only that the call was made.
                        return {};
                    })
        .MethodJson("PlayClipIfNeeded", 1, [](Z& z, const platform::Json& j) -> platform::ValueResult {
            // Checked before the conversion below, so a number or a null comes back to the caller
            // as an error result and never reaches get<std::string>().
            if (!j.is_string()) return platform::MakeError("expected a clip name");
            // The caller supplies the clip name alone; the second argument is fixed at false and
            // cannot be chosen by name.
            z.PlayClipIfNeeded(j.get<std::string>(), false);
            return {};
        });
}

// Covers the two kinds of hiding place and the noise trigger.
void RegisterHiding(platform::TypeRegistry& registry) {
    // GetSearchPosition is worked out by a method instead of being stored, so it has a getter and
    // no setter. To move the result, change the references listed above it.
    registry.Register<HideSpot>("HideSpot")
        .Field("hidePoint", &HideSpot::hidePoint)
        .Field("exitPoint", &HideSpot::exitPoint)
        .Field("zadizuSearchPoint", &HideSpot::zadizuSearchPoint)
        .Property<platform::Vec3>(
            "GetSearchPosition", [](const HideSpot& s) { return s.GetSearchPosition(); }, nullptr);

    using B = BedHideArea;
    // The same names as in BedHideArea::Describe. A member added to one list has to be added to
    // the other as well if both are to offer it. HidePlayer and UnhidePlayer keep their own checks
    // when called by name: a call to HidePlayer with no player inside the area changes nothing.
    registry.Register<B>("BedHideArea")
        .Property<Ref<B>>(
            "currentActiveArea", [](const B&) { return B::currentActiveArea; }, nullptr)
        .Field("hidePoint", &B::hidePoint)
        .Field("exitPoint", &B::exitPoint)
        .Field("hideButton", &B::hideButton)
        .Field("unhideButton", &B::unhideButton)
        .Field("joystickRoot", &B::joystickRoot)
        .Field("movementControlsRoot", &B::movementControlsRoot)
        .Field("firstPersonController", &B::firstPersonController)
        .Field("playerRb", &B::playerRb)
        .Field("hideScaleY", &B::hideScaleY)
        .Field("normalScaleY", &B::normalScaleY)
        .Field("requiredTriggerTag", &B::requiredTriggerTag)
        .Field("currentPlayer", &B::currentPlayer)
        .Field("playerInside", &B::playerInside)
        .Field("isHidden", &B::isHidden)
        .Property<bool>(
            "IsPlayerHidden", [](const B& b) { return b.IsPlayerHidden(); }, nullptr)
        .Method("HidePlayer", &B::HidePlayer)
        .Method("UnhidePlayer", &B::UnhidePlayer);

    // Only fields are listed. hasTriggered is running state and sits next to the setting
    // triggerOnlyOnce, so both can be read together.
    registry.Register<NoiseTrigger>("NoiseTrigger")
        .Field("playerTag", &NoiseTrigger::playerTag)
        .Field("soundSource", &NoiseTrigger::soundSource)
        .Field("triggerOnlyOnce", &NoiseTrigger::triggerOnlyOnce)
        .Field("hasTriggered", &NoiseTrigger::hasTriggered);
}

// Covers the ghost enemies, the components that bring them back, and the small ones that only hold
// references.
void RegisterGhosts(platform::TypeRegistry& registry) {
    registry.Register<ZadizuRespawn>("ZadizuRespawn")
        .Field("zadizu", &ZadizuRespawn::zadizu)
        .Field("isRespawning", &ZadizuRespawn::isRespawning);

    using H = EnemyHealth;
    // The same names as in EnemyHealth::Describe, to be kept in step with it. currentHealth is a
    // plain member, so writing it by name neither redraws the bar nor starts a chase or a death;
    // calling TakeDamage does all of that. The bar refresh and the two routines are private and
    // stay unlisted.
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

    using A = ZadizuAI;
    // Close to the EnemyHealth list, but this type has an isDead flag to read and no chase
    // settings.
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

    using R = EnemyRespawner;
    // The same names as in EnemyRespawner::Describe. The static instance again goes through a
    // getter. Respawn takes an object reference that its body ignores, yet the parameter is part
    // of the signature registered here.
    registry.Register<R>("EnemyRespawner")
        .Property<Ref<R>>(
            "instance", [](const R&) { return R::instance; }, nullptr)
        .Field("enemyPrefab", &R::enemyPrefab)
        .Field("spawnPoints", &R::spawnPoints)
        .Field("numberOfEnemiesToSpawn", &R::numberOfEnemiesToSpawn)
        .Method("SpawnInitialEnemies", &R::SpawnInitialEnemies)
        .Method("Respawn", &R::Respawn)
        .Method("SpawnEnemyAt", &R::SpawnEnemyAt);

    registry.Register<ZadizuEnemy>("ZadizuEnemy")
        .Field("enemyHealth", &ZadizuEnemy::enemyHealth)
        .Field("zadizuSpawner", &ZadizuEnemy::zadizuSpawner);
    registry.Register<ZadizuHitDetector>("ZadizuHitDetector").Field("levelManager", &ZadizuHitDetector::levelManager);
}

} // namespace

// Zadizu stands for the whole set: it is the only type looked up, so a registry that already holds
// it gets none of the three lists.
void RegisterEnemiesTypes(platform::TypeRegistry& registry) {
    // Registering twice would list every field twice.
    if (registry.Find<Zadizu>()) return;
    // This call registers the type that the check above looks for. If Zadizu were moved out of the
    // set, a second call would no longer be stopped.
    RegisterZadizu(registry);
    RegisterHiding(registry);
    RegisterGhosts(registry);
}

} // namespace game
