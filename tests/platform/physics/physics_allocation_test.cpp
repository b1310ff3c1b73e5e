// Counts heap allocations around a steady step and steady queries. This executable replaces
// the global operator new, and routes Bullet's own allocator (which calls malloc, not new)
// through a counter too, so both our code and Bullet's are covered.

#include "platform/physics/physics_world.h"
#include "tests/support/counting_allocator.h"

#include <cstddef>
#include <cstdlib>
#include <new>
#include <vector>

#include <LinearMath/btAlignedAllocator.h>
#include <gtest/gtest.h>

namespace {

std::size_t bulletCount = 0; // calls of Bullet's allocator since it was hooked

void* BulletAlloc(std::size_t size) {
    ++bulletCount;
    return std::malloc(size);
}

void BulletFree(void* p) {
    std::free(p);
}

} // namespace

namespace platform {
namespace {

struct Counts {
    std::size_t ours;
    std::size_t bullet;
};

Counts Snapshot() {
    return {static_cast<std::size_t>(test_support::HeapAllocations()), bulletCount};
}

// A floor, resting boxes, a ball bouncing under a trigger, and a kinematic paddle that sweeps
// through the trigger and a box once every 100 steps.
class PhysicsAllocationTest : public ::testing::Test {
protected:
    static constexpr int CYCLE = 100;

    PhysicsWorld world;
    PhysicsBodyHandle paddle;
    int step = 0;

    void SetUp() override {
        btAlignedAllocSetCustom(&BulletAlloc, &BulletFree);
        const Counts start = Snapshot();
        PhysicsColliderDesc floor;
        floor.size = {40.0f, 1.0f, 40.0f};
        floor.localPose.position = {0.0f, -0.5f, 0.0f};
        (void)world.CreateCollider(floor);
        PhysicsColliderDesc trigger;
        trigger.size = {2.0f, 2.0f, 2.0f};
        trigger.isTrigger = true;
        trigger.localPose.position = {0.0f, 3.0f, 0.0f};
        (void)world.CreateCollider(trigger);
        for (int i = 0; i < 8; ++i) {
            PhysicsBodyDesc desc;
            desc.pose.position = {-6.0f + 1.5f * static_cast<float>(i), 0.5f, 4.0f};
            PhysicsColliderDesc box;
            box.userKey = 10 + static_cast<std::uint64_t>(i);
            (void)world.CreateCollider(box, world.CreateBody(desc));
        }
        PhysicsBodyDesc ball;
        ball.pose.position = {0.0f, 4.0f, 0.0f};
        PhysicsColliderDesc sphere;
        sphere.shape = ColliderShape::Sphere;
        sphere.radius = 0.3f;
        (void)world.CreateCollider(sphere, world.CreateBody(ball));
        PhysicsBodyDesc kinematic;
        kinematic.isKinematic = true;
        paddle = world.CreateBody(kinematic);
        PhysicsColliderDesc blade;
        blade.size = {0.5f, 1.0f, 6.0f};
        (void)world.CreateCollider(blade, paddle);
        // Building a scene allocates: proves both counters are live.
        EXPECT_GT(static_cast<std::size_t>(test_support::HeapAllocations()), start.ours);
        EXPECT_GT(bulletCount, start.bullet);
    }

