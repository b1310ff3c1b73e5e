// The shipped gameplay level "GamePlayTZ" loaded as the game loads it (real Bullet, its navmesh
// baked from the scene's static colliders): nothing behind a locked door can be taken through a
// wall from the floor outside, the things a player picks up can be hit by a finger, and every
// shipped navmesh is made from the same inputs whether read from its scene file or from the level.

#include "tests/enemies/hunt_world.h"
#include "tests/support/hide_reach.h"
#include "tests/support/level_reach.h"

#include "platform/navigation/navigation_system.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/scene/scene_description.h"
#include "tests/support/game_world.h"

#include <filesystem>
#include <sstream>

namespace game::test {
namespace {

class GamePlayTZLevel : public HuntWorld {
protected:
    void SetUp() override {
        ASSERT_TRUE(scenes().LoadSceneNow("GamePlayTZ")) << LogText();
        Frames(1);
    }
};

TEST_F(GamePlayTZLevel, NothingBehindALockedDoorIsWithinTheDetectorsReachFromTheFloorOutside) {
    test_support::ReachSettings settings;
    settings.spawn = Where("/Spawn");
    const test_support::ReachReport report = test_support::CheckReach(*world, settings);
    EXPECT_GT(report.floorPoints, 3000) << "the navmesh covers the store";
    // The bombs and the remote behind the storage door, the gun reward behind the office door.
    EXPECT_GE(report.lockedThings, 5);
    std::ostringstream breaks;
    for (const auto& b : report.breaks)
        breaks << b.thing << " (behind " << b.door << ") from (" << b.from.x << ", " << b.from.z << ") at "
               << b.distance << " m\n";
    EXPECT_TRUE(report.breaks.empty()) << breaks.str();
}

TEST_F(GamePlayTZLevel, EveryPointOfTheFloorIsASprintFromAHidingPlace) {
    const test_support::HideReachReport report = test_support::CheckHideReach(*world, Where("/Spawn"), 15.0f);
    EXPECT_GT(report.floorPoints, 2000) << "the navmesh covers the store";
    EXPECT_GE(report.spots, 6);
    EXPECT_TRUE(report.beyond.empty()) << test_support::DescribeBeyond(report);
}

TEST_F(GamePlayTZLevel, PickablesHaveCollidersAFingerCanHit) {
    // A crosshair on a phone screen wobbles by a few centimetres: keys and remotes have no side
    // under 0.12 m, and no good is thinner than 0.1 m.
    for (const char* path : {"/ColdRoom/Key", "/StorageRoom/Remote"}) {
        auto* box = Object(path).GetComponent<platform::BoxCollider>();
        ASSERT_NE(box, nullptr) << path;
        EXPECT_GE(std::min({box->size.x, box->size.y, box->size.z}), 0.12f) << path;
    }
    std::vector<platform::Collider*> colliders;
    world->FindObjectsOfType(colliders);
    int pickables = 0;
    for (platform::Collider* c : colliders) {
        platform::GameObject& o = c->gameObject();
        if (c->isTrigger || !o.GetComponent<platform::Rigidbody>()) continue;
        if (!o.CompareTag("Item") && !o.CompareTag("Bomb") && !o.CompareTag("Key") && !o.CompareTag("remotecontrol"))
            continue;
        ++pickables;
        float smallest = 0;
        if (auto* box = dynamic_cast<platform::BoxCollider*>(c))
            smallest = std::min({box->size.x, box->size.y, box->size.z});
        else if (auto* sphere = dynamic_cast<platform::SphereCollider*>(c))
            smallest = 2 * sphere->radius;
        EXPECT_GE(smallest, 0.1f) << o.Path();
    }
    EXPECT_GT(pickables, 70);
}

} // namespace
} // namespace game::test

namespace game::test {
namespace {

// A background load makes the navmesh from the scene file; it is only taken when the level's
// live objects give the same inputs. For every shipped scene with a navmesh they must.
class ShippedNavmeshInputs : public test_support::GameWorld {
protected:
    ShippedNavmeshInputs() : GameWorld(1.0f / 60.0f) { OpenWorld(); }
};

TEST_F(ShippedNavmeshInputs, TheSceneFileGivesTheSameInputsAsTheLiveLevel) {
    int checked = 0;
    for (const std::string& name : scenes().sceneNames()) {
        const auto file = scenes().SceneFile(scenes().BuildIndexOf(name));
        if (!std::filesystem::exists(file)) continue;
        SCOPED_TRACE(name);
        std::vector<platform::SceneProblem> problems;
        platform::SceneParser parser(world->types, world->assets, world->layers);
        auto desc = parser.ParseScene(file.string(), problems);
        ASSERT_TRUE(desc) << LogText();
        if (!desc->navigation.is_object()) continue;
        ASSERT_TRUE(scenes().LoadSceneNow(name)) << LogText();
        auto& navigation = world->Require<platform::NavigationSystem>();
        auto prepared = platform::PrepareNavMesh(*desc, world->assets, dir.Path());
        ASSERT_TRUE(prepared);
        EXPECT_EQ(prepared->cacheFile, navigation.cacheFile());
        ++checked;
    }
    EXPECT_GE(checked, 2);
}

} // namespace
} // namespace game::test
