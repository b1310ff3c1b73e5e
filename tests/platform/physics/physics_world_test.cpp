#include "platform/physics/physics_world.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>
#include <gtest/gtest.h>

namespace platform {
namespace {

// Expected values that depend on time are scaled by this step. Tests that count steps take it as
// 0.02 s, so 20 steps are 0.4 s.
constexpr float STEP = PhysicsWorld::FIXED_STEP;

// The position goes into the collider's local pose: it is a place in the world for a collider
// without a body, and an offset from the body for an attached one.
PhysicsColliderDesc BoxDesc(glm::vec3 size, std::uint64_t key, glm::vec3 position = glm::vec3(0.0f)) {
    PhysicsColliderDesc desc;
    desc.shape = ColliderShape::Box;
    desc.size = size;
    desc.userKey = key;
    desc.localPose.position = position;
    return desc;
}

PhysicsColliderDesc SphereDesc(float radius, std::uint64_t key, glm::vec3 position = glm::vec3(0.0f)) {
    PhysicsColliderDesc desc;
    desc.shape = ColliderShape::Sphere;
    desc.radius = radius;
    desc.userKey = key;
    desc.localPose.position = position;
    return desc;
}

// A body has no shape of its own, so a collider has to be attached to it afterwards.
PhysicsBodyDesc BodyAt(glm::vec3 position, float mass = 1.0f) {
    PhysicsBodyDesc desc;
    desc.pose.position = position;
    desc.mass = mass;
    return desc;
}

// A world with a 40 m x 40 m static floor whose top is at y = 0.
class PhysicsWorldTest : public ::testing::Test {
protected:
    static constexpr std::uint64_t FLOOR_KEY = 1000;

    PhysicsWorld world;
    PhysicsColliderHandle floor;

    // The floor is made before a test adds anything, which is why its key comes out as keyA in
    // collision events.
    void SetUp() override { floor = Static(BoxDesc({40.0f, 1.0f, 40.0f}, FLOOR_KEY, {0.0f, -0.5f, 0.0f})); }

    // Creating a collider without a body handle makes it static. The check on adjusted makes a
    // test fail here if the world had to alter the requested shape.
    PhysicsColliderHandle Static(const PhysicsColliderDesc& desc) {
        const PhysicsColliderResult result = world.CreateCollider(desc);
        EXPECT_FALSE(result.adjusted);
        return result.handle;
    }

    // The body has to exist first, since the collider is attached through its handle. The
    // collider's own handle is dropped, so tests that need it later create both parts themselves.
    PhysicsBodyHandle Body(const PhysicsBodyDesc& body, const PhysicsColliderDesc& collider) {
        const PhysicsBodyHandle handle = world.CreateBody(body);
        EXPECT_FALSE(world.CreateCollider(collider, handle).adjusted);
        return handle;
    }

    void Run(int steps) {
        for (int i = 0; i < steps; ++i)
            world.Step();
    }

