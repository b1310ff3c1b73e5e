// The shipped gameplay level "GamePlayTZ" loaded as the game loads it (real Bullet, its navmesh
// baked from the scene's static colliders): nothing behind a locked door can be taken through a
// wall from the floor outside, and the things a player picks up can be hit by a finger.

#include "tests/enemies/hunt_world.h"
#include "tests/support/level_reach.h"

#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"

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

TEST_F(GamePlayTZLevel, KeysAndRemotesHaveCollidersAFingerCanHit) {
    // A crosshair on a phone screen wobbles by a few centimetres: no side under 0.12 m.
    for (const char* path : {"/ColdRoom/Key", "/StorageRoom/Remote"}) {
        auto* box = Object(path).GetComponent<platform::BoxCollider>();
        ASSERT_NE(box, nullptr) << path;
        EXPECT_GE(std::min({box->size.x, box->size.y, box->size.z}), 0.12f) << path;
    }
}

} // namespace
} // namespace game::test
