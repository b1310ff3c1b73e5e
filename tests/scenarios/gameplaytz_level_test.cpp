// The shipped gameplay level "GamePlayTZ" loaded as the game loads it (real Bullet, its navmesh
// baked from the scene's static colliders): nothing behind a locked door can be taken through a
// wall from the floor outside, every point of the floor is a sprint from a hiding place, the things
// a player picks up can be hit by a finger, the README's difficulty table is what both levels play,
// and every shipped navmesh is made from the same inputs whether read from its scene file or from
// the level.

#include "tests/enemies/hunt_world.h"
#include "tests/support/hide_reach.h"
#include "tests/support/level_reach.h"

#include "enemies/Zadizu.h"
#include "platform/navigation/navigation_system.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/scene/scene_description.h"
#include "tests/support/game_world.h"

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>

namespace game::test {
namespace {

class GamePlayTZLevel : public HuntWorld {
protected:
    void SetUp() override {
        // The key and the remote are the task chain's rewards: the level as a player who has
        // earned them meets it, with both in place.
        store().SetInt("TaskReward_GamePlayTZ_Key", 1);
        store().SetInt("TaskReward_GamePlayTZ_Remote", 1);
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

// The README's difficulty table says what each level's Zadizu does at each difficulty; the
// levels must play what it says.
class DifficultyTable : public HuntWorld {
protected:
    // The numbers of one cell of the table's row for a difficulty, in order.
    static std::vector<float> Numbers(const std::string& cell) {
        std::vector<float> out;
        static const std::regex number(R"((\d+(\.\d+)?))");
        for (auto it = std::sregex_iterator(cell.begin(), cell.end(), number); it != std::sregex_iterator(); ++it)
            out.push_back(std::stof((*it)[1].str()));
        return out;
    }
    static std::vector<std::string> Row(int difficulty) {
        std::ifstream readme(std::string(ZADIZU_SOURCE_DIR) + "/README.md");
        std::string line;
        while (std::getline(readme, line))
            if (line.rfind("| " + std::to_string(difficulty) + " ", 0) == 0 && line.find("run") != std::string::npos) {
                std::vector<std::string> cells;
                std::stringstream in(line);
                std::string cell;
                while (std::getline(in, cell, '|'))
                    cells.push_back(cell);
                return cells; // "", difficulty, speed, sight, search, supermarket, basement, ""
            }
        return {};
    }
    Zadizu& Play(const char* scene, int difficulty, int night = 0) {
        store().SetInt("Difficulty", difficulty);
        store().SetInt("CurrentLevel", night);
        EXPECT_TRUE(scenes().LoadSceneNow(scene)) << LogText();
        Frames(1);
        return *Zadizu::Instance(*world);
    }
};

TEST_F(DifficultyTable, TheReadmesDifficultyTableIsWhatEachLevelPlays) {
    for (int d = 0; d < 3; ++d) {
        SCOPED_TRACE("difficulty " + std::to_string(d));
        const std::vector<std::string> row = Row(d);
        ASSERT_GE(row.size(), 7u) << "no row for this difficulty in the README";
        const std::vector<float> market = Numbers(row[5]); // walk, run, sees, searches
        ASSERT_EQ(market.size(), 4u) << row[5];
        const Zadizu& z = Play("GamePlayTZ", d);
        EXPECT_NEAR(z.walkSpeed, market[0], 0.01f);
        EXPECT_NEAR(z.runSpeed, market[1], 0.01f);
        EXPECT_NEAR(z.detectionRadius, market[2], 0.01f);
        EXPECT_NEAR(z.hideWaitSeconds, market[3], 0.01f);
        const std::vector<float> basement = Numbers(row[6]); // run of nights 1 to 3, then sight
        ASSERT_EQ(basement.size(), 6u) << row[6];
        for (int night = 0; night < 3; ++night) {
            SCOPED_TRACE("basement night " + std::to_string(night + 1));
            const Zadizu& b = Play("Cat Main GamePlay1", d, night);
            EXPECT_NEAR(b.runSpeed, basement[static_cast<std::size_t>(night)], 0.01f);
            EXPECT_NEAR(b.detectionRadius, basement[static_cast<std::size_t>(3 + night)], 0.01f);
        }
    }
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
