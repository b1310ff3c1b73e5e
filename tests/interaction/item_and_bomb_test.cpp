// Loose goods (noises, breaking, the player's push, settling pieces) and bombs (fuse, blast,
// clean-up).

#include "enemies/Zadizu.h"
#include "interaction/Bomb.h"
#include "interaction/BreakSettler.h"
#include "interaction/Item.h"
#include "platform/physics/collision.h"
#include "platform/physics/rigidbody.h"
#include "tests/interaction/interaction_world.h"

#include <glm/glm.hpp>

#include <vector>

namespace game::test {
namespace {

// Centred at -0.5 with a height of 1, so its upper face lies at y = 0.
Json Floor() {
    return Wall("Floor", Vec(0, -0.5f, 0), Vec(20, 1, 20));
}
// Kinematic by default, so physics does not push her about; the blast test passes false and a mass
// of 1 to make the push measurable.
Json ZadizuAt(Json position, bool kinematic = true, float mass = 60) {
    return Thing("Zadizu", "Enemy", std::move(position), Vec(0.4f, 1.8f, 0.4f),
                 {Body(kinematic, false, mass), {{"type", "Zadizu"}}});
}

class ItemTest : public InteractionWorld {
protected:
    // An impact as the physics reports it: a collision with `other` at the given speed.
    void Hit(std::string_view item, std::string_view other, float speed) {
        // Only the other object and the relative speed are filled in, and the handler is called
        // directly. The two objects need not touch, which lets a test set the speed exactly.
        platform::Collision c;
        c.gameObject = &Object(other);
        c.relativeVelocity = {0, -speed, 0};
        Component<Item>(item).OnCollisionEnter(c);
    }
    // Counts the clip that StandardObjects gives the game manager as its ItemDrop.
    int Noises() const { return sounds.Count("Drop"); }
    bool Chasing() { return Component<Zadizu>("/Zadizu").currentState == AIState::Chase; }
};

TEST_F(ItemTest, ImpactsMakeANoiseFromSpeedTwoAndBreakFromSpeedTen) {
    struct Case {
        float speed;
        int noises; // the break makes a second drop sound of its own
        bool broken;
    };
    for (Case c : {Case{1.9f, 0, false}, Case{2.0f, 1, false}, Case{9.99f, 1, false}, Case{10.0f, 2, true}}) {
        SCOPED_TRACE(c.speed);
        Reopen();
        Load({Player(), Wall("Shelf", Vec(0, 0, 5), Vec(1, 1, 1)), Good("Tin", Vec(0, 1, 2)), ZadizuAt(Vec(5, 1, 5))});
        Frames(1);
        Hit("/Tin", "/Shelf", c.speed);
        Frames(1);
        EXPECT_EQ(Noises(), c.noises);
        EXPECT_EQ(Chasing(), c.noises > 0);
        // Breaking removes the Item component but keeps the object, so a missing component is the
        // sign of a broken good.
        EXPECT_EQ(Object("/Tin").GetComponent<Item>() == nullptr, c.broken);
        EXPECT_TRUE(Exists("/Tin")); // a broken good stays in the scene
    }
}

TEST_F(ItemTest, OneGoodMakesAtMostOneNoisePerQuarterSecond) {
    struct Case {
        double gap;
        int noises;
    };
    // The gaps lie on either side of 0.25 s. The speed of 5 is enough for a noise but not for a
    // break, whose extra sound would spoil the count.
    for (Case c : {Case{0.2, 1}, Case{0.3, 2}}) {
        SCOPED_TRACE(c.gap);
        Reopen();
        Load({Player(), Wall("Shelf", Vec(0, 0, 5), Vec(1, 1, 1)), Good("Tin", Vec(0, 1, 2))});
        Frames(1);
        Hit("/Tin", "/Shelf", 5);
        Run(c.gap);
        Hit("/Tin", "/Shelf", 5);
        EXPECT_EQ(Noises(), c.noises);
    }
}

TEST_F(ItemTest, ThePlayerWalkingIntoAGoodNudgesItAwaySlightlyUpwardsWithANoise) {
    Load({Player(),
          Thing("Tin", "Item", Vec(2, 0, 0), Vec(0.2f, 0.2f, 0.2f), {Body(false, false, 1), {{"type", "Item"}}}),
          ZadizuAt(Vec(5, 1, 5))});
    auto& body = Component<platform::Rigidbody>("/Tin");
    Frames(1);
    // A speed of 0.5 is below the noise limit of 2, so the noise expected here comes from the
    // player's push and not from the impact.
    Hit("/Tin", "/Player", 0.5f);
    Frames(1);
    // The tin lies along +X from the player; 0.15 is added upwards, and the direction is
    // normalised before scaling, giving about (3.96, 0.59, 0). Gravity is off, so the stepped
    // frame does not change it.
    const platform::Vec3 expected = glm::normalize(platform::Vec3(1, 0.15f, 0)) * 4.0f; // 4 N s on 1 kg
    EXPECT_LT(glm::length(body.velocity() - expected), 0.01f) << body.velocity().x << " " << body.velocity().y;
    EXPECT_EQ(Noises(), 1);
    EXPECT_TRUE(Chasing());
}

TEST_F(ItemTest, HeldOrUnbreakableGoodsDoNotBreak) {
    Load({Player(), Wall("Shelf", Vec(0, 0, 5), Vec(1, 1, 1)), Good("Held", Vec(0, 1, 2)),
          Good("Sturdy", Vec(1, 1, 2))});
    Component<Item>("/Sturdy").IsBreakable = false;
    Frames(1);
    Component<Item>("/Held").SetHeldState(true);
    // Twice the breaking speed, yet a held good must neither break nor make a noise.
    Hit("/Held", "/Shelf", 20);
    Frames(1);
    EXPECT_EQ(Noises(), 0);
    EXPECT_NE(Object("/Held").GetComponent<Item>(), nullptr);

    // The unbreakable good still clatters once from the impact. The direct BreakItem call must
    // then do nothing: no second sound, no lost Item and no BreakSettler.
    Hit("/Sturdy", "/Shelf", 20);
    Component<Item>("/Sturdy").BreakItem();
    Frames(1);
    EXPECT_EQ(Noises(), 1);
    EXPECT_NE(Object("/Sturdy").GetComponent<Item>(), nullptr);
    EXPECT_EQ(Object("/Sturdy").GetComponent<BreakSettler>(), nullptr);
}

TEST_F(ItemTest, ABrokenJarsPiecesScatterAndFreezeOnlyAfterThreeSecondsAtRest) {
    Load({Player(), Floor(), {{"name", "Jar"}, {"template", "GoodsJar"}, {"position", Vec(0, 0.11f, 3)}}});
    Run(0.5);
    std::vector<platform::Rigidbody*> pieces;
    Object("/Jar").GetComponentsInChildren(pieces);
    // The three bodies are the jar's own and its two shards.
    ASSERT_EQ(pieces.size(), 3u);
    Component<Item>("/Jar").BreakItem();
    const double brokeAt = world->time().scaledTimeExact();
    Frames(1);
    EXPECT_EQ(Object("/Jar").GetComponent<Item>(), nullptr);
    EXPECT_EQ(sounds.Count("Break"), 1);

    // Every piece is loose; none is frozen before three seconds have passed.
    std::vector<double> frozenAt(pieces.size(), -1);
    // Ten seconds of frames. Each piece's first frozen moment is noted once, measured from the
    // break; a piece that never freezes keeps -1 and fails the check below.
    for (int frame = 0; frame < 600; ++frame) {
        for (std::size_t i = 0; i < pieces.size(); ++i)
            if (frozenAt[i] < 0 && pieces[i]->isKinematic) frozenAt[i] = world->time().scaledTimeExact() - brokeAt;
        Frames(1);
    }
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_GE(frozenAt[i], 3.0);
        EXPECT_TRUE(pieces[i]->isKinematic);
        EXPECT_EQ(pieces[i]->velocity(), platform::Vec3(0, 0, 0));
    }
    // The settler's count must be back at zero once the pieces are frozen.
    EXPECT_EQ(Component<BreakSettler>("/Jar").settling, 0);
}

TEST_F(ItemTest, AJarsShardsSleepInsideItWhileItIsMovedAndWakeWhenItBreaks) {
    Load({Player(), Floor(), {{"name", "Jar"}, {"template", "GoodsJar"}, {"position", Vec(0, 0.11f, 3)}}});
    Run(3);
    std::vector<platform::Rigidbody*> shards;
    Object("/Jar").GetComponentsInChildren(shards);
    // The search also returns the jar's own body, which is removed so that only the shards are
    // checked.
    std::erase(shards, Object("/Jar").GetComponent<platform::Rigidbody>());
    ASSERT_EQ(shards.size(), 2u);
    EXPECT_TRUE(Object("/Jar").GetComponent<platform::Rigidbody>()->IsSleeping());
    // Carried about (moved by its transform every frame), the jar takes its shards along asleep.
    for (int frame = 1; frame <= 30; ++frame) {
        // Moves 2 cm a frame, about 1.2 m/s, at a height of 0.6 m. Setting the position each frame
        // also holds the jar up.
        Object("/Jar").transform().SetPosition({0.02f * static_cast<float>(frame), 0.6f, 3});
        Frames(1);
        for (platform::Rigidbody* shard : shards) {
            ASSERT_TRUE(shard->isKinematic);
            ASSERT_TRUE(shard->IsSleeping()) << shard->gameObject().name() << " at frame " << frame;
        }
    }
    // Broken in mid-air right after the carrying, so the shards must turn from sleeping and
    // kinematic to loose and moving within one frame.
    Component<Item>("/Jar").BreakItem();
    Frames(1);
    for (platform::Rigidbody* shard : shards) {
        SCOPED_TRACE(shard->gameObject().name());
        EXPECT_FALSE(shard->isKinematic);
        EXPECT_FALSE(shard->IsSleeping());
        EXPECT_GT(glm::length(shard->velocity()), 0.1f);
    }
}

TEST_F(ItemTest, AGoodThrownAtAWallBreaksAtSpeedTwelveAndOnlyClattersAtFive) {
    struct Case {
        float speed;
        bool broken;
    };
    for (Case c : {Case{12, true}, Case{5, false}}) {
        SCOPED_TRACE(c.speed);
        Reopen();
        Load({Player(), Wall("Wall", Vec(0, 1, 4), Vec(3, 3, 0.2f)), Good("Tin", Vec(0, 1, 2))});
        auto& body = Component<platform::Rigidbody>("/Tin");
        // Good makes a kinematic body, so it is released before it is given a speed.
        body.SetKinematic(false);
        body.SetVelocity({0, 0, c.speed});
        // The gap between tin and wall is 1.8 m, from z = 2.1 to 3.9: the fast throw covers it in
        // 0.15 s and the slow one in 0.36 s, so both hit within this time.
        Run(0.5);
        EXPECT_EQ(Object("/Tin").GetComponent<Item>() == nullptr, c.broken);
        // A lower bound only, since real contacts may repeat and a break adds a sound of its own.
        EXPECT_GE(Noises(), 1);
    }
}

// ---- bombs ------------------------------------------------------------------------

Json BombAt(std::string name, Json position) {
    // The effect refers to the template Flash, which only BombScene adds, so scenes with bombs are
    // built through that function and not through Load.
    return Thing(std::move(name), "Bomb", std::move(position), Vec(0.2f, 0.2f, 0.2f),
                 {Body(false, false), {{"type", "Bomb"}, {"blastEffect", "template:Flash"}}});
}

std::string BombScene(std::vector<Json> objects) {
    // SceneText writes no templates, so its text is parsed again to add them beside the objects.
    Json scene = Json::parse(SceneText(objects));
    scene["templates"] = {{"Flash", {{"name", "Flash"}}}};
    return scene.dump();
}

int Flashes(const platform::World& world) {
    int n = 0;
    // Looks at root objects only; a Flash placed under another object would not be counted.
    for (const platform::GameObject* o : world.roots())
        n += o->name() == "Flash";
    return n;
}

class BombTest : public ItemTest {};

TEST_F(BombTest, TheBlastDestroysGoodsAndBombsWithinReachPushesZadizuAndIsCleanedUp) {
    // The bomb sits at (0, 1, 3); its blast reaches 0.6 m.
    LoadSceneText(BombScene({Player(), BombAt("Bomb", Vec(0, 1, 3)), Good("Near 1", Vec(0.4f, 1, 3)),
                             Good("Near 2", Vec(-0.4f, 1, 3)), Good("Near 3", Vec(0, 1, 3.4f)),
                             BombAt("Other bomb", Vec(0, 1.4f, 3)), Good("Far", Vec(0, 1, 4)),
                             ZadizuAt(Vec(0, 1, 2.6f), false, 1)}));
    auto& bomb = Component<Bomb>("/Bomb");
    auto& zadizu = Component<Zadizu>("/Zadizu");
    Frames(1);
    // BombAt asks for a dynamic body, so it is the bomb itself that holds still until it is
    // thrown.
    EXPECT_TRUE(Component<platform::Rigidbody>("/Bomb").isKinematic);

    bomb.Throw({0, 0, 0}); // dropped where it is: no impulse
    EXPECT_TRUE(bomb.fuseBurning());
    // Stops just short of the 2 s fuse; the 0.2 s run below carries the time past it to 2.1 s.
    Run(1.9);
    for (const char* p : {"/Near 1", "/Near 2", "/Near 3", "/Other bomb", "/Far"})
        EXPECT_TRUE(Exists(p)) << p;
    EXPECT_EQ(Flashes(*world), 0);

    Run(0.2);
    for (const char* p : {"/Near 1", "/Near 2", "/Near 3", "/Other bomb"})
        EXPECT_FALSE(Exists(p)) << p;
    // Far is 1 m from the bomb, beyond the reach, while the destroyed goods and the other bomb are
    // 0.4 m away.
    EXPECT_TRUE(Exists("/Far"));
    EXPECT_TRUE(Exists("/Bomb"));
    EXPECT_EQ(Flashes(*world), 1);
    EXPECT_TRUE(Exists("/Zadizu"));
    EXPECT_EQ(zadizu.currentHealth, zadizu.maxHealth);
    // She stands on the bomb's -Z side, so the push drives her further that way, while her health
    // stays full.
    EXPECT_LT(Component<platform::Rigidbody>("/Zadizu").velocity().z, -0.1f);

    // Reaches 4.1 s after the throw, just past the clean-up at 4 s that removes the bomb and its
    // flash.
    Run(2.0);
    EXPECT_FALSE(Exists("/Bomb"));
    EXPECT_EQ(Flashes(*world), 0);
}

TEST_F(BombTest, ABombThatAnotherBlastDestroysTakesItsOwnEffectWithIt) {
    // Three metres apart, the second bomb is out of reach when the first one blasts at 2 s.
    LoadSceneText(BombScene({Player(), BombAt("First", Vec(0, 1, 3)), BombAt("Second", Vec(3, 1, 3))}));
    Frames(1);
    Component<Bomb>("/First").Throw({0, 0, 0});
    Run(1);
    Component<Bomb>("/Second").Throw({0, 0, 0});
    Run(1.1); // the first has blasted; its effect shows until its clean-up at 4 s
    EXPECT_EQ(Flashes(*world), 1);
    // Moved only now, at 2.1 s, after the first blast, which would otherwise destroy it. At 0.3 m
    // it is near enough to destroy the first bomb when it blasts at 3 s, before that one's own
    // clean-up.
    world->Teleport(Object("/Second"), {0.3f, 1, 3});
    Run(1.0); // the second blasts next to the first and destroys it
    EXPECT_FALSE(Exists("/First"));
    EXPECT_EQ(Flashes(*world), 1); // only the second's own effect is left
    // Ends at 5.2 s; the second bomb was thrown at 1 s, so its clean-up falls at 5 s.
    Run(2.1);
    EXPECT_FALSE(Exists("/Second"));
    EXPECT_EQ(Flashes(*world), 0);
}

} // namespace
} // namespace game::test
