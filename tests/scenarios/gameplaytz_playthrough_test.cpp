// Plays the shipped gameplay level "GamePlayTZ" from scripts through `zadizu headless` and reads
// the traces: a whole first night (gun, key, three goods shelved, a chase survived in a locker,
// the remote, the power cut, the escape), what a second launch keeps of it, and a catch that
// starts day 2.

#include "tests/support/saved_settings.h"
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

class GamePlayTZScenario : public test_support::ScenarioTest {
protected:
    GamePlayTZScenario() : ScenarioTest(test_support::SceneByName("GamePlayTZ")) {}
};

TEST_F(GamePlayTZScenario, AFirstNightEndsThroughTheEscapeDoorAfterKeyRackAndAChaseSurvivedInALocker) {
    Trace trace;
    // The key and the remote in place from the start, as the chain's rewards of an earlier launch.
    ASSERT_TRUE(test_support::SaveSettings(dir.Path(), test_support::SUPERMARKET_REWARDS_EARNED));
    ASSERT_EQ(Run("gameplaytz_playthrough.json", 113, trace), 0);
    EXPECT_TRUE(trace.All("script_error").empty());
    EXPECT_EQ(trace.Problems(), std::vector<std::string>{});
    ASSERT_EQ(trace.All("scene").size(), 1u);
    EXPECT_EQ(trace.All("scene")[0]["name"], "GamePlayTZ");
    // Every click was a button the player could press at that moment.
    for (const auto& click : trace.All("click"))
        EXPECT_EQ(click["handled"], true) << click.dump();

    EXPECT_EQ(trace.Texts("/Canvas/KeysLabel"), (std::vector<std::string>{"Keys: 0", "Keys: 1"}));
    EXPECT_EQ(trace.Active("/ColdRoom/Key", false).size(), 1u);
    EXPECT_EQ(trace.Active("/Player/Camera/Gun", true).size(), 1u);

    // Three goods on rack 1, each remembered by type and as taken from its shelf.
    std::vector<std::string> slots;
    for (const auto& e : trace.StoresWithPrefix("GamePlayTZ_Rack_1_slot_"))
        slots.push_back(e["key"].get<std::string>() + "=" + e["value"].get<std::string>());
    EXPECT_EQ(slots, (std::vector<std::string>{"GamePlayTZ_Rack_1_slot_0=cereal", "GamePlayTZ_Rack_1_slot_1=jar",
                                               "GamePlayTZ_Rack_1_slot_2=tin"}));
    EXPECT_EQ(trace.StoresWithPrefix("WorldItemTaken_").size(), 3u);
    EXPECT_EQ(
        trace.Texts("/Canvas/TaskLabel"),
        (std::vector<std::string>{"Pick up the laser gun", "Put items on a rack (0/3)", "Put items on a rack (1/3)",
                                  "Put items on a rack (2/3)", "Put items on a rack (3/3)", "Kill Zadizu (0/3)"}));

    // She saw the player, chased, searched the locker, gave up and went back to wandering.
    std::vector<std::string> states;
    for (const auto& e : trace.Values("/Zadizu#Zadizu.currentState"))
        if (states.empty() || states.back() != e["value"]) states.push_back(e["value"].get<std::string>());
    EXPECT_EQ(states, (std::vector<std::string>{"Wander", "Chase", "SearchHide", "Wander"}));
    auto chase = trace.All("audio", [](const Json& j) { return j["path"] == "/Zadizu/ChaseSound"; });
    // The second run to the player is the generator's noise, which she hunts while the player
    // waits in the storage locker for the power.
    ASSERT_EQ(chase.size(), 4u);
    EXPECT_EQ(chase[0]["op"], "play");
    EXPECT_EQ(chase[1]["op"], "stop");
    EXPECT_GE(chase[1]["t"].get<double>() - chase[0]["t"].get<double>(), 10.0); // the locker wait
    EXPECT_EQ(chase[2]["op"], "play");
    EXPECT_EQ(chase[3]["op"], "stop");
    EXPECT_TRUE(trace.Active("/Canvas/BloodPanel", true).empty());
    EXPECT_TRUE(trace.Texts("/Canvas/DayLabel") == std::vector<std::string>{"Day 1"});

    // The remote cut the power; with the breakers thrown and the player hidden while it came back,
    // the remote opened the front door: the run is won and time stands still.
    EXPECT_EQ(trace.Active("/Power/Receiver Lamp", true).size(), 1u);
    EXPECT_EQ(trace.Active("/StorageRoom/Remote", false).size(), 1u);
    ASSERT_EQ(trace.Active("/Canvas/CompletePanel", true).size(), 1u);
    auto complete = trace.Values("/Canvas/CompletePanel#GameObject.activeSelf");
    ASSERT_EQ(complete.size(), 1u);
    EXPECT_EQ(complete[0]["value"], true);
    EXPECT_EQ(trace.All("timescale").back()["value"], 0.0);

    // A second launch keeps the shelved goods on the rack and off the shelf, and the task chain.
    Trace second;
    ASSERT_EQ(Run("", 0.5, second), 0);
    // The rack rebuilds its goods with their colliders off, which the physics layer reports once per copy.
    for (const auto& problem : second.Problems())
        EXPECT_NE(problem.find("has no collider; it touches nothing"), std::string::npos) << problem;
    EXPECT_EQ(second.All("spawn").size(), 3u);
    for (const auto& e : second.All("spawn"))
        EXPECT_EQ(e["path"].get<std::string>().rfind("/Racks/Rack 1/", 0), 0u) << e.dump();
    EXPECT_EQ(second
                  .All("active",
                       [](const Json& j) {
                           return j["value"] == false && j["path"].get<std::string>().rfind("/Goods/", 0) == 0;
                       })
                  .size(),
              3u);
    EXPECT_EQ(second.Texts("/Canvas/TaskLabel"), (std::vector<std::string>{"Kill Zadizu (0/3)"}));
}

TEST_F(GamePlayTZScenario, BeingCaughtInTheOpenStartsDayTwoAtTheSpawnWithZadizuAtHerSecondStart) {
    Trace trace;
    ASSERT_EQ(Run("gameplaytz_caught.json", 7, trace), 0);
    EXPECT_TRUE(trace.All("script_error").empty());
    EXPECT_EQ(trace.Problems(), std::vector<std::string>{});
    EXPECT_EQ(trace.Active("/Canvas/BloodPanel", true).size(), 1u);
    EXPECT_EQ(trace.Active("/Canvas/HitPanel", true).size(), 1u);
    EXPECT_EQ(trace.Texts("/Canvas/DayLabel"), (std::vector<std::string>{"Day 1", "Day 2"}));
    auto at = trace.Values("/Zadizu#Transform.position");
    ASSERT_EQ(at.size(), 2u);
    EXPECT_NEAR(at[1]["value"][0].get<double>(), -12.5, 0.3); // the second day's start, in the west aisle
    EXPECT_NEAR(at[1]["value"][2].get<double>(), 7.0, 0.3);
    auto player = trace.Values("/Player#Transform.position");
    ASSERT_EQ(player.size(), 1u);
    EXPECT_NEAR(player[0]["value"][2].get<double>(), -9.5, 0.3); // back at the checkout
    EXPECT_TRUE(trace.Active("/Canvas/FailPanel", true).empty());
}

} // namespace
