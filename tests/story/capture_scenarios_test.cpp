// The capture cutscene in the shipped level: the walked catch of the "caught walking" route, on
// the last night, ends the run with the staged attack, the dead cat and then the fail panel.
#include "tests/support/scenario_runner.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <fstream>
#include <string>
#include <vector>

namespace {

using Json = nlohmann::json;
using test_support::Trace;

class LostRun : public test_support::ScenarioTest {
protected:
    LostRun() : ScenarioTest(test_support::SceneByName("GamePlayTZ")) {}
    // The walked catch on night five (the only set: the four nights before are skipped), with
    // `extra` actions after it.
    int Play(Json extra, double seconds, Trace& trace) {
        std::ifstream in(std::string(ZADIZU_SOURCE_DIR) + "/tests/scenarios/gameplaytz_walk_caught_walking.json");
        Json script = Json::array({{{"at", 0.1}, {"set", "/GameManager#GameManager.currentDay"}, {"value", 5}}});
        for (auto& a : Json::parse(in))
            script.push_back(a);
        for (auto& a : extra)
            script.push_back(a);
        const auto file = dir.Path() / ("script-" + std::to_string(runs + 1) + ".json");
        std::ofstream(file) << script.dump();
        return Run(file.string(), seconds, trace);
    }
    static double First(const std::vector<Json>& events) {
        return events.empty() ? -1 : events.front()["t"].get<double>();
    }
};

TEST_F(LostRun, TheLastCatchPlaysTheCaptureSceneThenShowsTheFailPanelAndFreezes) {
    Trace trace;
    ASSERT_EQ(Play(Json::array({{{"at", 17},
                                 {"inspect",
                                  {"/CatchCutscene#Transform.position", "/CatchCutscene#Transform.eulerAngles",
                                   "/Player#Transform.position", "/Zadizu#Transform.position"}}}}),
                   25, trace),
              0);
    EXPECT_TRUE(trace.All("script_error").empty());
    EXPECT_EQ(trace.Problems(), std::vector<std::string>{});

    const double on = First(trace.Active("/CatchCutscene", true));
    ASSERT_GT(on, 0) << "the capture scene never started";
    EXPECT_LT(First(trace.Active("/Canvas/HitPanel", true)), on) << "the catch itself comes first";
    EXPECT_DOUBLE_EQ(First(trace.Active("/Player", false)), on);
    EXPECT_DOUBLE_EQ(First(trace.Active("/Zadizu", false)), on);
    EXPECT_DOUBLE_EQ(First(trace.Active("/CatchCutscene/DeadCat", true)), on + 2);
    // Nothing of play is drawn over the scene: the HUD, joystick included, goes with it.
    for (const char* hud :
         {"/Canvas/Joystick", "/Canvas/MoveControls", "/Canvas/PauseButton", "/Canvas/DayLabel", "/Canvas/Crosshair"})
        EXPECT_DOUBLE_EQ(First(trace.Active(hud, false)), on) << hud;
    const auto hit =
        trace.All("audio", [](const Json& e) { return e["path"] == "/CatchCutscene/ZadizuCutScene/HitSound"; });
    const auto meow = trace.All("audio", [](const Json& e) { return e["path"] == "/CatchCutscene/DeadCat/Sound"; });
    EXPECT_EQ(hit.size(), 1u);
    EXPECT_EQ(meow.size(), 1u);

    const double fail = First(trace.Active("/Canvas/FailPanel", true));
    EXPECT_NEAR(fail - on, 4.0, 0.02);
    const auto frozen = trace.All("timescale", [](const Json& e) { return e["value"] == 0; });
    ASSERT_EQ(frozen.size(), 1u);
    EXPECT_NEAR(frozen[0]["t"].get<double>(), fail, 0.05) << "the game freezes once the panel is up";
    EXPECT_TRUE(trace.Active("/Player", true).empty()) << "the live player stays hidden behind the panel";

    // Staged where the player was caught, turned towards her (read after the walk, which inspects
    // the player and her on its own all along).
    const Json at = trace.ValuesOf("/CatchCutscene#Transform.position").back();
    const Json player = trace.ValuesOf("/Player#Transform.position").back();
    const Json zadizu = trace.ValuesOf("/Zadizu#Transform.position").back();
    for (int k = 0; k < 3; ++k)
        EXPECT_NEAR(at[k].get<double>(), player[k].get<double>(), 1e-3);
    const double yaw = trace.ValuesOf("/CatchCutscene#Transform.eulerAngles").back()[1].get<double>();
    const double towards = std::atan2(zadizu[0].get<double>() - player[0].get<double>(),
                                      zadizu[2].get<double>() - player[2].get<double>()) *
                           180 / 3.14159265358979;
    EXPECT_NEAR(std::remainder(yaw - towards, 360.0), 0, 1.0);
}

TEST_F(LostRun, RestartFromTheFailPanelReloadsTheLevelRunning) {
    Trace trace;
    // The click at 22 s has to come after the fail panel is up, and the run goes on to 24 s to
    // leave time for the reload.
    ASSERT_EQ(Play(Json::array({{{"at", 22}, {"click", "/Canvas/FailPanel/RestartButton"}}}), 24, trace), 0);
    const auto scenes = trace.All("scene");
    ASSERT_EQ(scenes.size(), 2u);
    EXPECT_EQ(scenes[1]["name"], "GamePlayTZ");
    const auto running = trace.All("timescale", [](const Json& e) { return e["value"] == 1; });
    ASSERT_FALSE(running.empty());
    // The last return to normal speed must not come later than the second scene load, so the
    // reloaded level does not start frozen.
    EXPECT_LE(running.back()["t"].get<double>(), scenes[1]["t"].get<double>());
}

} // namespace
