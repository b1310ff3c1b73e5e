#pragma once

#include "enemies/AIState.h"
#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/ref.h"
#include "platform/core/routine.h"
#include "platform/navigation/nav_mesh_path.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace platform {
class Animation;
class AudioSource;
class Collider;
class GameObject;
class NavMeshAgent;
class Physics;
class Rigidbody;
class Slider;
class Text;
struct Collision;
} // namespace platform

namespace game {

class PlayerDetection;

// The old woman who hunts the player through the supermarket. One lives in each gameplay
// scene and is reached through instance (the last one created wins).
//
// She walks a navigation agent over the level's navmesh: she wanders between random reachable
// points, sees the player inside detectionRadius by a single ray (no view cone), hears noises,
// chases at runSpeed without a time limit, follows a hidden player to the hiding spot and waits
// there hideWaitSeconds, then walks out of sight before she goes back to wandering, and attacks
// within catchDistance, holding the player where they stand; the end of her attack hands over to
// the gameplay controller, which ends the day. She opens closed doors she probes or touches,
// takes damage from goods, bombs and the laser gun, and dies at 0 health until the next reset.
// She also drives the safe indicator (shown only while she wanders) and swaps the chase sound
// with the background ambience. Distances in metres, times in seconds of game time.
class Zadizu : public platform::Component {
public:
    // Lists its fields and operations for scene files and the runner.
    static void Describe(platform::TypeRegistry& registry);

    static platform::Ref<Zadizu> instance;

    // Every layer but "Ignore Raycast" (layer 2): what the door probe sees.
    static constexpr std::uint32_t DEFAULT_RAYCAST_LAYERS = ~(1u << 2);
    static constexpr std::uint32_t ALL_LAYERS = 0xFFFFFFFFu;

    platform::Ref<platform::Animation> zadizuAnimation;
    std::string idleClipName = "idle";
    std::string walkClipName = "Walk";
    std::string hitClipName = "Hit";
    platform::Ref<platform::NavMeshAgent> agent;
    platform::Ref<platform::GameObject> player;
    platform::Ref<platform::GameObject> BloodPanel;
    platform::Ref<platform::AudioSource> HitSound;
    platform::Ref<platform::AudioSource> ChaseSound;
    platform::Ref<platform::AudioSource> BgSound;
    platform::Ref<platform::Text> safeText;
    platform::Ref<platform::Text> timerText;
    float walkSpeed = 1.0f;                  // m/s
    float runSpeed = 2.8f;                   // m/s
    float hitForceThreshold = 5.0f;          // m/s of relative collision speed
    float detectionRadius = 5.0f;            // m
    float catchDistance = 1.5f;              // m, horizontal
    float attackStopDistance = 1.05f;        // m, horizontal
    float wanderRadius = 10.0f;              // m
    float wanderWaitMin = 2.0f;              // s
    float wanderWaitMax = 5.0f;              // s
    float hideWaitSeconds = 10.0f;           // s
    std::uint32_t obstacleMask = ALL_LAYERS; // must include the player's layer
    float doorCheckDistance = 1.35f;         // m
    float doorCheckRadius = 0.4f;            // m
    float forwardRayHeight = 1.0f;           // m
    float navMeshSampleDistance = 2.5f;      // m
    float repathInterval = 0.1f;             // s
    float stuckCheckTime = 0.75f;            // s
    float minimumMoveDistance = 0.08f;       // m
    float playerFloorRayHeight = 2.5f;       // m
    float playerFloorRayDistance = 10.0f;    // m
    std::uint32_t floorMask = ALL_LAYERS;
    int maxHealth = 100;
    int currentHealth = 0; // set to maxHealth at scene start; may go below 0
    platform::Ref<platform::Slider> healthBar;
    platform::Ref<platform::GameObject> BloodParticles;
    platform::Ref<platform::AudioSource> DieSound;
    // Damage gate of TakeDamage: true at scene start and after every reset; cleared when an
    // attack starts.
    bool BloodPanelCheck = false;
    bool isAlive = true;
    bool isChasing = false;
    // Start position and facing for each day (index 0 = the first day).
    std::vector<platform::Ref<platform::GameObject>> dayStartPositions;
    bool isAttacking = false;
    bool isSearchingHide = false;
    platform::Ref<PlayerDetection> playerDetection;
    float nextWanderMoveTime = 0; // game time, s
    float nextDoorCheckTime = 0;  // game time, s
    float nextRepathTime = 0;     // game time, s
    platform::Vec3 lastStuckCheckPosition{0, 0, 0};
    float lastStuckCheckTimer = 0; // game time, s
    std::string currentPlayingClip;
    AIState currentState = AIState::Wander;
    // True while, her search given up, she walks off to a wander point before the player is told
    // they are safe (the state stays SearchHide meanwhile).
    bool isLeavingHide = false;
    // The noises she was told of and where the last came from, for the tools that show a night.
    int soundsHeard = 0;
    platform::Vec3 lastSoundPosition{0, 0, 0};
    // Set by StandDown, cleared by ResetForDay.
    bool standingDown = false;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnCollisionEnter(const platform::Collision& collision) override;
    void OnCollisionStay(const platform::Collision& collision) override;
    void OnTriggerEnter(platform::Collider& other) override;
    void OnTriggerStay(platform::Collider& other) override;

