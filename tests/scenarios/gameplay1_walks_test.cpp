// Each night of the basement level "Cat Main GamePlay1" walked to its goal as a player walks it:
// the scripts turn the view (look), hold the stick (move) and press the HUD's buttons, never
// teleport or write a field. A night is reached as the player reaches it, by finishing the ones
// before; the test gets there by moving the saved level sequence on (the set-up script
// gameplay1_next_night.json, not part of a walk). Each walk ends on its night's "Next night"
// button, and the last one shows the nights looping back to the first.

#include "tests/support/scenario_runner.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

namespace {

using Json = nlohmann::json;
using test_support::Trace;

constexpr const char* LEVEL = "Cat Main GamePlay1";

class Gameplay1Walk : public test_support::ScenarioTest {
protected:
    Gameplay1Walk() : ScenarioTest(test_support::SceneByName(LEVEL)) {}
    // Runs a walk on `night` (from 0), to half a second past its last action, after checking that
    // it only walks, looks and uses the HUD.
    void Walk(int night, const std::string& script) {
        for (int i = 0; i < night; ++i) {
            Trace seed;
            ASSERT_EQ(Run("gameplay1_next_night.json", 1, seed), 0);
        }
        const Json actions = test_support::ReadWalkScript(script);
        ASSERT_FALSE(HasFailure());
        double seconds = 0;
        for (const auto& a : actions)
            seconds = std::max(seconds, a["at"].get<double>() + 0.5);
        ASSERT_EQ(Run(script, seconds, trace), 0);
        EXPECT_TRUE(trace.All("script_error").empty());
    }
    // The last inspected value of a reference.
    Json Last(const std::string& ref) const {
        const auto values = trace.ValuesOf(ref);
        return values.empty() ? Json() : values.back();
    }
    std::optional<double> FirstActive(const std::string& path, bool value) const {
        auto e = trace.Active(path, value);
        if (e.empty()) return std::nullopt;
        return e[0]["t"].get<double>();
    }
    // The night's success: the banner for 2 s, then the panel, with the chase stopped.
    void ExpectSuccessSequence(const std::string& panel) {
        const auto banner = FirstActive("/Canvas/LevelUp", true);
        const auto shown = FirstActive(panel, true);
        ASSERT_TRUE(banner);
        ASSERT_TRUE(shown);
        EXPECT_NEAR(*shown - *banner, 2.0, 0.05);
        EXPECT_EQ(trace.All("audio", [](const Json& j) { return j["clip"] == "LevelUp" && j["op"] == "play"; }).size(),
                  1u);
    }
    // The button led to the next night: the level reloaded with that night's root on, and saved.
    void ExpectNextNight(int next) {
        ASSERT_EQ(trace.All("scene").size(), 2u) << "the level was loaded again";
        const auto stored = trace.Stores("CurrentLevel");
        ASSERT_EQ(stored.size(), 1u);
        EXPECT_EQ(stored[0]["value"], next);
        EXPECT_EQ(Last("/Levels/Night " + std::to_string(next + 1) + "#GameObject.activeSelf"), true);
    }