    // Steps and records every trigger phase seen between two user keys, in order.
    std::vector<ContactPhase> TriggerPhases(int steps, std::uint64_t a, std::uint64_t b) {
        std::vector<ContactPhase> phases;
        for (int i = 0; i < steps; ++i) {
            world.Step();
            // Either key may come first in an event, so both orders are accepted.
            for (const PhysicsTriggerEvent& e : world.TriggerEvents())
                if ((e.keyA == a && e.keyB == b) || (e.keyA == b && e.keyB == a)) phases.push_back(e.phase);
        }
        return phases;
    }
};

// Enter, then only Stay, then one Exit.
void ExpectPassThrough(const std::vector<ContactPhase>& phases) {
    // The assertion returns from this helper when the list is too short, so front and back are not
    // called on an empty vector.
    ASSERT_GE(phases.size(), 3u);
    EXPECT_EQ(phases.front(), ContactPhase::Enter);
    EXPECT_EQ(phases.back(), ContactPhase::Exit);
    for (std::size_t i = 1; i + 1 < phases.size(); ++i)
        EXPECT_EQ(phases[i], ContactPhase::Stay) << "event " << i;
}

float TiltDegrees(const glm::quat& q) {
    // The turned up axis is compared with the world's; their dot product is simply its y. A spin
    // about the vertical axis therefore counts as no tilt.
    const glm::vec3 up = q * glm::vec3(0.0f, 1.0f, 0.0f);
    // Rounding can push y slightly past 1, where acos would return NaN, hence the clamp.
    return glm::degrees(std::acos(std::clamp(up.y, -1.0f, 1.0f)));
}

TEST_F(PhysicsWorldTest, BoxDroppedOnFloorComesToRestOnIt) {
    const PhysicsBodyHandle box = Body(BodyAt({0.0f, 3.0f, 0.0f}), BoxDesc({1.0f, 1.0f, 1.0f}, 1));
    // The fall of 2.5 m takes about 0.7 s; the rest of the 5 s lets the box settle and fall
    // asleep.
    Run(250);
    EXPECT_NEAR(world.BodyPose(box).position.y, 0.5f, 0.02f);
    EXPECT_LT(glm::length(world.LinearVelocity(box)), 0.05f);
    EXPECT_LT(TiltDegrees(world.BodyPose(box).rotation), 0.5f);
    EXPECT_TRUE(world.IsSleeping(box));
}

TEST_F(PhysicsWorldTest, MovedBodiesCarryTheNewPoseOfAwakeBodiesOnly) {
    const PhysicsBodyHandle falling = Body(BodyAt({0.0f, 5.0f, 0.0f}), BoxDesc({1.0f, 1.0f, 1.0f}, 1));
    PhysicsBodyDesc kinematic = BodyAt({5.0f, 5.0f, 0.0f});
    kinematic.isKinematic = true;
    Body(kinematic, BoxDesc({1.0f, 1.0f, 1.0f}, 2));
    world.Step();
    // The kinematic box hangs in the air without moving, so only the falling one may be listed.
    ASSERT_EQ(world.MovedBodies().size(), 1u);
    EXPECT_EQ(world.MovedBodies()[0].body, falling);
    EXPECT_EQ(world.MovedBodies()[0].pose.position, world.BodyPose(falling).position);
    EXPECT_LT(world.MovedBodies()[0].pose.position.y, 5.0f);
    Run(400); // asleep on the floor
    world.Step();
    EXPECT_TRUE(world.MovedBodies().empty());
}

TEST_F(PhysicsWorldTest, FreezeRotationKeepsBodyUprightWhenPushedAtItsTop) {
    PhysicsBodyDesc frozenDesc = BodyAt({-3.0f, 1.0f, 0.0f});
    frozenDesc.freezeRotation = true;
    const PhysicsBodyHandle frozen = Body(frozenDesc, BoxDesc({0.5f, 2.0f, 0.5f}, 1));
    const PhysicsBodyHandle free = Body(BodyAt({3.0f, 1.0f, 0.0f}), BoxDesc({0.5f, 2.0f, 0.5f}, 2));
    // Both boxes settle on the floor before they are struck.
    Run(10);
    // The impulse of 3 on 1 kg acts 0.9 m above the centre, so it gives about 3 m/s and a strong
    // turn. The frozen body must take only the linear part, while the free one topples.
    world.AddForceAtPosition(frozen, {3.0f, 0.0f, 0.0f}, {-3.0f, 1.9f, 0.0f}, ForceMode::Impulse);
    world.AddForceAtPosition(free, {3.0f, 0.0f, 0.0f}, {3.0f, 1.9f, 0.0f}, ForceMode::Impulse);
    Run(30);
    EXPECT_LT(TiltDegrees(world.BodyPose(frozen).rotation), 0.01f);
    EXPECT_GT(world.BodyPose(frozen).position.x, -3.0f + 0.3f); // it slid instead
    EXPECT_GT(TiltDegrees(world.BodyPose(free).rotation), 20.0f);
}

TEST_F(PhysicsWorldTest, KinematicBodyMovedByPosePushesDynamicBody) {
    PhysicsBodyDesc pusherDesc = BodyAt({-2.0f, 0.5f, 0.0f});
    pusherDesc.isKinematic = true;
    const PhysicsBodyHandle pusher = Body(pusherDesc, BoxDesc({1.0f, 1.0f, 1.0f}, 1));
    const PhysicsBodyHandle box = Body(BodyAt({0.0f, 0.5f, 0.0f}), BoxDesc({1.0f, 1.0f, 1.0f}, 2));
    Run(150);
    ASSERT_TRUE(world.IsSleeping(box)); // the pusher must wake it
    for (int i = 1; i <= 100; ++i) {
        PhysicsPose pose;
        // The pusher advances 0.04 m per step, or 2 m/s, and ends at -2 + 4 = 2. Its face is then
        // at 2.5, so a box touching it has its centre near 3.
        pose.position = {-2.0f + 0.04f * static_cast<float>(i), 0.5f, 0.0f};
        world.MoveKinematic(pusher, pose);
        world.Step();
    }
    EXPECT_NEAR(world.BodyPose(pusher).position.x, 2.0f, 1e-4f);
    EXPECT_GT(world.BodyPose(box).position.x, 2.0f + 0.9f); // stays ahead of the pusher's face
}

TEST_F(PhysicsWorldTest, KinematicBodySleepsWhenStillLetsItsNeighbourSleepAndWakesWhenMoved) {
    // 1 cm from the box: their bounds overlap, so Bullet keeps a manifold between them, and an
    // awake kinematic body wakes every dynamic body it shares one with.
    PhysicsBodyDesc pusherDesc = BodyAt({-1.01f, 0.5f, 0.0f});
    pusherDesc.isKinematic = true;
    const PhysicsBodyHandle pusher = Body(pusherDesc, BoxDesc({1.0f, 1.0f, 1.0f}, 1));
    const PhysicsBodyHandle box = Body(BodyAt({0.0f, 0.5f, 0.0f}), BoxDesc({1.0f, 1.0f, 1.0f}, 2));
    // Two steps are enough for a still kinematic body to sleep, while the dynamic box is given 3
    // s.
    Run(2);
    EXPECT_TRUE(world.IsSleeping(pusher));
    Run(150);
    ASSERT_TRUE(world.IsSleeping(box));
    for (int i = 1; i <= 20; ++i) {
        PhysicsPose pose;
        pose.position = {-1.01f + 0.04f * static_cast<float>(i), 0.5f, 0.0f};
        world.MoveKinematic(pusher, pose);
        world.Step();
        // Each move has to keep the pusher awake, or the sleeping box would not be disturbed by
        // it.
        ASSERT_FALSE(world.IsSleeping(pusher)) << "step " << i;
    }
    // After 20 moves the pusher is at -0.21 with its face at 0.29, which puts a touching box at
    // about 0.79.
    EXPECT_GT(world.BodyPose(box).position.x, 0.5f); // pushed along
    EXPECT_FALSE(world.IsSleeping(box));
    Run(2); // no more moves
    EXPECT_TRUE(world.IsSleeping(pusher));
    // The pusher's velocity comes from its moves, so it must drop to zero when they stop.
    EXPECT_EQ(world.LinearVelocity(pusher), glm::vec3(0.0f));
}

TEST_F(PhysicsWorldTest, APassengerRidesAlongAsleepUntilItIsMadeDynamic) {
    const PhysicsBodyHandle box = Body(BodyAt({0.0f, 0.5f, 0.0f}), BoxDesc({1.0f, 1.0f, 1.0f}, 1));
    PhysicsBodyDesc pieceDesc = BodyAt({0.0f, 0.5f, 0.0f}, 0.2f);
    pieceDesc.isKinematic = true;
    const PhysicsBodyHandle piece = Body(pieceDesc, BoxDesc({0.3f, 0.3f, 0.3f}, 2));
    // The piece sits wholly inside the box, so without this exclusion the two would push each
    // other apart once the piece is dynamic.
    world.SetNoContactWith(piece, box);
    world.SetPassenger(piece, true);
    // A neighbour the piece would touch if it swept: it must never be disturbed by the piece.
    const PhysicsBodyHandle neighbour = Body(BodyAt({0.0f, 0.5f, 1.2f}), BoxDesc({1.0f, 1.0f, 1.0f}, 3));
    Run(150);
    ASSERT_TRUE(world.IsSleeping(neighbour));
    for (int i = 1; i <= 10; ++i) {
        PhysicsPose pose;
        // The piece ends at z = 0.5 with its face at 0.65, 5 cm short of the neighbour's face at
        // 0.7.
        pose.position = {0.0f, 0.5f, 0.05f * static_cast<float>(i)};
        world.MoveKinematic(piece, pose);
        world.Step();
        // Unlike an ordinary kinematic body, a passenger takes each new pose without waking.
        ASSERT_TRUE(world.IsSleeping(piece)) << "step " << i;
    }
    EXPECT_NEAR(world.BodyPose(piece).position.z, 0.5f, 1e-5f);
    EXPECT_EQ(world.LinearVelocity(piece), glm::vec3(0.0f));
    EXPECT_TRUE(world.IsSleeping(neighbour));
    // The passenger flag is left set; becoming dynamic is enough to wake the piece and let gravity
    // act on it.
    world.SetKinematic(piece, false);
    EXPECT_FALSE(world.IsSleeping(piece));
    Run(50);
    EXPECT_LT(world.BodyPose(piece).position.y, 0.5f); // it fell out of the box it ignores
}

TEST(PhysicsWorld, PairsNeedADynamicBodyOrATrigger) {
    enum Kind { Static, StaticTrigger, Kinematic, KinematicTrigger, Dynamic };
    struct Case {
        Kind a, b;
        std::size_t pairs;
    };
    // Each row gives two kinds and the number of pairs the world should keep for them. Kinematic
    // with static keeps none, for example, but turning either one into a trigger keeps one.
    const Case cases[] = {
        {Kinematic, Static, 0},           {Kinematic, Kinematic, 0},
        {Kinematic, StaticTrigger, 1},    {KinematicTrigger, Static, 1},
        {KinematicTrigger, Kinematic, 1}, {Dynamic, Static, 1},
        {Dynamic, Kinematic, 1},          {Static, Static, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.a << " with " << c.b);
        PhysicsWorld world;
        // Without gravity the dynamic boxes stay where they overlap, so a count depends only on
        // the two kinds.
        world.SetGravity({0.0f, 0.0f, 0.0f});
        std::uint64_t key = 1;
        for (const Kind kind : {c.a, c.b}) {
            PhysicsColliderDesc box = BoxDesc({1.0f, 1.0f, 1.0f}, key);
            // Keys 1 and 2 give x = 0.3 and 0.6, so the unit boxes overlap by 0.7 m.
            box.localPose.position = {0.3f * static_cast<float>(key), 0.0f, 0.0f}; // overlapping
            box.isTrigger = kind == StaticTrigger || kind == KinematicTrigger;
            if (kind == Static || kind == StaticTrigger) {
                (void)world.CreateCollider(box);
            } else {
                PhysicsBodyDesc body;
                body.pose.position = box.localPose.position;
                body.isKinematic = kind != Dynamic;
                // The body now carries the position. Left here as well, the offset would count
                // twice and put the second box at 1.2 instead of 0.6.
                box.localPose.position = glm::vec3(0.0f);
                (void)world.CreateCollider(box, world.CreateBody(body));
            }
            ++key;
        }
        std::size_t triggerEnters = 0;
        world.Step();
        for (const PhysicsTriggerEvent& e : world.TriggerEvents())
            triggerEnters += e.phase == ContactPhase::Enter;
        // The boxes overlap in every row, so a count of zero means that the pair was rejected, not
        // that the two were apart.
        EXPECT_EQ(static_cast<std::size_t>(world.OverlappingPairs()), c.pairs);
        const bool trigger =
            c.a == StaticTrigger || c.a == KinematicTrigger || c.b == StaticTrigger || c.b == KinematicTrigger;
        // Each trigger row allows one pair and so must send exactly one Enter; a pair of solid
        // colliders sends no trigger event.
        EXPECT_EQ(triggerEnters, trigger ? 1u : 0u);
    }
}

TEST_F(PhysicsWorldTest, SwitchingKinematicStopsAndRestartsSimulation) {
    PhysicsBodyDesc desc = BodyAt({0.0f, 5.0f, 0.0f});
    desc.isKinematic = true;
    const PhysicsBodyHandle body = Body(desc, SphereDesc(0.5f, 1));
    Run(20);
    // Gravity does not act on a kinematic body, so the height has not changed.
    EXPECT_FLOAT_EQ(world.BodyPose(body).position.y, 5.0f);
    world.SetKinematic(body, false);
    Run(20);
    const float dropped = world.BodyPose(body).position.y;
    EXPECT_LT(dropped, 4.5f); // 0.4 s of free fall: 0.78 m
    world.SetKinematic(body, true);
    // Going back to kinematic drops the falling speed at once, and the body then stays at the
    // height it had reached.
    EXPECT_EQ(world.LinearVelocity(body), glm::vec3(0.0f));
    Run(20);
    EXPECT_FLOAT_EQ(world.BodyPose(body).position.y, dropped);
}

TEST_F(PhysicsWorldTest, TeleportKeepsOrClearsVelocity) {
    for (const bool keep : {true, false}) {
        const PhysicsBodyHandle body = Body(BodyAt({0.0f, 10.0f, 0.0f}), SphereDesc(0.5f, 1));
        world.SetLinearVelocity(body, {3.0f, 0.0f, 0.0f});
        PhysicsPose pose;
        pose.position = {5.0f, 8.0f, 2.0f};
        world.Teleport(body, pose, keep);
        // The new pose is readable straight away, with no step between.
        EXPECT_EQ(world.BodyPose(body).position, pose.position);
        EXPECT_EQ(world.LinearVelocity(body).x, keep ? 3.0f : 0.0f);
        // Both rounds use the same collider key, so the first body is removed before the second
        // one is made.
        world.DestroyBody(body);
    }
}

// Gravity off, 2 kg: the velocity change after one step for each mode.
TEST_F(PhysicsWorldTest, ForceModesChangeVelocityByTheirOwnRule) {
    struct Case {
        ForceMode mode;
        float expected; // m/s for an amount of 4 along x
    };
    // With m = 2 and a 0.02 s step, Force gives 4 * 0.02 / 2 = 0.04, Acceleration ignores the mass
    // and gives 0.08, Impulse ignores the step and gives 2, and VelocityChange ignores both and
    // gives 4.
    const Case cases[] = {{ForceMode::Force, 4.0f * STEP / 2.0f},
                          {ForceMode::Acceleration, 4.0f * STEP},
                          {ForceMode::Impulse, 4.0f / 2.0f},
                          {ForceMode::VelocityChange, 4.0f}};
    for (const Case& c : cases) {
        PhysicsBodyDesc desc = BodyAt({0.0f, 5.0f, 0.0f}, 2.0f);
        desc.useGravity = false;
        const PhysicsBodyHandle body = Body(desc, SphereDesc(0.5f, 1));
        world.AddForce(body, {4.0f, 0.0f, 0.0f}, c.mode);
        world.Step();
        EXPECT_NEAR(world.LinearVelocity(body).x, c.expected, 1e-4f) << static_cast<int>(c.mode);
        world.Step(); // forces last one step only
        EXPECT_NEAR(world.LinearVelocity(body).x, c.expected, 1e-4f) << static_cast<int>(c.mode);
        world.DestroyBody(body);
    }
}

TEST_F(PhysicsWorldTest, ImpulseWakesASleepingBody) {
    const PhysicsBodyHandle box = Body(BodyAt({0.0f, 0.5f, 0.0f}, 2.0f), BoxDesc({1.0f, 1.0f, 1.0f}, 1));
    Run(200);
    ASSERT_TRUE(world.IsSleeping(box));
    world.AddForce(box, {0.0f, 10.0f, 0.0f}, ForceMode::Impulse);
    // An impulse of 10 on 2 kg gives 5 m/s before any step has run.
    EXPECT_FLOAT_EQ(world.LinearVelocity(box).y, 5.0f);
    Run(10);
    // In 0.2 s the box rises 5 * 0.2 - 0.5 * 9.81 * 0.04, about 0.8 m, from 0.5 to roughly 1.3.
    EXPECT_GT(world.BodyPose(box).position.y, 1.0f);
}

TEST_F(PhysicsWorldTest, ExplosionPushesAwayWithLinearFalloffInsideItsRadius) {
    struct Case {
        glm::vec3 bodyAt;
        float radius;
        float upwards;
        glm::vec3 expected; // velocity change, m/s, for force 10 on 1 kg
    };
    // The blast is at (0, 10, 0). At 2 m of 8 the force left is 10 * 0.75 = 7.5, and at 6 m it is
    // 2.5. In the last row, upwards = 2 tilts the push as if the centre were 2 m lower, but the
    // falloff still uses the true 2 m distance, so x and y each get about 5.3.
    const Case cases[] = {
        {{2.0f, 10.0f, 0.0f}, 8.0f, 0.0f, {10.0f * (1.0f - 2.0f / 8.0f), 0.0f, 0.0f}},
        {{0.0f, 10.0f, -6.0f}, 8.0f, 0.0f, {0.0f, 0.0f, -10.0f * (1.0f - 6.0f / 8.0f)}},
        {{9.0f, 10.0f, 0.0f}, 8.0f, 0.0f, {0.0f, 0.0f, 0.0f}},   // outside the radius
        {{20.0f, 10.0f, 0.0f}, 0.0f, 0.0f, {10.0f, 0.0f, 0.0f}}, // radius 0: full force anywhere
        {{2.0f, 10.0f, 0.0f}, 8.0f, 2.0f, glm::normalize(glm::vec3(2.0f, 2.0f, 0.0f)) * (10.0f * (1.0f - 2.0f / 8.0f))},
    };
    for (const Case& c : cases) {
        PhysicsBodyDesc desc = BodyAt(c.bodyAt);
        desc.useGravity = false;
        const PhysicsBodyHandle body = Body(desc, SphereDesc(0.5f, 1));
        world.AddExplosionForce(body, 10.0f, {0.0f, 10.0f, 0.0f}, c.radius, c.upwards, ForceMode::Impulse);
        // The velocity is read without stepping, because an impulse acts at once.
        const glm::vec3 v = world.LinearVelocity(body);
        EXPECT_NEAR(v.x, c.expected.x, 1e-4f);
        EXPECT_NEAR(v.y, c.expected.y, 1e-4f);
        EXPECT_NEAR(v.z, c.expected.z, 1e-4f);
        world.DestroyBody(body);
    }
}

TEST_F(PhysicsWorldTest, BodyPassingThroughTriggerGetsEnterStayExitAndKeepsGoing) {
    PhysicsColliderDesc volume = BoxDesc({2.0f, 2.0f, 2.0f}, 50, {0.0f, 3.0f, 0.0f});
    volume.isTrigger = true;
    Static(volume);
    PhysicsBodyDesc desc = BodyAt({-4.0f, 3.0f, 0.0f});
    desc.useGravity = false;
    const PhysicsBodyHandle ball = Body(desc, SphereDesc(0.5f, 7));
    // The ball overlaps the volume from x = -1.5 to 1.5, which takes 0.6 s or about 30 steps at 5
    // m/s. The 100 steps carry it from -4 to 6, so the Exit falls inside the run.
    world.SetLinearVelocity(ball, {5.0f, 0.0f, 0.0f});
    ExpectPassThrough(TriggerPhases(100, 50, 7));
    // A trigger only reports; it must neither slow the ball nor push it off its line.
    EXPECT_FLOAT_EQ(world.LinearVelocity(ball).x, 5.0f);
    EXPECT_FLOAT_EQ(world.BodyPose(ball).position.y, 3.0f);
}

TEST_F(PhysicsWorldTest, TriggerOnAMovingBodyFollowsItAndIgnoresItsOwnBody) {
    PhysicsBodyDesc desc = BodyAt({-4.0f, 3.0f, 0.0f});
    desc.useGravity = false;
    const PhysicsBodyHandle carrier = world.CreateBody(desc);
    ASSERT_FALSE(world.CreateCollider(SphereDesc(0.5f, 7), carrier).adjusted);
    PhysicsColliderDesc sensor = SphereDesc(1.0f, 8);
    sensor.isTrigger = true;
    // The centre shifts the sphere within its collider, so the sensor rides 0.5 m above the body's
    // position.
    sensor.centre = {0.0f, 0.5f, 0.0f};
    ASSERT_FALSE(world.CreateCollider(sensor, carrier).adjusted);
    Static(BoxDesc({1.0f, 1.0f, 1.0f}, 60, {0.0f, 6.0f, 0.0f})); // above the path: only the sensor reaches it
    world.SetLinearVelocity(carrier, {5.0f, 0.0f, 0.0f});
    std::vector<ContactPhase> phases;
    for (int i = 0; i < 100; ++i) {
        world.Step();
        for (const PhysicsTriggerEvent& e : world.TriggerEvents()) {
            // The sensor encloses the solid ball on the same body, so any event with key 7 would
            // mean that the body had detected itself.
            EXPECT_FALSE(e.keyA == 7 || e.keyB == 7) << "the sensor must not see its own body";
            if (e.keyA == 60 || e.keyB == 60) phases.push_back(e.phase);
        }
        EXPECT_TRUE(world.CollisionEvents().empty());
    }
    // The block spans y 5.5..6.5; the sensor reaches up to 3 + 0.5 + 1 = 4.5: no touch yet.
    EXPECT_TRUE(phases.empty());

    PhysicsPose pose;
    // Raised by 1.5 m, the sensor reaches up to 6.0 and enters the block, which starts at 5.5,
    // while the solid ball tops out at 5.0 and still passes below.
    pose.position = {-4.0f, 4.5f, 0.0f};
    world.Teleport(carrier, pose, false);
    // The teleport was told not to keep the velocity, so it is set again for the second pass.
    world.SetLinearVelocity(carrier, {5.0f, 0.0f, 0.0f});
    for (int i = 0; i < 100; ++i) {
        world.Step();
        for (const PhysicsTriggerEvent& e : world.TriggerEvents())
            if (e.keyA == 60 || e.keyB == 60) phases.push_back(e.phase);
    }
    ExpectPassThrough(phases);
}

TEST_F(PhysicsWorldTest, ColliderRemovedInsideTriggerSendsNoExit) {
    enum class Removal { Disable, Destroy, DestroyBody };
    for (const Removal removal : {Removal::Disable, Removal::Destroy, Removal::DestroyBody}) {
        PhysicsColliderDesc volume = BoxDesc({4.0f, 4.0f, 4.0f}, 50, {0.0f, 5.0f, 0.0f});
        volume.isTrigger = true;
        const PhysicsColliderHandle trigger = Static(volume);
        PhysicsBodyDesc desc = BodyAt({0.0f, 5.0f, 0.0f});
        desc.useGravity = false;
        const PhysicsBodyHandle body = world.CreateBody(desc);
        // The collider's handle is kept because two of the removal cases act on the collider and
        // not on the body.
        const PhysicsColliderHandle ball = world.CreateCollider(SphereDesc(0.5f, 7), body).handle;
        // The ball hovers inside the volume, so five steps give one Enter and four Stays.
        const std::vector<ContactPhase> inside = TriggerPhases(5, 50, 7);
        ASSERT_EQ(inside.size(), 5u);
        EXPECT_EQ(inside[0], ContactPhase::Enter);

        if (removal == Removal::Disable) world.SetColliderEnabled(ball, false);
        if (removal == Removal::Destroy) world.DestroyCollider(ball);
        if (removal == Removal::DestroyBody) world.DestroyBody(body);
        // Whichever way the ball is taken away, the contact ends silently: no Exit and no further
        // Stay.
        EXPECT_TRUE(TriggerPhases(5, 50, 7).empty()) << static_cast<int>(removal);

        if (removal == Removal::Disable) {
            world.SetColliderEnabled(ball, true);
            const std::vector<ContactPhase> again = TriggerPhases(2, 50, 7);
            ASSERT_EQ(again.size(), 2u);
            // A collider that is enabled again starts a new contact, so the sequence begins with
            // Enter and not with Stay.
            EXPECT_EQ(again[0], ContactPhase::Enter);
            EXPECT_EQ(again[1], ContactPhase::Stay);
        }
        // In the DestroyBody case the handle is already dead; in the other two the body outlives
        // its collider and has to be cleared before the next round.
        if (world.IsAlive(body)) world.DestroyBody(body);
        world.DestroyCollider(trigger);
    }
}

TEST_F(PhysicsWorldTest, CollisionCarriesApproachSpeedMeasuredBeforeTheBounce) {
    // Bottom of the ball 5 m above the floor: it lands at sqrt(2 g h) = 9.9 m/s.
    const PhysicsBodyHandle ball = Body(BodyAt({0.0f, 5.5f, 0.0f}), SphereDesc(0.5f, 7));
    const PhysicsCollisionEvent* enter = nullptr;
    // The event is copied because the next Step changes the world's list, and enter has to stay
    // valid after the loop. The copy also serves as the signal to stop stepping.
    PhysicsCollisionEvent copy;
    // Falling 5 m takes about 1 s, or 50 steps, so 100 leave ample room.
    for (int i = 0; i < 100 && !enter; ++i) {
        world.Step();
        for (const PhysicsCollisionEvent& e : world.CollisionEvents())
            if (e.phase == ContactPhase::Enter) {
                copy = e;
                enter = &copy;
                ASSERT_FALSE(world.ContactPoints(e).empty());
                // The contact points are looked up for the event before another step runs.
                for (const PhysicsContactPoint& p : world.ContactPoints(e)) {
                    EXPECT_LE(p.separation, 0.0f);
                    // Only the normal's axis is checked here, not which of the two colliders it
                    // points to.
                    EXPECT_NEAR(std::abs(p.normal.y), 1.0f, 1e-3f);
                    EXPECT_NEAR(p.point.y, 0.0f, 0.1f);
                }
            }
    }
    ASSERT_NE(enter, nullptr);
    EXPECT_EQ(enter->keyA, FLOOR_KEY); // created first
    EXPECT_EQ(enter->keyB, 7u);
    EXPECT_NEAR(glm::length(enter->relativeVelocity), 9.9f, 0.25f);
    EXPECT_GT(enter->relativeVelocity.y, 0.0f);               // floor relative to the falling ball moves up
    EXPECT_LT(glm::length(world.LinearVelocity(ball)), 2.0f); // the solver already stopped it
    world.Step();
    // The Enter has been replaced, not added to: the next step reports the same contact once, as a
    // Stay.
    ASSERT_EQ(world.CollisionEvents().size(), 1u);
    EXPECT_EQ(world.CollisionEvents()[0].phase, ContactPhase::Stay);
}

TEST_F(PhysicsWorldTest, CompoundBodyReportsWhichOfItsCollidersTouched) {
    // A dumbbell falling on its lower ball; the upper ball, a child object, never touches the floor.
    const PhysicsBodyHandle body = world.CreateBody(BodyAt({0.0f, 2.0f, 0.0f}));
    ASSERT_FALSE(world.CreateCollider(SphereDesc(0.5f, 1), body).adjusted);
    PhysicsColliderDesc upper = SphereDesc(0.5f, 2);
    upper.localPose.position = {0.0f, 1.5f, 0.0f};
    ASSERT_FALSE(world.CreateCollider(upper, body).adjusted);
    std::vector<std::uint64_t> touching;
    for (int i = 0; i < 100; ++i) {
        world.Step();
        // The floor is the older collider and takes keyA, so keyB tells which ball touched it.
        for (const PhysicsCollisionEvent& e : world.CollisionEvents())
            if (e.phase == ContactPhase::Enter) touching.push_back(e.keyB);
    }
    ASSERT_FALSE(touching.empty());
    for (const std::uint64_t key : touching)
        EXPECT_EQ(key, 1u);
    // A ray from straight above must meet the upper ball, which shows that both parts of the body
    // can be told apart in queries too.
    const std::optional<PhysicsHit> top = world.Raycast({0.0f, 10.0f, 0.0f}, {0.0f, -1.0f, 0.0f}, 20.0f);
    ASSERT_TRUE(top.has_value());
    EXPECT_EQ(top->userKey, 2u);
}

TEST_F(PhysicsWorldTest, BoxRestsOnStaticTriangleMesh) {
    // The usual floor is removed so that only the mesh can hold the box up.
    world.DestroyCollider(floor);
    const std::vector<glm::vec3> vertices = {{-10, 0, -10}, {10, 0, -10}, {10, 0, 10}, {-10, 0, 10}};
    // Both triangles are wound so that their normals point up, towards the falling box.
    const std::vector<std::uint32_t> indices = {0, 2, 1, 0, 3, 2};
    PhysicsColliderDesc mesh;
    mesh.shape = ColliderShape::Mesh;
    mesh.vertices = vertices;
    mesh.indices = indices;
    mesh.userKey = 99;
    // The vertices lie at y = 0 and the pose lifts them to y = 1, so the box rests at 1.5 and a
    // ray from y = 5 travels 4 m.
    mesh.localPose.position = {0.0f, 1.0f, 0.0f};
    Static(mesh);
    const PhysicsBodyHandle box = Body(BodyAt({0.0f, 4.0f, 0.0f}), BoxDesc({1.0f, 1.0f, 1.0f}, 1));
    Run(200);
    EXPECT_NEAR(world.BodyPose(box).position.y, 1.5f, 0.03f);
    const std::optional<PhysicsHit> hit = world.Raycast({3.0f, 5.0f, 3.0f}, {0.0f, -1.0f, 0.0f}, 10.0f);
    ASSERT_TRUE(hit.has_value());
    EXPECT_EQ(hit->userKey, 99u);
    EXPECT_NEAR(hit->distance, 4.0f, 1e-4f);
}

TEST_F(PhysicsWorldTest, RemovingTheFloorWakesWhatSleepsOnIt) {
    const PhysicsBodyHandle box = Body(BodyAt({0.0f, 0.5f, 0.0f}), BoxDesc({1.0f, 1.0f, 1.0f}, 1));
    Run(200);
    ASSERT_TRUE(world.IsSleeping(box));
    // A sleeping body is not simulated, so unless losing its support wakes it, the box would hang
    // in the air.
    world.SetColliderEnabled(floor, false);
    Run(20);
    // In 0.4 s it falls about 0.78 m, from 0.5 to roughly -0.3.
    EXPECT_LT(world.BodyPose(box).position.y, 0.0f);
}

// Boxes at x = 2, 4, 6 on layers 0, 1, 0, and a trigger at x = 1, all on the ray y = 1.
class PhysicsQueryTest : public PhysicsWorldTest {
protected:
    void SetUp() override {
        // The base setup still lays the floor. The row is at y = 1 with the boxes' undersides at
        // 0.5, so a ray along it does not meet the floor.
        PhysicsWorldTest::SetUp();
        for (int i = 0; i < 3; ++i) {
            // The unit boxes get keys 10, 11 and 12, and their near faces are at x = 1.5, 3.5 and
            // 5.5.
            PhysicsColliderDesc box = BoxDesc({1.0f, 1.0f, 1.0f}, 10 + i, {2.0f + 2.0f * i, 1.0f, 0.0f});
            box.layer = i == 1 ? 1 : 0;
            Static(box);
        }
        PhysicsColliderDesc trigger = BoxDesc({0.5f, 0.5f, 0.5f}, 20, {1.0f, 1.0f, 0.0f});
        trigger.isTrigger = true;
        Static(trigger);
    }

