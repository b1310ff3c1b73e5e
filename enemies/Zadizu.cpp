#include "enemies/Zadizu.h"

#include "enemies/HideSpot.h"
#include "gameplay/GameManager.h"
#include "gameplay/SoundCaptions.h"
#include "gameplay/TaskManager.h"
#include "interaction/DoorInteractable.h"
#include "interaction/PlayerDetection.h"
#include "platform/animation/animation.h"
#include "platform/audio/audio_source.h"
#include "platform/core/game_object.h"
#include "platform/core/reflection.h"
#include "platform/core/world.h"
#include "platform/input/first_person_controller.h"
#include "platform/navigation/nav_mesh_agent.h"
#include "platform/navigation/navigation.h"
#include "platform/physics/collider.h"
#include "platform/physics/collision.h"
#include "platform/physics/physics_system.h"
#include "platform/physics/rigidbody.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"

#include <algorithm>
#include <cmath>

namespace game {

namespace {

constexpr float EYE_HEIGHT = 1.4f;        // m above her feet
constexpr float PLAYER_AIM_HEIGHT = 1.2f; // m above the player's root
// A local y scale at or below this counts as hidden in IsPlayerHidden.
constexpr float SQUASHED_PLAYER_SCALE = 0.15f;
constexpr float DOOR_CHECK_INTERVAL = 0.05f;  // s
constexpr float CLIP_FADE = 0.12f;            // s
constexpr float MISSING_HIT_CLIP_WAIT = 1.0f; // s
constexpr float SEARCH_REACH = 1.2f;          // m of path left at the search point
constexpr float DEATH_EFFECT_SECONDS = 0.25f;
// Health lost at each step of DamageOverTime, whatever the total asked for.
constexpr int DAMAGE_TICK = 2;
constexpr int WANDER_TRIES = 8;
constexpr float WANDER_MIN_STEP = 2.0f;   // m: a wander move goes at least this far
constexpr float LEAVE_ARRIVAL = 0.5f;     // m of path left at the point she walks off to
constexpr float LEAVE_TIME_LIMIT = 20.0f; // s: she gives the walk off up after this long
constexpr float HELD_VIEW_HEIGHT = 1.5f;  // m above her feet where a held player looks

void Show(const platform::Ref<platform::GameObject>& object, bool visible) {
    if (platform::GameObject* o = object.Get()) o->SetActive(visible);
}
void Show(const platform::Ref<platform::Text>& text, bool visible) {
    if (platform::Text* t = text.Get()) t->gameObject().SetActive(visible);
}
// A source that is already playing is left alone, so repeated calls do not start the sound over.
void StartSound(const platform::Ref<platform::AudioSource>& source) {
    if (platform::AudioSource* s = source.Get(); s && !s->isPlaying()) s->Play();
}
void StopSound(const platform::Ref<platform::AudioSource>& source) {
    if (platform::AudioSource* s = source.Get()) s->Stop();
}

// Height is left out, so a step or slope between two points does not count: (0, 0, 0) and (3, 7,
// 4) are 5 apart.
float Horizontal(const platform::Vec3& a, const platform::Vec3& b) {
    const float dx = a.x - b.x;
    const float dz = a.z - b.z;
    return std::sqrt(dx * dx + dz * dz);
}

} // namespace

platform::Ref<Zadizu> Zadizu::instance;

void Zadizu::Awake() {
    // Noise triggers reach her through this reference. With several of her in a scene, the last
    // one to awake holds it.
    instance = this;
}

void Zadizu::Start() {
    // References set in the scene are kept; only empty ones are looked up on her own object.
    // PlayerDetection is looked for on the player object itself.
    if (!agent) agent = GetComponent<platform::NavMeshAgent>();
    if (!zadizuAnimation) zadizuAnimation = GetComponent<platform::Animation>();
    if (platform::GameObject* p = player.Get()) playerDetection = p->GetComponent<PlayerDetection>();

    Show(timerText, false);
    Show(safeText, true);
    Show(BloodPanel, false);

    currentHealth = maxHealth;
    if (platform::Slider* bar = healthBar.Get()) {
        bar->SetMaxValue(static_cast<float>(maxHealth));
        bar->SetValue(static_cast<float>(currentHealth));
    }
    BloodPanelCheck = true;
    isAlive = true;
    currentState = AIState::Wander;

    if (platform::NavMeshAgent* a = agent.Get()) {
        a->SetStopped(false);
        a->SetSpeed(walkSpeed);
        a->SetAutoBraking(true);
    }
    // The stuck check compares against this sample, so it has to start from where she stands now.
    lastStuckCheckPosition = transform().position();
    lastStuckCheckTimer = Now();
    nextWanderMoveTime = Now() + NextWanderWait();
    ShowSafeHud();
    PlayClipIfNeeded(idleClipName, false);
}

void Zadizu::Update() {
    if (!isAlive || !player || standingDown) return;
    platform::NavMeshAgent* a = agent.Get();
    if (!a || !a->enabled()) return;

    CheckDoorAhead();
    switch (currentState) {
    case AIState::Wander:
        UpdateWander();
        break;
    case AIState::Chase:
        UpdateChase();
        break;
    case AIState::SearchHide:
        UpdateSearchHide();
        break;
    case AIState::Attack:
    case AIState::Dead:
        break;
    }
    UpdateAnimationByMovement();
}

// ---- states ------------------------------------------------------------------

void Zadizu::UpdateWander() {
    isChasing = false;
    ShowSafeHud();
    if (CanSeePlayer()) {
        StartChaseToPlayer(true);
        return;
    }
    platform::NavMeshAgent& a = *agent;
    if (a.pathPending()) return;
    // The agent may halt at its stopping distance, so she counts as arrived there, or at 0.2 m if
    // that is larger.
    if (a.remainingDistance() > std::max(a.stoppingDistance(), 0.2f)) return;
    if (Now() >= nextWanderMoveTime) {
        MoveToRandomPoint();
        // The wait runs from departure, not arrival. With a wait of 3 s and a walk of 5 s she sets
        // off again as soon as she arrives; with a walk of 1 s she stands for 2 s.
        nextWanderMoveTime = Now() + NextWanderWait();
    }
}

void Zadizu::UpdateChase() {
    isChasing = true;
    ShowChaseHud();
    // Tested before moving, so a player who hides in mid chase is searched for rather than run at.
    // Clearing isSearchingHide lets UpdateSearchHide start a new search.
    if (IsPlayerHidden()) {
        currentState = AIState::SearchHide;
        isSearchingHide = false;
        return;
    }
    // The plain request is limited by repathInterval; only a stuck agent gets a new path at once.
    MoveAgentToPlayer(runSpeed, false);
    if (IsAgentStuck()) MoveAgentToPlayer(runSpeed, true);

    const float d = GetHorizontalDistanceToPlayer();
    // Comes after the move requests, because those clear the stopped flag and set a path, which
    // would undo the stop.
    if (platform::NavMeshAgent* a = agent.Get(); a && d <= attackStopDistance && !a->pathPending()) {
        a->SetStopped(true);
        a->ResetPath();
    }
    // isAttacking keeps a second attack from starting while one plays.
    if (d <= catchDistance && !isAttacking && !IsPlayerHidden()) StartRoutine(AttackPlayer());
}

void Zadizu::UpdateSearchHide() {
    isChasing = true;
    ShowChaseHud();
    if (!IsPlayerHidden()) {
        StartChaseToPlayer(true);
        return;
    }
    if (isLeavingHide) return; // walking off after the search (LeaveHideRoutine)
    // Asked for again on each step, so the target follows the spot the player is in now.
    const platform::Vec3 p = GetHiddenSearchPosition();
    MoveAgentToTarget(p, runSpeed, false);
    if (IsAgentStuck()) MoveAgentToTarget(p, runSpeed, true);
    // isSearchingHide keeps the wait from being started again on each frame she spends at the
    // spot.
    if (!isSearchingHide && ReachedDestination(SEARCH_REACH)) StartRoutine(HideSearchRoutine());
}

platform::Routine Zadizu::HideSearchRoutine() {
    // The flag is raised before the first wait, so a second start finds it set and ends here.
    if (isSearchingHide) co_return;
    isSearchingHide = true;
    currentState = AIState::SearchHide;
    if (platform::NavMeshAgent* a = agent.Get(); a && a->enabled()) {
        a->SetStopped(true);
        a->ResetPath();
    }
    PlayClipIfNeeded(idleClipName, false);

    // Counted down frame by frame instead of in one long wait, so that a player who comes out or
    // her own death is noticed on the next frame and not after hideWaitSeconds.
    float t = hideWaitSeconds;
    while (t > 0) {
        if (!isAlive) co_return;
        if (!IsPlayerHidden()) {
            if (platform::NavMeshAgent* a = agent.Get(); a && a->enabled()) a->SetStopped(false);
            // Lowered before the chase starts, so that hiding again later can begin a new search.
            isSearchingHide = false;
            StartChaseToPlayer(true);
            co_return;
        }
        t -= world().time().deltaTime();
        co_await platform::NextFrame();
    }
    if (platform::NavMeshAgent* a = agent.Get(); a && a->enabled()) a->SetStopped(false);
    isSearchingHide = false;
    // Giving up is not telling the player they are safe while she stands at the spot: she first
    // walks away, still in SearchHide, and LeaveHideRoutine ends the chase once she is off.
    isLeavingHide = true;
    StartRoutine(LeaveHideRoutine());
}

platform::Routine Zadizu::LeaveHideRoutine() {
    // The place she leaves is fixed once at the start. The point she walks to must lie
    // detectionRadius away from it, and candidates lie within wanderRadius of her, so wanderRadius
    // has to be the larger of the two for a point to be found. Otherwise the target is her own
    // position and she gives up the chase where she stands.
    const platform::Vec3 spot = transform().position();
    MoveAgentToTarget(ReachablePointAwayFrom(spot, detectionRadius), walkSpeed, true);
    float t = 0;
    while (t < LEAVE_TIME_LIMIT) {
        // The wait comes first, so arrival is not judged in the same frame the move was requested.
        co_await platform::NextFrame();
        // A noise or the player coming out sends her back to the hunt; a reset or death ends it.
        if (!isAlive || !isLeavingHide || currentState != AIState::SearchHide) co_return;
        if (!IsPlayerHidden()) {
            isLeavingHide = false;
            StartChaseToPlayer(true);
            co_return;
        }
        if (ReachedDestination(LEAVE_ARRIVAL)) break;
        t += world().time().deltaTime();
    }
    // Reached on arrival and also when the 20 s run out, so a blocked path cannot keep the chase
    // going for good.
    isLeavingHide = false;
    StopChase();
}

void Zadizu::StartChaseToPlayer(bool forceRepath) {
    if (!isAlive || isAttacking || standingDown) return;
    currentState = AIState::Chase;
    isChasing = true;
    isSearchingHide = false;
    isLeavingHide = false;
    MoveAgentToPlayer(runSpeed, forceRepath);
    StartSound(ChaseSound);
    if (platform::AudioSource* bg = BgSound.Get(); bg && bg->isPlaying()) bg->Stop();
}

void Zadizu::StopChase() {
    // There is no test of isAlive here, since DieEffect relies on this method to return the sounds
    // and the HUD to their calm state.
    isChasing = false;
    isSearchingHide = false;
    isLeavingHide = false;
    ShowSafeHud();
    StopSound(ChaseSound);
    StartSound(BgSound);
    currentState = AIState::Wander;
    if (platform::NavMeshAgent* a = agent.Get(); a && a->enabled()) {
        a->SetStopped(false);
        a->SetSpeed(walkSpeed);
        a->ResetPath();
    }
    PlayClipIfNeeded(idleClipName, false);
    nextWanderMoveTime = Now() + NextWanderWait();
}

void Zadizu::OnSoundHeard(platform::Vec3 soundPosition) {
    ++soundsHeard;
    lastSoundPosition = soundPosition;
    SoundCaptions::Report("A noise you made", soundPosition);
    if (!isAlive || isAttacking || standingDown) return;
    StartChaseToPlayer(true);
}

platform::Routine Zadizu::AttackPlayer() {
    // The conditions are checked again as the routine begins, with 0.25 m to spare: if
    // catchDistance were 1.5, a player who has slipped to 1.7 m is still caught, one at 1.8 m is
    // not.
    if (isAttacking || IsPlayerHidden() || GetHorizontalDistanceToPlayer() > catchDistance + 0.25f) co_return;
    // From here on TakeDamage has no effect; within this class only Start and ResetForDay raise
    // the flag again. DamageOverTime does not look at it.
    BloodPanelCheck = false;
    isChasing = false;
    isAttacking = true;
    currentState = AIState::Attack;
    if (platform::NavMeshAgent* a = agent.Get(); a && a->enabled()) {
        a->SetStopped(true);
        a->ResetPath();
    }

    HoldPlayer();
    if (platform::GameObject* p = player.Get()) {
        const platform::Vec3 self = transform().position();
        platform::Vec3 target = p->transform().position();
        // Aiming at her own height turns her about the vertical axis only, so she does not tilt
        // towards a player above or below her.
        target.y = self.y;
        platform::Vec3 direction = target - self;
        const float length = glm::length(direction);
        direction = length > 0.00001f ? direction / length : platform::Vec3{0, 0, 0};
        // The direction is now either of length 1 or zero. Zero means the player is straight above
        // or below her, which gives no facing, so she keeps the one she has.
        if (glm::dot(direction, direction) > 0.001f) transform().SetRotation(platform::LookRotation(direction));
    }

    Show(BloodPanel, true);
    StopSound(ChaseSound);
    if (platform::AudioSource* hit = HitSound.Get()) hit->Play();
    PlayClipIfNeeded(hitClipName, true);

    // GetClipLength gives 0 without an animation or clip. The wait is then 1 s, so the hit is
    // still shown and reported.
    const float length = GetClipLength(hitClipName);
    co_await platform::WaitSeconds(length > 0 ? length : MISSING_HIT_CLIP_WAIT);

    Show(BloodPanel, false);
    // Neither the hold on the player nor the Attack state is ended by this routine. ReleasePlayer
    // gives the player back, called from ResetForDay or DieEffect.
    if (GameManager* manager = GameManager::instance.Get()) manager->OnPlayerHitByZadizu();
    isAttacking = false;
}

// ---- senses ------------------------------------------------------------------

bool Zadizu::CanSeePlayer() {
    platform::GameObject* p = player.Get();
    if (!p || IsPlayerHidden()) return false;
    const platform::Vec3 self = transform().position();
    const platform::Vec3 target = p->transform().position();
    // This cheap test, taken between the two roots and including height, spares the raycast for a
    // player out of range.
    if (glm::distance(self, target) > detectionRadius) return false;

    platform::Physics* physics = world().Get<platform::Physics>();
    if (!physics) return false;
    const platform::Vec3 eye = self + platform::Vec3{0, EYE_HEIGHT, 0};
    const platform::Vec3 aim = target + platform::Vec3{0, PLAYER_AIM_HEIGHT, 0};
    const platform::Vec3 toAim = aim - eye;
    const float length = glm::length(toAim);
    // Eye and aim point coincide, so there is no direction to divide out.
    if (length <= 0.00001f) return false;
    platform::RaycastHit hit;
    // The ray has to hit the player to count as seeing them, so obstacleMask must hold the
    // player's layer as well as those of walls. With the player's layer missing, the ray would
    // pass through and she would see nobody.
    if (!physics->Raycast(eye, toAim / length, hit, detectionRadius, obstacleMask)) return false;
    const platform::GameObject& seen = hit.gameObject();
    // The collider may sit on a child of the player, so descendants count as the player too.
    return &seen == p || seen.IsDescendantOf(*p);
}

bool Zadizu::IsPlayerHidden() const {
    if (const PlayerDetection* detection = playerDetection.Get(); detection && detection->IsHidden()) return true;
    // A player squashed to a small height counts as hidden even without a PlayerDetection: a y
    // scale of 0.15 is hidden, 0.2 is not.
    if (const platform::GameObject* p = player.Get()) return p->transform().localScale().y <= SQUASHED_PLAYER_SCALE;
    return false;
}

platform::Vec3 Zadizu::GetHiddenSearchPosition() {
    if (const PlayerDetection* detection = playerDetection.Get())
        if (const HideSpot* spot = detection->CurrentHideSpot()) {
            platform::Vec3 snapped;
            (void)TryGetNearestNavMeshPoint(spot->GetSearchPosition(), snapped);
            return snapped;
        }
    // A player hidden only by scale has no spot, so she searches the floor beneath them.
    return GetPlayerFloorTarget();
}

platform::Vec3 Zadizu::GetPlayerFloorTarget() {
    platform::GameObject* p = player.Get();
    if (!p) return transform().position();
    const platform::Vec3 at = p->transform().position();
    platform::Vec3 snapped;
    // The ray starts above the player's root and goes down, so she heads for the floor under a
    // player who is in the air or standing on something. If it hits no floor, or the floor point
    // is too far from the mesh, the root position is used instead.
    if (platform::Physics* physics = world().Get<platform::Physics>()) {
        platform::RaycastHit hit;
        if (physics->Raycast(at + platform::Vec3{0, playerFloorRayHeight, 0}, platform::Vec3{0, -1, 0}, hit,
                             playerFloorRayDistance, floorMask) &&
            TryGetNearestNavMeshPoint(hit.point, snapped))
            return snapped;
    }
    (void)TryGetNearestNavMeshPoint(at, snapped);
    return snapped;
}

// ---- movement ----------------------------------------------------------------

bool Zadizu::TryGetNearestNavMeshPoint(platform::Vec3 target, platform::Vec3& result) const {
    platform::NavMeshHit hit;
    if (platform::Navigation::SamplePosition(world(), target, hit, navMeshSampleDistance)) {
        result = hit.position;
        return true;
    }
    // The result is filled in on failure as well, so callers that can do with the raw point need
    // not test the return value.
    result = target;
    return false;
}

bool Zadizu::TryBuildPath(platform::Vec3 target, platform::NavMeshPath& path, platform::Vec3& finalPoint) {
    // The caller's path object is reused rather than replaced, so repeated requests do not allocate.
    path.ClearCorners();
    // On failure finalPoint is her own position, and it becomes the target only once a path
    // exists.
    finalPoint = transform().position();
    platform::Vec3 snapped;
    if (!TryGetNearestNavMeshPoint(target, snapped)) return false;
    const platform::NavMeshAgent* a = agent.Get();
    if (!a || !a->enabled()) return false;
    if (!a->CalculatePath(snapped, path)) return false;
    // A partial path is accepted, so she goes as near as she can to a player out of reach.
    // ReachablePointAwayFrom is stricter and wants a complete one.
    if (path.status == platform::NavMeshPathStatus::PathInvalid || path.corners.empty()) return false;
    finalPoint = snapped;
    return true;
}

void Zadizu::MoveAgentToTarget(platform::Vec3 target, float speed, bool force) {
    platform::NavMeshAgent* a = agent.Get();
    if (!a || !a->enabled()) return;
    // Chase, search and wander share this one timer. With an interval of 0.3 s and a move at 5.0
    // s, an unforced call at 5.2 s does nothing at all, not even change the speed. A forced call
    // goes through and restarts the interval.
    if (!force && Now() < nextRepathTime) return;
    nextRepathTime = Now() + repathInterval;
    a->SetSpeed(speed);
    a->SetStopped(false);
    platform::Vec3 finalPoint;
    if (TryBuildPath(target, scratchPath, finalPoint) && a->SetPath(scratchPath)) return;
    // No usable path: hand the raw point to the agent, which goes as near as it can (or, off the
    // mesh, refuses and stands).
    (void)a->SetDestination(target);
}

void Zadizu::MoveAgentToPlayer(float speed, bool force) {
    if (player) MoveAgentToTarget(GetPlayerFloorTarget(), speed, force);
}

void Zadizu::MoveToRandomPoint() {
    MoveAgentToTarget(RandomNavmeshPoint(), walkSpeed, true);
}

platform::Vec3 Zadizu::RandomNavmeshPoint() {
    // She wanders between reachable points: a point behind a locked door, on top of a crate or a
    // step away would end her move at once and leave her standing.
    return ReachablePointAwayFrom(transform().position(), WANDER_MIN_STEP);
}

platform::Vec3 Zadizu::ReachablePointAwayFrom(platform::Vec3 from, float minDistance) {
    // Tries random points within wanderRadius of her and takes the first that lies on the mesh, is
    // at least minDistance from the given place and has a complete path. After eight failed tries
    // it returns her own position.
    const platform::Vec3 self = transform().position();
    const platform::NavMeshAgent* a = agent.Get();
    for (int i = 0; i < WANDER_TRIES; ++i) {
        // Searched at her own height: a point up to wanderRadius above or below her seldom lies
        // within reach of the mesh, and a wander of failed tries is one spent standing.
        const platform::Vec3 u = world().random.insideUnitSphere();
        const platform::Vec3 candidate = self + wanderRadius * platform::Vec3{u.x, 0, u.z};
        platform::Vec3 snapped;
        if (!TryGetNearestNavMeshPoint(candidate, snapped)) continue;
        if (Horizontal(snapped, from) < minDistance) continue;
        // scratchPath only serves as a test here. MoveAgentToTarget overwrites it when it builds
        // the path she really walks.
        if (!a || !a->enabled() || !a->CalculatePath(snapped, scratchPath) ||
            scratchPath.status != platform::NavMeshPathStatus::PathComplete)
            continue;
        return snapped;
    }
    return self;
}

bool Zadizu::ReachedDestination(float threshold) const {
    const platform::NavMeshAgent* a = agent.Get();
    // While a path is still being worked out the remaining distance says nothing about the new
    // target, so she has not arrived.
    if (!a || !a->enabled() || a->pathPending()) return false;
    if (a->pathStatus() == platform::NavMeshPathStatus::PathInvalid) return false;
    if (a->remainingDistance() > threshold) return false;
    if (!a->hasPath()) return true;
    const platform::Vec3 v = a->velocity();
    // Being near is not enough while she still has a path: she must also have slowed to under
    // about 0.22 m/s, the square root of 0.05.
    return glm::dot(v, v) < 0.05f;
}

bool Zadizu::IsAgentStuck() {
    const platform::NavMeshAgent* a = agent.Get();
    if (!a || !a->enabled() || a->pathPending() || !a->hasPath()) return false;
    // Each completed check takes a new sample, so a true answer comes at most once per
    // stuckCheckTime. Calling this from a second place would use up the sample the first one waits
    // for.
    if (Now() - lastStuckCheckTimer < stuckCheckTime) return false;
    const platform::Vec3 here = transform().position();
    const float moved = glm::distance(here, lastStuckCheckPosition);
    lastStuckCheckPosition = here;
    lastStuckCheckTimer = Now();
    // Within the last metre slow progress is taken as arriving, not as being stuck.
    return moved < minimumMoveDistance && a->remainingDistance() > 1.0f;
}

float Zadizu::GetHorizontalDistanceToPlayer() const {
    const platform::GameObject* p = player.Get();
    // Without a player the distance reads as far away, so no attack is started.
    return p ? Horizontal(transform().position(), p->transform().position()) : 999.0f;
}

// ---- doors -------------------------------------------------------------------

void Zadizu::CheckDoorAhead() {
    if (Now() < nextDoorCheckTime) return;
    nextDoorCheckTime = Now() + DOOR_CHECK_INTERVAL;

    platform::Vec3 direction = transform().forward();
    if (const platform::NavMeshAgent* a = agent.Get()) {
        const platform::Vec3 v = a->velocity();
        if (glm::dot(v, v) > 0.05f) direction = glm::normalize(v);
    }
    platform::Physics* physics = world().Get<platform::Physics>();
    if (!physics) return;
    const platform::Vec3 origin = transform().position() + platform::Vec3{0, forwardRayHeight, 0};
    if (!OpenableDoorWithin(*physics, origin, direction)) return; // whatever the probe meets, she cannot open it
    platform::RaycastHit hit;
    if (physics->SphereCast(origin, doorCheckRadius, direction, hit, doorCheckDistance, DEFAULT_RAYCAST_LAYERS))
        TryOpenDoor(hit.collider);
}

// The sweep is exact and dear (GJK against every shape along it), and only a door she can open
// matters (a locked one, as at the office, ignores her): the bounding boxes in reach, which cost
// next to nothing, say whether such a door could be hit at all.
bool Zadizu::OpenableDoorWithin(platform::Physics& physics, const platform::Vec3& origin,
                                const platform::Vec3& direction) const {
    const float length = glm::length(direction);
    if (!(length > 0)) return true; // let the probe itself decide
    const platform::Vec3 end = origin + direction / length * doorCheckDistance;
    const platform::Vec3 reach{doorCheckRadius + 0.05f};
    for (platform::Collider* c :
         physics.OverlapBounds(glm::min(origin, end) - reach, glm::max(origin, end) + reach, DEFAULT_RAYCAST_LAYERS))
        if (const DoorInteractable* door = c->GetComponentInParent<DoorInteractable>(true);
            door && door->OpensForZadizu())
            return true;
    return false;
}

void Zadizu::TryOpenDoor(platform::Collider* other) {
    if (!isAlive || !other) return;
    DoorInteractable* door = other->GetComponentInParent<DoorInteractable>(true);
    // Probes, collisions and triggers report the same door many times over, so an open one is left
    // alone.
    if (door && !door->isOpen) door->OpenByZadizu();
}

void Zadizu::OnCollisionEnter(const platform::Collision& collision) {
    if (!isAlive) return;
    if (platform::GameObject* other = collision.gameObject;
        other && (other->CompareTag("Item") || other->CompareTag("Bomb"))) {
        // The speed only decides whether she notices the throw and starts a chase. The damage
        // below is dealt however gently the object touches her.
        if (glm::length(collision.relativeVelocity) >= hitForceThreshold)
            OnSoundHeard(collision.contacts.empty() ? other->transform().position() : collision.contacts[0].point);
        // Each contact starts its own routine, and routines running side by side add up.
        StartRoutine(DamageOverTime(10, 0.2f));
    }
    TryOpenDoor(collision.collider);
}

void Zadizu::OnCollisionStay(const platform::Collision& collision) {
    // Stay events repeat while she touches a door, so one that closes against her is opened again.
    TryOpenDoor(collision.collider);
}

void Zadizu::OnTriggerEnter(platform::Collider& other) {
    TryOpenDoor(&other);
}

void Zadizu::OnTriggerStay(platform::Collider& other) {
    TryOpenDoor(&other);
}

// ---- health ------------------------------------------------------------------

platform::Routine Zadizu::DamageOverTime(int totalDamage, float interval) {
    // There is no wait before the first step, so a total of 10 at 0.2 s takes 2 health five times,
    // the last 0.8 s after the first. Steps are not cut short: a total of 5 counts 2, 4, 6 and
    // costs 6 health.
    int done = 0;
    while (done < totalDamage && isAlive) {
        currentHealth = platform::SaturatingSub(currentHealth, DAMAGE_TICK);
        done += DAMAGE_TICK;
        ShowHealth();
        if (currentHealth <= 0) {
            StartRoutine(DieEffect());
            co_return;
        }
        co_await platform::WaitSeconds(interval);
    }
}

void Zadizu::TakeDamage(int amount) {
    if (!isAlive || !BloodPanelCheck) return;
    currentHealth = platform::SaturatingSub(currentHealth, amount);
    ShowHealth();
    if (currentHealth <= 0) StartRoutine(DieEffect());
}

platform::Routine Zadizu::DieEffect() {
    // Two damage sources can reach 0 in the same frame; only the first one kills her.
    if (!isAlive) co_return;
    // Set before the first wait, so a second death routine ends at the test above and the kill is
    // reported once.
    isAlive = false;
    currentState = AIState::Dead;
    // Death may come in the middle of an attack, and the player would otherwise stay pinned with
    // no control.
    ReleasePlayer();
    if (TaskManager* tasks = TaskManager::Instance.Get()) tasks->OnGhostKilled();
    Show(BloodParticles, true);
    if (platform::AudioSource* die = DieSound.Get()) die->Play();

    co_await platform::WaitSeconds(DEATH_EFFECT_SECONDS);

    StopChase();
    // Deactivating her object ends this routine, so the particles are hidden first.
    Show(BloodParticles, false);
    gameObject().SetActive(false);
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
    ShowHealth();
    BloodPanelCheck = true;
    isAlive = true;
    isAttacking = false;
    standingDown = false;
    isSearchingHide = false;
    isLeavingHide = false;
    ReleasePlayer();
    if (!gameObject().activeSelf()) gameObject().SetActive(true);
    if (platform::NavMeshAgent* a = agent.Get()) {
        a->SetEnabled(true);
        a->SetStopped(false);
        a->ResetPath();
        a->SetSpeed(walkSpeed);
    }
    Show(BloodPanel, false);
    ShowSafeHud();
    StopSound(ChaseSound);
    StartSound(BgSound);
    currentState = AIState::Wander;
    isChasing = false;
    lastStuckCheckPosition = transform().position();
    lastStuckCheckTimer = Now();
    nextRepathTime = 0;
    PlayClipIfNeeded(idleClipName, false);
    nextWanderMoveTime = Now() + NextWanderWait();
}

void Zadizu::StandDown() {
    if (standingDown) return;
    standingDown = true;
    if (!isAlive) return; // dying already: her death effect runs its course
    StopAllRoutines();
    isAttacking = false;
    ReleasePlayer();
    Show(BloodPanel, false);
    StopChase();
    if (platform::NavMeshAgent* a = agent.Get(); a && a->enabled()) {
        a->SetStopped(true);
        a->ResetPath();
    }
}

void Zadizu::ResetZadizu() {
    ResetForDay(0);
}

// ---- animation ---------------------------------------------------------------

void Zadizu::UpdateAnimationByMovement() {
    // In these two states the hit clip, or the last pose, must not be replaced by walking or
    // standing.
    if (!zadizuAnimation || currentState == AIState::Attack || currentState == AIState::Dead) return;
    const platform::NavMeshAgent* a = agent.Get();
    const bool moving = a && a->enabled() && !a->isStopped() && glm::length(a->velocity()) > 0.05f;
    PlayClipIfNeeded(moving ? walkClipName : idleClipName, false);
}

void Zadizu::PlayClipIfNeeded(std::string_view clipName, bool forceRestart) {
    platform::Animation* animation = zadizuAnimation.Get();
    if (!animation || clipName.empty() || !animation->GetClip(clipName)) return;
    // A clip that is already playing carries on, which lets Update call this every frame. One that
    // has run out is started again. The attack forces a restart, so its clip plays from the
    // beginning each time.
    if (!forceRestart && currentPlayingClip == clipName && animation->IsPlaying(clipName)) return;
    animation->CrossFade(clipName, CLIP_FADE);
    currentPlayingClip.assign(clipName);
}

float Zadizu::GetClipLength(std::string_view clipName) const {
    const platform::Animation* animation = zadizuAnimation.Get();
    if (!animation) return 0;
    return animation->ClipLength(clipName).value_or(0.0f);
}

// ---- helpers -----------------------------------------------------------------

void Zadizu::ShowSafeHud() {
    Show(safeText, true);
    Show(timerText, false);
}

void Zadizu::ShowChaseHud() {
    Show(safeText, false);
    Show(timerText, false);
}

void Zadizu::ShowHealth() {
    if (platform::Slider* bar = healthBar.Get()) bar->SetValue(static_cast<float>(currentHealth));
}

void Zadizu::HoldPlayer() {
    platform::GameObject* p = player.Get();
    if (!p) return;
    // Set even when the player has no body or controller to hold, so ReleasePlayer always follows
    // up on it.
    holdingPlayer = true;
    // The body is pinned, not only left without input: whatever it leans on (a pushed cart, a
    // shelf) cannot shove it away while the attack plays.
    if (platform::Rigidbody* body = p->GetComponent<platform::Rigidbody>(); body && !body->isKinematic) {
        body->SetVelocity({0, 0, 0});
        body->SetKinematic(true);
        // Only a body that was moving freely is remembered. One that was kinematic beforehand is
        // not touched, and so is not set free by ReleasePlayer either.
        pinnedPlayerBody = body;
    }
    auto* controller = p->GetComponent<platform::FirstPersonController>();
    if (!controller) return;
    controller->playerCanMove = false;
    controller->cameraCanMove = false;
    // Turn the view to her face.
    const platform::Vec3 eye = p->transform().position() + platform::Vec3{0, HELD_VIEW_HEIGHT, 0};
    const platform::Vec3 face = transform().position() + platform::Vec3{0, HELD_VIEW_HEIGHT, 0};
    const platform::Vec3 to = face - eye;
    const float flat = std::sqrt(to.x * to.x + to.z * to.z);
    // Straight above or below her there is no yaw to work out, so the view stays as it is.
    if (flat < 0.001f) return;
    const float yaw = glm::degrees(std::atan2(to.x, to.z));
    // Both heights are the same offset above the feet, so the pitch comes from the difference in
    // floor height alone. Her face 1 m away along +x on level ground gives yaw 90 and pitch 0; 1 m
    // higher up it gives pitch -45.
    const float pitch = -glm::degrees(std::atan2(to.y, flat)); // positive pitch looks down
    controller->SetView(pitch, yaw);
}

void Zadizu::ReleasePlayer() {
    // Without a hold of her own this does nothing, so a reset does not hand back controls that
    // something else has taken away.
    if (!holdingPlayer) return;
    holdingPlayer = false;
    if (platform::Rigidbody* body = pinnedPlayerBody.Get()) {
        body->SetKinematic(false);
        // The body starts from rest, so the player does not shoot off when let go.
        body->SetVelocity({0, 0, 0});
    }
    pinnedPlayerBody.Reset();
    platform::GameObject* p = player.Get();
    if (auto* controller = p ? p->GetComponent<platform::FirstPersonController>() : nullptr) {
        controller->playerCanMove = true;
        controller->cameraCanMove = true;
    }
}

float Zadizu::Now() const {
    return world().time().time();
}

float Zadizu::NextWanderWait() {
    return world().random.Range(wanderWaitMin, wanderWaitMax);
}

void Zadizu::Describe(platform::TypeRegistry& registry) {
    using platform::Ref;
    using Z = Zadizu;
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
        .Field("standingDown", &Z::standingDown)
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
        .Method("StandDown", &Z::StandDown)
        .Method("StartChaseToPlayer", &Z::StartChaseToPlayer)
        .Method("MoveToRandomPoint", &Z::MoveToRandomPoint)
        .Method("CheckDoorAhead", &Z::CheckDoorAhead)
        .Method("UpdateAnimationByMovement", &Z::UpdateAnimationByMovement)
        .MethodJson("CanSeePlayer", 0,
                    [](Z& z, const platform::Json&) -> platform::ValueResult {
                        (void)z.CanSeePlayer();
                        return {};
                    })
        .MethodJson("PlayClipIfNeeded", 1, [](Z& z, const platform::Json& j) -> platform::ValueResult {
            if (!j.is_string()) return platform::MakeError("expected a clip name");
            z.PlayClipIfNeeded(j.get<std::string>(), false);
            return {};
        });
}

} // namespace game
