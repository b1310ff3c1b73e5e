// Runs the hunt scenarios of tests/scenarios through `zadizu headless` on the hunt test scene and
// checks the traces: a catch ending the day, hiding from a chase, and the gun killing her until
// the respawner brings her back.

#include "tests/platform/store/temp_dir.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

namespace {

using Json = nlohmann::json;

struct Trace {
    std::vector<Json> events;
    std::vector<Json> Values(std::string_view ref) const {
        std::vector<Json> out;
        for (const auto& e : events)
            if (e["ev"] == "value" && e["ref"] == ref) out.push_back(e["value"]);
        return out;
    }
    int Count(std::string_view ev) const {
        int n = 0;
        for (const auto& e : events)
            n += e["ev"] == ev;
        return n;
    }
};

class HuntScenario : public ::testing::Test {
protected:
    int Run(const std::string& script, double seconds, Trace& trace) {
        auto traceFile = dir.Path() / ("trace-" + std::to_string(++runs) + ".jsonl");
        std::string command = std::string("'") + ZADIZU_BINARY + "' headless --scene-file '" + ZADIZU_SOURCE_DIR +
                              "/assets/scenes/Hunt Test.scene.json' --seconds " + std::to_string(seconds) +
                              " --data-dir '" + dir.Path().string() + "' --trace '" + traceFile.string() +
                              "' --script '" + ZADIZU_SOURCE_DIR + "/tests/scenarios/" + script + "'";
        int status = std::system(command.c_str());
        std::ifstream in(traceFile);
        for (std::string line; std::getline(in, line);)
            if (!line.empty()) trace.events.push_back(Json::parse(line));
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    platform::TempDir dir;
    int runs = 0;
};

TEST_F(HuntScenario, SheSeesTheNearPlayerCatchesItAndTheNextDayStartsAtHerSecondPoint) {
    Trace trace;
    ASSERT_EQ(Run("hunt_catch.json", 7, trace), 0);
    EXPECT_EQ(trace.Count("script_error"), 0);
    auto states = trace.Values("/Zadizu#Zadizu.currentState");
    ASSERT_EQ(states.size(), 4u);
    EXPECT_EQ(states[0], "Wander");
    EXPECT_EQ(states[1], "Chase");
    EXPECT_EQ(states[2], "Wander") << "the new day resets her";
    EXPECT_EQ(states[3], "Chase") << "a noise from far away";
    EXPECT_EQ(trace.Values("/GameManager#GameManager.currentDay").at(0), 2);
    auto at = trace.Values("/Zadizu#Transform.position").at(0);
    EXPECT_NEAR(at[0].get<double>(), 8, 0.05);
    EXPECT_NEAR(at[2].get<double>(), 10, 0.05);
}

TEST_F(HuntScenario, HidingInTheLockerSendsHerToSearchItAndAfterTenSecondsSheWandersUntilThePlayerComesOut) {
    Trace trace;
    ASSERT_EQ(Run("hunt_hide.json", 22.5, trace), 0);
    EXPECT_EQ(trace.Count("script_error"), 0);
    auto hidden = trace.Values("/Player#PlayerDetection.isHidden");
    ASSERT_EQ(hidden.size(), 2u);
    EXPECT_EQ(hidden[0], true);
    EXPECT_EQ(hidden[1], false);
    auto states = trace.Values("/Zadizu#Zadizu.currentState");
    ASSERT_EQ(states.size(), 4u);
    EXPECT_EQ(states[0], "SearchHide");
    EXPECT_EQ(states[1], "SearchHide");
    EXPECT_EQ(states[2], "Wander");
    EXPECT_EQ(states[3], "Chase") << "coming out of the locker is seen at once";
    auto waiting = trace.Values("/Zadizu#Zadizu.isSearchingHide");
    EXPECT_EQ(waiting.at(0), true);
    EXPECT_EQ(waiting.at(1), false);
}

TEST_F(HuntScenario, TheGunKillsHerAndTheRespawnerBringsHerBackTenSecondsLater) {
    Trace trace;
    ASSERT_EQ(Run("hunt_gun.json", 14, trace), 0);
    EXPECT_EQ(trace.Count("script_error"), 0);
    EXPECT_EQ(trace.Values("/Player/Camera/Gun#GameObject.activeSelf").at(0), true);
    EXPECT_EQ(trace.Values("/Gun Pickup#GameObject.activeSelf").at(0), false);
    EXPECT_EQ(trace.Values("/Zadizu#Zadizu.isAlive").at(0), false);
    EXPECT_LE(trace.Values("/Zadizu#Zadizu.currentHealth").at(0).get<int>(), 0);
    auto active = trace.Values("/Zadizu#GameObject.activeSelf");
    ASSERT_EQ(active.size(), 3u);
    EXPECT_EQ(active[0], false);
    EXPECT_EQ(active[1], false);
    EXPECT_EQ(active[2], true);
    EXPECT_EQ(trace.Values("/Zadizu#Zadizu.isAlive").at(1), true);
    EXPECT_EQ(trace.Values("/Zadizu#Zadizu.currentHealth").at(1), 100);
    auto at = trace.Values("/Zadizu#Transform.position").at(0);
    EXPECT_NEAR(at[0].get<double>(), 8, 0.05);
    EXPECT_NEAR(at[2].get<double>(), -10, 0.05);
}

} // namespace