    // Returns the keys in the order of the hits and checks along the way that distances do not
    // decrease, so callers can compare exact lists.
    std::vector<std::uint64_t> KeysAlongRay(glm::vec3 origin, std::uint32_t mask, QueryTriggers triggers) {
        std::vector<PhysicsHit> hits;
        world.RaycastAll(origin, {1.0f, 0.0f, 0.0f}, 100.0f, hits, mask, triggers);
        std::vector<std::uint64_t> keys;
        for (std::size_t i = 0; i < hits.size(); ++i) {
            keys.push_back(hits[i].userKey);
            if (i > 0) {
                EXPECT_LE(hits[i - 1].distance, hits[i].distance);
            }
        }
        return keys;
    }
};

TEST_F(PhysicsQueryTest, RaycastFindsTheNearestColliderInTheMask) {
    // The direction has length 2, yet the distance must come out as 1.5 m: it is measured in
    // metres, not in multiples of the vector.
    const std::optional<PhysicsHit> hit = world.Raycast({0.0f, 1.0f, 0.0f}, {2.0f, 0.0f, 0.0f}, 100.0f);
    ASSERT_TRUE(hit.has_value());
    EXPECT_EQ(hit->userKey, 10u);
    EXPECT_NEAR(hit->distance, 1.5f, 1e-4f);
    EXPECT_NEAR(hit->point.x, 1.5f, 1e-4f);
    EXPECT_NEAR(hit->normal.x, -1.0f, 1e-4f);

    EXPECT_EQ(world.Raycast({0.0f, 1.0f, 0.0f}, {1.0f, 0.0f, 0.0f}, 100.0f, 1u << 1)->userKey, 11u);
    EXPECT_EQ(world.Raycast({0.0f, 1.0f, 0.0f}, {1.0f, 0.0f, 0.0f}, 100.0f, PHYSICS_ALL_LAYERS, QueryTriggers::Collide)
                  ->userKey,
              20u);
    // The ray ends 0.1 m short of the first face at x = 1.5.
    EXPECT_FALSE(world.Raycast({0.0f, 1.0f, 0.0f}, {1.0f, 0.0f, 0.0f}, 1.4f).has_value());
    // A zero direction points nowhere and must give no hit.
    EXPECT_FALSE(world.Raycast({0.0f, 1.0f, 0.0f}, {0.0f, 0.0f, 0.0f}, 100.0f).has_value());
    // A ray starting inside a box does not see that box.
    EXPECT_EQ(world.Raycast({2.0f, 1.0f, 0.0f}, {1.0f, 0.0f, 0.0f}, 100.0f)->userKey, 11u);
}

TEST_F(PhysicsQueryTest, RaycastAllReturnsEveryColliderNearestFirst) {
    using Keys = std::vector<std::uint64_t>;
    EXPECT_EQ(KeysAlongRay({0.0f, 1.0f, 0.0f}, PHYSICS_ALL_LAYERS, QueryTriggers::Ignore), (Keys{10, 11, 12}));
    EXPECT_EQ(KeysAlongRay({0.0f, 1.0f, 0.0f}, PHYSICS_ALL_LAYERS, QueryTriggers::Collide), (Keys{20, 10, 11, 12}));
    // Bit 0 alone leaves out box 11, the one on layer 1.
    EXPECT_EQ(KeysAlongRay({0.0f, 1.0f, 0.0f}, 1u << 0, QueryTriggers::Ignore), (Keys{10, 12}));
    // An empty mask matches no layer, even when triggers are asked for.
    EXPECT_EQ(KeysAlongRay({0.0f, 1.0f, 0.0f}, 0u, QueryTriggers::Collide), Keys{});
    // From x = 5 the first two boxes are behind the origin, and only the one starting at 5.5 lies
    // ahead.
    EXPECT_EQ(KeysAlongRay({5.0f, 1.0f, 0.0f}, PHYSICS_ALL_LAYERS, QueryTriggers::Ignore), Keys{12});
}

TEST_F(PhysicsQueryTest, SphereCastHitsWhatAThinRayMisses) {
    // Just below the row: the ray passes under the boxes, a 0.5 m sphere clips the first one's
    // bottom edge (y = 0.5) when its centre is 0.4 m short of the face at x = 1.5.
    const glm::vec3 origin(0.0f, 0.2f, 0.0f);
    EXPECT_FALSE(world.Raycast(origin, {1.0f, 0.0f, 0.0f}, 100.0f).has_value());
    // The centre travels 0.3 m below the edge, so contact comes sqrt(0.25 - 0.09) = 0.4 m before
    // the face, after 1.1 m. The sphere also dips into the floor from the start, yet the box is
    // the expected hit.
    const std::optional<PhysicsHit> hit = world.SphereCast(origin, 0.5f, {1.0f, 0.0f, 0.0f}, 100.0f);
    ASSERT_TRUE(hit.has_value());
    EXPECT_EQ(hit->userKey, 10u);
    // Bullet's sweep converges to within a few centimetres of the exact contact.
    EXPECT_NEAR(hit->distance, 1.5f - 0.4f, 0.04f);
    EXPECT_NEAR(hit->point.x, 1.5f, 0.04f);
    // Nothing in the scene is on layer 5, so the same sweep finds nothing.
    EXPECT_FALSE(world.SphereCast(origin, 0.5f, {1.0f, 0.0f, 0.0f}, 100.0f, 1u << 5).has_value());
}

TEST_F(PhysicsQueryTest, RaycastAllStaticLeavesOutEveryColliderOfABody) {
    // A crate on the row and a trigger riding on it: both belong to a body, the boxes do not.
    const PhysicsBodyHandle crate = world.CreateBody(BodyAt({3.0f, 1.0f, 0.0f}));
    ASSERT_FALSE(world.CreateCollider(BoxDesc({0.4f, 0.4f, 0.4f}, 50), crate).adjusted);
    PhysicsColliderDesc riding = BoxDesc({0.2f, 0.2f, 0.2f}, 51, {2.0f, 0.0f, 0.0f});
    riding.isTrigger = true;
    ASSERT_FALSE(world.CreateCollider(riding, crate).adjusted);
    std::vector<PhysicsHit> hits;
    auto keys = [&] {
        std::vector<std::uint64_t> out;
        for (const PhysicsHit& h : hits)
            out.push_back(h.userKey);
        return out;
    };
    const glm::vec3 origin(0.0f, 1.0f, 0.0f), along(1.0f, 0.0f, 0.0f);
    world.RaycastAll(origin, along, 100.0f, hits, PHYSICS_ALL_LAYERS, QueryTriggers::Collide);
    EXPECT_EQ(keys(), (std::vector<std::uint64_t>{20, 10, 50, 11, 51, 12}));
    world.RaycastAllStatic(origin, along, 100.0f, hits, PHYSICS_ALL_LAYERS, QueryTriggers::Collide);
    EXPECT_EQ(keys(), (std::vector<std::uint64_t>{20, 10, 11, 12}));
    world.RaycastAllStatic(origin, along, 100.0f, hits);
    EXPECT_EQ(keys(), (std::vector<std::uint64_t>{10, 11, 12}));
}

TEST_F(PhysicsQueryTest, OverlapBoundsHoldsEverythingASweepInsideTheBoxCanHit) {
    // A rotated box and a two-part body beside the row: every sweep's hit must be among the
    // colliders whose bounds touch the sweep's box, or a probe that trusts the bounds would miss it.
    PhysicsColliderDesc turned = BoxDesc({2.0f, 0.3f, 0.3f}, 30, {3.0f, 1.0f, 3.0f});
    turned.localPose.rotation = glm::angleAxis(0.7f, glm::vec3(0, 1, 0));
    Static(turned);
    const PhysicsBodyHandle cart = world.CreateBody(BodyAt({6.0f, 1.0f, 3.0f}));
    ASSERT_FALSE(world.CreateCollider(BoxDesc({0.5f, 0.5f, 0.5f}, 40), cart).adjusted);
    ASSERT_FALSE(world.CreateCollider(BoxDesc({0.5f, 0.5f, 0.5f}, 41, {0.0f, 0.0f, 1.0f}), cart).adjusted);
    std::vector<PhysicsOverlap> near;
    int hitsSeen = 0;
    for (int i = 0; i < 400; ++i) {
        const float a = 0.0157f * static_cast<float>(i);
        const glm::vec3 origin(4.0f + 3.0f * std::cos(a * 3), 1.0f + 0.4f * std::sin(a * 5), 1.5f + 3.0f * std::sin(a));
        const glm::vec3 direction(std::cos(a * 7), 0.1f * std::sin(a * 2), std::sin(a * 7));
        const float radius = 0.4f, reach = 1.35f;
        const std::optional<PhysicsHit> hit = world.SphereCast(origin, radius, direction, reach);
        if (!hit) continue;
        ++hitsSeen;
        const glm::vec3 end = origin + glm::normalize(direction) * reach;
        world.OverlapBounds(glm::min(origin, end) - radius, glm::max(origin, end) + radius, near);
        bool listed = false;
        for (const PhysicsOverlap& o : near)
            listed |= o.userKey == hit->userKey;
        ASSERT_TRUE(listed) << "sweep " << i << " hit " << hit->userKey << " outside the bounds found";
    }
    EXPECT_GT(hitsSeen, 50);

    world.OverlapBounds({5.5f, 0.5f, 2.5f}, {6.5f, 1.5f, 3.5f}, near);
    std::vector<std::uint64_t> keys;
    for (const PhysicsOverlap& o : near)
        keys.push_back(o.userKey);
    std::sort(keys.begin(), keys.end());
    EXPECT_EQ(keys, (std::vector<std::uint64_t>{40, 41})) << "a body's parts come with its box, each once";
    world.OverlapBounds({0.8f, 0.8f, -0.2f}, {1.2f, 1.2f, 0.2f}, near);
    EXPECT_TRUE(near.empty()) << "triggers only when asked for";
    world.OverlapBounds({0.8f, 0.8f, -0.2f}, {1.2f, 1.2f, 0.2f}, near, PHYSICS_ALL_LAYERS, QueryTriggers::Collide);
    ASSERT_EQ(near.size(), 1u);
    EXPECT_EQ(near[0].userKey, 20u);
}

TEST_F(PhysicsQueryTest, OverlapSphereReportsEachTouchingColliderOnce) {
    std::vector<PhysicsOverlap> hits;
    // Reads whatever the latest query left in hits. The keys are sorted so that the checks do not
    // depend on the order in which colliders are reported.
    auto keys = [&] {
        std::vector<std::uint64_t> out;
        for (const PhysicsOverlap& h : hits)
            out.push_back(h.userKey);
        std::sort(out.begin(), out.end());
        return out;
    };
    using Keys = std::vector<std::uint64_t>;
    // Centre between the first two boxes, reaching 0.6 m: both faces are 0.5 m away.
    world.OverlapSphere({3.0f, 1.0f, 0.0f}, 0.6f, hits);
    EXPECT_EQ(keys(), (Keys{10, 11}));
    // 0.48 m: 2 cm short of both faces, inside Bullet's contact margin; nothing touches.
    world.OverlapSphere({3.0f, 1.0f, 0.0f}, 0.48f, hits);
    // The two hits of the previous query must be gone as well: each call replaces the contents of
    // the vector.
    EXPECT_EQ(keys(), Keys{});
    world.OverlapSphere({1.0f, 1.0f, 0.0f}, 0.6f, hits);
    // The sphere reaches x = 1.6 and so touches the box that starts at 1.5. It also surrounds the
    // trigger's centre, but triggers are ignored by default.
    EXPECT_EQ(keys(), (Keys{10}));
    world.OverlapSphere({1.0f, 1.0f, 0.0f}, 0.6f, hits, PHYSICS_ALL_LAYERS, QueryTriggers::Collide);
    EXPECT_EQ(keys(), (Keys{10, 20}));
    // Neither the trigger nor the first box is on layer 1, so the mask wins even with Collide.
    world.OverlapSphere({1.0f, 1.0f, 0.0f}, 0.6f, hits, 1u << 1, QueryTriggers::Collide);
    EXPECT_EQ(keys(), Keys{});
}

TEST_F(PhysicsWorldTest, OverlapSphereResolvesTheTouchedPartOfACompound) {
    PhysicsBodyDesc desc = BodyAt({0.0f, 5.0f, 0.0f});
    desc.isKinematic = true;
    const PhysicsBodyHandle body = world.CreateBody(desc);
    ASSERT_FALSE(world.CreateCollider(BoxDesc({1.0f, 1.0f, 1.0f}, 1, {-2.0f, 0.0f, 0.0f}), body).adjusted);
    ASSERT_FALSE(world.CreateCollider(BoxDesc({1.0f, 1.0f, 1.0f}, 2, {2.0f, 0.0f, 0.0f}), body).adjusted);
    std::vector<PhysicsOverlap> hits;
    // The sphere spans x from 1 to 3 and meets only the box at x = 2; its sibling on the same
    // body, 4 m away, must not be reported.
    world.OverlapSphere({2.0f, 5.0f, 0.0f}, 1.0f, hits);
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_EQ(hits[0].userKey, 2u);
}

TEST(PhysicsWorld, BadSizesAreClampedAndReportedWithoutCrashing) {
    const std::vector<glm::vec3> vertices = {{0, 0, 0}, {1, 0, 0}, {0, 0, 1}};
    // Three vertices allow the indices 0 to 2, so 7 points past the end.
    const std::vector<std::uint32_t> badIndices = {0, 1, 7};
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        const char* what;
        PhysicsColliderDesc desc;
    };
    std::vector<Case> cases;
    cases.push_back({"zero box", BoxDesc({0.0f, 1.0f, 1.0f}, 1)});
    cases.push_back({"negative sphere", SphereDesc(-1.0f, 1)});
    PhysicsColliderDesc capsule;
    capsule.shape = ColliderShape::Capsule;
    capsule.height = nan;
    cases.push_back({"nan capsule", capsule});
    PhysicsColliderDesc layer = SphereDesc(1.0f, 1);
    // Query masks are 32 bits wide, so a layer of 40 has no bit to stand for it.
    layer.layer = 40;
    cases.push_back({"layer 40", layer});
    PhysicsColliderDesc mesh;
    mesh.shape = ColliderShape::Mesh;
    mesh.vertices = vertices;
    mesh.indices = badIndices;
    cases.push_back({"index out of range", mesh});
    // The earlier case holds its own copy of the descriptor, so the mesh can be changed and used
    // again.
    mesh.indices = {};
    cases.push_back({"empty mesh", mesh});

