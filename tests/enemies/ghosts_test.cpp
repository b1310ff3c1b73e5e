// Ghosts and respawners on an inline level with a baked floor.
#include "tests/enemies/hunt_world.h"

#include "enemies/EnemyHealth.h"
#include "enemies/EnemyRespawner.h"
#include "enemies/ZadizuAI.h"
#include "interaction/HideSpot.h"
#include "platform/ui/image.h"

#include <vector>

namespace game::test {
namespace {

using platform::Vec3;

// Loads a small level from JSON text and checks ghost, respawner, brute and hide spot by stepping
// the world and reading their public fields. SetUp loads the level and runs one frame, so the
// spawner has placed its copies before a test begins. Timed rules are checked from both sides: one
// run stops just short of the deadline, a short second run crosses it. The component references
// written with "./" belong to the object that holds them, which matters once a ghost is copied.
const char* GHOST_LEVEL = R"({ "name": "Ghosts", "navigation": { "agentRadius": 0.35 },
  "templates": {
    "Ghost": { "name": "Ghost", "components": [
        { "type": "NavMeshAgent", "speed": 1 },
        { "type": "EnemyHealth", "agent": "./#NavMeshAgent", "player": "/Player", "healthBar": "./Bar#Image" } ],
      "children": [ { "name": "Bar", "components": [ { "type": "Image" } ] } ] }
  },
  "objects": [
    { "name": "Floor", "static": true, "position": [0, -0.1, 0],
      "components": [ { "type": "BoxCollider", "size": [30, 0.2, 30] } ] },
    { "name": "Player", "position": [10, 0, 10] },
    { "name": "Ghost", "position": [-5, 0, -5], "components": [
        { "type": "NavMeshAgent", "speed": 1 },
        { "type": "Animator", "parameters": [ { "name": "Die", "type": "trigger" } ] },
        { "type": "EnemyHealth", "agent": "./#NavMeshAgent", "player": "/Player", "healthBar": "./Bar#Image",
          "animator": "./#Animator" } ],
      "children": [ { "name": "Bar", "components": [ { "type": "Image" } ] } ] },
    { "name": "Brute", "position": [5, 0, -5], "components": [
        { "type": "NavMeshAgent" },
        { "type": "Animator", "parameters": [ { "name": "Die", "type": "trigger" }, { "name": "Attack", "type": "trigger" } ] },
        { "type": "ZadizuAI", "agent": "./#NavMeshAgent", "animator": "./#Animator", "player": "/Player" } ] },
    { "name": "Spawner", "components": [
        { "type": "EnemyRespawner", "enemyPrefab": "template:Ghost", "spawnPoints": ["/P1", "/P2"] } ] },
    { "name": "P1", "position": [-10, 0, 10] },
    { "name": "P2", "position": [-12, 0, 12] },
    { "name": "Spot", "position": [3, 0, 3], "components": [ { "type": "HideSpot" } ] }
  ] })";

class Ghosts : public HuntWorld {
protected:
    void SetUp() override { ASSERT_TRUE(LoadSceneText(GHOST_LEVEL)) << LogText(); }
    EnemyHealth& ghost() { return Get<EnemyHealth>("/Ghost"); }
};

// The two spawn points give two copies, parented to the spawner in the order of its list, and the
// one enemy left without a point gives a single warning.
TEST_F(Ghosts, TheRespawnerPlacesOneCopyPerSpawnPointAndWarnsForEachMissingOne) {
    std::vector<platform::GameObject*> copies;
    for (platform::GameObject* c : Object("/Spawner").children())
        copies.push_back(c);
    ASSERT_EQ(copies.size(), 2u);
    EXPECT_LT(Flat(copies[0]->transform().position(), {-10, 0, 10}), 0.05f);
    EXPECT_LT(Flat(copies[1]->transform().position(), {-12, 0, 12}), 0.05f);
    EXPECT_EQ(CountLog("Not enough spawn points for the number of enemies."), 1);

    // Null stands for no dead enemy here, and a copy still comes. The count is 2 after 9.9 s and 3
    // after 10.1 s, which puts the delay at 10 s.
    Get<EnemyRespawner>("/Spawner").Respawn(nullptr);
    Run(9.9);
    EXPECT_EQ(Object("/Spawner").children().size(), 2u);
    Run(0.2);
    EXPECT_EQ(Object("/Spawner").children().size(), 3u);
}

