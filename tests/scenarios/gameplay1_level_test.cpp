// The second night's level "Cat Main GamePlay1" loaded as the game loads it (real Bullet, its
// navmesh baked from the scene's static colliders), once per night: the saved "CurrentLevel" picks
// the one level root that plays, with its own Zadizu, label and picture; nothing behind the locked
// freezer door can be taken through a wall; the freezer key of each night and her start points lie
// on floor a player and she can walk to; and the nights loop after the last.

#include "tests/enemies/hunt_world.h"
#include "tests/support/hide_reach.h"
#include "tests/support/level_reach.h"

#include "enemies/EnemyHealth.h"
#include "enemies/ImpactRelay.h"
#include "enemies/Zadizu.h"
#include "gameplay/LevelParentManager.h"
#include "interaction/DoorInteractable.h"
#include "platform/navigation/nav_mesh_obstacle.h"
#include "platform/navigation/navigation_system.h"
#include "platform/ui/image.h"

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

namespace game::test {
namespace {

constexpr const char* LEVEL = "Cat Main GamePlay1";

struct Night {
    const char* root;
    const char* picture;
    int lockedThings; // pickables and rewards behind the freezer door on this night
};
const Night NIGHTS[] = {
    {"/Levels/Night 1", "NightSpoiled", 5}, // the four bombs and the reward gun
    {"/Levels/Night 2", "NightHunt", 1},    // the reward gun
    {"/Levels/Night 3", "NightEscape", 2},  // the remote and the reward gun
};

class Gameplay1Level : public HuntWorld, public ::testing::WithParamInterface<int> {
protected:
    void Load(int night) {
        store().SetInt("CurrentLevel", night);
        ASSERT_TRUE(scenes().LoadSceneNow(LEVEL)) << LogText();
        Frames(1);
    }
    bool Walkable(platform::Vec3 from, platform::Vec3 to) {
        auto& nav = world->Require<platform::NavigationSystem>();
        platform::Vec3 a, b;
        if (!nav.SamplePosition(from, 1.0f, a) || !nav.SamplePosition(to, 1.5f, b)) return false;
        platform::NavMeshPath path;
        return nav.CalculatePath(a, b, path) && path.status == platform::NavMeshPathStatus::PathComplete &&
               Flat(path.corners.back(), b) < 0.1f;
    }
    void OpenUnlockedDoors() {
        std::vector<DoorInteractable*> doors;
        world->FindObjectsOfType(doors);
        for (DoorInteractable* d : doors)
            if (!d->isLocked)
                if (platform::NavMeshObstacle* o = d->navMeshObstacle.Get()) o->SetEnabled(false);
        Run(0.6); // the tile cache rebuilds the carved tiles over a few frames
    }
};

TEST_P(Gameplay1Level, TheSavedNightIsTheOneThatPlaysAndNothingLockedAwayCanBeTakenThroughAWall) {
    const int n = GetParam();
    const Night& night = NIGHTS[n];
    Load(n);
    for (const Night& other : NIGHTS)
        EXPECT_EQ(Object(other.root).activeSelf(), &other == &night) << other.root;
    EXPECT_EQ(Get<platform::Text>("/Canvas/LevelLabel").text(), "Level: " + std::to_string(n + 1));
    auto& picture = Get<platform::Image>("/Canvas/LevelUp/Picture");
    ASSERT_NE(picture.sprite, nullptr);
    EXPECT_EQ(picture.sprite->name, night.picture);
    ASSERT_NE(Zadizu::Instance(*world), nullptr);
    EXPECT_EQ(Zadizu::Instance(*world)->gameObject().Path(), std::string(night.root) + "/Zadizu");

    test_support::ReachSettings settings;
    settings.spawn = Where("/Spawn");
    const test_support::ReachReport report = test_support::CheckReach(*world, settings);
    EXPECT_GT(report.floorPoints, 4000) << "the navmesh covers the basement";
    EXPECT_EQ(report.lockedThings, night.lockedThings);
    std::ostringstream breaks;
    for (const auto& b : report.breaks)
        breaks << b.thing << " (behind " << b.door << ") from (" << b.from.x << ", " << b.from.z << ") at "
               << b.distance << " m\n";
    EXPECT_TRUE(report.breaks.empty()) << breaks.str();

    // With the unlocked doors open as she opens them: the night's key lies on floor the player
    // walks to, and each of her day starts is walkable from the bay, so she always has a way to
    // the player.
    OpenUnlockedDoors();
    EXPECT_TRUE(Walkable(Where("/Spawn"), Where(std::string(night.root) + "/Key"))) << "the key";
    for (int day = 1; day <= 5; ++day) {
        const std::string start = std::string(night.root) + "/ZadizuStarts/Day " + std::to_string(day);
        EXPECT_TRUE(Walkable(Where(start), Where("/Spawn"))) << start;
    }
}

TEST_P(Gameplay1Level, EveryPointOfTheFloorIsASprintFromAHidingPlace) {
    Load(GetParam());
    const test_support::HideReachReport report = test_support::CheckHideReach(*world, Where("/Spawn"), 15.0f);
    EXPECT_GT(report.floorPoints, 2000) << "the navmesh covers the basement";
    EXPECT_TRUE(report.beyond.empty()) << test_support::DescribeBeyond(report);
}

INSTANTIATE_TEST_SUITE_P(EachNight, Gameplay1Level, ::testing::Values(0, 1, 2));

class Gameplay1Loop : public HuntWorld {};

TEST_F(Gameplay1Loop, SheOpensTheUnlockedGeneratorDoorOnHerWayToANoise) {
    ASSERT_TRUE(scenes().LoadSceneNow(LEVEL)) << LogText();
    Frames(1);
    // Her second day on the first night starts her in the hall by the closed generator door; a
    // player who shut the door behind them and makes a noise just inside draws her through it.
    Zadizu& her = *Zadizu::Instance(*world);
    her.ResetForDay(1);
    Frames(1);
    ASSERT_LT(Where("/Levels/Night 1/Zadizu").z, 6.0f);
    ASSERT_FALSE(Get<DoorInteractable>("/GeneratorRoom/Generator Door").isOpen);
    Place("/Player", {10.5f, 0.05f, 7.6f});
    her.OnSoundHeard({10.5f, 0.0f, 7.6f});
    float deepest = 0;
    for (int i = 0; i < 600; ++i) {
        Frames(1);
        deepest = std::max(deepest, Where("/Levels/Night 1/Zadizu").z);
    }
    EXPECT_TRUE(Get<DoorInteractable>("/GeneratorRoom/Generator Door").isOpen);
    EXPECT_GT(deepest, 6.3f) << "she came through the doorway";
}

TEST_F(Gameplay1Loop, TheNightsLoopAfterTheLastAndTheLoopIsSaved) {
    store().SetInt("CurrentLevel", 2);
    ASSERT_TRUE(scenes().LoadSceneNow(LEVEL)) << LogText();
    Frames(1);
    Get<LevelParentManager>("/LevelSequence").NextLevel();
    Frames(1);
    EXPECT_EQ(CountLog("All levels completed! Looping levels again."), 1);
    EXPECT_EQ(store().GetInt("CurrentLevel", -1), 0);
    EXPECT_TRUE(Object("/Levels/Night 1").activeSelf());
    EXPECT_FALSE(Object("/Levels/Night 3").activeSelf());
    EXPECT_EQ(Zadizu::Instance(*world)->gameObject().Path(), "/Levels/Night 1/Zadizu")
        << "the new night's Zadizu hunts";
}

TEST_F(Gameplay1Loop, OnTheGhostNightHerRespawnerBringsHerBackAndGoodsThrownAtAGhostLayItToRest) {
    store().SetInt("CurrentLevel", 1);
    ASSERT_TRUE(scenes().LoadSceneNow(LEVEL)) << LogText();
    Frames(2); // the respawner places the ghosts at its first frame
    Zadizu& her = *Zadizu::Instance(*world);
    her.BloodPanelCheck = true; // the laser has been picked up
    her.TakeDamage(her.maxHealth);
    Run(10.5);
    EXPECT_TRUE(her.isAlive);
    EXPECT_TRUE(her.gameObject().activeSelf());
    EXPECT_LT(Flat(Where("/Levels/Night 2/Zadizu"), Where("/Levels/Night 2/ZadizuStarts/Day 1")), 0.3f);

    // Two fast goods against one ghost: the first sets it after the player, the second lays it to
    // rest, and a fresh ghost takes its place 10 s later.
    platform::GameObject* ghost = Object("/Levels/Night 2/Ghosts").children().front();
    auto& health = *ghost->GetComponent<EnemyHealth>();
    auto* relay = ghost->GetComponent<ImpactRelay>();
    ASSERT_NE(relay, nullptr);
    for (int i = 0; i < 2; ++i) {
        relay->onHit.Invoke();
        Run(1);
    }
    EXPECT_LE(health.currentHealth, 0);
    const std::size_t before = Object("/Levels/Night 2/Ghosts").children().size();
    Run(10);
    EXPECT_EQ(Object("/Levels/Night 2/Ghosts").children().size(), before);
    for (platform::GameObject* g : Object("/Levels/Night 2/Ghosts").children())
        EXPECT_GT(g->GetComponent<EnemyHealth>()->currentHealth, 0) << g->Path();
}

} // namespace
} // namespace game::test
