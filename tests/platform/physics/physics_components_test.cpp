#include "platform/physics/collider.h"
#include "platform/physics/physics_system.h"
#include "platform/physics/rigidbody.h"

#include <gtest/gtest.h>

using namespace platform;

namespace {

// Counts the physics callbacks its object receives.
class ContactRecorder : public Component {
public:
    // The counts run from creation on, so a test that needs a fresh count sets the field back to
    // zero itself.
    int enters = 0, stays = 0, exits = 0, hits = 0, touching = 0;
    float lastSpeed = 0;
    Collider* lastOther = nullptr;
    void OnTriggerEnter(Collider& other) override {
        ++enters;
        lastOther = &other;
    }
    void OnTriggerStay(Collider&) override { ++stays; }
    void OnTriggerExit(Collider&) override { ++exits; }
    void OnCollisionStay(const Collision&) override { ++touching; }
    void OnCollisionEnter(const Collision& c) override {
        ++hits;
        lastSpeed = glm::length(c.relativeVelocity);
        lastOther = c.collider;
    }
};

class PhysicsComponents : public ::testing::Test {
protected:
    PhysicsComponents() {
        // The warnings are read back from the capture by the bad-size test, so capturing has to
        // start before any object is built.
        world.log.SetConsole(false);
        world.log.StartCapture();
        physics = &world.AddService<Physics>(world);
    }

    GameObject& Floor() {
        GameObject& floor = world.CreateObject("Floor");
        // A height of 1 centred at -0.5 puts the top at y = 0, so a unit box at rest has its
        // centre at y = 0.5.
        floor.transform().SetPosition({0, -0.5f, 0});
        floor.AddComponent<BoxCollider>().size = {20, 1, 20};
        return floor;
    }

    // A dynamic box; fields set before its components wake up.
    GameObject& Box(const char* name, Vec3 at, float size = 1) {
        world.BeginBuild();
        GameObject& box = world.CreateObject(name);
        box.transform().SetPosition(at);
        box.AddComponent<Rigidbody>();
        box.AddComponent<BoxCollider>().size = {size, size, size};
        world.EndBuild();
        return box;
    }

    void Run(float seconds) {
        // Adding 0.5 rounds to the nearest whole step, so a quotient that lands just under an
        // integer loses none: 0.1 s gives 5 steps and 0.04 s gives 2.
        for (int i = 0; i < static_cast<int>(seconds / 0.02f + 0.5f); ++i)
            world.Step(0.02f);
    }

