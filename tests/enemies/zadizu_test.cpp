// Zadizu in the hunt test scene: two rooms joined by a door, a locker, a bed, a creaking floor,
// over a navmesh baked from the scene's static colliders, with real Bullet queries.
#include "tests/enemies/hunt_world.h"

#include "enemies/NoiseTrigger.h"
#include "gameplay/GameManager.h"
#include "gameplay/TaskManager.h"
#include "gameplay/ZadizuHitManager.h"
#include "interaction/BedHideArea.h"
#include "interaction/DoorInteractable.h"
#include "interaction/HideSpot.h"
#include "interaction/LaserGun.h"
#include "platform/input/first_person_controller.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"

namespace game::test {
namespace {

using platform::Vec3;

// Drives one enemy through wandering, chasing, searching a hiding place, attacking and dying, and
// checks the state, HUD, sounds and agent after each change. A test places her and the player,
// raises a noise or calls a method, then steps frames, because most reactions come with her next
// update and not with the call. Many tests keep the player far away or out of sight and start the
// chase by a noise, so that sight cannot interfere. ResetForDay serves as the way back to a known
// state between cases. The start points listed here repeat those of the scene by index, day 1 at
// index 0, and must change together with it.
const Vec3 DAY_STARTS[] = {{8, 0, -10}, {8, 0, 10}, {-8, 0, 12}, {8, 0, -4}, {-4, 0, 4}};
// The point where she is expected to wait for a player in the locker. It lies 1.4 m in front of
// the place where the tests put the player.
const Vec3 LOCKER_SEARCH_POINT{8, 0, 6.2f};

// Loads the shipped hunt scene for each test and offers two steps that build on one another: the
// player at the locker, then hidden in it with her waiting outside. The helpers return void
// because ASSERT_* leaves a function by a plain return.
class ZadizuHunt : public HuntWorld {
protected:
    void SetUp() override { LoadHuntScene(); }

