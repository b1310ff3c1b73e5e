// The layout check over every shipped scene: each panel in the states a player meets it in, at
// 16:9, 19.5:9 and 4:3, with both banners (and the medium rectangle where the scene asks for
// one) in their slots. Every problem is named by scene, state, screen shape, object paths and
// rectangles, so a new overlap is quick to find and fix.

#include "app/layout_check.h"
#include "app/runner.h"
#include "app/session.h"
#include "platform/core/game_object.h"
#include "platform/store/settings_store.h"
#include "platform/ui/dropdown.h"
#include "platform/ui/ui_system.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

namespace app {
namespace {

// A state: reached from the scene's start by the player's clicks and by what the game itself
// switches on (a panel the game shows after a catch, an ad break, a goal).
struct State {
    std::string name;
    double seconds = 1;                           // played before the look
    std::vector<std::string> clicks;              // widgets clicked in turn, each followed by a second of play
    std::vector<std::string> show;                // objects the game switches on (with their parents)
    std::vector<std::string> hide;                // and off
    std::string openList;                         // a drop-down whose list is open
    std::function<void(platform::World&)> before; // what the store holds before the scene opens
};

struct SceneStates {
    std::string scene;
    std::vector<State> states;
};

State Played(std::string name, double seconds = 1) {
    State s;
    s.name = std::move(name);
    s.seconds = seconds;
    return s;
}
State Shown(std::string name, std::vector<std::string> show) {
    State s = Played(std::move(name));
    s.show = std::move(show);
    return s;
}
State Clicked(std::string name, std::vector<std::string> clicks, std::string openList = "") {
    State s = Played(std::move(name));
    s.clicks = std::move(clicks);
    s.openList = std::move(openList);
    return s;
}
// The basement on another night: the level sequence starts on the saved one.
State OnNight(State s, int index) {
    s.before = [index](platform::World& w) { w.Require<platform::SettingsStore>().SetInt("CurrentLevel", index); };
    return s;
}

std::vector<SceneStates> ShippedStates() {
    const std::string gameplayPanels[] = {"PausePanel",   "FailPanel", "CompletePanel", "SuccessPanel",
                                          "AdPopupPanel", "LevelUp",   "HitPanel"};
    SceneStates tz{"GamePlayTZ", {Played("HUD"), Shown("capture cutscene", {"/CatchCutscene"})}};
    SceneStates basement{"Cat Main GamePlay1", {Played("HUD, night 1")}};
    for (const std::string& panel : gameplayPanels) {
        tz.states.push_back(Shown(panel, {"/Canvas/" + panel}));
        basement.states.push_back(Shown(panel, {"/Canvas/" + panel}));
    }
    for (const char* panel : {"BreakSuccessPanel", "HitSuccessPanel"})
        basement.states.push_back(Shown(panel, {std::string("/Canvas/") + panel}));
    basement.states.push_back(OnNight(Played("HUD, night 2"), 1));
    basement.states.push_back(OnNight(Played("HUD, night 3"), 2));
    basement.states.push_back(OnNight(Shown("level-up, night 3", {"/Canvas/LevelUp"}), 2));
    const std::string settings = "/Canvas/MainPanel/SettingsButton";
    const std::string play = "/Canvas/MainPanel/PlayButton";
    return {
        {"Splash",
         {Played("splash"), Shown("privacy", {"/Canvas/PrivacyScreen"}),
          Shown("no internet", {"/InternetChecker/WatchdogCanvas/NoInternetPanel"})}},
        {"MainMenu",
         {Played("main panel"), Clicked("cat shop", {play}),
          Clicked("cat shop, a locked cat", {play, "/Canvas/CatPanel/NextButton"}),
          Clicked("cat shop, not enough gems", {play, "/Canvas/CatPanel/NextButton", "/Canvas/CatPanel/BuyButton"}),
          Clicked("mode panel", {play, "/Canvas/CatPanel/SelectButton"}), Clicked("settings", {settings}),
          Clicked("settings, graphics list open", {settings}, "/Canvas/SettingsPanel/Box/Quality/Control"),
          Clicked("settings, difficulty list open", {settings}, "/Canvas/SettingsPanel/Box/Difficulty/Control"),
          Clicked("controls", {settings, "/Canvas/SettingsPanel/Box/ControlsButton"}),
          Clicked("exit question", {"/Canvas/MainPanel/ExitButton"})}},
        {"CutScene",
         {Played("conversation", 12), Played("intro with Skip", 31), Shown("loading", {"/Canvas/LoadingPanel"})}},
        tz,
        basement,
    };
}

// The rules on a small canvas: which pairs count, what covers, and where the ads sit.
TEST(LayoutCheck, NamesOverlapsAdsAndOffScreenPartsButNotATextInItsButtonOrWhatIsCovered) {
    test_support::TempDir data("layout-rules");
    std::ostringstream messages;
    const auto file = data.Path() / "layout.scene.json";
    std::ofstream(file)
        << R"({ "name": "Layout", "objects": [ { "name": "Canvas", "components": [ { "type": "Canvas" } ],
      "children": [
        { "name": "Play", "components": [ { "type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0],
            "pivot": [0, 0], "anchoredPosition": [500, 300], "sizeDelta": [200, 60] }, { "type": "Image" }, { "type": "Button" } ],
          "children": [ { "name": "Label", "components": [ { "type": "RectTransform", "anchorMin": [0, 0],
            "anchorMax": [1, 1], "sizeDelta": [0, 0] }, { "type": "Text", "text": "Play" } ] } ] },
        { "name": "Hint", "components": [ { "type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0],
            "pivot": [0, 0], "anchoredPosition": [650, 330], "sizeDelta": [200, 40] }, { "type": "Text", "text": "Tap" } ] },
        { "name": "Corner", "components": [ { "type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0],
            "pivot": [0, 0], "anchoredPosition": [10, 680], "sizeDelta": [100, 30] }, { "type": "Text", "text": "Day 1" } ] },
        { "name": "Edge", "components": [ { "type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0],
            "pivot": [0, 0], "anchoredPosition": [1250, 100], "sizeDelta": [100, 30] }, { "type": "Text", "text": "Far" } ] },
        { "name": "Under", "components": [ { "type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0],
            "pivot": [0, 0], "anchoredPosition": [100, 100], "sizeDelta": [100, 30] }, { "type": "Text", "text": "A" } ] },
        { "name": "Under2", "components": [ { "type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0],
            "pivot": [0, 0], "anchoredPosition": [120, 110], "sizeDelta": [100, 30] }, { "type": "Text", "text": "B" } ] },
        { "name": "Cover", "components": [ { "type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0],
            "pivot": [0, 0], "anchoredPosition": [0, 0], "sizeDelta": [400, 300] }, { "type": "Image" } ] }
      ] } ] })";
    Session session(messages);
    SessionOptions setup;
    setup.sceneFile = file;
    setup.dataDir = data.Path() / "data";
    ASSERT_EQ(session.Open(setup), EXIT_DONE) << messages.str();
    session.BeginFrame();
    session.Step();
    // The two texts under the cover overlap, but nobody sees them: not reported.
    auto lines = [&](const ScreenShape& shape) {
        std::vector<std::string> out;
        for (const LayoutProblem& p : CheckLayout(session.world(), shape))
            out.push_back(p.ToString());
        return out;
    };
    const auto wide = lines(PhoneShapes()[0]);
    EXPECT_EQ(wide, (std::vector<std::string>{
                        "/Canvas/Edge (1250, 100, 100 x 30) leaves the screen",
                        "/Canvas/Play (500, 300, 200 x 60) overlaps /Canvas/Hint (650, 330, 200 x 40)",
                        "/Canvas/Play/Label (500, 300, 200 x 60) overlaps /Canvas/Hint (650, 330, 200 x 40)",
                        "/Canvas/Corner (10, 680, 100 x 30) is under the top-left banner (0, 670, 320 x 50)"}));
    // On a 4:3 screen the canvas has bars above and below: the banner sits in the bar.
    const auto narrow = lines(PhoneShapes()[2]);
    EXPECT_EQ(narrow.size(), 3u);
    EXPECT_EQ(session.Close(), EXIT_DONE) << messages.str();
}

