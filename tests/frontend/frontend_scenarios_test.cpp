// The whole front end played through `zadizu headless` from the first scene of the list: the
// splash, the menu, the cat shop, the supermarket and back by Home; and a cat bought in one run
// and played in the next.

#include "tests/support/scenario_runner.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using Json = nlohmann::json;
using test_support::Trace;

class FrontendScenario : public test_support::ScenarioTest {
protected:
    // No scene named: the run starts at build index 0, as the game does. No full-screen ad
    // fills, so the flow keeps its own times (a shown ad would stop game time beneath it).
    FrontendScenario()
        : ScenarioTest(std::string("--ad-profile '") + ZADIZU_SOURCE_DIR +
                           "/tests/scenarios/no_full_screen_ads.profile.json'",
                       "frontend-scenario") {}
    static std::vector<std::string> Scenes(const Trace& trace) {
        std::vector<std::string> out;
        for (const auto& e : trace.All("scene"))
            out.push_back(e["name"].get<std::string>());
        return out;
    }
    static Json Value(const Trace& trace, const std::string& ref, std::size_t i = 0) {
        auto values = trace.ValuesOf(ref);
        return i < values.size() ? values[i] : Json();
    }
};

TEST_F(FrontendScenario, SplashMenuSupermarketHomeAndPlayAgain) {
    Trace trace;
    ASSERT_EQ(Run("frontend_flow.json", 62, trace), 0);
    EXPECT_TRUE(trace.All("script_error").empty());
    for (const auto& click : trace.All("click"))
        EXPECT_TRUE(click["handled"].get<bool>() ||
                    click["path"].get<std::string>().find("TryAgain") != std::string::npos)
            << click.dump();
    EXPECT_EQ(Scenes(trace),
              (std::vector<std::string>{"Splash", "MainMenu", "CutScene", "GamePlayTZ", "MainMenu", "GamePlayTZ"}));
    const auto scenes = trace.All("scene");
    EXPECT_NEAR(scenes[1]["t"].get<double>(), 8.0, 0.05);

    // The splash armed the intro and wrote its keys; the watchdog came along to the menu.
    EXPECT_EQ(trace.Stores("ComingFromPreviews").size(), 1u);
    EXPECT_EQ(Value(trace, "/InternetChecker#GameObject.activeSelf"), true);
    // Back from the cat panel is the main panel again.
    EXPECT_EQ(Value(trace, "/Canvas/MainPanel#GameObject.activeSelf", 1), true);
    EXPECT_EQ(Value(trace, "/Canvas#MainMenu_Canvas.currentIndex"), -1);

    // Offline: the panel and frozen time; try again while offline changes nothing, online
    // releases.
    EXPECT_EQ(Value(trace, "/InternetChecker/WatchdogCanvas/NoInternetPanel#GameObject.activeSelf"), true);
    auto timescales = trace.All("timescale");
    std::vector<double> values;
    for (const auto& e : timescales)
        values.push_back(e["value"].get<double>());
    ASSERT_GE(values.size(), 2u);
    auto frozen = std::find(values.begin(), values.end(), 0.0);
    ASSERT_NE(frozen, values.end());
    EXPECT_LE(timescales[static_cast<std::size_t>(frozen - values.begin())]["t"].get<double>(), 10.2 + 3.05);
    EXPECT_EQ(trace.Active("/InternetChecker/WatchdogCanvas/NoInternetPanel", false).size(), 1u);
    EXPECT_GE(trace.Active("/InternetChecker/WatchdogCanvas/NoInternetPanel", false)[0]["t"].get<double>(), 14.6);

    // The first play of the run opened the intro, skipped once its skip button showed; the second
    // went straight to the supermarket.
    EXPECT_EQ(Value(trace, "/Player/Camera/Paws#PlayerCatSkin.appliedSkin"), 0);
    // Home left the supermarket for the menu, which starts time again.
    EXPECT_EQ(Value(trace, "/Canvas/MainPanel#GameObject.activeSelf", 2), true);
}

TEST_F(FrontendScenario, ACatBoughtAndSelectedIsThePlayersCatAfterARestart) {
    Trace first;
    ASSERT_EQ(Run("frontend_buy_cat.json", 12, first), 0);
    EXPECT_TRUE(first.All("script_error").empty());
    EXPECT_EQ(Value(first, "/Canvas/CatPanel/PriceText#Text.text"), "100 gems");
    ASSERT_FALSE(first.Stores("Cat1").empty());
    EXPECT_EQ(first.Stores("Cat1").back()["value"], 1);
    EXPECT_EQ(first.Stores("PlayerGems").back()["value"], 50);
    EXPECT_EQ(first.Stores("SelectedCat").back()["value"], 1);
    EXPECT_EQ(first.Count("quit"), 1);

    Trace second;
    ASSERT_EQ(Run("frontend_play_bought_cat.json", 50, second), 0);
    EXPECT_TRUE(second.All("script_error").empty());
    EXPECT_EQ(Value(second, "/Turntable/Cat 1#GameObject.activeSelf"), true);
    EXPECT_EQ(Value(second, "/Turntable/Cat 0#GameObject.activeSelf"), false);
    EXPECT_EQ(Scenes(second).back(), "GamePlayTZ");
    EXPECT_EQ(Value(second, "/Player/Camera/Paws#PlayerCatSkin.appliedSkin"), 1);
}

