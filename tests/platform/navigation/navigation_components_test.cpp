// The navigation components over a real baked navmesh: the level is built from static box
// colliders in the test's world (or loaded from a scene file), exactly as the game builds it.
#include "platform/navigation/nav_mesh_agent.h"
#include "platform/navigation/nav_mesh_obstacle.h"
#include "platform/navigation/navigation.h"
#include "platform/navigation/navigation_system.h"
#include "platform/navigation/registration.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_system.h"
#include "platform/physics/registration.h"
#include "platform/scene/scene_manager.h"
#include "tests/platform/navigation/nav_test_level.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>

using namespace platform;
namespace level = platform::nav_test;

namespace {

// Matches by substring and exact level over the lines captured so far, so a test that wants only
// later lines calls ClearCapture first.
int CountLines(const Log& log, LogLevel level, std::string_view text) {
    return static_cast<int>(std::count_if(log.Captured().begin(), log.Captured().end(), [&](const LogLine& l) {
        return l.level == level && l.msg.find(text) != std::string::npos;
    }));
}

// Field values in these tests hold no references or assets.
struct NoRefs : RefResolver {
    using RefResolver::RefResolver;
    ObjectResult ResolveObject(std::string_view) const override { return {}; }
    ComponentResult ResolveComponent(std::string_view, std::string_view, const TypeInfo*) const override { return {}; }
    AssetResult ResolveAsset(std::string_view, std::string_view) const override { return {}; }
};

// Leaves out the height, because an agent's y may differ a little from that of the point it was
// sent to.
float Flat(const Vec3& a, const Vec3& b) {
    return glm::distance(Vec2{a.x, a.z}, Vec2{b.x, b.z});
}

// The two-room level of nav_test_level.h made of static colliders. The walls use a scaled unit box
// and a rotated box, so a wrong world pose or scale shows up as a missing or misplaced wall.
class NavigationComponents : public ::testing::Test {
protected:
    // Capture starts before the services are added, so a warning from their construction is
    // recorded too.
    NavigationComponents() {
        world.log.SetConsole(false);
        world.log.StartCapture();
        world.AddService<Physics>(world);
        nav = &world.AddService<NavigationSystem>(world);
    }

    // The collider's extent in the world is size times scale, then turned by yaw in degrees. The
    // bake has to apply all three to get the walls right.
    GameObject& Static(const char* name, Vec3 at, Vec3 size, Vec3 scale = {1, 1, 1}, float yaw = 0) {
        GameObject& o = world.CreateObject(name);
        o.SetStatic(true);
        o.transform().SetPosition(at);
        o.transform().SetLocalScale(scale);
        o.transform().SetEulerAngles({0, yaw, 0});
        o.AddComponent<BoxCollider>().size = size;
        return o;
    }

    // With the shared constants wallHalf is (6 - 0.6) * 0.5 = 2.7 and wallX is 0.6 + 2.7 = 3.3, so
    // each wall runs from 0.6 to 6.0 and the doorway stays 1.2 m wide. The 30 m crate at the end
    // would swallow the whole level if the bake took in colliders that are not static.
    void BuildLevel() {
        const float wallHalf = (level::FLOOR_HALF_X - level::DOOR_HALF_WIDTH) * 0.5f;
        const float wallX = level::DOOR_HALF_WIDTH + wallHalf;
        Static("Floor", {0, -0.1f, 0}, {12, 0.2f, 20});
        Static("WestWall", {-wallX, 1.25f, 0}, {1, 1, 1}, {wallHalf * 2, 2.5f, 0.2f});
        // The long side, 5.4 m, lies along local z and the 90 degree yaw turns it along x. If the
        // rotation were lost, the wall would run north to south and leave the east side open.
        Static("EastWall", {wallX, 1.25f, 0}, {0.2f, 2.5f, wallHalf * 2}, {1, 1, 1}, 90);
        Static("Block", {level::PLATFORM_TOP.x, 0.5f, level::PLATFORM_TOP.z}, {2, 1, 2});
        Static("Island", {level::ISLAND.x, -0.1f, level::ISLAND.z}, {4, 0.2f, 4});
        // A moving crate is not level geometry.
        world.CreateObject("Crate").AddComponent<BoxCollider>().size = {30, 30, 30};
    }