    void Advance() {
        // Back and forth along x through the trigger and the last resting box.
        const int phase = step % CYCLE;
        const float x = -8.0f + 16.0f * static_cast<float>(phase < CYCLE / 2 ? phase : CYCLE - phase) / (CYCLE / 2);
        PhysicsPose pose;
        pose.position = {x, 2.5f, 2.0f};
        world.MoveKinematic(paddle, pose);
        world.Step();
        ++step;
    }
};

TEST_F(PhysicsAllocationTest, SteadyStepAllocatesNothing) {
    for (int i = 0; i < 3 * CYCLE; ++i)
        Advance();
    const Counts before = Snapshot();
    std::size_t events = 0;
    for (int i = 0; i < CYCLE; ++i) {
        Advance();
        events += world.CollisionEvents().size() + world.TriggerEvents().size();
    }
    const Counts after = Snapshot();
    EXPECT_GT(events, 0u);
    EXPECT_EQ(after.ours - before.ours, 0u);
    EXPECT_EQ(after.bullet - before.bullet, 0u);
}

TEST_F(PhysicsAllocationTest, SteadyQueriesAllocateNothing) {
    for (int i = 0; i < CYCLE; ++i)
        Advance();
    std::vector<PhysicsHit> hits;
    std::vector<PhysicsOverlap> overlaps;
    auto query = [&] {
        std::size_t found = world.RaycastAll({-10.0f, 0.5f, 4.0f}, {1.0f, 0.0f, 0.0f}, 30.0f, hits);
        found += world.Raycast({0.0f, 10.0f, 0.0f}, {0.0f, -1.0f, 0.0f}, 30.0f).has_value();
        found += world.SphereCast({0.0f, 10.0f, 4.0f}, 0.5f, {0.0f, -1.0f, 0.0f}, 30.0f).has_value();
        return found;
    };
    (void)query();
    (void)world.OverlapSphere({0.0f, 0.5f, 4.0f}, 2.0f, overlaps);
    const Counts before = Snapshot();
    std::size_t found = 0;
    for (int i = 0; i < 50; ++i)
        found += query();
    const Counts middle = Snapshot();
    for (int i = 0; i < 50; ++i)
        found += world.OverlapSphere({0.0f, 0.5f, 4.0f}, 2.0f, overlaps);
    const Counts after = Snapshot();
    EXPECT_GT(found, 100u);
    EXPECT_EQ(middle.ours - before.ours, 0u);
    EXPECT_EQ(middle.bullet - before.bullet, 0u);
    EXPECT_EQ(after.ours - middle.ours, 0u);
    EXPECT_EQ(after.bullet - middle.bullet, 0u);
}

TEST_F(PhysicsAllocationTest, QueriesAgainstACompoundBodyAllocateNothingOfOurs) {
    PhysicsBodyDesc desc;
    desc.isKinematic = true;
    desc.pose.position = {0.0f, 10.0f, 0.0f};
    const PhysicsBodyHandle body = world.CreateBody(desc);
    for (int i = 0; i < 12; ++i) {
        PhysicsColliderDesc part;
        part.size = {0.5f, 0.5f, 0.5f};
        part.localPose.position = {static_cast<float>(i) - 6.0f, 0.0f, 0.0f};
        (void)world.CreateCollider(part, body);
    }
    std::vector<PhysicsHit> hits;
    std::vector<PhysicsOverlap> overlaps;
    for (int i = 0; i < 3; ++i)
        world.Step();
    (void)world.RaycastAll({-10.0f, 10.0f, 0.0f}, {1.0f, 0.0f, 0.0f}, 20.0f, hits);
    (void)world.OverlapSphere({0.0f, 10.0f, 0.0f}, 2.0f, overlaps);
    const Counts before = Snapshot();
    std::size_t found = world.RaycastAll({-10.0f, 10.0f, 0.0f}, {1.0f, 0.0f, 0.0f}, 20.0f, hits);
    found += world.SphereCast({-10.0f, 10.0f, 0.0f}, 0.3f, {1.0f, 0.0f, 0.0f}, 20.0f).has_value();
    const Counts middle = Snapshot();
    found += world.OverlapSphere({0.0f, 10.0f, 0.0f}, 2.0f, overlaps);
    const Counts after = Snapshot();
    EXPECT_EQ(found, 12u + 1u + 5u);
    EXPECT_EQ(after.ours - before.ours, 0u);
    EXPECT_EQ(middle.bullet - before.bullet, 0u);
    // Bullet's compound collision algorithm sizes its child array afresh for every contact
    // test, so an overlap touching a multi-collider body allocates inside Bullet (not here).
    EXPECT_LE(after.bullet - middle.bullet, 4u);
}

} // namespace
} // namespace platform
