// The two level goals of the hunt scene (break three crates, hit Zadizu three times) and the HUD's
// goal line over its steps.
#include "tests/enemies/hunt_world.h"

#include "gameplay/GameManager.h"
#include "gameplay/LevelManager.h"
#include "gameplay/ZadizuHitManager.h"
#include "interaction/DoorInteractable.h"
#include "interaction/GoalLine.h"

namespace game::test {
namespace {

// The tests run the hunt scene in simulated seconds and check how its two goals count and
// celebrate. The break goal finds its progress by looking at the crates periodically, while the
// hit goal is told of each hit by a call. Both show the LevelUp banner at three and their own
// success panel about two seconds later.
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
    // The extra second shows that typing stops after the last word, and gives the four-word hit
    // description time to finish.
    Run(1);
    EXPECT_EQ(Label("/Canvas/BreakDescription"), "Break three crates ");
    EXPECT_EQ(Label("/Canvas/HitDescription"), "Hit her three times ");
}

TEST_F(LevelGoals, BrokenItemsAreRecountedEachHalfSecondAndTheThirdStartsTheCelebration) {
    auto& goal = Get<LevelManager>("/BreakGoal");
    EXPECT_EQ(Label("/Canvas/BreakCounter"), "0 / 3");
    // A destroyed crate and a deactivated one both count as broken, and the wait is one
    // half-second recount plus a margin.
    world->Destroy(Object("/Breakables/Crate 1"));
    Object("/Breakables/Crate 2").SetActive(false);
    Run(0.55);
    EXPECT_EQ(Label("/Canvas/BreakCounter"), "2 / 3");
    Object("/Breakables/Crate 2").SetActive(true); // back again: counted no more
    Run(0.5);
    EXPECT_EQ(goal.brokenItemsCount, 1);

    // Without this noise the isChasing check below could pass on a Zadizu who was never disturbed.
    zadizu().OnSoundHeard({0, 0, 0});
    Object("/Breakables").SetActive(false); // switched off through their parent
    // Crate 1 is gone and the other two are hidden with their parent: 1 + 2 = 3. Stopping at the
    // frame the banner appears lets the 2.02 seconds below be measured from there.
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
    auto& goal = *ZadizuHitManager::Instance(*world);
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

TEST_F(LevelGoals, TheGoalLineShowsTheFirstStepNotDoneInOrderAndADoneStepStaysDone) {
    platform::GameObject& label = world->CreateObject("GoalLabel");
    auto& text = label.AddComponent<platform::Text>();
    auto& line = world->CreateObject("Goal").AddComponent<GoalLine>();
    line.label = &text;
    auto step = [](std::string title) {
        GoalStep s;
        s.title = std::move(title);
        return s;
    };
    line.steps = {step("Switch on your torch"), step("Break the first crate"), step("Find the key"),
                  step("Open the door"),        step("Hit her three times"),   step("Night won")};
    platform::GameObject& torch = world->CreateObject("Torch");
    torch.SetActive(false);
    line.steps[0].untilShown = &torch;
    line.steps[0].seconds = 1.5f; // a hint: it gives way by itself
    line.steps[1].untilGone = &Object("/Breakables/Crate 1");
    line.steps[2].untilKey = true;
    line.steps[3].untilOpen = &Get<DoorInteractable>("/Door");
    line.steps[4].untilShown = &Object("/Canvas/HitSuccessPanel");
    Frames(1);
    EXPECT_EQ(text.text(), "Switch on your torch");
    Run(1.4);
    EXPECT_EQ(text.text(), "Switch on your torch");
    Run(0.2);
    EXPECT_EQ(text.text(), "Break the first crate") << "the hint gave way";

    // A later step done early waits for the ones before it.
    Get<GameManager>("/GameManager").CollectKey();
    Frames(1);
    EXPECT_EQ(text.text(), "Break the first crate");
    world->Destroy(Object("/Breakables/Crate 1"));
    Frames(2);
    EXPECT_EQ(text.text(), "Open the door") << "the key was already in hand";

    auto& door = Get<DoorInteractable>("/Door");
    door.OpenDoor();
    Frames(1);
    EXPECT_EQ(text.text(), "Hit her three times");
    Run(1.1);
    door.CloseDoor();
    Frames(1);
    EXPECT_EQ(text.text(), "Hit her three times") << "shutting the door again undoes nothing";

    Object("/Canvas/HitSuccessPanel").SetActive(true);
    Frames(1);
    EXPECT_EQ(text.text(), "Night won") << "a step without a condition is the last word";
}

} // namespace
} // namespace game::test