    // A failed ASSERT leaves only this helper. The calling test records the failure but carries on
    // with its next line.
    void Bake() {
        BuildLevel();
        ASSERT_EQ(nav->Build(Json::object()), NavBuildOutcome::Baked);
    }

    // Position and stopping distance are set between BeginBuild and EndBuild, so the agent is
    // fully configured by the time the build ends. Whether it is on the mesh depends on the point
    // given and on a bake having been done.
    NavMeshAgent& Agent(Vec3 at, float stoppingDistance = 0) {
        world.BeginBuild();
        GameObject& o = world.CreateObject("Agent");
        o.transform().SetPosition(at);
        auto& a = o.AddComponent<NavMeshAgent>();
        a.SetStoppingDistance(stoppingDistance);
        world.EndBuild();
        return a;
    }

    // The box is 1.4 m wide, 0.1 m past the doorway on either side, and spans y = 0 to 2, so no
    // gap is left beside it. Callers run a few steps afterwards before they query paths.
    NavMeshObstacle& Door() {
        GameObject& door = world.CreateObject("Door");
        door.transform().SetPosition({0, 1.0f, 0});
        auto& o = door.AddComponent<NavMeshObstacle>();
        o.SetSize({level::DOOR_HALF_WIDTH * 2 + 0.2f, 2.0f, 0.3f});
        return o;
    }

    // Adding 0.5 rounds to the nearest step count: 0.1 s gives 5 steps even if the division comes
    // out just below 5, where plain truncation would give 4.
    void Run(float seconds) {
        for (int i = 0; i < static_cast<int>(seconds / 0.02f + 0.5f); ++i)
            world.Step(0.02f);
    }
    // Runs until the agent is done (no path pending, within its stopping distance) or time is up.
    void RunUntilArrived(NavMeshAgent& a, float maxSeconds) {
        // Steps before it checks, so a destination set just before gets at least one step. The
        // speed test keeps an agent that is still braking from counting as arrived. Running out of
        // time is not reported, so callers must check where the agent ended up.
        for (float t = 0; t < maxSeconds; t += 0.02f) {
            world.Step(0.02f);
            if (!a.pathPending() && a.remainingDistance() <= a.stoppingDistance() + 0.01f &&
                glm::length(a.velocity()) < 0.01f)
                return;
        }
    }

