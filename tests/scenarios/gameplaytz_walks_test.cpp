// Routes through the shipped level "GamePlayTZ" walked as a player walks them: the scripts turn the
// view (look) and hold the stick (move), never teleport or write a field, and the traces are read
// for what a player would live: the night won through the escape door, the remote out of reach from
// the corridor, Zadizu opening the office door behind the player, a walking player caught, a
// sprinting one reaching the hall locker, her giving the search up and walking off before the
// player is told they are safe, and the laser killing her after seconds of held aim.

#include "tests/support/saved_settings.h"
#include "tests/support/scenario_runner.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <fstream>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace {

using Json = nlohmann::json;
using test_support::Trace;

constexpr double CATCH_DISTANCE = 1.5; // her attack starts within this (horizontal)
constexpr double SIGHT_RADIUS = 6.0;   // the level's detectionRadius
constexpr double ATTACK_SLACK = 0.25;  // the attack's own check allows this much more

// The inspected values of one frame, by reference.
using Frame = std::map<std::string, Json>;

double Flat(const Json& a, const Json& b) {
    return std::hypot(a[0].get<double>() - b[0].get<double>(), a[2].get<double>() - b[2].get<double>());
}

class GamePlayTZWalk : public ::testing::Test {
protected:
    // Runs a walk script after checking that it only walks, looks and uses the HUD.
    void Walk(const std::string& script, double seconds) {
        std::ifstream in(std::string(ZADIZU_SOURCE_DIR) + "/tests/scenarios/" + script);
        const Json actions = Json::parse(in);
        for (const auto& a : actions)
            for (const char* verb : {"teleport", "set", "call"})
                ASSERT_FALSE(a.contains(verb)) << script << " does not walk: " << a.dump();
        ASSERT_EQ(test_support::RunHeadless(test_support::SceneByName("GamePlayTZ"), seconds, dir.Path(), script,
                                            ++runs, trace),
                  0);
        EXPECT_TRUE(trace.All("script_error").empty());
        for (const auto& e : trace.All("value")) {
            Frame& f = frames[e["t"].get<double>()];
            f[e["ref"].get<std::string>()] = e["value"];
        }
    }
    // Frames that inspected a reference, in time order.
    std::vector<std::pair<double, Frame>> With(const std::string& ref) const {
        std::vector<std::pair<double, Frame>> out;
        for (const auto& [t, f] : frames)
            if (f.count(ref)) out.emplace_back(t, f);
        return out;
    }
    std::optional<double> FirstActive(const std::string& path, bool value) const {
        auto e = trace.Active(path, value);
        if (e.empty()) return std::nullopt;
        return e[0]["t"].get<double>();
    }
    std::vector<double> Audio(const std::string& path, const std::string& clip) const {
        std::vector<double> out;
        for (const auto& e : trace.All("audio", [&](const Json& j) { return j["path"] == path && j["clip"] == clip; }))
            out.push_back(e["t"].get<double>());
        return out;
    }

    test_support::TempDir dir;
    int runs = 0;
    Trace trace;
    std::map<double, Frame> frames;
};

