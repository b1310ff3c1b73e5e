// The two level goals of the hunt scene: break three crates, hit Zadizu three times.
#include "tests/enemies/hunt_world.h"

#include "gameplay/LevelManager.h"
#include "gameplay/ZadizuHitManager.h"

namespace game::test {
namespace {

class LevelGoals : public HuntWorld {
protected:
    void SetUp() override { LoadHuntScene(); }
    std::string Label(std::string_view path) { return Get<platform::Text>(path).text(); }
};

TEST_F(LevelGoals, TheDescriptionIsTypedAWordEveryThreeTenthsWithATrailingSpace) {
    // One frame in: the first word is there.
    EXPECT_EQ(Label("/Canvas/BreakDescription"), "Break ");
    Run(0.3);
    EXPECT_EQ(Label("/Canvas/BreakDescription"), "Break three ");
    Run(0.3);
    EXPECT_EQ(Label("/Canvas/BreakDescription"), "Break three crates ");
    Run(1);
    EXPECT_EQ(Label("/Canvas/BreakDescription"), "Break three crates ");
    EXPECT_EQ(Label("/Canvas/HitDescription"), "Hit her three times ");
}

TEST_F(LevelGoals, BrokenItemsAreRecountedEachHalfSecondAndTheThirdStartsTheCelebration) {
    auto& goal = Get<LevelManager>("/BreakGoal");
    EXPECT_EQ(Label("/Canvas/BreakCounter"), "0 / 3");
    world->Destroy(Object("/Breakables/Crate 1"));
    Object("/Breakables/Crate 2").SetActive(false);
    Run(0.55);
    EXPECT_EQ(Label("/Canvas/BreakCounter"), "2 / 3");
    Object("/Breakables/Crate 2").SetActive(true); // back again: counted no more
    Run(0.5);
    EXPECT_EQ(goal.brokenItemsCount, 1);

    zadizu().OnSoundHeard({0, 0, 0});
    Object("/Breakables").SetActive(false); // switched off through their parent
    ASSERT_TRUE(RunUntil([&] { return Shown("/Canvas/LevelUp"); }, 0.55));
    EXPECT_EQ(Label("/Canvas/BreakCounter"), "3 / 3");
    EXPECT_FALSE(zadizu().isChasing) << "the celebration stops her chase";
    EXPECT_TRUE(Playing("/BreakGoal/Fanfare"));
    EXPECT_FALSE(Shown("/Canvas/BreakSuccessPanel"));
    Run(2.02);
    EXPECT_FALSE(Shown("/Canvas/LevelUp"));
    EXPECT_FALSE(Playing("/BreakGoal/Fanfare"));
    EXPECT_TRUE(Shown("/Canvas/BreakSuccessPanel"));
}

TEST_F(LevelGoals, TheThirdHitStartsTheSuccessOnceAndLaterHitsCountWithoutPassingTheGoalOnScreen) {
    auto& goal = *ZadizuHitManager::instance;
    goal.RegisterHit();
    goal.RegisterHit();
    EXPECT_EQ(Label("/Canvas/HitCounter"), "2 / 3");
    EXPECT_FALSE(Shown("/Canvas/LevelUp"));
    goal.RegisterHit();
    EXPECT_TRUE(Shown("/Canvas/LevelUp"));
    EXPECT_EQ(zadizu().currentState, AIState::Wander) << "a wandering Zadizu is left alone";
    Run(2.02);
    EXPECT_TRUE(Shown("/Canvas/HitSuccessPanel"));
    Object("/Canvas/HitSuccessPanel").SetActive(false);
    goal.RegisterHit();
    EXPECT_EQ(goal.currentHits, 4);
    EXPECT_EQ(Label("/Canvas/HitCounter"), "3 / 3") << "the counter never passes its goal";
    Run(2.1);
    EXPECT_FALSE(Shown("/Canvas/HitSuccessPanel"));
    EXPECT_EQ(CountLog("Item hit Zadizu! Current hits: 4"), 1);
}

} // namespace
} // namespace game::test