    // The player in the locker's volume with Zadizu in the north room, out of sight.
    void PlayerAtLocker() {
        Place("/Zadizu", {1, 0, 4});
        Place("/Player", {8, 0.02f, 7.6f});
        // Moving the player does not register the spot by itself; the physics has to run before
        // the locker's volume notices who is inside.
        Frames(3);
        ASSERT_TRUE(detection().nearbyHideSpot) << "the locker's volume registers the spot";
    }
    // Chase, then hide: she goes to the locker's search point and starts waiting there.
    void HideDuringChaseUntilSheWaits() {
        PlayerAtLocker();
        // The noise is needed because she has no sight of the player from here. It switches her to
        // Chase whatever the player's distance.
        zadizu().OnSoundHeard({0, 0, 0});
        Frames(1);
        ASSERT_EQ(zadizu().currentState, AIState::Chase);
        // The order matters: hiding after the chase has begun is what leads to a search. She takes
        // notice on the following frame.
        detection().HideInSpot();
        ASSERT_TRUE(detection().IsHidden());
        Frames(1);
        ASSERT_EQ(zadizu().currentState, AIState::SearchHide);
        ASSERT_TRUE(RunUntil([&] { return zadizu().isSearchingHide; }, 15)) << "she never reached the spot";
    }
};

// The distances bracket the radius: 3.5 m behind her is seen, 5.5 m to the side is not. The
// squashed case uses the places of the first one, so the player's y scale alone makes the
// difference.
TEST_F(ZadizuHunt, SeesThePlayerByOneRayInsideTheRadiusWithoutAViewCone) {
    struct Case {
        const char* name;
        Vec3 her, player;
        float playerScaleY;
        bool seen;
    } cases[] = {
        {"in front, inside the radius", {8, 0, -10}, {8, 0.02f, -13}, 1, true},
        {"behind her, clear line", {8, 0, -10}, {8, 0.02f, -6.5f}, 1, true},
        {"outside the radius", {8, 0, -10}, {2.5f, 0.02f, -10}, 1, false},
        {"behind the shelf", {0, 0, -5.8f}, {0, 0.02f, -10.2f}, 1, false},
        {"squashed under a bed", {8, 0, -10}, {8, 0.02f, -13}, 0.1f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A case in which she sees the player starts a chase; the reset clears it before the next
        // one.
        zadizu().ResetForDay(0);
        // The scale is written for each case, so the 0.1 of one row cannot carry over to another.
        player().transform().SetLocalScale({1, c.playerScaleY, 1});
        Place("/Zadizu", c.her);
        Place("/Player", c.player);
        Frames(1);
        EXPECT_EQ(zadizu().CanSeePlayer(), c.seen);
    }
}

TEST_F(ZadizuHunt, WandersWithTheSafeHudThenChasesTheSeenPlayerWithTheChaseSound) {
    EXPECT_EQ(zadizu().currentState, AIState::Wander);
    EXPECT_TRUE(Shown("/Canvas/SafeText"));
    EXPECT_FALSE(Shown("/Canvas/TimerText"));
    const Vec3 start = Where("/Zadizu");
    Run(6);
    EXPECT_GT(Flat(start, Where("/Zadizu")), 0.3f) << "a wander move was ordered within wanderWaitMax";
    EXPECT_EQ(zadizu().currentState, AIState::Wander);

    // Six seconds of wandering have moved her, so she goes back to (8, -10). The player then
    // stands 3.5 m away, a distance the sight test shows as seen.
    zadizu().ResetForDay(0);
    Place("/Player", {8, 0.02f, -13.5f});
    Frames(1);
    EXPECT_EQ(zadizu().currentState, AIState::Chase);
    Frames(1); // the chase HUD comes with the first chase frame
    EXPECT_TRUE(zadizu().isChasing);
    EXPECT_FALSE(Shown("/Canvas/SafeText"));
    EXPECT_TRUE(Playing("/Zadizu/ChaseSound"));
    EXPECT_FALSE(Playing("/Ambience"));
}

TEST_F(ZadizuHunt, AChaseGoesOnAtAnyDistanceWithoutSight) {
    // The player is far away in the same room, out of sight; a noise starts the chase.
    Place("/Player", {-10, 0.02f, -13});
    Frames(1);
    const float before = zadizu().GetHorizontalDistanceToPlayer();
    // From (8, -10) to (-10, -13) it is about 18.2 m, far beyond the radius in which she sees.
    ASSERT_GT(before, 15.0f);
    zadizu().OnSoundHeard({0, 0, 0});
    Run(3);
    EXPECT_EQ(zadizu().currentState, AIState::Chase);
    // Closing 5 m within 3 s takes more than 1.6 m/s on average, including the time to speed up.
    EXPECT_LT(zadizu().GetHorizontalDistanceToPlayer(), before - 5.0f) << "she runs at runSpeed";
    EXPECT_NEAR(agent().speed(), zadizu().runSpeed, 1e-4f);
}

// The search has three stages that share the SearchHide state: walking to the spot, waiting there
// (isSearchingHide) and walking away (isLeavingHide). The flags tell the stages apart, and the
// state changes to Wander after the last one.
TEST_F(ZadizuHunt, HidingDuringAChaseSendsHerToTheSearchPointWhereSheWaitsThenWandersAgain) {
    HideDuringChaseUntilSheWaits();
    EXPECT_LE(Flat(Where("/Zadizu"), LOCKER_SEARCH_POINT), 1.2f + 0.35f);
    // The bound is about 0.23 m/s, so she may still be coming to rest when the wait begins.
    EXPECT_LT(glm::length(agent().velocity()), std::sqrt(0.05f) + 0.01f);
    EXPECT_FALSE(Shown("/Canvas/SafeText"));

    Run(9.5);
    // The wait is 10 s: at 9.5 s she is still waiting, at 10.1 s she has started to leave.
    EXPECT_EQ(zadizu().currentState, AIState::SearchHide) << "still waiting before 10 s";
    EXPECT_TRUE(zadizu().isSearchingHide);
    Run(0.6);
    // Giving up, she first walks away from the spot; only then is the player told they are safe.
    EXPECT_EQ(zadizu().currentState, AIState::SearchHide);
    EXPECT_TRUE(zadizu().isLeavingHide);
    EXPECT_FALSE(zadizu().isSearchingHide);
    EXPECT_FALSE(Shown("/Canvas/SafeText"));
    EXPECT_NEAR(agent().speed(), zadizu().walkSpeed, 1e-4f);
    ASSERT_TRUE(RunUntil([&] { return zadizu().currentState == AIState::Wander; }, 20));
    // The way out ends by distance from the spot, measured against her detection radius with 1 m
    // to spare.
    EXPECT_GE(Flat(Where("/Zadizu"), LOCKER_SEARCH_POINT), zadizu().detectionRadius - 1.0f);
    EXPECT_FALSE(zadizu().isChasing);
    EXPECT_FALSE(zadizu().isLeavingHide);
    // The HUD and the sounds are checked one frame after the state has changed, as they follow
    // with the wander update.
    Frames(1);
    EXPECT_TRUE(Shown("/Canvas/SafeText"));
    EXPECT_FALSE(Playing("/Zadizu/ChaseSound"));
    EXPECT_TRUE(Playing("/Ambience"));
    EXPECT_NEAR(agent().speed(), zadizu().walkSpeed, 1e-4f);
}

TEST_F(ZadizuHunt, LeavingTheSpotDuringTheWaitResumesTheChaseOnThatFrame) {
    HideDuringChaseUntilSheWaits();
    // Two seconds is well inside the 10 s wait, so coming out is what ends it and not the timer.
    Run(2);
    detection().UnhideFromSpot();
    ASSERT_FALSE(detection().IsHidden());
    Frames(1);
    EXPECT_EQ(zadizu().currentState, AIState::Chase);
    EXPECT_FALSE(zadizu().isSearchingHide);
    // She stood still while waiting; a chase with the agent still stopped would leave her on the
    // spot.
    EXPECT_FALSE(agent().isStopped());
}

TEST_F(ZadizuHunt, ANoiseWhileThePlayerHidesStartsAChaseAndTheNextFrameASearch) {
    PlayerAtLocker();
    detection().HideInSpot();
    Frames(1);
    EXPECT_EQ(zadizu().currentState, AIState::Wander) << "a hidden player is not seen";
    zadizu().OnSoundHeard({0, 0, 0});
    // No frame is run before this check: the noise changes the state and starts the sound within
    // the call. The next update finds the player hidden and turns the chase into a search.
    EXPECT_EQ(zadizu().currentState, AIState::Chase);
    EXPECT_TRUE(Playing("/Zadizu/ChaseSound"));
    Frames(1);
    EXPECT_EQ(zadizu().currentState, AIState::SearchHide);
    EXPECT_LT(Flat(zadizu().GetHiddenSearchPosition(), LOCKER_SEARCH_POINT), 0.3f);
}

// Hiding under a bed does not go through the player's detection, so IsHidden stays false there.
// Her own IsPlayerHidden has to cover both ways of hiding, and the search point comes from the
// bed.
TEST_F(ZadizuHunt, APlayerUnderABedIsSquashedCountsAsHiddenAndIsSearchedAtTheFloorBelow) {
    auto& bed = Get<BedHideArea>("/Bed");
    Place("/Player", {-8, 0.02f, 8});
    Frames(3);
    ASSERT_TRUE(bed.playerInside);
    EXPECT_TRUE(Shown("/Canvas/BedHideButton"));

    bed.HidePlayer();
    // The same scale of 0.1 keeps the player out of sight in the sight test.
    EXPECT_FLOAT_EQ(player().transform().localScale().y, 0.1f);
    EXPECT_TRUE(Get<platform::Rigidbody>("/Player").isKinematic);
    EXPECT_FALSE(Get<platform::FirstPersonController>("/Player").playerCanMove);
    // Under the bed the player can look around but not walk, unlike during an attack, which takes
    // both away.
    EXPECT_TRUE(Get<platform::FirstPersonController>("/Player").cameraCanMove);
    EXPECT_FALSE(Shown("/Canvas/BedHideButton"));
    EXPECT_TRUE(Shown("/Canvas/BedUnhideButton"));
    EXPECT_FALSE(Shown("/Canvas/Joystick"));
    EXPECT_FALSE(detection().IsHidden());
    EXPECT_TRUE(zadizu().IsPlayerHidden());

    zadizu().OnSoundHeard({0, 0, 0});
    Frames(1);
    EXPECT_EQ(zadizu().currentState, AIState::SearchHide);
    EXPECT_LT(Flat(zadizu().GetHiddenSearchPosition(), {-8, 0, 8}), 0.3f);

    bed.UnhidePlayer();
    EXPECT_FLOAT_EQ(player().transform().localScale().y, 0.9f) << "normalScaleY, not the scale before";
    EXPECT_FALSE(Get<platform::Rigidbody>("/Player").isKinematic);
    EXPECT_TRUE(Shown("/Canvas/BedHideButton"));
    EXPECT_FALSE(Shown("/Canvas/BedUnhideButton"));
    EXPECT_FALSE(zadizu().IsPlayerHidden());
}

TEST_F(ZadizuHunt, ACatchPlaysTheAttackAndEndsTheDayThroughTheGameplayController) {
    // At 2.2 m she sees the player at once, and has a short chase before the attack.
    Place("/Player", {8, 0.02f, -12.2f});
    ASSERT_TRUE(RunUntil([&] { return zadizu().isAttacking; }, 5));
    EXPECT_EQ(zadizu().currentState, AIState::Attack);
    // The flag is false from the start of the attack and true again after the reset for the new
    // day.
    EXPECT_FALSE(zadizu().BloodPanelCheck);
    EXPECT_FALSE(zadizu().isChasing);
    EXPECT_TRUE(Shown("/Canvas/BloodPanel"));
    EXPECT_FALSE(Playing("/Zadizu/ChaseSound"));
    EXPECT_TRUE(Playing("/Zadizu/HitSound"));
    // From the attack's start the player is held, facing her, so the catch lands where it began.
    auto& controller = Get<platform::FirstPersonController>("/Player");
    EXPECT_FALSE(controller.playerCanMove);
    EXPECT_FALSE(controller.cameraCanMove);
    auto& body = Get<platform::Rigidbody>("/Player");
    EXPECT_TRUE(body.isKinematic) << "pinned: nothing it leans on can shove it away";
    const Vec3 toHer = Where("/Zadizu") - Where("/Player");
    const Vec3 view = Object("/Player").transform().forward();
    // Both directions are flattened to the ground, so a difference in height does not count. A dot
    // product above 0.99 means less than about 8 degrees between them.
    EXPECT_GT(glm::dot(glm::normalize(Vec3{toHer.x, 0, toHer.z}), glm::normalize(Vec3{view.x, 0, view.z})), 0.99f);
    const Vec3 caughtAt = Where("/Player");

    // 0.62 s is 31 frames of 0.02 s, one more than the 0.6 s of the clip.
    Run(0.62);
    EXPECT_LT(Flat(Where("/Player"), caughtAt), 0.05f);
    EXPECT_FALSE(Shown("/Canvas/BloodPanel")) << "the panel lasts the hit clip (0.6 s)";
    EXPECT_FALSE(zadizu().isAttacking);
    EXPECT_EQ(zadizu().currentState, AIState::Attack) << "she stays in Attack until the reset";

    ASSERT_TRUE(RunUntil([&] { return Get<GameManager>("/GameManager").currentDay == 2; }, 3));
    Frames(1);
    EXPECT_EQ(zadizu().currentState, AIState::Wander);
    EXPECT_TRUE(zadizu().BloodPanelCheck);
    // The second day uses index 1, as days count from 1 and start points from 0.
    EXPECT_LT(Flat(Where("/Zadizu"), DAY_STARTS[1]), 0.05f);
    EXPECT_TRUE(controller.playerCanMove) << "the new day lets the player go";
    EXPECT_FALSE(body.isKinematic);
    EXPECT_TRUE(controller.cameraCanMove);
}

TEST_F(ZadizuHunt, FromHerAttackUntilTheNewDayNoActionOfThePlayerDoesAnything) {
    // A good in hand, the torch off and the gun out before she comes.
    auto& gm = Get<GameManager>("/GameManager");
    platform::GameObject& torch = world->CreateObject("Torch");
    torch.SetActive(false);
    gm.FlashLight = &torch;
    Object("/Player/Camera/Gun").SetActive(true);
    auto& gun = Get<LaserGun>("/Player/Camera/Gun");
    platform::GameObject& tin = world->CreateObject("Tin");
    tin.SetTag("Item");
    const platform::Transform& eye = Object("/Player/Camera").transform();
    tin.transform().SetPosition(eye.position() + eye.forward() * 1.0f);
    tin.AddComponent<platform::BoxCollider>().size = {0.2f, 0.2f, 0.2f};
    tin.AddComponent<platform::Rigidbody>().SetKinematic(true);
    Frames(2);
    detection().PickItem();
    ASSERT_EQ(detection().HeldItem(), tin.GetComponent<platform::Rigidbody>());

    Place("/Player", {8, 0.02f, -12.2f});
    ASSERT_TRUE(RunUntil([&] { return zadizu().isAttacking; }, 5));
    Frames(1); // the HUD follows on the next frame
    for (int check = 0; check < 2; ++check) {
        SCOPED_TRACE(check == 0 ? "during her attack" : "during the day transition");
        EXPECT_TRUE(GameManager::PlayerActionsOff(*world));
        detection().ThrowItem();
        EXPECT_NE(detection().HeldItem(), nullptr) << "a throw lands nowhere";
        gm.FlashOn();
        EXPECT_FALSE(torch.activeSelf());
        gun.OnShootButtonDown();
        EXPECT_FALSE(gun.isFiring);
        EXPECT_FALSE(Shown("/Canvas/ThrowButton"));
        if (check == 0) {
            ASSERT_TRUE(RunUntil([&] { return !zadizu().isAttacking && gm.dayTransitionRunning; }, 3));
        }
    }

    ASSERT_TRUE(RunUntil([&] { return !gm.dayTransitionRunning; }, 3));
    EXPECT_EQ(gm.currentDay, 2);
    EXPECT_FALSE(GameManager::PlayerActionsOff(*world));
    EXPECT_EQ(detection().HeldItem(), nullptr) << "the respawn dropped the good";
    gm.FlashOn();
    EXPECT_TRUE(torch.activeSelf()) << "the new day gives the player their hands back";
    gun.OnShootButtonDown();
    EXPECT_TRUE(gun.isFiring);
    gun.OnShootButtonUp();
}

TEST_F(ZadizuHunt, OnceTheNightIsWonNoCatchLandsEvenWithAnAttackUnderWay) {
    struct Case {
        const char* name;
        bool winDuringAttack;
    } cases[] = {{"won, then she comes close", false}, {"won while she attacks", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto& gm = Get<GameManager>("/GameManager");
        auto& goal = Get<ZadizuHitManager>("/HitGoal");
        gm.currentDay = 1;
        zadizu().ResetForDay(0);
        Place("/Player", {-10, 0.02f, -13});
        Frames(1);
        goal.currentHits = goal.zadizuHitItem - 1;
        if (!c.winDuringAttack) goal.RegisterHit();
        Place("/Player", {8, 0.02f, -12.2f});
        if (c.winDuringAttack) {
            ASSERT_TRUE(RunUntil([&] { return zadizu().isAttacking; }, 5));
            goal.RegisterHit();
        }
        Run(4);
        EXPECT_EQ(gm.currentDay, 1) << "no day was lost after the win";
        EXPECT_FALSE(gm.dayTransitionRunning);
        EXPECT_FALSE(zadizu().isAttacking);
        EXPECT_NE(zadizu().currentState, AIState::Chase);
        EXPECT_FALSE(Shown("/Canvas/BloodPanel"));
        EXPECT_TRUE(Shown("/Canvas/HitSuccessPanel"));
        EXPECT_TRUE(Get<platform::FirstPersonController>("/Player").playerCanMove) << "let go";
        EXPECT_FALSE(GameManager::PlayerActionsOff(*world));
        Object("/Canvas/HitSuccessPanel").SetActive(false);
    }
}

// The length of the wait is looked up by clip name. A name that matches no clip gives 1 s in place
// of the clip's 0.6 s.
TEST_F(ZadizuHunt, TheHitWaitFollowsTheHitClipOrLastsOneSecondWithoutIt) {
    struct Case {
        const char* clip;
        double panelSeconds;
    } cases[] = {{"Hit", 0.6}, {"NoSuchClip", 1.0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.clip);
        // A catch moves the game on by a day, so the count is put back and both cases run on day
        // 1.
        Get<GameManager>("/GameManager").currentDay = 1;
        zadizu().ResetForDay(0);
        zadizu().hitClipName = c.clip;
        Place("/Player", {8, 0.02f, -12.2f});
        ASSERT_TRUE(RunUntil([&] { return zadizu().isAttacking; }, 5));
        const double shownAt = world->time().scaledTimeExact();
        ASSERT_TRUE(RunUntil([&] { return !Shown("/Canvas/BloodPanel"); }, 3));
        // Showing and hiding are noticed at frame boundaries, so one and a half frames, 0.03 s,
        // are allowed.
        EXPECT_NEAR(world->time().scaledTimeExact() - shownAt, c.panelSeconds, DT * 1.5);
        // Takes the player at least 18 m from all start points, so that she does not catch them
        // again while the new day begins.
        Place("/Player", {-10, 0.02f, -13});
        Run(2.5); // the day transition
    }
}

TEST_F(ZadizuHunt, GoodsHurtHerTenOverPointEightSecondsAndOnlyHardHitsStartAChase) {
    struct Case {
        float speed;
        bool chase;
    } cases[] = {{3, false}, {8, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.speed);
        zadizu().ResetForDay(0);
        // With the player out of sight, a chase can come from the hit alone.
        Place("/Player", {-10, 0.02f, -13});
        Frames(1);
        platform::GameObject& tin = world->CreateObject("Tin");
        tin.SetTag("Item");
        tin.transform().SetPosition(DAY_STARTS[0] + Vec3{0, 1.0f, -1.2f});
        tin.AddComponent<platform::BoxCollider>().size = {0.15f, 0.15f, 0.15f};
        auto& body = tin.AddComponent<platform::Rigidbody>();
        // Without gravity the tin keeps its height of 1 m on the 1.2 m to her, even in the slow
        // case, which takes about 0.4 s.
        body.SetUseGravity(false);
        body.SetMass(0.3f);
        body.SetVelocity({0, 0, c.speed});
        ASSERT_TRUE(RunUntil([&] { return zadizu().currentHealth < 100; }, 1)) << "the tin never hit her";
        EXPECT_EQ(zadizu().currentHealth, 98) << "the first tick comes at once";
        EXPECT_EQ(zadizu().currentState == AIState::Chase, c.chase);
        // Removed before the remaining ticks, so that it cannot strike again and add a second
        // series.
        world->Destroy(tin);
        Run(0.9);
        EXPECT_EQ(zadizu().currentHealth, 90);
    }
}

// TakeDamage is the way the gun hurts her and DamageOverTime the way goods do. The attack shuts
// off the first and leaves the second working.
TEST_F(ZadizuHunt, FromTheStartOfAnAttackTheGunDoesNoDamageUntilTheNextResetButGoodsStillDo) {
    zadizu().TakeDamage(10);
    EXPECT_EQ(zadizu().currentHealth, 90);
    Place("/Player", {8, 0.02f, -12.2f});
    ASSERT_TRUE(RunUntil([&] { return zadizu().isAttacking; }, 5));
    zadizu().TakeDamage(10);
    EXPECT_EQ(zadizu().currentHealth, 90);
    zadizu().StartRoutine(zadizu().DamageOverTime(10, 0.2f));
    // The five ticks of 2 are through after 0.8 s, taking 90 down to 80.
    Run(0.9);
    EXPECT_EQ(zadizu().currentHealth, 80);
    // 1.4 s after the attack began the hit clip is long over, yet the gun is still without effect:
    // the reset lifts the block, not the end of the attack.
    Run(0.5); // the attack is over, the day not yet reset
    zadizu().TakeDamage(10);
    EXPECT_EQ(zadizu().currentHealth, 80);

    zadizu().ResetForDay(1);
    EXPECT_EQ(zadizu().currentHealth, 100);
    zadizu().TakeDamage(10);
    EXPECT_EQ(zadizu().currentHealth, 90);
}

TEST_F(ZadizuHunt, HealthReachingExactlyZeroKillsHerOnceForTheGhostTask) {
    auto& tasks = Get<TaskManager>("/Tasks");
    // A target of 5 keeps one kill from completing the task, so the progress can be read as a
    // plain count.
    tasks.tasks[1].targetCount = 5;
    tasks.StartTask(1, false);
    ASSERT_EQ(tasks.GetCurrentTaskType(), TaskType::KillGhosts);

    zadizu().TakeDamage(60);
    EXPECT_TRUE(zadizu().isAlive);
    // The first tick falls inside this call, before the next hit, so the health goes from 40 to 38
    // and then to 8.
    zadizu().StartRoutine(zadizu().DamageOverTime(10, 0.2f));
    zadizu().TakeDamage(30); // 100 - 60 - 2 - 30 = 8: the last four ticks end exactly at 0
    Run(0.9);
    EXPECT_EQ(zadizu().currentHealth, 0);
    EXPECT_FALSE(zadizu().isAlive);
    EXPECT_EQ(zadizu().currentState, AIState::Dead);
    EXPECT_EQ(tasks.currentProgress, 1);
    zadizu().TakeDamage(10);
    EXPECT_EQ(tasks.currentProgress, 1) << "a dead Zadizu takes no more damage";
    EXPECT_EQ(zadizu().currentHealth, 0);

    Run(0.3);
    EXPECT_FALSE(Object("/Zadizu").activeSelf());
    // Once she is switched off the state reads Wander again, so Dead cannot be used to recognise
    // her as dead from here on. The respawn test finds isAlive still false during that time.
    EXPECT_EQ(zadizu().currentState, AIState::Wander);
}

TEST_F(ZadizuHunt, TheRespawnerBringsHerBackAtTheFirstDaysPointTenSecondsAfterDeath) {
    // Starting from index 2 makes the result telling: she comes back at index 0 and not at the
    // point of the current day.
    zadizu().ResetForDay(2);
    zadizu().TakeDamage(100);
    // Leaves room on both sides of the 10 s: still gone at 9.6 s, back at 10.2 s.
    Run(9.6);
    EXPECT_FALSE(Object("/Zadizu").activeSelf());
    EXPECT_FALSE(zadizu().isAlive);
    Run(0.6);
    EXPECT_TRUE(Object("/Zadizu").activeSelf());
    EXPECT_TRUE(zadizu().isAlive);
    EXPECT_EQ(zadizu().currentHealth, 100);
    EXPECT_EQ(zadizu().currentState, AIState::Wander);
    EXPECT_LT(Flat(Where("/Zadizu"), DAY_STARTS[0]), 0.05f);
    EXPECT_TRUE(agent().isOnNavMesh());
}

// Values below 0 give the first point and values past the end the last: -3 becomes 0, 99 becomes 4
// with five points.
TEST_F(ZadizuHunt, ResetForDayClampsItsIndexToTheStartPoints) {
    struct Case {
        int day;
        int expected;
    } cases[] = {{-3, 0}, {0, 0}, {2, 2}, {4, 4}, {99, 4}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.day);
        zadizu().ResetForDay(c.day);
        Frames(1);
        EXPECT_LT(Flat(Where("/Zadizu"), DAY_STARTS[c.expected]), 0.05f);
    }
    // An empty list has no index to clamp to, so the reset must leave her position alone.
    zadizu().dayStartPositions.clear();
    Place("/Zadizu", {5, 0, -5});
    zadizu().ResetForDay(3);
    Frames(1);
    EXPECT_LT(Flat(Where("/Zadizu"), {5, 0, -5}), 0.05f) << "no start points: she stays where she is";
}

TEST_F(ZadizuHunt, BeingStuckForcesAFreshPathAtOnce) {
    zadizu().repathInterval = 1000; // unforced requests never come again
    zadizu().runSpeed = 0.01f;      // far too slow to cover 0.08 m in 0.75 s
    Place("/Player", {-10, 0.02f, -13});
    Frames(1);
    zadizu().OnSoundHeard({0, 0, 0});
    // nextRepathTime moves when a path is requested, which makes it a marker for requests. The
    // noise has just made one, so it now lies about 1000 s ahead.
    const float firstRequest = zadizu().nextRepathTime;
    // 0.5 s is less than the 0.75 s of the stuck test, so nothing has been forced yet; the next
    // half second passes that limit.
    Run(0.5);
    EXPECT_FLOAT_EQ(zadizu().nextRepathTime, firstRequest);
    Run(0.5);
    EXPECT_GT(zadizu().nextRepathTime, firstRequest + 0.5f) << "the stuck test forced a new request";

    // At run speed she covers the distance: no forced request.
    zadizu().ResetForDay(0);
    zadizu().runSpeed = 2.8f;
    zadizu().OnSoundHeard({0, 0, 0});
    const float normalRequest = zadizu().nextRepathTime;
    // 1.6 s covers two periods of 0.75 s. At 2.8 m/s she can do about 2 m in one, far more than
    // the 0.08 m asked for.
    Run(1.6);
    EXPECT_FLOAT_EQ(zadizu().nextRepathTime, normalRequest);
}

TEST_F(ZadizuHunt, AClosedDoorBlocksHerPathAndSheOpensItByHerProbe) {
    auto& door = Get<DoorInteractable>("/Door");
    ASSERT_FALSE(door.isOpen);
    zadizu().ResetForDay(3); // (8, 0, -4), south room
    Place("/Player", {0, 0.02f, 6});
    Frames(2);
    platform::NavMeshPath path;
    Vec3 finalPoint;
    ASSERT_TRUE(zadizu().TryBuildPath(Where("/Player"), path, finalPoint)) << "partial paths are accepted";
    // The closed door cuts the mesh between the rooms, so the path ends short of the player.
    // Accepting it is what brings her near enough to open the door.
    EXPECT_EQ(path.status, platform::NavMeshPathStatus::PathPartial);

    zadizu().OnSoundHeard({0, 0, 0});
    ASSERT_TRUE(RunUntil([&] { return door.isOpen; }, 10)) << "she never opened the door";
    EXPECT_LT(Where("/Zadizu").z, 0.0f) << "she opened it from her side";
    // Either outcome will do, since an attack may begin on the far side before she is past 0.5 m.
    EXPECT_TRUE(RunUntil([&] { return Where("/Zadizu").z > 0.5f || zadizu().isAttacking; }, 10))
        << "she went through the doorway";
}

TEST_F(ZadizuHunt, ResetForDayGivesHerTheStartPointsFacingSoSheOpensTheDoorAheadWhileStanding) {
    // Day 5 starts 1.6 m from the closed door, facing it; the player is far off in the north room.
    Place("/Player", {-8, 0.02f, 12});
    // Moves the start point and not her: the reset reads position and facing from this object when
    // it is called. Index 4 is Day 5.
    Place("/ZadizuStarts/Day 5", {0, 0, -1.6f});
    Object("/ZadizuStarts/Day 5").transform().SetEulerAngles({0, 0, 0});
    zadizu().ResetForDay(4);
    Frames(3);
    // Angles wrap at 360, so remainder turns 359.9 into -0.1 and the comparison with 0 holds on
    // both sides.
    EXPECT_NEAR(std::remainder(Object("/Zadizu").transform().eulerAngles().y, 360.0f), 0, 0.5f);
    EXPECT_TRUE(RunUntil([&] { return Get<DoorInteractable>("/Door").isOpen; }, 1))
        << "her probe along her facing finds the door";
    EXPECT_LT(Flat(Where("/Zadizu"), {0, 0, -1.6f}), 0.1f) << "she opened it standing, before any wander move";
}

TEST_F(ZadizuHunt, WanderingSheNeverStandsLongerThanHerLongestWait) {
    // Out of her sight for a long wander over both rooms (the door between them closed): every
    // move goes to a point she can reach, so no move ends at once and leaves her standing.
    Place("/Player", {60, 0.02f, 60});
    double still = 0, longest = 0;
    // Two minutes make about 6000 frames. They are stepped one by one because her speed has to be
    // read after each.
    for (int frame = 0; frame < static_cast<int>(120 / DT); ++frame) {
        world->Step(DT);
        ASSERT_EQ(zadizu().currentState, AIState::Wander);
        // Counts the time in one unbroken stand; a frame at 0.05 m/s or more sets it back to 0.
        still = glm::length(agent().velocity()) < 0.05f ? still + DT : 0;
        longest = std::max(longest, still);
    }
    // Half a second is allowed for slowing down and setting off, which also count as standing.
    EXPECT_LE(longest, zadizu().wanderWaitMax + 0.5);
}

TEST_F(ZadizuHunt, ALockedDoorKeepsHerOut) {
    auto& door = Get<DoorInteractable>("/Door");
    door.isLocked = true;
    zadizu().ResetForDay(3);
    Place("/Player", {0, 0.02f, 6});
    Frames(1);
    zadizu().OnSoundHeard({0, 0, 0});
    Run(10);
    EXPECT_FALSE(door.isOpen);
    EXPECT_LT(Where("/Zadizu").z, 0.0f);
    // Being held up by the door does not end the chase; she stays in it for the whole 10 s.
    EXPECT_EQ(zadizu().currentState, AIState::Chase);
    EXPECT_LT(Flat(Where("/Zadizu"), {0, 0, 0}), 2.0f) << "she waits at the door, as near as the mesh goes";
}

TEST_F(ZadizuHunt, TargetsOffTheMeshAreUsedRawAndNeverCrash) {
    Vec3 result;
    EXPECT_FALSE(zadizu().TryGetNearestNavMeshPoint({0, 0, 100}, result));
    // A failed search still fills the result with the point asked for, so a caller can go on with
    // it.
    EXPECT_EQ(result, (Vec3{0, 0, 100}));
    platform::NavMeshPath path;
    Vec3 finalPoint;
    EXPECT_FALSE(zadizu().TryBuildPath({0, 0, 100}, path, finalPoint));
    // Without a path the final point is her own position, so using it anyway would not move her.
    EXPECT_LT(Flat(finalPoint, Where("/Zadizu")), 1e-4f);

    const Vec3 before = Where("/Zadizu");
    zadizu().MoveAgentToTarget({0, 40, 100}, 2.8f, true);
    Run(1);
    EXPECT_LT(Flat(Where("/Zadizu"), before), 0.05f) << "an unreachable raw point leaves her standing";
}

TEST_F(ZadizuHunt, NoiseTriggersPlayAlwaysAndAlertHerOnlyWhenSheCanHear) {
    for (bool once : {false, true}) {
        SCOPED_TRACE(once ? "triggerOnlyOnce" : "every entry");
        zadizu().ResetForDay(0);
        auto& noise = Get<NoiseTrigger>("/Creaky Floor");
        noise.triggerOnlyOnce = once;
        // Cleared by hand, so that an entry in the earlier pass cannot silence this one.
        noise.hasTriggered = false;
        Place("/Player", {-8, 0.02f, -4});
        Frames(2);
        EXPECT_TRUE(Playing("/Creaky Floor/Creak"));
        EXPECT_EQ(zadizu().currentState, AIState::Chase);
        // Chase and sound are both ended here; otherwise the checks after the second entry would
        // still see the first.
        zadizu().StopChase();
        Get<platform::AudioSource>("/Creaky Floor/Creak").Stop();
        // The trigger reacts to entering, so the player has to leave the area before stepping on
        // it again.
        Place("/Player", {-8, 0.02f, -7});
        Frames(2);
        Place("/Player", {-8, 0.02f, -4});
        Frames(2);
        EXPECT_EQ(Playing("/Creaky Floor/Creak"), !once);
        EXPECT_EQ(zadizu().currentState == AIState::Chase, !once);
        // Ends with the player outside, which the next pass and the check after the loop need for
        // a new entry.
        Place("/Player", {-8, 0.02f, -7});
        Frames(2);
    }
    // Dead, she does not hear it; the floor still creaks.
    zadizu().ResetForDay(0);
    auto& noise = Get<NoiseTrigger>("/Creaky Floor");
    noise.triggerOnlyOnce = false;
    zadizu().TakeDamage(100);
    Get<platform::AudioSource>("/Creaky Floor/Creak").Stop();
    Place("/Player", {-8, 0.02f, -4});
    Frames(2);
    EXPECT_TRUE(Playing("/Creaky Floor/Creak"));
    // Two frames after her death she has not been switched off yet, so the state still reads Dead.
    EXPECT_EQ(zadizu().currentState, AIState::Dead);
}

// Scenes that give her nothing to walk on: she stands, warns once, and the game goes on.
TEST_F(HuntWorld, WithoutAUsableNavmeshSheStandsStillAndNothingCrashes) {
    struct Case {
        const char* name;
        bool floor;
        Vec3 at;
    } cases[] = {{"navigation settings, no static geometry", false, {0, 0, 0}},
                 {"agent placed off the mesh", true, {40, 0, 40}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The fragment brings its own trailing comma, so the object list stays valid JSON with or
        // without a floor.
        const std::string floor = c.floor ? R"({ "name": "Floor", "static": true, "position": [0, -0.1, 0],
                          "components": [ { "type": "BoxCollider", "size": [10, 0.2, 10] } ] },)"
                                          : "";
        const std::string at = "[" + std::to_string(c.at.x) + ", 0, " + std::to_string(c.at.z) + "]";
        ASSERT_TRUE(LoadSceneText(R"({ "name": "Bare", "navigation": { "agentRadius": 0.35 }, "objects": [ )" + floor +
                                  R"({ "name": "Player", "position": [4, 0, 4] },
              { "name": "Zadizu", "position": )" +
                                  at + R"(, "components": [
                  { "type": "NavMeshAgent" },
                  { "type": "Animation", "clips": [] },
                  { "type": "Zadizu", "player": "/Player" } ] } ] })"))
            << LogText();
        Zadizu& z = Get<Zadizu>("/Zadizu");
        // Long enough for a wander move to be ordered, so both ways of asking the agent to move
        // are tried before the checks.
        Run(6);
        z.OnSoundHeard({0, 0, 0});
        Run(2);
        EXPECT_EQ(z.currentState, AIState::Chase);
        // Her state goes on to Chase as usual while her position stays within 1 mm of where the
        // scene put her.
        EXPECT_LT(Flat(Where("/Zadizu"), c.at), 1e-3f);
        EXPECT_GE(CountLog("SetDestination needs an active agent placed on the navmesh"), 1);
    }
}

} // namespace
} // namespace game::test