    for (const Case& c : cases) {
        PhysicsWorld world;
        const PhysicsBodyHandle body = world.CreateBody(BodyAt({0.0f, 1.0f, 0.0f}));
        // Each bad descriptor is tried both on a body and alone, since a collider can be created
        // either way.
        const PhysicsColliderResult attached = world.CreateCollider(c.desc, body);
        const PhysicsColliderResult alone = world.CreateCollider(c.desc);
        EXPECT_TRUE(attached.adjusted) << c.what;
        EXPECT_TRUE(alone.adjusted) << c.what;
        EXPECT_TRUE(world.IsAlive(attached.handle)) << c.what;
        // Stepping and casting a ray put the corrected shapes to use; a bad size that got through
        // could show up as a height that is not finite.
        for (int i = 0; i < 20; ++i)
            world.Step();
        std::vector<PhysicsHit> hits;
        world.RaycastAll({0.0f, 5.0f, 0.0f}, {0.0f, -1.0f, 0.0f}, 10.0f, hits);
        EXPECT_TRUE(std::isfinite(world.BodyPose(body).position.y)) << c.what;
    }
    PhysicsWorld world;
    // A side of 1 cm is thin but valid, so it has to pass unchanged.
    EXPECT_FALSE(world.CreateCollider(BoxDesc({0.01f, 1.0f, 1.0f}, 1)).adjusted);
}

// A pile of tumbling boxes and balls, with triggers and a push.
void BuildPile(PhysicsWorld& world, std::vector<PhysicsBodyHandle>& bodies) {
    (void)world.CreateCollider(BoxDesc({40.0f, 1.0f, 40.0f}, 1, {0.0f, -0.5f, 0.0f}));
    PhysicsColliderDesc trigger = BoxDesc({3.0f, 1.0f, 3.0f}, 2, {0.0f, 0.5f, 0.0f});
    trigger.isTrigger = true;
    (void)world.CreateCollider(trigger);
    for (int i = 0; i < 30; ++i) {
        // The remainders spread the bodies sideways in uneven patterns and each starts 1.1 m above
        // the last, so the pile collapses through many different contacts.
        PhysicsBodyDesc desc = BodyAt(
            {0.3f * static_cast<float>(i % 3), 1.0f + 1.1f * static_cast<float>(i), 0.2f * static_cast<float>(i % 5)});
        desc.pose.rotation = glm::angleAxis(0.3f * static_cast<float>(i), glm::normalize(glm::vec3(1, 2, 3)));
        const PhysicsBodyHandle body = world.CreateBody(desc);
        (void)world.CreateCollider(i % 2 ? SphereDesc(0.4f, 100 + i) : BoxDesc({0.8f, 0.6f, 1.0f}, 100 + i), body);
        bodies.push_back(body);
    }
}

TEST(PhysicsWorld, SameInputsGiveBitIdenticalPosesAndEvents) {
    // Each run builds its own world, so nothing can carry over from the first to the second.
    auto run = [](std::vector<float>& poses, std::vector<std::uint64_t>& events) {
        PhysicsWorld world;
        std::vector<PhysicsBodyHandle> bodies;
        BuildPile(world, bodies);
        for (int step = 0; step < 300; ++step) {
            if (step == 100) world.AddExplosionForce(bodies[3], 50.0f, {0.0f, 0.0f, 0.0f}, 10.0f, 1.0f);
            world.Step();
            // Each event is packed into one number. The keys go up to 129, so keyB * 10 stays far
            // below 1000000 and the parts cannot mix: keys 1 and 100 give 1001000 plus the phase.
            for (const PhysicsCollisionEvent& e : world.CollisionEvents())
                events.push_back(e.keyA * 1000000 + e.keyB * 10 + static_cast<std::uint64_t>(e.phase));
            for (const PhysicsTriggerEvent& e : world.TriggerEvents())
                events.push_back(e.keyA * 1000000 + e.keyB * 10 + static_cast<std::uint64_t>(e.phase));
        }
        for (const PhysicsBodyHandle b : bodies) {
            const PhysicsPose p = world.BodyPose(b);
            poses.insert(poses.end(), {p.position.x, p.position.y, p.position.z, p.rotation.x, p.rotation.y,
                                       p.rotation.z, p.rotation.w});
        }
    };
    std::vector<float> posesA, posesB;
    std::vector<std::uint64_t> eventsA, eventsB;
    run(posesA, eventsA);
    run(posesB, eventsB);
    // The sizes must match before memcmp, which reads as many bytes from the second vector as the
    // first one holds.
    ASSERT_EQ(posesA.size(), posesB.size());
    // Comparing bytes is stricter than comparing floats: even 0.0 against -0.0 would fail.
    EXPECT_EQ(std::memcmp(posesA.data(), posesB.data(), posesA.size() * sizeof(float)), 0);
    EXPECT_EQ(eventsA, eventsB);
    // Two empty lists would also be equal, so this makes sure the pile really produced events.
    EXPECT_GT(eventsA.size(), 100u);
}

} // namespace
} // namespace platform