TEST_F(GamePlayTZWalk, TheNightIsWonByTheKnownRouteThroughTheTaskChainKeyStorageDoorRemoteAndEscapeDoor) {
    Walk("gameplaytz_walk_full_route.json", 82);
    for (const auto& click : trace.All("click"))
        EXPECT_EQ(click["handled"], true) << click.dump();
    EXPECT_EQ(trace.Active("/Player/Camera/Gun", true).size(), 1u) << "walked into the gun";
    EXPECT_EQ(trace.Texts("/Canvas/KeysLabel"), (std::vector<std::string>{"Keys: 0", "Keys: 1"}));
    EXPECT_EQ(Audio("/StorageRoom/Storage Door", "DoorOpen").size(), 1u);
    EXPECT_TRUE(trace.Active("/Canvas/BloodPanel", true).empty()) << "never caught on the way";

    // The chain brings the way out within reach: the key turns up with the third good on the rack,
    // the remote with her third death, and neither is there before.
    auto firstText = [&](const std::string& path, const std::string& text) -> std::optional<double> {
        for (const auto& e : trace.All("text", [&](const Json& j) { return j["path"] == path && j["value"] == text; }))
            return e["t"].get<double>();
        return std::nullopt;
    };
    const auto shelved = firstText("/Canvas/TaskLabel", "Put items on a rack (3/3)");
    const auto thirdDeath = firstText("/Canvas/TaskLabel", "Kill Zadizu (3/3)");
    ASSERT_TRUE(shelved && thirdDeath);
    const auto key = FirstActive("/ColdRoom/Key", true);
    const auto remote = FirstActive("/StorageRoom/Remote", true);
    ASSERT_TRUE(key && remote);
    EXPECT_GE(*key, *shelved);
    EXPECT_LT(*key, *shelved + 0.1);
    EXPECT_GE(*remote, *thirdDeath);
    EXPECT_LT(*remote, *thirdDeath + 0.1);
    EXPECT_EQ(trace.Active("/Zadizu", false).size(), 3u) << "shot down three times";

    const auto escaped = FirstActive("/Canvas/CompletePanel", true);
    ASSERT_TRUE(escaped);
    EXPECT_GT(*escaped, *remote);
    EXPECT_GE(*escaped, 75.0) << "the known route, sprinting, is no shorter";
    EXPECT_EQ(trace.All("timescale").back()["value"], 0.0);
    // The goal line leads the way, one step at a time; the torch hint gives way by itself, and the
    // gun step is done before the hint is gone.
    EXPECT_EQ(trace.Texts("/Canvas/GoalLabel"),
              (std::vector<std::string>{"Switch on your torch (top right)", "Shelve three goods on a wall rack",
                                        "Find the key in the cold room", "Open the storage room with the key",
                                        "Shoot Zadizu down three times", "Take the remote from the storage room",
                                        "Open the front door with the remote", ""}));
}

TEST_F(GamePlayTZWalk, GoodsShelvedBeforeTheGunCountOnceShelvingIsTheTask) {
    // Two goods go on the west rack first, then the gun; the third good earns the key. A rack
    // never frees a slot, so goods that did not count would lock out a player who filled the
    // racks early.
    Walk("gameplaytz_walk_shelve_first.json", 18);
    for (const auto& click : trace.All("click"))
        EXPECT_EQ(click["handled"], true) << click.dump();
    const auto key = With("/ColdRoom/Key#GameObject.activeSelf");
    ASSERT_EQ(key.size(), 2u);
    EXPECT_EQ(key[0].second.at("/Canvas/TaskLabel#Text.text"), "Put items on a rack (2/3)") << "counted at once";
    EXPECT_EQ(key[0].second.at("/ColdRoom/Key#GameObject.activeSelf"), false);
    EXPECT_EQ(key[1].second.at("/Canvas/TaskLabel#Text.text"), "Put items on a rack (3/3)");
    EXPECT_EQ(key[1].second.at("/ColdRoom/Key#GameObject.activeSelf"), true);
    EXPECT_EQ(key[1].second.at("/Canvas/SuccessPanel#GameObject.activeSelf"), true);
    EXPECT_EQ(trace.Active("/ColdRoom/Key", true).size(), 1u);
}