    // A noise she may hear (dropped, thrown or breaking goods; noise triggers). Alive and not
    // attacking, she runs to the player; where the noise came from does not matter.
    void OnSoundHeard(platform::Vec3 soundPosition);
    // Back to wandering: safe HUD, ambience on, chase sound off, walk speed.
    void StopChase();
    // Full reset for a day (0 = the first day; clamped to the list of start points): back to
    // that day's start point with full health, wandering.
    void ResetForDay(int dayIndex);
    // Revival by the respawner: the first day's start point.
    void ResetZadizu();
    // Direct damage (the laser gun); ignored while dead or once an attack has started.
    void TakeDamage(int amount);
    // The night is won: she gives up the hunt where she stands (an attack under way is called
    // off and the player let go) and hunts no more until her next reset.
    void StandDown();
    // True from the start of her attack until the player is let go (a reset or her death).
    bool IsHoldingPlayer() const { return holdingPlayer; }

    void StartChaseToPlayer(bool forceRepath);
    bool CanSeePlayer();
    bool IsPlayerHidden() const;
    platform::Vec3 GetHiddenSearchPosition();
    platform::Vec3 GetPlayerFloorTarget();
    bool TryGetNearestNavMeshPoint(platform::Vec3 target, platform::Vec3& result) const;
    bool TryBuildPath(platform::Vec3 target, platform::NavMeshPath& path, platform::Vec3& finalPoint);
    void MoveAgentToTarget(platform::Vec3 target, float speed, bool force);
    void MoveAgentToPlayer(float speed, bool force);
    void MoveToRandomPoint();
    platform::Vec3 RandomNavmeshPoint();
    bool ReachedDestination(float threshold) const;
    bool IsAgentStuck();
    float GetHorizontalDistanceToPlayer() const;
    void CheckDoorAhead();
    void TryOpenDoor(platform::Collider* other);
    void UpdateAnimationByMovement();
    void PlayClipIfNeeded(std::string_view clipName, bool forceRestart);
    float GetClipLength(std::string_view clipName) const;

    platform::Routine AttackPlayer();
    platform::Routine HideSearchRoutine();
    platform::Routine LeaveHideRoutine();
    platform::Routine DamageOverTime(int totalDamage, float interval);
    platform::Routine DieEffect();

private:
    // Whether the bounds of a door she can open lie within the door probe's reach from origin along direction.
    bool OpenableDoorWithin(platform::Physics& physics, const platform::Vec3& origin,
                            const platform::Vec3& direction) const;
    void UpdateWander();
    void UpdateChase();
    void UpdateSearchHide();
    void ShowSafeHud();
    void ShowChaseHud();
    void ShowHealth();
    float Now() const;
    float NextWanderWait();
    // A point on the navmesh within wanderRadius that her agent can reach by a whole path, at
    // least minDistance from `from`; her own position when none is found.
    platform::Vec3 ReachablePointAwayFrom(platform::Vec3 from, float minDistance);
    // From the start of her attack the player is held where they stand, turned to face her, until
    // the day transition respawns them (or she dies or is reset first).
    void HoldPlayer();
    void ReleasePlayer();

    bool holdingPlayer = false;
    platform::Ref<platform::Rigidbody> pinnedPlayerBody; // made kinematic by HoldPlayer

    // Reused by every path request so a steady chase allocates nothing.
    platform::NavMeshPath scratchPath;
};

} // namespace game