    // GoogleTest creates a new fixture for each test, so no mesh, agent or log line carries over.
    // The nav pointer does not own the service it points to.
    World world;
    NavigationSystem* nav = nullptr;
};

TEST_F(NavigationComponents, AgentWalksThroughTheDoorwayToTheOtherRoomAndStopsWithinItsStoppingDistance) {
    Bake();
    // Starts 0.3 m above the floor, so the agent also has to find the mesh below it.
    NavMeshAgent& agent = Agent(level::SOUTH_ROOM + Vec3{0, 0.3f, 0}, 0.5f);
    ASSERT_TRUE(agent.isOnNavMesh());
    ASSERT_TRUE(agent.SetDestination(level::NORTH_ROOM));
    world.Step(0.02f);
    EXPECT_TRUE(agent.hasPath());
    EXPECT_EQ(agent.pathStatus(), NavMeshPathStatus::PathComplete);
    const NavMeshPath& path = agent.path();
    ASSERT_GE(path.corners.size(), 3u) << "the path bends through the doorway";
    const float atStart = agent.remainingDistance();
    // The straight line between the rooms is 10 m and the wall forces a detour, so the path must
    // be longer than that. The 0.1 m allows for small shifts when points are placed on the mesh.
    EXPECT_GT(atStart, Flat(level::SOUTH_ROOM, level::NORTH_ROOM) - 0.1f);

    Run(1.0f);
    EXPECT_LT(agent.remainingDistance(), atStart - 2.0f);
    EXPECT_GT(glm::length(agent.velocity()), 1.0f);
    // Facing follows the direction of travel.
    const Vec3 heading = glm::normalize(Vec3{agent.velocity().x, 0, agent.velocity().z});
    // A dot product above 0.9 means the facing is within about 26 degrees of the heading, which
    // leaves room for a turn still in progress.
    EXPECT_GT(glm::dot(agent.transform().forward(), heading), 0.9f);

    RunUntilArrived(agent, 15.0f);
    const Vec3 end = agent.transform().position();
    EXPECT_GT(end.z, 0.5f) << "reached the north room";
    // Together with the next check this brackets the 0.5 m stopping distance: the agent has to end
    // between 0.3 and 0.6 m from the point.
    EXPECT_LE(Flat(end, level::NORTH_ROOM), 0.5f + 0.1f);
    EXPECT_GT(Flat(end, level::NORTH_ROOM), 0.3f) << "stopped at the stopping distance, not on the point";
    EXPECT_NEAR(end.y, 0.0f, 0.15f);
}

TEST_F(NavigationComponents, ClosedDoorMakesThePathPartialAndOpeningOrMovingItFreesTheWay) {
    Bake();
    NavMeshObstacle& door = Door();
    NavMeshPath path;
    // Five steps let the navigation system take up the obstacle before the path query. Each later
    // change to the door is followed by the same wait.
    Run(0.1f);
    // The call returns true for a partial path as well, so only the status tells whether the other
    // room can be reached.
    ASSERT_TRUE(Navigation::CalculatePath(world, level::SOUTH_ROOM, level::NORTH_ROOM, path));
    EXPECT_EQ(path.status, NavMeshPathStatus::PathPartial);
    EXPECT_LT(path.corners.back().z, 0.0f) << "the partial path ends on the south side";

    door.SetEnabled(false);
    Run(0.1f);
    ASSERT_TRUE(Navigation::CalculatePath(world, level::SOUTH_ROOM, level::NORTH_ROOM, path));
    EXPECT_EQ(path.status, NavMeshPathStatus::PathComplete);

    door.SetEnabled(true);
    Run(0.1f);
    ASSERT_TRUE(Navigation::CalculatePath(world, level::SOUTH_ROOM, level::NORTH_ROOM, path));
    EXPECT_EQ(path.status, NavMeshPathStatus::PathPartial);

    // Sliding the door aside by moving its object opens the doorway again.
    door.transform().SetPosition({-3.0f, 1.0f, 0});
    // At x = -3 the 1.4 m box covers -3.7 to -2.3, wholly inside the west wall's span, so it no
    // longer touches the doorway.
    Run(0.1f);
    ASSERT_TRUE(Navigation::CalculatePath(world, level::SOUTH_ROOM, level::NORTH_ROOM, path));
    EXPECT_EQ(path.status, NavMeshPathStatus::PathComplete);

    // Carving is switched off before the door goes back to the spot that blocked the way earlier,
    // so the flag is the only difference from the closed case.
    door.SetCarving(false);
    door.transform().SetPosition({0, 1.0f, 0});
    Run(0.1f);
    ASSERT_TRUE(Navigation::CalculatePath(world, level::SOUTH_ROOM, level::NORTH_ROOM, path));
    EXPECT_EQ(path.status, NavMeshPathStatus::PathComplete) << "a door that does not carve blocks nothing";
}

TEST_F(NavigationComponents, AnAgentStopsAtAClosedDoorWithAPartialPath) {
    Bake();
    Door();
    // The door is carved before the agent exists, so the agent's first path is already worked out
    // against the closed doorway.
    Run(0.1f);
    NavMeshAgent& agent = Agent(level::SOUTH_ROOM);
    ASSERT_TRUE(agent.SetDestination(level::NORTH_ROOM));
    RunUntilArrived(agent, 10.0f);
    EXPECT_EQ(agent.pathStatus(), NavMeshPathStatus::PathPartial);
    // A negative z shows that the agent neither passed the door nor was pushed through it.
    EXPECT_LT(agent.transform().position().z, 0.0f);
}

TEST_F(NavigationComponents, SamplePositionFindsTheMeshOnlyWithinTheGivenDistance) {
    Bake();
    struct Case {
        Vec3 point;
        float maxDistance;
        bool found;
    };
    const Case cases[] = {
        {level::SOUTH_ROOM + Vec3{0, 0.5f, 0}, 1.0f, true},  // just above the floor
        {level::SOUTH_ROOM + Vec3{0, 2.0f, 0}, 1.0f, false}, // above the floor, out of reach
        {level::SOUTH_ROOM + Vec3{0, 2.0f, 0}, 2.5f, true},
        {{0, 0, 40}, 5.0f, false}, // far off the level
    };
    for (const Case& c : cases) {
        NavMeshHit hit;
        EXPECT_EQ(Navigation::SamplePosition(world, c.point, hit, c.maxDistance), c.found)
            << c.point.x << "," << c.point.y << "," << c.point.z << " within " << c.maxDistance;
        // The flag in the hit must agree with the return value, also when nothing was found.
        EXPECT_EQ(hit.hit, c.found);
        if (c.found) {
            EXPECT_NEAR(hit.position.y, 0.0f, 0.15f);
            // The distance is the full 3D one from the query point to the point found, so a query
            // 0.5 m above the floor reports about 0.5 and not a horizontal zero.
            EXPECT_NEAR(hit.distance, glm::distance(c.point, hit.position), 1e-4f);
        }
        Vec3 out{};
        // The service's own call takes the distance before the output and must agree with the
        // static function in every case.
        EXPECT_EQ(nav->SamplePosition(c.point, c.maxDistance, out), c.found);
    }
    // This world has no NavigationSystem, so the static function has to cope with the service
    // being absent.
    World bare;
    NavMeshHit hit;
    EXPECT_FALSE(Navigation::SamplePosition(bare, level::SOUTH_ROOM, hit, 1.0f)) << "no navigation service";
}

TEST_F(NavigationComponents, AnAgentOffTheMeshRefusesDestinationsWithOneWarningUntilWarpedOntoIt) {
    Bake();
    // The main floor ends at x = 6 and z = 10 and the island at x = 22, so this point is far from
    // any walkable surface.
    NavMeshAgent& agent = Agent({40, 0, 40});
    EXPECT_FALSE(agent.isOnNavMesh());
    EXPECT_FALSE(agent.SetDestination(level::NORTH_ROOM));
    EXPECT_FALSE(agent.SetDestination(level::NORTH_ROOM));
    // Two refused calls leave one line in the log: the warning is not repeated for the same agent.
    EXPECT_EQ(CountLines(world.log, LogLevel::Warning, "SetDestination needs"), 1);
    NavMeshPath path;
    EXPECT_FALSE(agent.CalculatePath(level::NORTH_ROOM, path));
    EXPECT_EQ(path.status, NavMeshPathStatus::PathInvalid);
    Run(0.5f);
    // Exact equality is intended: an agent that is off the mesh must not have its object moved at
    // all, not even by rounding.
    EXPECT_EQ(agent.transform().position(), Vec3(40, 0, 40));
    EXPECT_FALSE(agent.hasPath());
    EXPECT_EQ(agent.remainingDistance(), 0.0f);

    // Warping is enough to recover. The same component accepts the destination it refused before.
    ASSERT_TRUE(agent.Warp(level::SOUTH_ROOM));
    EXPECT_TRUE(agent.isOnNavMesh());
    EXPECT_TRUE(agent.SetDestination(level::NORTH_ROOM));
}

TEST_F(NavigationComponents, DestinationsOffTheMeshAreRefusedAndAnUnconnectedOneGivesAPartialPath) {
    Bake();
    NavMeshAgent& agent = Agent(level::SOUTH_ROOM);
    // The floor ends at z = 10, so the target is 50 m off the mesh and is refused outright. No
    // path is left behind.
    EXPECT_FALSE(agent.SetDestination({0, 0, 60}));
    EXPECT_FALSE(agent.hasPath());
    EXPECT_EQ(agent.pathStatus(), NavMeshPathStatus::PathInvalid);

    NavMeshPath path;
    // The island has mesh of its own, so this succeeds, unlike the point off the mesh, but the
    // path can only lead part of the way. The agent does not follow it until SetPath.
    ASSERT_TRUE(agent.CalculatePath(level::ISLAND, path));
    EXPECT_EQ(path.status, NavMeshPathStatus::PathPartial);
    ASSERT_TRUE(agent.SetPath(path));
    Run(0.1f);
    EXPECT_EQ(agent.pathStatus(), NavMeshPathStatus::PathPartial);
    agent.ResetPath();
    EXPECT_FALSE(agent.hasPath());
}

TEST_F(NavigationComponents, StoppingHaltsTheAgentAndResumingCarriesOn) {
    Bake();
    NavMeshAgent& agent = Agent(level::SOUTH_ROOM);
    ASSERT_TRUE(agent.SetDestination(level::NORTH_ROOM));
    Run(0.5f);
    agent.SetStopped(true);
    Run(1.0f); // brakes
    // Measured after a full second of braking, so the distance the agent rolls on after SetStopped
    // does not count as movement.
    const Vec3 held = agent.transform().position();
    Run(1.0f);
    EXPECT_LT(glm::distance(agent.transform().position(), held), 0.01f);
    EXPECT_TRUE(agent.isStopped());
    EXPECT_TRUE(agent.hasPath()) << "stopping keeps the path";
    agent.SetStopped(false);
    Run(0.5f);
    // No new destination is given, so any movement here comes from the path kept during the stop.
    EXPECT_GT(glm::distance(agent.transform().position(), held), 0.3f);
}

TEST_F(NavigationComponents, TeleportingOrMovingTheObjectWarpsTheAgentWhichKeepsItsDestination) {
    Bake();
    NavMeshAgent& agent = Agent(level::SOUTH_ROOM);
    ASSERT_TRUE(agent.SetDestination(level::NORTH_ROOM));
    Run(0.2f);
    // This is (0, 0, 5), in the north room and 4 m from the destination.
    const Vec3 north = level::NORTH_ROOM + Vec3{4, 0, 0};
    world.Teleport(agent.gameObject(), north);
    EXPECT_LT(Flat(agent.transform().position(), north), 0.01f);
    Run(0.1f);
    // If the agent went on from its own old position, it would drag the object back to the south
    // room. The 0.5 m allows for five steps of normal walking.
    EXPECT_LT(Flat(agent.transform().position(), north), 0.5f) << "the agent did not slide back";
    // Below 4.5 m, the remaining distance must come from the new place. From the south room it
    // would be over 9 m.
    EXPECT_LT(agent.remainingDistance(), 4.5f);

    // Moved by hand without Teleport: taken along as well.
    agent.transform().SetPosition(level::SOUTH_ROOM);
    // Two steps are enough to notice the move and too short to walk far: at the default speed of
    // 3.5 the agent covers at most 0.14 m.
    Run(0.04f);
    EXPECT_LT(agent.transform().position().z, -4.0f);
    // The destination is still the north room, so the long way through the doorway lies ahead
    // again.
    EXPECT_GT(agent.remainingDistance(), 9.0f);
}

TEST_F(NavigationComponents, AFacingSetByHandOrByATeleportHoldsWhileTheAgentStandsAndTurnsOnceItMoves) {
    Bake();
    NavMeshAgent& agent = Agent(level::SOUTH_ROOM);
    ASSERT_TRUE(agent.SetDestination(level::NORTH_ROOM));
    Run(0.5f);
    agent.SetStopped(true);
    Run(1.0f);
    // Euler angles may come back in another turn, so the remainder folds them into -180 to 180:
    // 270 becomes -90 and can be compared directly.
    auto yaw = [&] { return std::remainder(agent.transform().eulerAngles().y, 360.0f); };

    // The agent stands but still has a path, so a rotation update that ignored its speed would
    // turn it back towards the doorway.
    agent.transform().SetEulerAngles({0, 90, 0});
    Run(0.5f);
    EXPECT_NEAR(yaw(), 90, 0.1f) << "set by hand while standing";
    const Quat west = EulerToQuat({0, -90, 0});
    world.Teleport(agent.gameObject(), level::SOUTH_ROOM, &west);
    EXPECT_NEAR(yaw(), -90, 0.1f) << "given by a teleport";
    Run(0.5f);
    EXPECT_NEAR(yaw(), -90, 0.1f);

    agent.SetStopped(false);
    Run(1.5f);
    const Vec3 v = agent.velocity();
    // Yaw 0 faces +Z and yaw 90 faces +X, hence x comes first in atan2: a velocity along +X gives
    // 90 degrees.
    EXPECT_NEAR(yaw(), glm::degrees(std::atan2(v.x, v.z)), 5) << "walking turns it towards its way";
}

TEST_F(NavigationComponents, AgentsStandStillWhileTheTimeScaleIsZero) {
    Bake();
    NavMeshAgent& agent = Agent(level::SOUTH_ROOM);
    ASSERT_TRUE(agent.SetDestination(level::NORTH_ROOM));
    Run(0.5f);
    world.SetTimeScale(0);
    const Vec3 frozen = agent.transform().position();
    Run(1.0f);
    // The world is still stepped 50 times here, only with scaled time at zero, so the position
    // must be exactly equal.
    EXPECT_EQ(agent.transform().position(), frozen);
    world.SetTimeScale(1);
    Run(0.2f);
    EXPECT_GT(glm::distance(agent.transform().position(), frozen), 0.2f);
}

TEST_F(NavigationComponents, AgentsJoinWhenTheMeshIsBakedAndAfterwardsAtOnce) {
    // Builds the colliders without baking, so the first agent is created while there is no mesh.
    BuildLevel();
    NavMeshAgent& early = Agent(level::SOUTH_ROOM + Vec3{0, 0.4f, 0});
    EXPECT_FALSE(early.isOnNavMesh());
    early.SetStopped(true);
    ASSERT_EQ(nav->Build(Json::object()), NavBuildOutcome::Baked);
    // Checked without a step in between: Build itself puts waiting agents on the new mesh.
    EXPECT_TRUE(early.isOnNavMesh());
    EXPECT_TRUE(early.isStopped()) << "settings made before the bake are kept";
    NavMeshAgent& late = Agent(level::NORTH_ROOM);
    EXPECT_TRUE(late.isOnNavMesh());
    world.Step(0.02f);
    EXPECT_NEAR(early.transform().position().y, 0.0f, 0.15f) << "snapped onto the floor";

    // Disabling takes the agent off the mesh and enabling puts it back, both at once and without a
    // step.
    late.SetEnabled(false);
    EXPECT_FALSE(late.isOnNavMesh());
    late.SetEnabled(true);
    EXPECT_TRUE(late.isOnNavMesh());
    // late must not be used from here on. The step after it lets the world finish the removal
    // before the mesh is cleared.
    world.Destroy(late.gameObject());
    world.Step(0.02f);
    nav->Clear();
    EXPECT_FALSE(early.isOnNavMesh());
    // Steps once more with a live agent and no mesh, a state the components must get through.
    world.Step(0.02f);
}

// ---- scene loads -------------------------------------------------------------

// Scene files in a temporary assets folder, with a data directory for the navmesh cache.
class NavigationScenes : public ::testing::Test {
protected:
    // The types are registered before any scene is loaded, because scene files name their
    // components by type. The navigation system gets a data directory here, under which it keeps
    // its cache.
    void SetUp() override {
        RegisterPhysicsTypes(world.types);
        RegisterNavigationTypes(world.types);
        root = temp.Path();
        std::filesystem::create_directories(root / "assets" / "scenes");
        world.log.SetConsole(false);
        world.log.StartCapture();
        world.assets.SetRoot(root / "assets");
        scenes = &world.AddService<SceneManager>(world);
        nav = &world.AddService<NavigationSystem>(world, root / "data");
    }