TEST_F(GamePlayTZWalk, EverySavedStateOfTheRacksAndTheChainStillLeadsToTheKey) {
    // The player walks to the gun and presses next; the racks hold as many saved goods as the case
    // (three a rack). Saves from before the key was a reward have none of the reward keys.
    struct Case {
        const char* what;
        std::vector<std::pair<std::string, int>> chain;
        int goods;
        bool key;
        const char* taskLine;
    } cases[] = {
        {"a first launch", {}, 0, false, "Put items on a rack (0/3)"},
        {"all six slots filled before shelving was the task", {}, 6, true, "Put items on a rack (3/3)"},
        {"an old save looped back to the gun, four goods up",
         {{"TaskChain_GamePlayTZ_TaskIndex", 0}, {"TaskChain_GamePlayTZ_TaskProgress", 0}},
         4,
         true,
         "Put items on a rack (3/3)"},
        {"the same, with the ad's reward gun taken as well",
         {{"TaskChain_GamePlayTZ_TaskIndex", 0}, {"GunPicked", 1}},
         4,
         true,
         "Put items on a rack (3/3)"},
        {"an old save in the shelving task, one of four counted",
         {{"TaskChain_GamePlayTZ_TaskIndex", 1}, {"TaskChain_GamePlayTZ_TaskProgress", 1}},
         4,
         true,
         "Kill Zadizu (0/3)"},
    };
    const char* ids[] = {"tin", "cereal", "jar"};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        test_support::TempDir data;
        std::vector<std::pair<std::string, std::string>> slots;
        for (int i = 0; i < c.goods; ++i)
            slots.emplace_back("GamePlayTZ_Rack_" + std::to_string(1 + i / 3) + "_slot_" + std::to_string(i % 3),
                               ids[i % 3]);
        ASSERT_TRUE(test_support::SaveSettings(data.Path(), c.chain, slots));
        Trace run;
        ASSERT_EQ(test_support::RunHeadless(test_support::SceneByName("GamePlayTZ"), 7, data.Path(),
                                            "gameplaytz_walk_to_gun_and_next.json", 1, run),
                  0);
        std::map<std::string, Json> last;
        for (const auto& e : run.All("value"))
            last[e["ref"].get<std::string>()] = e["value"];
        EXPECT_EQ(last["/Player/Camera/Gun#GameObject.activeSelf"], true);
        EXPECT_EQ(last["/Canvas/TaskLabel#Text.text"], c.taskLine);
        EXPECT_EQ(last["/ColdRoom/Key#GameObject.activeSelf"], c.key);
        EXPECT_EQ(last["/StorageRoom/Remote#GameObject.activeSelf"], false) << "the remote is still Zadizu's";
    }
}

TEST_F(GamePlayTZWalk, TheRemoteCannotBeTakenThroughTheStorageRoomsWallsSoTheEscapeStaysLocked) {
    // A run continued after the chain earned the key and the remote on an earlier launch.
    ASSERT_TRUE(test_support::SaveSettings(dir.Path(), test_support::SUPERMARKET_REWARDS_EARNED));
    Walk("gameplaytz_walk_remote_from_corridor.json", 23);
    // Three spots along the storage room's walls, each looking at the remote.
    auto offered = With("/Canvas/PickButton#GameObject.activeSelf");
    ASSERT_EQ(offered.size(), 3u);
    for (const auto& [t, f] : offered)
        EXPECT_EQ(f.at("/Canvas/PickButton#GameObject.activeSelf"), false) << "at " << t;
    auto picks = trace.All("click", [](const Json& j) { return j["path"] == "/Canvas/PickButton"; });
    ASSERT_EQ(picks.size(), 1u);
    EXPECT_EQ(picks[0]["handled"], false);
    EXPECT_EQ(Audio("/Hall/Escape Door", "DoorLocked").size(), 1u) << "the escape door refuses";
    auto end = With("/GameManager#GameManager.hasRemote");
    ASSERT_EQ(end.size(), 1u);
    EXPECT_EQ(end[0].second.at("/GameManager#GameManager.hasRemote"), false);
    EXPECT_EQ(end[0].second.at("/StorageRoom/Remote#GameObject.activeSelf"), true);
    EXPECT_FALSE(FirstActive("/Canvas/CompletePanel", true));
}

