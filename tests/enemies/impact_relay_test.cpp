// Goods thrown at an enemy's body reach the level's listeners: a hit goal counts them and a ghost
// takes damage, once per throw, and only from goods that arrive fast enough.
#include "tests/enemies/hunt_world.h"

#include "enemies/EnemyHealth.h"
#include "enemies/ImpactRelay.h"
#include "gameplay/ZadizuHitManager.h"
#include "platform/physics/rigidbody.h"

namespace game::test {
namespace {

using platform::Vec3;

// Throws tagged and untagged bodies at a kinematic ghost and follows the result through the
// relay's hit count to its two listeners. The level text wires them up: RegisterHit on the goal
// takes no argument, TakeDamage on the ghost gets 40 for a hit. Both throwable bodies have gravity
// off, so they fly straight along the velocity they are given. The ghost starts to move once it is
// hurt, so positions are worked out afresh for a throw.
const char* RELAY_LEVEL = R"({ "name": "Relay", "navigation": { "agentRadius": 0.35 },
  "objects": [
    { "name": "Floor", "static": true, "position": [0, -0.1, 0],
      "components": [ { "type": "BoxCollider", "size": [30, 0.2, 30] } ] },
    { "name": "Counter", "components": [ { "type": "Text" } ] },
    { "name": "Goal", "components": [
        { "type": "ZadizuHitManager", "HitItemCounterText": "/Counter#Text", "zadizuHitItem": 2 } ] },
    { "name": "Player", "position": [10, 0, 10] },
    { "name": "Ghost", "position": [0, 0, 0], "tag": "Enemy", "components": [
        { "type": "CapsuleCollider", "center": [0, 0.9, 0], "radius": 0.35, "height": 1.8 },
        { "type": "Rigidbody", "isKinematic": true },
        { "type": "NavMeshAgent", "speed": 1 },
        { "type": "EnemyHealth", "agent": "./#NavMeshAgent", "player": "/Player" },
        { "type": "ImpactRelay", "onHit": [
            { "target": "/Goal#ZadizuHitManager", "method": "RegisterHit" },
            { "target": "./#EnemyHealth", "method": "TakeDamage", "arg": 40 } ] } ] },
    { "name": "Tin", "tag": "Item", "position": [0, 1, -3], "components": [
        { "type": "BoxCollider", "size": [0.2, 0.2, 0.2] }, { "type": "Rigidbody", "mass": 0.5, "useGravity": false } ] },
    { "name": "Brick", "tag": "Untagged", "position": [2, 1, -3], "components": [
        { "type": "BoxCollider", "size": [0.2, 0.2, 0.2] }, { "type": "Rigidbody", "mass": 0.5, "useGravity": false } ] }
  ] })";

class Relay : public HuntWorld {
protected:
    void SetUp() override { ASSERT_TRUE(LoadSceneText(RELAY_LEVEL)) << LogText(); }
    // Sends an object from `from` (beside the ghost) straight at its chest at `speed` m/s.
    void Throw(std::string_view path, Vec3 from, float speed) {
        const Vec3 chest = Where("/Ghost") + Vec3{0, 1, 0};
        // The caller gives the start relative to the ghost, which may have moved since the last
        // throw; it becomes a world position here, before it is used for the direction.
        from += Where("/Ghost");
        Place(path, from);
        Get<platform::Rigidbody>(path).SetVelocity(glm::normalize(chest - from) * speed);
        // At 9 m/s the 3 m take about a third of a second, so the rest of the run leaves time for
        // a bounce to show up as a second hit.
        Run(1.0);
    }
    ImpactRelay& relay() { return Get<ImpactRelay>("/Ghost"); }
};

TEST_F(Relay, AFastThrowCountsOnceForTheGoalAndHurtsTheGhost) {
    Throw("/Tin", {0, 1, -3}, 9);
    EXPECT_EQ(relay().hits, 1) << "a bounce off the body does not count twice";
    EXPECT_EQ(Get<ZadizuHitManager>("/Goal").currentHits, 1);
    EXPECT_EQ(Get<platform::Text>("/Counter").text(), "1 / 2");
    // One hit of 40 leaves 60 of 100, the second below leaves 20. A double count would show here
    // as well.
    EXPECT_FLOAT_EQ(Get<EnemyHealth>("/Ghost").currentHealth, 60);
    EXPECT_TRUE(Get<EnemyHealth>("/Ghost").isChasing) << "a hurt ghost pursues";

    Throw("/Tin", {0, 1, 3}, 9); // the ghost has moved off towards the player
    // The same tin counts again on a new throw, so the limit is one hit per throw and not one per
    // object.
    EXPECT_EQ(Get<ZadizuHitManager>("/Goal").currentHits, 2);
    EXPECT_FLOAT_EQ(Get<EnemyHealth>("/Ghost").currentHealth, 20);
}

TEST_F(Relay, SlowGoodsAndUntaggedThingsAreNotHits) {
    struct Case {
        const char* path;
        float speed;
    };
    // Compared with the throw that counts, the tin keeps its tag but goes at 2 m/s, and the brick
    // keeps 9 m/s but is tagged Untagged.
    for (const Case c : {Case{"/Tin", 2.0f}, Case{"/Brick", 9.0f}}) {
        Throw(c.path, {0, 1, -3}, c.speed);
        EXPECT_EQ(relay().hits, 0) << c.path << " at " << c.speed;
    }
    EXPECT_EQ(Get<ZadizuHitManager>("/Goal").currentHits, 0);
    EXPECT_FLOAT_EQ(Get<EnemyHealth>("/Ghost").currentHealth, 100);
}

} // namespace
} // namespace game::test
