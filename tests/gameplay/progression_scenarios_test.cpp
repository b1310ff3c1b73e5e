// Runs the progression scenarios of tests/scenarios through `zadizu headless` on the
// progression test scene and checks the traces: the day cycle through catches, the ad break
// through the panel buttons, the task chain across two runs, the quest goal and a restart.

#include "platform/store/settings_store.h"
#include "tests/support/scenario_runner.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace {

using Json = nlohmann::json;

using test_support::Trace;

class ProgressionScenario : public test_support::ScenarioTest {
protected:
    ProgressionScenario() : ScenarioTest(test_support::SceneFile("Progression Test")) {}
};

TEST_F(ProgressionScenario, FiveCatchesWalkTheDaysAndTheLastOneLosesTheRun) {
    Trace trace;
    ASSERT_EQ(Run("progression_day_cycle.json", 12, trace), 0);
    EXPECT_TRUE(trace.All("script_error").empty());

    EXPECT_EQ(trace.Texts("/Canvas/DayLabel"), (std::vector<std::string>{"Day 1", "Day 2", "Day 3", "Day 4", "Day 5"}));
    EXPECT_EQ(trace.Active("/Canvas/HitPanel", true).size(), 5u); // the second catch of each pair is ignored
    EXPECT_EQ(trace.Active("/Canvas/BlackBlinkPanel", true).size(), 10u);
    auto days = trace.Values("/GameManager#GameManager.currentDay");
    ASSERT_EQ(days.size(), 6u);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(days[static_cast<std::size_t>(i)]["value"], i + 2);
    // Back at the start point after each of the first four catches, not after the fifth.
    auto positions = trace.Values("/Player#Transform.position");
    ASSERT_EQ(positions.size(), 5u);
    for (int i = 0; i < 4; ++i)
        EXPECT_NEAR(positions[static_cast<std::size_t>(i)]["value"][2].get<double>(), -4, 1e-3);
    EXPECT_NEAR(positions[4]["value"][2].get<double>(), 12, 1e-3);

    auto fail = trace.Active("/Canvas/FailPanel", true);
    ASSERT_EQ(fail.size(), 1u);
    EXPECT_NEAR(fail[0]["t"].get<double>(), 9 + 0.4 + 4 * 0.22, 0.1); // hit, blink, then the verdict
    auto frozen = trace.All("timescale", [](const Json& j) { return j["value"] == 0; });
    ASSERT_FALSE(frozen.empty());
    EXPECT_EQ(frozen.back()["f"], fail[0]["f"]);
}

TEST_F(ProgressionScenario, AdBreakComesAfterSixtySecondsOfPlayAndClosesFromItsButton) {
    Trace trace;
    ASSERT_EQ(Run("progression_ad_break.json", 73, trace), 0);
    EXPECT_TRUE(trace.All("script_error").empty());

    auto popup = trace.Active("/Canvas/AdPopupPanel", true);
    ASSERT_EQ(popup.size(), 1u);
    EXPECT_NEAR(popup[0]["t"].get<double>(), 70, 0.05); // 10 s of the first 70 were paused
    auto clicks = trace.All("click");
    ASSERT_EQ(clicks.size(), 4u);
    EXPECT_EQ(clicks[0]["handled"], true); // pause
    EXPECT_EQ(clicks[1]["handled"], true); // resume
    EXPECT_EQ(clicks[2]["path"], "/Canvas/PauseButton");
    EXPECT_EQ(clicks[2]["handled"], false); // covered by the popup
    EXPECT_EQ(clicks[3]["handled"], true);  // continue
    EXPECT_EQ(trace.Active("/Canvas/AdPopupPanel", false).size(), 1u);

    std::vector<double> scales;
    for (const auto& e : trace.All("timescale"))
        scales.push_back(e["value"].get<double>());
    EXPECT_EQ(scales, (std::vector<double>{0, 1, 0, 1})); // pause, resume, ad break, continue
    auto timers = trace.Values("/GameManager#GameManager.adTimer");
    ASSERT_EQ(timers.size(), 2u);
    EXPECT_NEAR(timers[0]["value"].get<double>(), 59, 0.05);
    EXPECT_LT(timers[1]["value"].get<double>(), 0.6);
}

TEST_F(ProgressionScenario, TaskChainLoopsThroughItsNextButtonAndResumesInTheNextRun) {
    Trace first;
    ASSERT_EQ(Run("progression_task_chain.json", 6, first), 0);
    EXPECT_TRUE(first.All("script_error").empty());
    EXPECT_EQ(
        first.Texts("/Canvas/TaskLabel"),
        (std::vector<std::string>{"Pick up the laser gun", "Put items on the rack (0/3)", "Put items on the rack (1/3)",
                                  "Put items on the rack (2/3)", "Put items on the rack (3/3)", "Kill Zadizu (0/1)",
                                  "Kill Zadizu (1/1)", "Eat canned soup (0/2)", "Eat canned soup (1/2)",
                                  "Eat canned soup (2/2)", "Pick up the laser gun", "Put items on the rack (0/3)",
                                  "Put items on the rack (1/3)", "Put items on the rack (2/3)"}));
    EXPECT_EQ(first.Active("/Canvas/SuccessPanel", true).size(), 5u);
    for (const auto& click : first.All("click"))
        EXPECT_EQ(click["handled"], true);
    // First run: the three keys start at 0, 0, 0.
    EXPECT_EQ(first.Stores("TaskChain_Default_TaskIndex").front()["value"], 0);
    EXPECT_EQ(first.Stores("TaskChain_Default_TaskProgress").front()["value"], 0);
    EXPECT_EQ(first.Stores("TaskChain_Default_TaskCompleted").front()["value"], 0);
    EXPECT_EQ(first.Stores("TaskChain_Default_TaskProgress").back()["value"], 2);

    Trace second;
    ASSERT_EQ(Run("", 0.5, second), 0);
    EXPECT_EQ(second.Texts("/Canvas/TaskLabel"), (std::vector<std::string>{"Put items on the rack (2/3)"}));
}

TEST_F(ProgressionScenario, RestartReloadsTheSceneAndAQuestLoadsTheNextLevel) {
    Trace trace;
    ASSERT_EQ(Run("progression_quest.json", 6, trace), 0);
    EXPECT_TRUE(trace.All("script_error").empty());
    auto scenes = trace.All("scene");
    ASSERT_EQ(scenes.size(), 3u);
    EXPECT_EQ(scenes[1]["index"], scenes[0]["index"]); // the restart: same build index
    EXPECT_EQ(scenes[1]["name"], "Progression Test");
    EXPECT_EQ(scenes[2]["index"], 6); // the script's levelCounter 5 + 1
    EXPECT_EQ(scenes[2]["name"], "Progression Test");

    EXPECT_EQ(trace.Texts("/Canvas/MissionLabel"), (std::vector<std::string>{"New Quest: 3"}));
    EXPECT_EQ(trace.Texts("/Canvas/TargetsLabel"),
              (std::vector<std::string>{"Targets: 1/3", "Targets: 2/3", "Targets: 3/3"}));
    auto banner = trace.Active("/Canvas/LevelUp", true);
    ASSERT_EQ(banner.size(), 1u);
    auto level = trace.Stores("Level");
    ASSERT_EQ(level.size(), 1u);
    EXPECT_EQ(level[0]["value"], 6);
    EXPECT_NEAR(level[0]["t"].get<double>() - banner[0]["t"].get<double>(), 2.0, 0.05);
    EXPECT_LE(level[0]["f"].get<int>(), scenes[2]["f"].get<int>()); // written before the load
}

} // namespace