    World world;
    Physics* physics = nullptr;
};

TEST_F(PhysicsComponents, DynamicBoxFallsAndRestsOnAStaticFloorWithItsTransformFollowing) {
    Floor();
    GameObject& box = Box("Box", {0, 3, 0});
    Run(3);
    EXPECT_NEAR(box.transform().position().y, 0.5f, 0.03f);
    EXPECT_NEAR(glm::length(box.GetComponent<Rigidbody>()->velocity()), 0.0f, 0.05f);
}

TEST_F(PhysicsComponents, CollidersOfChildObjectsMoveWithTheirBody) {
    Floor();
    world.BeginBuild();
    GameObject& cart = world.CreateObject("Cart");
    cart.transform().SetPosition({0, 2, 0});
    cart.AddComponent<Rigidbody>();
    GameObject& basket = world.CreateObject("Basket", &cart);
    basket.transform().SetLocalPosition({0, 0.5f, 0});
    basket.AddComponent<BoxCollider>();
    world.EndBuild();
    Run(2);
    // The basket's collider (0.5 above the body) rests on the floor: body at 0.
    EXPECT_NEAR(cart.transform().position().y, 0.0f, 0.05f);
    RaycastHit hit;
    ASSERT_TRUE(physics->Raycast({0, 5, 0}, {0, -1, 0}, hit));
    // The hit names the object that holds the collider, while its rigidbody is the one found on
    // the parent.
    EXPECT_EQ(&hit.gameObject(), &basket);
    EXPECT_EQ(hit.rigidbody, cart.GetComponent<Rigidbody>());
}

TEST_F(PhysicsComponents, TriggerCallbacksReachDisabledComponentsAndDeactivationSendsNoExit) {
    world.BeginBuild();
    GameObject& zone = world.CreateObject("Zone");
    auto& volume = zone.AddComponent<BoxCollider>();
    volume.isTrigger = true;
    volume.size = {2, 2, 2};
    auto& heard = zone.AddComponent<ContactRecorder>();
    // The recorder is switched off before it wakes, yet it is still expected to count trigger
    // callbacks.
    heard.SetEnabled(false);
    world.EndBuild();
    GameObject& ball = Box("Ball", {0, 0, 0}, 0.5f);
    ball.GetComponent<Rigidbody>()->SetUseGravity(false);
    Run(0.1f);
    EXPECT_EQ(heard.enters, 1);
    EXPECT_GT(heard.stays, 0);
    EXPECT_EQ(heard.lastOther, ball.GetComponent<BoxCollider>());
    // The ball vanishes while inside the zone, and that must not count as leaving it.
    ball.SetActive(false);
    Run(0.1f);
    EXPECT_EQ(heard.exits, 0);
    // Coming back starts a new contact, so a second enter arrives although no exit was sent in
    // between.
    ball.SetActive(true);
    Run(0.04f);
    EXPECT_EQ(heard.enters, 2);
    // At x = 10 the ball is far outside the zone, which ends at x = 1, so this is a real exit.
    world.Teleport(ball, {10, 0, 0});
    Run(0.04f);
    EXPECT_EQ(heard.exits, 1);
}

TEST_F(PhysicsComponents, CollisionReportsTheApproachSpeedBeforeTheBounce) {
    Floor();
    // The bottom of the box starts 5 m above the floor, so it lands at about sqrt(2 * 9.81 * 5) =
    // 9.9 m/s.
    GameObject& ball = Box("Ball", {0, 5.25f, 0}, 0.5f);
    auto& rec = ball.AddComponent<ContactRecorder>();
    Run(1.5f);
    EXPECT_EQ(rec.hits, 1);
    EXPECT_NEAR(rec.lastSpeed, 9.9f, 0.35f);
    EXPECT_EQ(&rec.lastOther->gameObject(), world.Find("/Floor"));
}

TEST_F(PhysicsComponents, QueriesFilterByLayerAndIgnoreTriggersUnlessAsked) {
    GameObject& near = Box("Near", {0, 0, 2});
    GameObject& far = Box("Far", {0, 0, 5});
    near.SetLayer(3);
    // The collider is refreshed after the layer change, because the masked ray below depends on
    // the new layer.
    near.GetComponent<BoxCollider>()->Refresh();
    GameObject& ghost = world.CreateObject("Ghost");
    ghost.transform().SetPosition({0, 0, 1});
    ghost.AddComponent<BoxCollider>().SetTrigger(true);
    // No step runs in this test, so the queries have to find the objects as they were just built.
    for (auto* o : {&near, &far})
        o->GetComponent<Rigidbody>()->SetKinematic(true);
    auto all = physics->RaycastAll({0, 0, -1}, {0, 0, 1});
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(&all[0].gameObject(), &near);
    EXPECT_EQ(&all[1].gameObject(), &far);
    RaycastHit hit;
    // The mask has every bit but bit 3, which hides the nearer box and lets the ray reach the far
    // one.
    ASSERT_TRUE(physics->Raycast({0, 0, -1}, {0, 0, 1}, hit, 100, ~(1u << 3)));
    EXPECT_EQ(&hit.gameObject(), &far);
    ASSERT_TRUE(
        physics->Raycast({0, 0, -1}, {0, 0, 1}, hit, 100, PHYSICS_ALL_LAYERS, QueryTriggerInteraction::Collide));
    EXPECT_EQ(&hit.gameObject(), &ghost);
    // The sphere starts at z = 1.4 and would also reach a unit-sized ghost, which ends at z = 1.5;
    // the default trigger setting keeps that one out.
    auto around = physics->OverlapSphere({0, 0, 2}, 0.6f);
    ASSERT_EQ(around.size(), 1u);
    EXPECT_EQ(&around[0]->gameObject(), &near);
}

TEST_F(PhysicsComponents, KinematicBodyFollowsItsTransformAndPushesADynamicOne) {
    Floor();
    GameObject& pusher = Box("Pusher", {-2, 0.5f, 0});
    pusher.GetComponent<Rigidbody>()->SetKinematic(true);
    GameObject& crate = Box("Crate", {0, 0.5f, 0});
    Run(0.5f);
    for (int i = 0; i < 50; ++i) {
        // Moves of 0.04 m per 0.02 s step make 2 m/s. The last pass has i = 49, which ends at -2 +
        // 1.96 = -0.04.
        pusher.transform().SetPosition({-2 + i * 0.04f, 0.5f, 0});
        world.Step(0.02f);
    }
    EXPECT_NEAR(pusher.transform().position().x, -0.04f, 1e-4f);
    // The pusher's face ends at x = 0.46, so a unit crate in front of it has its centre near 0.96
    // or beyond.
    EXPECT_GT(crate.transform().position().x, 0.8f);
}

TEST_F(PhysicsComponents, ImpulsesAndExplosionsPushBodies) {
    GameObject& a = Box("A", {0, 0, 0});
    GameObject& b = Box("B", {3, 0, 0});
    for (auto* o : {&a, &b})
        o->GetComponent<Rigidbody>()->SetUseGravity(false);
    a.GetComponent<Rigidbody>()->AddForce({0, 0, 20}, ForceMode::Impulse);
    // No step has run: an impulse changes the velocity at once, and 20 on a body of mass 1 gives
    // 20 m/s.
    EXPECT_NEAR(a.GetComponent<Rigidbody>()->velocity().z, 20.0f, 1e-3f);
    // The body is 1 m from a blast of radius 2, so half the force remains: 10 * (1 - 1/2) = 5.
    b.GetComponent<Rigidbody>()->AddExplosionForce(10, {2, 0, 0}, 2, 0, ForceMode::Impulse);
    EXPECT_NEAR(b.GetComponent<Rigidbody>()->velocity().x, 5.0f, 1e-3f);
    // At 10 m the body is outside the radius of 2, so its x velocity must stay at zero.
    a.GetComponent<Rigidbody>()->AddExplosionForce(10, {10, 0, 0}, 2, 0, ForceMode::Impulse);
    EXPECT_NEAR(a.GetComponent<Rigidbody>()->velocity().x, 0.0f, 1e-6f);
}

TEST_F(PhysicsComponents, BadSizesWarnAndTheRestOfTheSceneWorks) {
    Floor();
    world.BeginBuild();
    GameObject& flat = world.CreateObject("Flat");
    flat.AddComponent<BoxCollider>().size = {1, 0, -2};
    world.EndBuild();
    bool warned = false;
    // The log is searched before any step, so the warning has to come while the object is being
    // built.
    for (const auto& l : world.log.Captured())
        if (l.level == LogLevel::Warning && l.msg.find("\"Flat\" has an invalid size") != std::string::npos)
            warned = true;
    EXPECT_TRUE(warned);
    world.BeginBuild();
    GameObject& bare = world.CreateObject("Bare");
    // At x = 5 the floor, which reaches x = 10, is still below the body, so only the lack of a
    // collider lets it fall past.
    bare.transform().SetPosition({5, 2, 0});
    bare.AddComponent<Rigidbody>();
    world.EndBuild();
    GameObject& box = Box("Box", {0, 2, 0});
    Run(1.5f);
    EXPECT_NEAR(box.transform().position().y, 0.5f, 0.03f);
    EXPECT_LT(bare.transform().position().y, 0.0f); // no collider: falls through everything
    EXPECT_TRUE(world.log.Contains(LogLevel::Warning, "Rigidbody on \"Bare\" has no collider; it touches nothing"));
}

TEST_F(PhysicsComponents, DestroyingABodyTurnsItsChildCollidersStatic) {
    world.BeginBuild();
    GameObject& door = world.CreateObject("Door");
    door.AddComponent<Rigidbody>().isKinematic = true;
    GameObject& leaf = world.CreateObject("Leaf", &door);
    leaf.AddComponent<BoxCollider>();
    world.EndBuild();
    // Only the component goes; the door and its child stay, and the child's collider must remain
    // hittable without a body.
    world.Destroy(*door.GetComponent<Rigidbody>());
    world.Step(0.02f);
    EXPECT_EQ(physics->bodyCount(), 0u);
    EXPECT_TRUE(physics->Raycast({0, 5, 0}, {0, -1, 0}));
    // The step after this move carries the new transform to the collider, so the rays are cast
    // only after it.
    leaf.transform().SetPosition({4, 0, 0});
    world.Step(0.02f);
    EXPECT_FALSE(physics->Raycast({0, 5, 0}, {0, -1, 0}));
    EXPECT_TRUE(physics->Raycast({4, 5, 0}, {0, -1, 0}));
}

TEST_F(PhysicsComponents, APieceNestedInABodyNeverPushesItSoTheBodyFallsAsleep) {
    Floor();
    world.BeginBuild();
    GameObject& jar = world.CreateObject("Jar");
    jar.transform().SetPosition({0, 0.5f, 0});
    jar.AddComponent<Rigidbody>();
    jar.AddComponent<BoxCollider>();
    GameObject& shard = world.CreateObject("Shard", &jar);
    shard.transform().SetLocalPosition({0.1f, 0, 0}); // inside the jar's box
    // The shard spans x from -0.05 to 0.25, wholly inside the jar. If the two collided, the
    // contact would keep pushing the jar and it could not sleep.
    shard.AddComponent<Rigidbody>().isKinematic = true;
    shard.AddComponent<BoxCollider>().size = {0.3f, 0.3f, 0.3f};
    world.EndBuild();
    Run(4);
    EXPECT_TRUE(jar.GetComponent<Rigidbody>()->IsSleeping());
    EXPECT_NEAR(jar.transform().position().x, 0.0f, 1e-3f);
    // The rule is between the piece and its owner only: the piece still stops a thrown box.
    GameObject& ball = Box("Ball", {3, 0.5f, 0}, 0.2f);
    ball.GetComponent<Rigidbody>()->SetVelocity({-6, 0, 0});
    Run(1);
    EXPECT_GT(ball.transform().position().x, 0.4f);
}

TEST_F(PhysicsComponents, ASleepingBodySendsNoStayUntilItWakes) {
    Floor();
    GameObject& box = Box("Box", {0, 0.5f, 0});
    auto& rec = box.AddComponent<ContactRecorder>();
    Run(4);
    ASSERT_TRUE(box.GetComponent<Rigidbody>()->IsSleeping());
    // Stays were counted while the box settled, so the count is cleared once it sleeps.
    rec.touching = 0;
    Run(1);
    EXPECT_EQ(rec.touching, 0);
    // Falling asleep in contact is not a separation, so no exit is sent either.
    EXPECT_EQ(rec.exits, 0);
    // The velocity change wakes the box, and stays resume for the contact it still has.
    box.GetComponent<Rigidbody>()->AddForce({1, 0, 0}, ForceMode::VelocityChange);
    Run(0.2f);
    EXPECT_GT(rec.touching, 0);
}

} // namespace