    Trace trace;
};

TEST_F(Gameplay1Walk, TheFirstNightsSpoiledStockIsBombedWithTheFreezersBombsAndLeadsToTheSecond) {
    Walk(0, "gameplay1_walk_night1_bombs.json");
    const auto briefing = trace.Texts("/Canvas/GoalDescription");
    EXPECT_TRUE(std::find(briefing.begin(), briefing.end(), "Blow up the spoiled stock before she smells it ") !=
                briefing.end())
        << "the briefing typed out word by word";
    // The key from the water's edge opened the freezer; two bombs took two piles.
    EXPECT_EQ(trace.ValuesOf("/GameManager#GameManager.Keys").front(), 1);
    EXPECT_EQ(trace.All("spawn", [](const Json& j) { return j["path"] == "/BombBlastEffect"; }).size(), 2u);
    // The counter of the first night (it reads "0 / 3" once the second night is loaded): each blast
    // took crates from one pile; the first left the goal short, the second reached it.
    std::vector<std::string> counts;
    for (const std::string& c : trace.Texts("/Canvas/GoalCounter"))
        if (c.size() > 4 && c.compare(c.size() - 4, 4, " / 4") == 0 && (counts.empty() || counts.back() != c))
            counts.push_back(c);
    ASSERT_EQ(counts.size(), 3u) << "0, after the first pile, after the second";
    EXPECT_EQ(counts[0], "0 / 4");
    EXPECT_LT(std::stoi(counts[1]), 4);
    EXPECT_GT(std::stoi(counts[1]), 0);
    EXPECT_EQ(counts[2], "4 / 4")
        << "the second blast took more crates than were left, and the counter stops at the goal";
    ExpectSuccessSequence("/Canvas/BreakSuccessPanel");
    EXPECT_FALSE(FirstActive("/Canvas/BloodPanel", true)) << "a careful player is never caught";
    ExpectNextNight(1);
}

TEST_F(Gameplay1Walk, ASprintFromTheRacksMiddleLaneReachesTheBayLockerAheadOfHerAndSheGivesUp) {
    Walk(0, "gameplay1_walk_night1_sprint_to_locker.json");
    const std::string her = "/Levels/Night 1/Zadizu#";
    const auto hidden = trace.ValuesOf("/Player#PlayerDetection.isHidden");
    const auto states = trace.ValuesOf(her + "Zadizu.currentState");
    const auto at = trace.ValuesOf(her + "Transform.position");
    const auto me = trace.ValuesOf("/Player#Transform.position");
    ASSERT_FALSE(hidden.empty());
    ASSERT_EQ(hidden.size(), states.size());
    ASSERT_EQ(hidden.size(), at.size());
    ASSERT_EQ(hidden.size(), me.size());
    EXPECT_EQ(hidden.front(), true) << "hidden from the first watched frame";
    EXPECT_EQ(states.front(), "Chase") << "hidden in the middle of her chase";
    const double gap = std::hypot(at.front()[0].get<double>() - me.front()[0].get<double>(),
                                  at.front()[2].get<double>() - me.front()[2].get<double>());
    EXPECT_GT(gap, 2.0) << "she was at the player's heels";
    EXPECT_NE(std::find(states.begin(), states.end(), "SearchHide"), states.end());
    EXPECT_EQ(states.back(), "Wander") << "she gave the locker up";
    EXPECT_EQ(hidden.back(), true);
    EXPECT_EQ(trace.ValuesOf("/Canvas/SafeText#GameObject.activeSelf").back(), true);
    EXPECT_FALSE(FirstActive("/Canvas/BloodPanel", true));
}

TEST_F(Gameplay1Walk, TheSecondNightIsWonByThreeThrowsAtHerWhileTheGhostsDrift) {
    Walk(1, "gameplay1_walk_night2_hits.json");
    EXPECT_EQ(trace
                  .All("spawn",
                       [](const Json& j) {
                           return j["path"].get<std::string>().rfind("/Levels/Night 2/Ghosts/Ghost", 0) == 0;
                       })
                  .size(),
              3u);
    const auto counts = trace.Texts("/Canvas/GoalCounter");
    ASSERT_FALSE(counts.empty());
    EXPECT_EQ(counts.front(), "0 / 3");
    EXPECT_EQ(counts.back(), "3 / 3");
    EXPECT_EQ(trace.All("log", [](const Json& j) { return j["msg"] == "Item hit Zadizu! Current hits: 3"; }).size(),
              1u);
    ExpectSuccessSequence("/Canvas/HitSuccessPanel");
    EXPECT_EQ(Last("/Levels/Night 2/Zadizu#Zadizu.isChasing"), false) << "the success stopped her chase";
    EXPECT_LT(Last("/GameManager#GameManager.currentDay").get<int>(), 5) << "won before the last day";
    // The player stays by her for eight seconds after the win: no catch lands, no day is lost.
    const auto won = FirstActive("/Canvas/LevelUp", true);
    ASSERT_TRUE(won);
    for (const auto& e : trace.Active("/Canvas/BloodPanel", true))
        EXPECT_LT(e["t"].get<double>(), *won) << "caught after the night was won";
    const double wonAt = *won;
    const auto next =
        trace.All("click", [](const Json& j) { return j["path"] == "/Canvas/HitSuccessPanel/NextButton"; });
    ASSERT_EQ(next.size(), 1u);
    const double nextAt = next[0]["t"].get<double>();
    EXPECT_GT(nextAt - wonAt, 8.0);
    EXPECT_TRUE(trace
                    .All("text",
                         [wonAt, nextAt](const Json& j) {
                             const double t = j["t"].get<double>();
                             return j["path"] == "/Canvas/DayLabel" && t > wonAt && t < nextAt;
                         })
                    .empty())
        << "a day went by after the win";
    ExpectNextNight(2);
}

TEST_F(Gameplay1Walk, TheThirdNightEndsThroughTheRollerDoorAndTheNightsLoopToTheFirst) {
    Walk(2, "gameplay1_walk_night3_escape.json");
    EXPECT_EQ(trace.ValuesOf("/GameManager#GameManager.Keys").front(), 1) << "the generator room's key";
    EXPECT_EQ(Last("/GameManager#GameManager.hasRemote"), true);
    ASSERT_TRUE(FirstActive("/Canvas/CompletePanel", true));
    EXPECT_FALSE(FirstActive("/Canvas/BloodPanel", true));
    EXPECT_EQ(trace.All("log", [](const Json& j) { return j["msg"] == "All levels completed! Looping levels again."; })
                  .size(),
              1u);
    ExpectNextNight(0);
    EXPECT_EQ(Last("/Canvas/LevelLabel#Text.text"), "Level: 1");
}

} // namespace