    void Write(const std::string& name, const std::string& navigation, bool withFloor) {
        std::ofstream out(root / "assets" / "scenes" / (name + ".scene.json"));
        out << R"({"name": ")" << name << '"';
        // The key is written only when there is text for it, which lets a test produce a scene
        // with no navigation settings at all, as opposed to an empty settings object.
        if (!navigation.empty()) out << R"(, "navigation": )" << navigation;
        out << R"(, "objects": [)";
        // The wall is a unit box scaled to 8 m on a 12 m wide floor, so it covers x = -4 to 4 and
        // agents can pass at both ends. This part ends in a comma because the Hunter always
        // follows.
        if (withFloor)
            out << R"({"name": "Floor", "static": true, "position": [0, -0.1, 0],
                       "components": [{"type": "BoxCollider", "size": [12, 0.2, 20]}]},
                      {"name": "Wall", "static": true, "position": [0, 1.25, 0], "scale": [8, 2.5, 0.2],
                       "components": [{"type": "BoxCollider"}]},)";
        out << R"({"name": "Hunter", "position": [0, 0, -5],
                   "components": [{"type": "NavMeshAgent", "speed": 2, "stoppingDistance": 0.25}]}]})";
    }
    void Load(const std::string& name) {
        std::vector<SceneProblem> problems;
        ASSERT_TRUE(scenes->LoadSceneNow(name, &problems)) << (problems.empty() ? "" : problems[0].ToString());
    }
    // Looks the object up on each call, so after a load it gives the agent of the current scene.
    // It returns null when the object or its component is missing.
    NavMeshAgent* Hunter() const {
        GameObject* o = world.Find("/Hunter");
        return o ? o->GetComponent<NavMeshAgent>() : nullptr;
    }

    // Declared before the world and so destroyed after it: the folder still exists while the world
    // and its services shut down.
    test_support::TempDir temp{"navscenes"};
    std::filesystem::path root;
    World world;
    SceneManager* scenes = nullptr;
    NavigationSystem* nav = nullptr;
};