// The hits fall at 0 s and 5 s. The pursuit is still on at 14.9 s and over at 15.1 s; had the
// second hit restarted the 15 s, it would last until 20 s.
TEST_F(Ghosts, AHurtGhostPursuesForFifteenSecondsFromTheFirstHitOnly) {
    ghost().TakeDamage(10);
    EXPECT_FLOAT_EQ(ghost().currentHealth, 90);
    EXPECT_FLOAT_EQ(Get<platform::Image>("/Ghost/Bar").fillAmount(), 0.9f);
    EXPECT_TRUE(ghost().isChasing);
    Run(5);
    ghost().TakeDamage(10); // does not lengthen the pursuit
    const float travelled = Flat(Where("/Ghost"), {-5, 0, -5});
    EXPECT_GT(travelled, 3.0f) << "it runs towards the player at runSpeed";
    Run(9.9);
    EXPECT_TRUE(ghost().isChasing);
    Run(0.2);
    EXPECT_FALSE(ghost().isChasing);
    const Vec3 stop = Where("/Ghost");
    Run(1);
    EXPECT_LT(Flat(Where("/Ghost"), stop), 0.3f) << "it stops where it is";
}

TEST_F(Ghosts, ADeadGhostIsReplacedByAFreshCopyTenSecondsLater) {
    ghost().TakeDamage(50);
    // A second of pursuit between the hits lets the ghost leave its authored position, so the
    // copy's place can be told from the level's starting point.
    Run(1);
    ghost().TakeDamage(60);
    EXPECT_TRUE(Get<platform::NavMeshAgent>("/Ghost").isStopped());
    Run(9.9);
    ASSERT_NE(world->Find("/Ghost"), nullptr);
    const Vec3 at = Where("/Ghost");
    // Damage is not clamped for ghosts: 100 - 50 - 60 = -10. The dead object stays in the world,
    // agent stopped, until the replacement.
    EXPECT_FLOAT_EQ(ghost().currentHealth, -10);
    Run(0.2);
    std::vector<platform::GameObject*> ghosts;
    // Walks the roots because Find gives a single object and could not show that exactly one ghost
    // is left at the top level.
    for (platform::GameObject* r : world->roots())
        if (r->name() == "Ghost") ghosts.push_back(r);
    ASSERT_EQ(ghosts.size(), 1u) << "the old ghost is gone, its copy in its place";
    auto* fresh = ghosts[0]->GetComponent<EnemyHealth>();
    ASSERT_NE(fresh, nullptr);
    EXPECT_FLOAT_EQ(fresh->currentHealth, 100);
    EXPECT_FALSE(fresh->isChasing);
    EXPECT_LT(Flat(ghosts[0]->transform().position(), at), 0.05f);
    // Compares addresses, as a reference still pointing at the old ghost's bar would otherwise
    // look the same.
    EXPECT_EQ(fresh->healthBar.Get(), ghosts[0]->FindChild("Bar")->GetComponent<platform::Image>())
        << "the copy's references point into the copy";
    EXPECT_EQ(fresh->agent.Get(), ghosts[0]->GetComponent<platform::NavMeshAgent>());

    // Hurt, the copy pursues like any fresh ghost: its agent is not the dead one's stopped agent.
    EXPECT_FALSE(fresh->agent->isStopped());
    fresh->TakeDamage(10);
    Run(3);
    EXPECT_GT(Flat(ghosts[0]->transform().position(), at), 2.0f);
}

TEST_F(Ghosts, TheBruteApproachesAttacksAndIgnoresHitsAfterDeath) {
    auto& brute = Get<ZadizuAI>("/Brute");
    // The level text gives the brute's agent no speed, so the 0.7 does not come from there.
    EXPECT_NEAR(Get<platform::NavMeshAgent>("/Brute").speed(), 0.7f, 1e-4f);
    Place("/Player", {5, 0, -3});
    Run(3);
    EXPECT_LT(Flat(Where("/Brute"), {5, 0, -3}), 1.3f) << "it walks up to the player";
    brute.TakeDamage(100);
    EXPECT_TRUE(brute.isDead);
    // A hit after death is dropped: health stays at 0 instead of going to -50.
    brute.TakeDamage(50);
    EXPECT_FLOAT_EQ(brute.currentHealth, 0);
    // The body stays for 2 s after death: present at 1.9 s, gone at 2.1 s.
    Run(1.9);
    EXPECT_NE(world->Find("/Brute"), nullptr);
    Run(0.2);
    EXPECT_EQ(world->Find("/Brute"), nullptr);
}

TEST_F(Ghosts, ASpotWithoutASearchPointIsSearchedAtItsOwnPosition) {
    EXPECT_EQ(Get<HideSpot>("/Spot").GetSearchPosition(), (Vec3{3, 0, 3}));
}

} // namespace
} // namespace game::test