void Show(platform::GameObject& o) {
    for (platform::GameObject* p = &o; p; p = p->parent())
        p->SetActive(true);
}

TEST(LayoutCheck, NoShippedScreenHasAnOverlapAnAdOverAWidgetOrAnythingOffScreen) {
    test_support::TempDir data("layout-check");
    std::vector<std::string> problems;
    int looked = 0;
    for (const SceneStates& scene : ShippedStates())
        for (const State& state : scene.states) {
            std::ostringstream messages;
            Session session(messages);
            SessionOptions setup;
            setup.scene = scene.scene;
            setup.dataDir = data.Path() / (std::to_string(looked) + "-" + std::to_string(problems.size()));
            if (state.before) {
                // The store is written before the scene loads, by a session that only opens it.
                Session prepare(messages);
                SessionOptions p;
                p.scene = "Engine Test";
                p.dataDir = setup.dataDir;
                ASSERT_EQ(prepare.Open(p), EXIT_DONE) << messages.str();
                state.before(prepare.world());
                (void)prepare.world().Require<platform::SettingsStore>().Save();
                ASSERT_EQ(prepare.Close(), EXIT_DONE) << messages.str();
            }
            ASSERT_EQ(session.Open(setup), EXIT_DONE) << messages.str();
            platform::World& world = session.world();
            auto play = [&](double seconds) {
                for (std::uint64_t i = 0, n = session.clock().FramesFor(seconds); i < n; ++i) {
                    session.BeginFrame();
                    session.Step();
                }
            };
            play(state.seconds);
            const std::string where = scene.scene + " / " + state.name;
            for (const std::string& path : state.clicks) {
                platform::GameObject* o = world.Find(path);
                ASSERT_NE(o, nullptr) << where << ": " << path;
                ASSERT_TRUE(world.Require<platform::UiSystem>().Click(*o).handled) << where << ": " << path;
                play(1);
            }
            for (const std::string& path : state.show) {
                platform::GameObject* o = world.Find(path);
                ASSERT_NE(o, nullptr) << where << ": " << path;
                Show(*o);
            }
            for (const std::string& path : state.hide)
                if (platform::GameObject* o = world.Find(path)) o->SetActive(false);
            if (!state.openList.empty()) {
                platform::GameObject* o = world.Find(state.openList);
                ASSERT_NE(o, nullptr) << where << ": " << state.openList;
                o->GetComponent<platform::Dropdown>()->Show();
            }
            play(0.5);
            for (const ScreenShape& shape : PhoneShapes())
                for (const LayoutProblem& p : CheckLayout(world, shape))
                    problems.push_back(where + " at " + shape.name + ": " + p.ToString());
            ++looked;
            EXPECT_EQ(session.Close(), EXIT_DONE) << messages.str();
        }
    std::string all;
    for (const std::string& p : problems)
        all += p + "\n";
    EXPECT_TRUE(problems.empty()) << problems.size() << " layout problems in " << looked << " screens:\n" << all;
}

} // namespace
} // namespace app