TEST_F(FrontendScenario, TheShopsVideoOffersPayOnlyForAVideoWatchedToItsEnd) {
    // The shipped ad profile: the videos fill, and the script forces how each one ends.
    Trace trace;
    ASSERT_EQ(RunOn("", "frontend_video_offers.json", 42, trace), 0);
    EXPECT_TRUE(trace.All("script_error").empty());
    const auto gems = trace.ValuesOf("/CatShop#CatSelectionManager.gems");
    ASSERT_EQ(gems.size(), 2u);
    EXPECT_EQ(gems[0], 0) << "a video closed at once pays nothing";
    EXPECT_EQ(gems[1], 100) << "a video watched to its end pays 100";
    ASSERT_FALSE(trace.Stores("PlayerGems").empty());
    EXPECT_EQ(trace.Stores("PlayerGems")[0]["value"], 100) << "the closed video stored no gems";
    EXPECT_EQ(Value(trace, "/Canvas/CatPanel/VideoUnlockButton#GameObject.activeSelf"), false)
        << "no unlock offer on the cat the player owns";
    // The unlock offer: a video that fails to show unlocks nothing, a watched one unlocks Midnight.
    const auto unlocked = trace.ValuesOf("/CatShop#CatSelectionManager.catUnlocked");
    ASSERT_EQ(unlocked.size(), 2u);
    EXPECT_EQ(unlocked[0][1], false);
    EXPECT_EQ(unlocked[1][1], true);
    EXPECT_EQ(Value(trace, "/Canvas/CatPanel/VideoUnlockButton#GameObject.activeSelf", 1), false);
    EXPECT_EQ(Value(trace, "/Canvas/CatPanel/CatNameText#Text.text"), "Midnight");
    const auto last = trace.All("click").back();
    EXPECT_EQ(last["path"], "/Canvas/CatPanel/VideoUnlockButton");
    EXPECT_EQ(last["handled"], false) << "the offer is gone once the cat is owned";
}

TEST_F(FrontendScenario, TheSettingsListsAndTheSliderWorkByClickAndDrag) {
    Trace trace;
    ASSERT_EQ(Run("frontend_settings_lists.json", 16, trace), 0);
    EXPECT_TRUE(trace.All("script_error").empty());
    // "Hard" in the open list, not the box behind it.
    ASSERT_FALSE(trace.Stores("Difficulty").empty());
    EXPECT_EQ(trace.Stores("Difficulty").back()["value"], 2);
    EXPECT_EQ(trace.All("click", [](const Json& j) { return j["path"] == "/DropdownList/Hard"; }).at(0)["handled"],
              true);
    // While one list is open the other cannot open over it: the tap lands on the list's blocker,
    // which closes it.
    const auto blocked = trace.All("click", [](const Json& j) { return j["handled"] == false; });
    ASSERT_EQ(blocked.size(), 1u);
    EXPECT_EQ(blocked[0]["path"], "/Canvas/SettingsPanel/Box/Quality/Control");
    EXPECT_EQ(Value(trace, "/Canvas/SettingsPanel/Box/Difficulty/Control#Dropdown.expanded"), true);
    EXPECT_EQ(Value(trace, "/Canvas/SettingsPanel/Box/Quality/Control#Dropdown.expanded"), false);
    EXPECT_EQ(trace.Stores("QualitySetting").back()["value"], 1) << "\"Low\" chosen once the other list closed";
    // The slider follows the press and the drag: a quarter, then three quarters of 0.2..3.
    const auto look = trace.Stores("MouseSensivity");
    ASSERT_EQ(look.size(), 2u);
    EXPECT_NEAR(look[0]["value"].get<double>(), 0.9, 1e-5);
    EXPECT_NEAR(look[1]["value"].get<double>(), 2.3, 1e-5);
    EXPECT_EQ(trace.Stores("Music").back()["value"], 0);
    // Brightness: the middle of 0.5..2, then dragged to the end, each stored under its own key.
    const auto brightness = trace.Stores("Brightness");
    ASSERT_EQ(brightness.size(), 2u);
    EXPECT_NEAR(brightness[0]["value"].get<double>(), 1.25, 1e-5);
    EXPECT_NEAR(brightness[1]["value"].get<double>(), 2.0, 1e-5);
    // The controls open from the settings and close back to them.
    const auto help = trace.ValuesOf("/Canvas/SettingsPanel/Box/KeyHelp#GameObject.activeInHierarchy");
    EXPECT_EQ(help, (std::vector<Json>{true, false}));
    EXPECT_EQ(Value(trace, "/Canvas/SettingsPanel#GameObject.activeInHierarchy"), true);
}

} // namespace
