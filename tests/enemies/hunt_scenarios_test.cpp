// Runs the hunt scenarios of tests/scenarios through `zadizu headless` on the hunt test scene and
// checks the traces: a catch ending the day, hiding from a chase, and the gun killing her until
// the respawner brings her back.

#include "tests/support/scenario_runner.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

namespace {

using Json = nlohmann::json;

using test_support::Trace;

class HuntScenario : public test_support::ScenarioTest {
protected:
    HuntScenario() : ScenarioTest(test_support::SceneFile("Hunt Test")) {}
};

TEST_F(HuntScenario, SheSeesTheNearPlayerCatchesItAndTheNextDayStartsAtHerSecondPoint) {
    Trace trace;
    ASSERT_EQ(Run("hunt_catch.json", 7, trace), 0);
    // A script step can fail while the process still ends with 0, so errors are counted
    // separately.
    EXPECT_EQ(trace.Count("script_error"), 0);
    auto states = trace.ValuesOf("/Zadizu#Zadizu.currentState");
    ASSERT_EQ(states.size(), 4u);
    EXPECT_EQ(states[0], "Wander");
    EXPECT_EQ(states[1], "Chase");
    EXPECT_EQ(states[2], "Wander") << "the new day resets her";
    EXPECT_EQ(states[3], "Chase") << "a noise from far away";
    EXPECT_EQ(trace.ValuesOf("/GameManager#GameManager.currentDay").at(0), 2);
    // Only x and z are compared; index 1, the height, is left free. The point (8, 10) is the start
    // of day 2.
    auto at = trace.ValuesOf("/Zadizu#Transform.position").at(0);
    EXPECT_NEAR(at[0].get<double>(), 8, 0.05);
    EXPECT_NEAR(at[2].get<double>(), 10, 0.05);
}

TEST_F(HuntScenario, HidingInTheLockerSendsHerToSearchItAndAfterTenSecondsSheWalksAwayBeforeThePlayerIsSafe) {
    Trace trace;
    ASSERT_EQ(Run("hunt_hide.json", 24.5, trace), 0);
    EXPECT_EQ(trace.Count("script_error"), 0);
    auto hidden = trace.ValuesOf("/Player#PlayerDetection.isHidden");
    // The size is asserted before indexing, so a shortened script fails here instead of reading
    // past the end.
    ASSERT_EQ(hidden.size(), 2u);
    EXPECT_EQ(hidden[0], true);
    EXPECT_EQ(hidden[1], false);
    auto states = trace.ValuesOf("/Zadizu#Zadizu.currentState");
    ASSERT_EQ(states.size(), 4u);
    EXPECT_EQ(states[0], "SearchHide");
    EXPECT_EQ(states[1], "SearchHide");
    // The third sample is taken with her search over, and the safe text read next must already be
    // showing.
    EXPECT_EQ(states[2], "Wander");
    EXPECT_EQ(trace.ValuesOf("/Canvas/SafeText#GameObject.activeSelf").at(0), true);
    EXPECT_EQ(states[3], "Wander") << "told they are safe, the player comes out with her walked away";
    auto waiting = trace.ValuesOf("/Zadizu#Zadizu.isSearchingHide");
    EXPECT_EQ(waiting.at(0), true);
    EXPECT_EQ(waiting.at(1), false);
}

TEST_F(HuntScenario, TheGunKillsHerAndTheRespawnerBringsHerBackTenSecondsLater) {
    Trace trace;
    ASSERT_EQ(Run("hunt_gun.json", 14, trace), 0);
    EXPECT_EQ(trace.Count("script_error"), 0);
    EXPECT_EQ(trace.ValuesOf("/Player/Camera/Gun#GameObject.activeSelf").at(0), true);
    EXPECT_EQ(trace.ValuesOf("/Gun Pickup#GameObject.activeSelf").at(0), false);
    EXPECT_EQ(trace.ValuesOf("/Zadizu#Zadizu.isAlive").at(0), false);
    // The health at death may lie below zero, so the bound is "at most 0"; get<int> turns the JSON
    // value into a number for the comparison.
    EXPECT_LE(trace.ValuesOf("/Zadizu#Zadizu.currentHealth").at(0).get<int>(), 0);
    auto active = trace.ValuesOf("/Zadizu#GameObject.activeSelf");
    ASSERT_EQ(active.size(), 3u);
    // Two samples find her switched off and the third finds her back, which places the respawn
    // between them.
    EXPECT_EQ(active[0], false);
    EXPECT_EQ(active[1], false);
    EXPECT_EQ(active[2], true);
    EXPECT_EQ(trace.ValuesOf("/Zadizu#Zadizu.isAlive").at(1), true);
    EXPECT_EQ(trace.ValuesOf("/Zadizu#Zadizu.currentHealth").at(1), 100);
    auto at = trace.ValuesOf("/Zadizu#Transform.position").at(0);
    // She returns at (8, -10), the first day's start point.
    EXPECT_NEAR(at[0].get<double>(), 8, 0.05);
    EXPECT_NEAR(at[2].get<double>(), -10, 0.05);
}

} // namespace