TEST_F(NavigationScenes, ASecondLoadOfTheSameLevelUsesTheCacheAndABadCacheFileIsBakedAgain) {
    Write("Level", R"({"agentRadius": 0.3, "maxSlope": 40})", true);
    Write("Other", R"({"agentRadius": 0.4})", true);
    scenes->SetSceneList({"Level", "Other"});

    Load("Level");
    EXPECT_EQ(nav->lastBuild(), NavBuildOutcome::Baked);
    const std::filesystem::path file = nav->cacheFile();
    ASSERT_TRUE(std::filesystem::exists(file));
    EXPECT_EQ(file.parent_path(), root / "data" / "navmesh-cache");
    ASSERT_NE(Hunter(), nullptr);
    EXPECT_TRUE(Hunter()->isOnNavMesh());
    EXPECT_FLOAT_EQ(Hunter()->speed(), 2.0f);

    Load("Other"); // other settings: another file
    EXPECT_EQ(nav->lastBuild(), NavBuildOutcome::Baked);
    // The two scenes have the same geometry and differ only in their settings, so the settings
    // must be part of what selects the cache file.
    EXPECT_NE(nav->cacheFile(), file);

    Load("Level");
    EXPECT_EQ(nav->lastBuild(), NavBuildOutcome::LoadedFromCache);
    // Level and Other were baked once each, and the second load of Level added a cache load
    // instead of a third bake.
    EXPECT_EQ(nav->bakeCount(), 2);
    EXPECT_EQ(nav->cacheLoadCount(), 1);
    ASSERT_TRUE(Hunter()->isOnNavMesh());
    EXPECT_TRUE(Hunter()->SetDestination({0, 0, 5})) << "the mesh from the cache reaches the far side of the wall";

    // The temporary stream is closed at the end of this statement, so the bad content is on disk
    // before the next load reads it.
    std::ofstream(file, std::ios::binary | std::ios::trunc) << "not a navmesh";
    world.log.ClearCapture();
    Load("Level");
    EXPECT_EQ(nav->lastBuild(), NavBuildOutcome::Baked);
    EXPECT_EQ(nav->bakeCount(), 3);
    EXPECT_EQ(CountLines(world.log, LogLevel::Warning, "ignoring the navmesh cache"), 1);
    EXPECT_TRUE(Hunter()->isOnNavMesh());

    // Loading once more shows that the bake after the bad file also wrote a usable one: the bake
    // count stays at 3.
    Load("Level");
    EXPECT_EQ(nav->lastBuild(), NavBuildOutcome::LoadedFromCache) << "the bad file was overwritten";
    EXPECT_EQ(nav->bakeCount(), 3);
}

