/*
 * Walks agents over a baked two-room level frame by frame and checks position, speed, facing and
 * path state against what the crowd reports. The fixture bakes one mesh for the suite and builds a
 * new crowd on it for each test, so agents do not leak between tests while the mesh must stay
 * unchanged. A test adds an agent, gives it a destination, steps Update and only then reads the
 * outcome, because a requested path starts out pending. The closed-door test bakes a level of its
 * own, since its obstacle would alter the shared one.
 */
#include <cmath>
#include <limits>
#include <memory>
#include <vector>

#include <glm/geometric.hpp>
#include <gtest/gtest.h>

#include "platform/navigation/nav_crowd.h"
#include "platform/navigation/nav_mesh.h"
#include "tests/platform/navigation/nav_test_level.h"

namespace platform {
namespace {

using nav_test::NORTH_ROOM;
using nav_test::SOUTH_ROOM;

// Fixed step of a 60 Hz game; loop bounds written as N * 60 are therefore N simulated seconds.
constexpr float DT = 1.0f / 60.0f;

float Speed(const glm::vec3& v) {
    return glm::length(v);
}

// One baked level shared by all crowd tests; each test builds its own crowd on it.
class NavCrowdLevel : public ::testing::Test {
protected:
    // Runs once before the suite's first test, so the bake is not repeated for each one.
    static void SetUpTestSuite() {
        mesh = std::make_unique<NavMesh>();
        ASSERT_EQ(mesh->Bake(nav_test::TwoRoomLevel(), NavBakeSettings{}), NavBakeResult::Ok);
    }
    static void TearDownTestSuite() { mesh.reset(); }
    void SetUp() override { crowd = std::make_unique<NavCrowd>(*mesh); }
    // The crowd is built on the suite's mesh, so it goes after each test, before TearDownTestSuite
    // frees the mesh.
    void TearDown() override { crowd.reset(); }

    // Uses EXPECT because ASSERT macros return void and cannot be used in a function with a
    // result; a failed add is recorded and the test goes on with a default id.
    NavAgentId Add(const glm::vec3& at, const NavAgentParams& params = {}) {
        const auto id = crowd->AddAgent(at, params);
        EXPECT_TRUE(id);
        return id.value_or(NavAgentId{});
    }
    // Steps in whole frames and drops any fraction left by the division, so callers pick times
    // with slack instead of relying on an exact arrival frame.
    void Run(float seconds) {
        for (int i = 0; i < static_cast<int>(seconds / DT); ++i)
            crowd->Update(DT);
    }