TEST_F(GamePlayTZWalk, ZadizuOpensTheOfficeDoorThePlayerShutBehindThemAndComesIn) {
    ASSERT_TRUE(test_support::SaveSettings(dir.Path(), test_support::SUPERMARKET_REWARDS_EARNED));
    Walk("gameplaytz_walk_office_door_chase.json", 41);
    const auto closed = Audio("/Office/Office Door", "DoorClose");
    ASSERT_EQ(closed.size(), 1u) << "the player shut the door from inside, aiming through the doorway";
    const auto opened = Audio("/Office/Office Door", "DoorOpen");
    ASSERT_EQ(opened.size(), 2u);
    EXPECT_GT(opened[1], closed[0]) << "she opened it again";
    // The thrown tin was heard: she chased and came through the door she opened.
    auto rows = With("/Office/Office Door#DoorInteractable.isOpen");
    ASSERT_FALSE(rows.empty());
    EXPECT_EQ(rows.front().second.at("/Office/Office Door#DoorInteractable.isOpen"), false);
    EXPECT_GT(rows.front().second.at("/Player#Transform.position")[2].get<double>(), 9.5) << "inside the office";
    bool chased = false;
    for (const auto& [t, f] : rows)
        chased = chased || (t < opened[1] && f.at("/Zadizu#Zadizu.currentState") == "Chase");
    EXPECT_TRUE(chased);
    const auto caught = FirstActive("/Canvas/BloodPanel", true);
    ASSERT_TRUE(caught) << "the office is no safe room for good";
    EXPECT_GT(*caught, opened[1]);
    EXPECT_LT(*caught - opened[1], 3.0);
}

TEST_F(GamePlayTZWalk, AWalkingPlayerIsCaughtAndHeldWhereTheAttackBegan) {
    Walk("gameplaytz_walk_caught_walking.json", 18);
    EXPECT_EQ(Audio("/Hall/Squeaky Floor/Creak", "FloorCreak").size(), 1u) << "the floor creaked";
    auto rows = With("/Zadizu#Zadizu.isAttacking");
    std::optional<Frame> start;
    for (const auto& [t, f] : rows)
        if (f.at("/Zadizu#Zadizu.isAttacking") == true) {
            start = f;
            break;
        }
    ASSERT_TRUE(start) << "she never caught the walking player";
    EXPECT_LE(Flat(start->at("/Zadizu#Transform.position"), start->at("/Player#Transform.position")),
              CATCH_DISTANCE + ATTACK_SLACK + 0.1);
    // From the attack's start the player stands where they were caught, whatever they hold.
    for (const auto& [t, f] : rows) {
        if (f.at("/Zadizu#Zadizu.currentState") == "Attack") {
            EXPECT_LT(Flat(f.at("/Player#Transform.position"), start->at("/Player#Transform.position")), 0.02)
                << "at " << t;
        }
    }
    EXPECT_EQ(trace.Texts("/Canvas/DayLabel"), (std::vector<std::string>{"Day 1", "Day 2"}));
}

TEST_F(GamePlayTZWalk, AThrowPressedWhileSheHoldsThePlayerDoesNothing) {
    Walk("gameplaytz_walk_throw_during_catch.json", 18.5);
    const auto caught = FirstActive("/Canvas/BloodPanel", true);
    ASSERT_TRUE(caught) << "she never caught the player";
    // A good in paw when she comes: the throw button is up until her attack starts.
    const auto picked = FirstActive("/Canvas/ThrowButton", true);
    ASSERT_TRUE(picked);
    EXPECT_LT(*picked, *caught);
    const double until =
        trace.Texts("/Canvas/DayLabel").size() > 1
            ? trace
                  .All("text",
                       [](const Json& j) { return j["path"] == "/Canvas/DayLabel" && j["value"] == "Day 2"; })[0]["t"]
                  .get<double>()
            : 1e9;
    int pressed = 0;
    for (const auto& e : trace.All("click", [](const Json& j) { return j["path"] == "/Canvas/ThrowButton"; })) {
        const double t = e["t"].get<double>();
        if (t < *caught || t > until) continue;
        ++pressed;
        EXPECT_EQ(e["handled"], false) << "a throw at " << t << " s went through during the catch";
    }
    EXPECT_GE(pressed, 6);
    // One catch, one blink, one day; nothing thrown starts another.
    EXPECT_EQ(trace.Active("/Canvas/HitPanel", true).size(), 1u);
    EXPECT_EQ(trace.Active("/Canvas/BloodPanel", true).size(), 1u);
    EXPECT_EQ(trace.Texts("/Canvas/DayLabel"), (std::vector<std::string>{"Day 1", "Day 2"}));
}

