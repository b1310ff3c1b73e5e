// The shipped intro "CutScene" played through `zadizu headless`: the whole story with its three
// continue buttons, and a skip, each ending in the level.
#include "tests/support/scenario_runner.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using test_support::Trace;

class IntroScenario : public test_support::ScenarioTest {
protected:
    IntroScenario() : ScenarioTest(test_support::SceneByName("CutScene")) {}
    static double FirstTime(const std::vector<Trace::Json>& events) {
        return events.empty() ? -1 : events.front()["t"].get<double>();
    }
};

TEST_F(IntroScenario, TheWholeStoryCutsBetweenItsCamerasTypesEveryLineAndEndsInTheLevel) {
    Trace trace;
    ASSERT_EQ(Run("cutscene_continue.json", 113, trace), 0);
    EXPECT_TRUE(trace.All("script_error").empty());
    EXPECT_EQ(trace.Problems(), std::vector<std::string>{});

    // The five set-ups come on one after another.
    double last = 0;
    // Since last starts at 0, a camera that never comes on gives -1 and fails, as does one that
    // comes on at the same moment as the one before it.
    for (const char* cam : {"Camera1", "DoorCamera", "GoInsideCam", "InnerCam", "RoomCam"}) {
        const double on = FirstTime(trace.Active(std::string("/Cameras/") + cam, true));
        EXPECT_GT(on, last) << cam;
        last = on;
    }
    // Every line is typed to its end, its markup whole at every step.
    for (int i = 0; i < 21; ++i) {
        // More than ten recorded texts show that the line grew in steps and was not set in one go.
        const auto typed = trace.Texts("/Canvas/ConversationPanel/Line" + std::to_string(i));
        ASSERT_GT(typed.size(), 10u) << "line " << i;
        for (const std::string& step : typed) {
            // The last '<' must have a '>' after it. "<b>Zo" has them at 0 and 2 and passes;
            // "<b>Zo</b" has its last '<' at 5 but its last '>' at 2 and fails.
            const auto open = step.rfind('<'), close = step.rfind('>');
            EXPECT_TRUE(open == std::string::npos || (close != std::string::npos && close > open))
                << "a half-typed tag in line " << i << ": " << step;
        }
    }
    for (const char* sound : {"/Sounds/Outside", "/Sounds/DoorSlam", "/Sounds/Inside", "/Sounds/GhostLaugh"})
        EXPECT_FALSE(trace.All("audio", [&](const Trace::Json& e) { return e["path"] == sound; }).empty()) << sound;
    const double ghost1 = FirstTime(trace.Active("/Ghost1", true)), ghost3 = FirstTime(trace.Active("/Ghost3", true));
    EXPECT_NEAR(ghost3 - ghost1, 3.0, 0.05);

    // "Let's start": the loading panel, the level 5 s later.
    const auto scenes = trace.All("scene");
    // Exactly two scenes means the level was loaded once, and it makes index 1 valid below.
    ASSERT_EQ(scenes.size(), 2u);
    EXPECT_EQ(scenes[1]["name"], "GamePlayTZ");
    EXPECT_NEAR(scenes[1]["t"].get<double>() - FirstTime(trace.Active("/Canvas/LoadingPanel", true)), 5.0, 0.05);
}

TEST_F(IntroScenario, SkipShowsAtThirtySecondsAndLoadsTheLevelFiveSecondsAfterThePress) {
    Trace trace;
    ASSERT_EQ(Run("cutscene_skip.json", 40, trace), 0);
    const auto clicks = trace.All("click");
    ASSERT_EQ(clicks.size(), 2u);
    EXPECT_FALSE(clicks[0]["handled"].get<bool>()) << "hidden before 30 s";
    EXPECT_TRUE(clicks[1]["handled"].get<bool>());
    const auto scenes = trace.All("scene");
    ASSERT_EQ(scenes.size(), 2u);
    EXPECT_EQ(scenes[1]["name"], "GamePlayTZ");
    // That is a press at 31 s, a second after the button appears, plus the five-second load.
    EXPECT_NEAR(scenes[1]["t"].get<double>(), 36.0, 0.05);
}

TEST_F(IntroScenario, TheVideoIntroPlaysItsThirtyFiveSecondsThenLoadsTheLevelFiveSecondsLater) {
    Trace trace;
    ASSERT_EQ(RunOn(test_support::SceneByName("VideoCutScene"), "videocutscene_watch.json", 41, trace), 0);
    EXPECT_EQ(trace.Problems(), std::vector<std::string>{}) << "the shipped video plays";
    EXPECT_EQ(trace.ValuesOf("/Video#VideoPlayer.isPlaying"), (std::vector<Trace::Json>{true, true}));
    EXPECT_NEAR(trace.ValuesOf("/Video#VideoPlayer.length")[0].get<double>(), 35.0, 0.05);
    EXPECT_NEAR(FirstTime(trace.Active("/Video", false)), 35.0, 0.05);
    const auto scenes = trace.All("scene");
    ASSERT_EQ(scenes.size(), 2u);
    EXPECT_EQ(scenes[1]["name"], "GamePlayTZ");
    EXPECT_NEAR(scenes[1]["t"].get<double>(), 40.0, 0.05);
}

TEST_F(IntroScenario, SkippingTheVideoAtTenSecondsLoadsTheLevelAtFifteen) {
    Trace trace;
    ASSERT_EQ(RunOn(test_support::SceneByName("VideoCutScene"), "videocutscene_skip.json", 17, trace), 0);
    EXPECT_EQ(trace.ValuesOf("/Video#GameObject.activeSelf"), (std::vector<Trace::Json>{false}));
    EXPECT_NEAR(FirstTime(trace.Active("/Canvas/LoadingPanel", true)), 10.0, 0.05);
    const auto scenes = trace.All("scene");
    ASSERT_EQ(scenes.size(), 2u);
    EXPECT_NEAR(scenes[1]["t"].get<double>(), 15.0, 0.05);
}

TEST_F(IntroScenario, TheMenusStoryButtonOpensTheVideoIntro) {
    Trace trace;
    ASSERT_EQ(RunOn(test_support::SceneByName("MainMenu"), "mainmenu_story.json", 3, trace), 0);
    ASSERT_EQ(trace.All("click").size(), 1u);
    EXPECT_TRUE(trace.All("click")[0]["handled"].get<bool>());
    const auto scenes = trace.All("scene");
    ASSERT_EQ(scenes.size(), 2u);
    EXPECT_EQ(scenes[1]["name"], "VideoCutScene");
}

} // namespace