    static std::unique_ptr<NavMesh> mesh;
    std::unique_ptr<NavCrowd> crowd;
};
std::unique_ptr<NavMesh> NavCrowdLevel::mesh;

// Follows one agent from room to room, checking limits on each frame and the resting state at the
// end.
TEST_F(NavCrowdLevel, AgentWalksThroughTheDoorwayAndStopsWithinStoppingDistance) {
    NavAgentParams params;
    params.stoppingDistance = 1.0f;
    params.angularSpeed = 180.0f;
    const NavAgentId agent = Add(SOUTH_ROOM, params);
    ASSERT_TRUE(crowd->IsOnNavMesh(agent));
    ASSERT_TRUE(crowd->SetDestination(agent, NORTH_ROOM));
    // No Update has run yet, so the path is still pending and its length unknown, which is
    // reported as infinity and not as 0, which would look like having arrived.
    EXPECT_TRUE(crowd->PathPending(agent));
    EXPECT_EQ(crowd->RemainingDistance(agent), std::numeric_limits<float>::infinity());

    // Reference path computed by the mesh itself, used below for the expected length and the
    // direction of the last leg.
    NavPath expected;
    ASSERT_EQ(mesh->CalculatePath(SOUTH_ROOM, NORTH_ROOM, expected), NavPathStatus::Complete);
    bool measured = false;
    bool wentThroughDoor = false;
    float previousRemaining = std::numeric_limits<float>::infinity();
    float previousYaw = crowd->FacingYaw(agent);
    for (int frame = 0; frame < 20 * 60; ++frame) {
        crowd->Update(DT);
        const glm::vec3 at = crowd->Position(agent);
        // Samples x while the agent is within 15 cm of the wall line at z = 0. At 3.5 m/s a frame
        // covers about 6 cm, so the 30 cm band is seen for several frames.
        if (std::abs(at.z) < 0.15f) wentThroughDoor = wentThroughDoor || std::abs(at.x) < nav_test::DOOR_HALF_WIDTH;
        // Facing turns towards the velocity, never faster than the angular speed.
        const float yaw = crowd->FacingYaw(agent);
        // std::remainder folds the difference into -180..180, so a turn from 179 to -179 counts as
        // 2 degrees and not 358. At 180 degrees per second the limit is 3 degrees a frame.
        EXPECT_LE(std::abs(std::remainder(yaw - previousYaw, 360.0f)), params.angularSpeed * DT + 1e-3f);
        previousYaw = yaw;
        // Remaining distance is infinite while pending; without the skip it would be taken as the
        // first measurement.
        if (crowd->PathPending(agent)) continue;
        const float remaining = crowd->RemainingDistance(agent);
        if (!measured) {
            // Measured along the corridor's corners, not straight through the wall.
            EXPECT_NEAR(remaining, expected.Length(), 0.3f);
            measured = true;
        }
        // The distance left may not grow from frame to frame, apart from 2 cm of slack.
        EXPECT_LE(remaining, previousRemaining + 0.02f) << "frame " << frame;
        previousRemaining = remaining;
    }
    EXPECT_TRUE(measured);
    EXPECT_TRUE(wentThroughDoor);
    // Arriving does not drop the path; it stays readable with its status.
    EXPECT_TRUE(crowd->HasPath(agent));
    EXPECT_EQ(crowd->PathStatus(agent), NavPathStatus::Complete);
    const float left = glm::distance(crowd->Position(agent), NORTH_ROOM);
    EXPECT_LE(left, params.stoppingDistance + 0.1f);
    EXPECT_GE(left, params.stoppingDistance - 0.3f) << "stopped near the stopping distance, not at the goal";
    EXPECT_LT(Speed(crowd->Velocity(agent)), 0.05f);
    // The agent ends up facing along the last leg of its path (yaw 0 = +Z, 90 = +X).
    const glm::vec3 lastLeg = expected.corners.back() - expected.corners[expected.corners.size() - 2];
    // x comes first in atan2 so that yaw 0 is +Z: a leg along +X gives atan2(1, 0) = 90 degrees.
    // The factor converts radians to degrees.
    const float lastLegYaw = std::atan2(lastLeg.x, lastLeg.z) * 57.2957795f;
    EXPECT_LT(std::abs(std::remainder(crowd->FacingYaw(agent) - lastLegYaw, 360.0f)), 10.0f);
}

TEST_F(NavCrowdLevel, AutoBrakingDeceleratesOnlyWhenAskedTo) {
    struct Case {
        bool autoBraking;
        float minSpeedNearEnd, maxSpeedNearEnd; // m/s, with 0.5 m to go
    };
    // Both cases walk the same straight 6.5 m. Braking at 4 m/s² allows sqrt(2 * 4 * 0.5) = 2 m/s
    // with 0.5 m to go, inside the 0.5 to 2.4 range; without auto braking the agent should still
    // be near full speed there.
    for (const Case& c : {Case{false, 3.2f, 3.6f}, Case{true, 0.5f, 2.4f}}) {
        SCOPED_TRACE(c.autoBraking);
        NavAgentParams params;
        params.acceleration = 4.0f;
        params.autoBraking = c.autoBraking;
        const NavAgentId agent = Add({-3, 0, -9}, params);
        ASSERT_TRUE(crowd->SetDestination(agent, {-3, 0, -2.5f}));
        // Negative means not sampled yet, so just the first frame within 0.5 m counts. An agent
        // that never gets there keeps -1 and fails the minimum check.
        float speedNearEnd = -1.0f;
        for (int frame = 0; frame < 10 * 60; ++frame) {
            crowd->Update(DT);
            const float remaining = crowd->RemainingDistance(agent);
            if (speedNearEnd < 0.0f && remaining <= 0.5f) speedNearEnd = Speed(crowd->Velocity(agent));
        }
        EXPECT_GE(speedNearEnd, c.minSpeedNearEnd);
        EXPECT_LE(speedNearEnd, c.maxSpeedNearEnd);
        EXPECT_LT(glm::distance(crowd->Position(agent), glm::vec3{-3, 0, -2.5f}), 0.15f);
        EXPECT_LT(Speed(crowd->Velocity(agent)), 0.05f);
        // Both cases share start and goal, so a leftover agent would stand in the next one's way.
        crowd->RemoveAgent(agent);
    }
}

TEST_F(NavCrowdLevel, IsStoppedHaltsTheAgentAndKeepsItsPath) {
    const NavAgentId agent = Add(SOUTH_ROOM);
    ASSERT_TRUE(crowd->SetDestination(agent, NORTH_ROOM));
    Run(1.0f);
    EXPECT_GT(Speed(crowd->Velocity(agent)), 1.0f);
    crowd->SetStopped(agent, true);
    Run(1.0f); // brakes at the acceleration, then stands
    const glm::vec3 halted = crowd->Position(agent);
    Run(1.0f);
    EXPECT_LT(glm::distance(crowd->Position(agent), halted), 1e-3f);
    EXPECT_TRUE(crowd->HasPath(agent));
    // No new SetDestination: the agent must move off again on the path it kept.
    crowd->SetStopped(agent, false);
    Run(1.0f);
    EXPECT_GT(glm::distance(crowd->Position(agent), halted), 1.0f);

    // Unlike stopping, a reset drops the path, and the remaining distance becomes 0 instead of
    // infinity.
    crowd->ResetPath(agent);
    EXPECT_FALSE(crowd->HasPath(agent));
    EXPECT_EQ(crowd->RemainingDistance(agent), 0.0f);
    Run(1.0f);
    EXPECT_LT(Speed(crowd->Velocity(agent)), 0.05f);
}

// Adding an agent away from the mesh still yields a valid id; such an agent refuses destinations
// and stays put until a warp lands on the mesh.
TEST_F(NavCrowdLevel, AgentOffTheMeshIsNotOnItUntilWarpedOnto) {
    const NavAgentId agent = Add({50, 0, 50});
    EXPECT_TRUE(crowd->IsValid(agent));
    EXPECT_FALSE(crowd->IsOnNavMesh(agent));
    EXPECT_FALSE(crowd->SetDestination(agent, NORTH_ROOM));
    EXPECT_FALSE(crowd->HasPath(agent));
    Run(0.5f);
    EXPECT_EQ(crowd->Position(agent), glm::vec3(50, 0, 50));

    // The target is 0.3 m above the floor, yet the agent must end within 0.1 m of the floor point,
    // so the warp snaps down.
    ASSERT_TRUE(crowd->Warp(agent, SOUTH_ROOM + glm::vec3{0, 0.3f, 0}));
    EXPECT_TRUE(crowd->IsOnNavMesh(agent));
    EXPECT_LT(glm::distance(crowd->Position(agent), SOUTH_ROOM), 0.1f);
    ASSERT_TRUE(crowd->SetDestination(agent, NORTH_ROOM));
    Run(1.0f);
    // A warp mid-walk keeps the destination and carries on from the new spot.
    ASSERT_TRUE(crowd->Warp(agent, {3, 0, -8}));
    EXPECT_LT(glm::distance(crowd->Position(agent), glm::vec3(3, 0, -8)), 0.1f);
    EXPECT_TRUE(crowd->PathPending(agent) || crowd->HasPath(agent));
    Run(15.0f);
    EXPECT_LT(glm::distance(crowd->Position(agent), NORTH_ROOM), 0.15f);

    // A failed warp does not leave the agent walking where it was: it is off the mesh afterwards,
    // though its id lives until RemoveAgent.
    EXPECT_FALSE(crowd->Warp(agent, {50, 0, 50}));
    EXPECT_FALSE(crowd->IsOnNavMesh(agent));
    crowd->RemoveAgent(agent);
    EXPECT_FALSE(crowd->IsValid(agent));
}

TEST_F(NavCrowdLevel, DestinationsThatCannotBeReachedAreReported) {
    const NavAgentId agent = Add(SOUTH_ROOM);
    // Far above the floor: nothing to snap to, and the agent keeps its current state.
    EXPECT_FALSE(crowd->SetDestination(agent, {-4, 8, 5}));
    EXPECT_FALSE(crowd->HasPath(agent));
    EXPECT_EQ(crowd->PathStatus(agent), NavPathStatus::Invalid);

    // A path to the island is partial; handed over with SetPath it leads to the closest point.
    NavPath toIsland;
    ASSERT_EQ(mesh->CalculatePath(SOUTH_ROOM, nav_test::ISLAND, toIsland), NavPathStatus::Partial);
    ASSERT_TRUE(crowd->SetPath(agent, toIsland));
    EXPECT_TRUE(crowd->PathPending(agent));
    Run(10.0f);
    EXPECT_EQ(crowd->PathStatus(agent), NavPathStatus::Partial);
    EXPECT_LT(glm::distance(crowd->Position(agent), toIsland.corners.back()), 0.15f);

    // Asking for the island directly gives the same partial outcome.
    ASSERT_TRUE(crowd->SetDestination(agent, SOUTH_ROOM));
    // Walks back first, so the second approach to the island is a real walk and not an agent
    // already standing at the end point.
    Run(5.0f);
    ASSERT_TRUE(crowd->SetDestination(agent, nav_test::ISLAND));
    Run(10.0f);
    EXPECT_EQ(crowd->PathStatus(agent), NavPathStatus::Partial);
    EXPECT_LT(glm::distance(crowd->Position(agent), toIsland.corners.back()), 0.3f);

    NavPath invalid;
    EXPECT_FALSE(crowd->SetPath(agent, invalid));
}

TEST_F(NavCrowdLevel, AgentsBlockedByAClosedDoorStopAtItAndPassOnceItOpens) {
    NavMesh level;
    ASSERT_EQ(level.Bake(nav_test::TwoRoomLevel(), NavBakeSettings{}), NavBakeResult::Ok);
    NavCrowd doorCrowd(level);
    const auto agent = doorCrowd.AddAgent(SOUTH_ROOM, {});
    ASSERT_TRUE(agent);
    const auto door = level.AddObstacle({{0.0f, 1.1f, 0.0f}, {nav_test::DOOR_HALF_WIDTH, 1.1f, 0.05f}});
    ASSERT_TRUE(door);
    // Carves the door before the destination is set, so the agent plans with the doorway already
    // shut.
    level.FlushObstacles();
    ASSERT_TRUE(doorCrowd.SetDestination(*agent, NORTH_ROOM));
    for (int i = 0; i < 8 * 60; ++i)
        doorCrowd.Update(DT);
    EXPECT_EQ(doorCrowd.PathStatus(*agent), NavPathStatus::Partial);
    EXPECT_LT(doorCrowd.Position(*agent).z, 0.0f);

    ASSERT_TRUE(level.SetObstacleEnabled(*door, false));
    // There is no flush here: the destination is set while the door is still carved, and the
    // rebuild runs in step with the crowd in the loop below.
    ASSERT_TRUE(doorCrowd.SetDestination(*agent, NORTH_ROOM + glm::vec3{0.5f, 0, 0}));
    for (int i = 0; i < 10 * 60; ++i) {
        level.UpdateObstacles(); // one tile per frame, as the game does
        doorCrowd.Update(DT);
    }
    EXPECT_EQ(doorCrowd.PathStatus(*agent), NavPathStatus::Complete);
    EXPECT_LT(glm::distance(doorCrowd.Position(*agent), NORTH_ROOM + glm::vec3{0.5f, 0, 0}), 0.15f);
}

// Starts run from x = -5 upwards and goals from x = 2 downwards, so the routes cross and agents
// affect each other. Positions are compared exactly, so any dependence on leftover state or
// addresses would show.
TEST_F(NavCrowdLevel, SameInputsGiveTheSameMotion) {
    auto simulate = [&](NavCrowd& c) {
        std::vector<NavAgentId> ids;
        for (int i = 0; i < 6; ++i) {
            const auto id = c.AddAgent({-5.0f + static_cast<float>(i) * 1.5f, 0, -8}, {});
            EXPECT_TRUE(id && c.SetDestination(*id, {2.0f - static_cast<float>(i), 0, 7}));
            ids.push_back(id.value_or(NavAgentId{}));
        }
        for (int i = 0; i < 240; ++i)
            c.Update(DT);
        std::vector<glm::vec3> out;
        for (NavAgentId id : ids)
            out.push_back(c.Position(id));
        return out;
    };
    const std::vector<glm::vec3> first = simulate(*crowd);
    // A second crowd on the same mesh; the first one's agents still exist but belong to another
    // simulation.
    NavCrowd other(*mesh);
    EXPECT_EQ(first, simulate(other));
}

} // namespace
} // namespace platform