TEST_F(GamePlayTZWalk, ASprintingPlayerReachesTheHallLockerAheadOfHer) {
    Walk("gameplaytz_walk_sprint_to_locker.json", 38.7);
    auto rows = With("/Player#PlayerDetection.isHidden");
    ASSERT_FALSE(rows.empty());
    const Frame& hidden = rows.front().second;
    ASSERT_EQ(hidden.at("/Player#PlayerDetection.isHidden"), true);
    EXPECT_EQ(hidden.at("/Zadizu#Zadizu.currentState"), "Chase") << "hidden in the middle of a chase";
    EXPECT_GT(Flat(hidden.at("/Zadizu#Transform.position"), hidden.at("/Player#Transform.position")),
              CATCH_DISTANCE + ATTACK_SLACK);
    bool searched = false;
    for (const auto& [t, f] : rows)
        searched = searched || f.at("/Zadizu#Zadizu.currentState") == "SearchHide";
    EXPECT_TRUE(searched);
    EXPECT_FALSE(FirstActive("/Canvas/BloodPanel", true));
}

TEST_F(GamePlayTZWalk, SheGivesTheLockerUpAndWalksOffBeforeThePlayerIsToldTheyAreSafe) {
    Walk("gameplaytz_walk_sprint_to_locker.json", 38.7);
    auto rows = With("/Canvas/SafeText#GameObject.activeSelf");
    std::optional<std::pair<double, Frame>> safe;
    for (const auto& row : rows)
        if (row.second.at("/Canvas/SafeText#GameObject.activeSelf") == true) {
            safe = row;
            break;
        }
    ASSERT_TRUE(safe) << "she never gave up";
    EXPECT_EQ(safe->second.at("/Player#PlayerDetection.isHidden"), true);
    EXPECT_GT(Flat(safe->second.at("/Zadizu#Transform.position"), safe->second.at("/Player#Transform.position")),
              SIGHT_RADIUS)
        << "told they are safe while she is out of sight range";
    // Before that she searched the locker for its ten seconds with the chase HUD.
    double searching = 0;
    for (const auto& [t, f] : rows)
        if (t < safe->first && f.at("/Zadizu#Zadizu.currentState") == "SearchHide") searching += 0.25;
    EXPECT_GE(searching, 10.0);
    // The player comes out and walks off: no catch.
    auto unhide = trace.All("click", [](const Json& j) { return j["path"] == "/Canvas/UnhideButton"; });
    ASSERT_EQ(unhide.size(), 1u);
    EXPECT_EQ(unhide[0]["handled"], true);
    EXPECT_GT(unhide[0]["t"].get<double>(), safe->first);
    EXPECT_FALSE(FirstActive("/Canvas/BloodPanel", true));
}

TEST_F(GamePlayTZWalk, TheLaserKillsHerOnlyAfterSecondsOfHeldAim) {
    Walk("gameplaytz_walk_gun_kill.json", 40.2);
    auto press = trace.All("press");
    ASSERT_EQ(press.size(), 1u);
    const double firing = press[0]["t"].get<double>();
    const auto died = Audio("/Zadizu/DieSound", "ZadizuHit");
    ASSERT_EQ(died.size(), 1u) << "she died once";
    EXPECT_GE(died[0] - firing, 4.9) << "a hundred hits at twenty shots a second";
    EXPECT_EQ(trace.Active("/Zadizu", false).size(), 1u);
    EXPECT_FALSE(FirstActive("/Canvas/BloodPanel", true)) << "shot from beyond her sight";
}

} // namespace