namespace {

TEST_F(PhysicsComponents, ARepeatedRayAnswersAfreshOnceAnythingChanged) {
    // The same ray again and again, as every pickup casts the view ray each frame: each change
    // to the world between two casts shows in the second.
    GameObject& wall = world.CreateObject("Wall");
    wall.transform().SetPosition({0, 1, 5});
    BoxCollider& wallBox = wall.AddComponent<BoxCollider>();
    wallBox.size = {4, 4, 0.2f};
    const Vec3 eye{0, 1, 0}, ahead{0, 0, 1};
    auto seen = [&]() -> std::string {
        RaycastHit hit;
        return physics->Raycast(eye, ahead, hit, 10) ? hit.collider->gameObject().name() : "nothing";
    };
    EXPECT_EQ(seen(), "Wall");
    EXPECT_EQ(seen(), "Wall");
    GameObject& crate = Box("Crate", {0, 1, 2});
    EXPECT_EQ(seen(), "Crate") << "a body made between two casts";
    crate.GetComponent<BoxCollider>()->SetEnabled(false);
    EXPECT_EQ(seen(), "Wall") << "its collider switched off";
    crate.GetComponent<BoxCollider>()->SetEnabled(true);
    EXPECT_EQ(seen(), "Crate");
    crate.transform().SetPosition({3, 1, 2});
    Run(0.02f);
    EXPECT_EQ(seen(), "Wall") << "moved aside by a step";
    RaycastHit hit;
    EXPECT_FALSE(physics->Raycast(eye, ahead, hit, 10, ~1u)) << "another mask, another answer";
    EXPECT_FALSE(physics->Raycast(eye, ahead, hit, 4)) << "a shorter ray";
    world.Destroy(wall);
    Run(0.02f);
    EXPECT_EQ(seen(), "nothing") << "destroyed";
}

} // namespace