TEST_F(NavigationScenes, NavigationSettingsWithoutStaticGeometryWarnOnceAndLeaveAgentsOffTheMesh) {
    Write("Empty", R"({"agentRadius": 0.3})", false);
    scenes->SetSceneList({"Empty"});
    Load("Empty");
    EXPECT_EQ(nav->lastBuild(), NavBuildOutcome::NoGeometry);
    EXPECT_FALSE(nav->hasNavMesh());
    EXPECT_EQ(CountLines(world.log, LogLevel::Warning, "no static colliders"), 1);
    ASSERT_NE(Hunter(), nullptr);
    EXPECT_FALSE(Hunter()->isOnNavMesh());
    EXPECT_FALSE(Hunter()->SetDestination({0, 0, 5}));
    // Further steps must not repeat the warning, although the agent is still without a mesh.
    for (int i = 0; i < 10; ++i)
        world.Step(0.02f);
    EXPECT_EQ(CountLines(world.log, LogLevel::Warning, "no static colliders"), 1);
    // With no geometry there is nothing to store, so not even the cache folder is created.
    EXPECT_FALSE(std::filesystem::exists(root / "data" / "navmesh-cache"));
}

TEST_F(NavigationScenes, ASceneWithoutNavigationSettingsIsNotBaked) {
    // An empty settings object still asks for a bake, with default values. Only a missing key
    // turns navigation off.
    Write("Level", R"({})", true);
    Write("Plain", "", true);
    scenes->SetSceneList({"Level", "Plain"});
    Load("Level");
    ASSERT_TRUE(nav->hasNavMesh());
    world.log.ClearCapture();
    Load("Plain");
    EXPECT_EQ(nav->lastBuild(), NavBuildOutcome::None);
    // The mesh of the previous scene must be gone, otherwise the Hunter would walk on a level that
    // is no longer loaded.
    EXPECT_FALSE(nav->hasNavMesh());
    EXPECT_EQ(nav->bakeCount(), 1);
    EXPECT_FALSE(Hunter()->isOnNavMesh());
    EXPECT_EQ(CountLines(world.log, LogLevel::Warning, "navigation"), 0);
}

TEST_F(NavigationScenes, AgentAndObstacleFieldsRoundTripThroughTheirRegistration) {
    const TypeInfo* agentType = world.types.Find("NavMeshAgent");
    const TypeInfo* obstacleType = world.types.Find("NavMeshObstacle");
    ASSERT_TRUE(agentType && obstacleType);
    GameObject& o = world.CreateObject("Probe");
    Component& agent = agentType->create(o);
    Component& obstacle = obstacleType->create(o);
    struct Case {
        Component* target;
        const TypeInfo* type;
        const char* field;
        Json value;
    };
    const Case cases[] = {
        {&agent, agentType, "speed", 5.5},
        {&agent, agentType, "angularSpeed", 90.0},
        {&agent, agentType, "acceleration", 12.0},
        {&agent, agentType, "stoppingDistance", 1.5},
        {&agent, agentType, "autoBraking", false},
        {&agent, agentType, "radius", 0.5},
        {&agent, agentType, "height", 2.0},
        {&agent, agentType, "updateRotation", false},
        {&agent, agentType, "isStopped", true},
        {&agent, agentType, "enabled", false},
        {&obstacle, obstacleType, "center", Json::array({0.0, 0.5, 0.0})},
        {&obstacle, obstacleType, "size", Json::array({2.0, 1.0, 0.5})},
        {&obstacle, obstacleType, "carve", false},
        {&obstacle, obstacleType, "enabled", false},
    };
    const NoRefs resolver(world.types);
    for (const Case& c : cases) {
        const FieldInfo* f = c.type->FindField(c.field);
        ASSERT_NE(f, nullptr) << c.field;
        EXPECT_FALSE(f->set(*c.target, c.value, resolver)) << c.field;
        // Exact comparison works because every number in the table has an exact float form. A
        // value such as 0.1 would come back slightly changed after being stored as a float.
        EXPECT_EQ(f->get(*c.target), c.value) << c.field;
    }
    // Reads a newly added agent, since the first one already holds the 5.5 from the table.
    const Json defaults = agentType->FindField("speed")->get(o.AddComponent<NavMeshAgent>());
    EXPECT_EQ(defaults, 3.5);
    for (const char* op : {"SetDestination", "Warp", "ResetPath"})
        EXPECT_NE(agentType->FindMethod(op), nullptr) << op;
    for (const char* readOnly :
         {"remainingDistance", "velocity", "hasPath", "pathPending", "isOnNavMesh", "pathStatus"})
        EXPECT_TRUE(agentType->FindField(readOnly)->readOnly) << readOnly;
}

} // namespace
