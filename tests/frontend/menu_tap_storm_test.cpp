// The shipped main menu under taps in any order and at any moment (mid-fade, two in one frame,
// before the menu's first frame): one panel is always shown, and once the taps stop the menu
// rests on exactly one panel that its buttons can leave.

#include "frontend/MainMenu_Canvas.h"
#include "platform/ui/button.h"
#include "platform/ui/ui_system.h"
#include "tests/frontend/frontend_world.h"

#include <random>

namespace game::test {
namespace {

// The panels of the menu, as the player tells them apart. The exit question sits over the main
// panel; the others replace one another, so exactly one of them is shown from the menu's first
// frame on (a cross-fade hides the outgoing panel before it shows the incoming one).
constexpr const char* PANELS[] = {"/Canvas/MainPanel", "/Canvas/CatPanel", "/Canvas/ModePanel",
                                  "/Canvas/SettingsPanel"};

class MenuTapStorm : public FrontendWorld {
protected:
    void OpenMenu() {
        ASSERT_TRUE(scenes().LoadSceneNow("MainMenu")) << LogText();
        // Every button that keeps the player in the menu: not the ones that load another scene,
        // quit, or open a page outside the game.
        std::vector<platform::Button*> all;
        Object("/Canvas").GetComponentsInChildren(all, true);
        for (platform::Button* b : all) {
            platform::GameObject* o = &b->gameObject();
            const std::string name = o->name();
            if (name == "SupermarketButton" || name == "BasementButton" || name == "StoryButton" ||
                name == "YesButton" || name == "RateButton" || name == "MoreGamesButton" || name == "PrivacyButton")
                continue;
            buttons.push_back(o->Path());
        }
        ASSERT_GE(buttons.size(), 10u);
    }
    void Tap(const std::string& path) { (void)world->Require<platform::UiSystem>().Click(Object(path)); }
    int PanelsShown() {
        int n = 0;
        for (const char* p : PANELS)
            n += Shown(p);
        return n;
    }
    // At rest: one panel, the one the menu believes it shows.
    void ExpectAtRest() {
        MainMenu_Canvas& menu = Component<MainMenu_Canvas>("/Canvas");
        ASSERT_TRUE(RunUntil([&] { return !menu.isSwitching; }, 2.0));
        Frames(1);
        EXPECT_EQ(PanelsShown(), 1);
        const int index = menu.currentIndex;
        EXPECT_TRUE(index == -1 ? Shown("/Canvas/MainPanel") || Shown("/Canvas/SettingsPanel")
                                : Shown(index == 0 ? "/Canvas/CatPanel" : "/Canvas/ModePanel"))
            << "currentIndex " << index;
    }
    // From wherever it rests, the player gets back to the main panel and into the cat shop.
    void ExpectUsable() {
        // An open drop-down list lies over everything: a tap beside it closes it.
        if (platform::GameObject* blocker = world->Find("/DropdownList/Blocker");
            blocker && blocker->activeInHierarchy())
            Tap("/DropdownList/Blocker");
        for (const char* back : {"/Canvas/SettingsPanel/Box/KeyHelp/BackButton", "/Canvas/ModePanel/BackButton",
                                 "/Canvas/CatPanel/BackButton", "/Canvas/SettingsPanel/Box/CloseButton",
                                 "/Canvas/ExitPanel/Box/NoButton"}) {
            if (Object(back).activeInHierarchy()) Tap(back);
            ExpectAtRest();
        }
        EXPECT_TRUE(Shown("/Canvas/MainPanel"));
        Tap("/Canvas/MainPanel/PlayButton");
        ExpectAtRest();
        EXPECT_TRUE(Shown("/Canvas/CatPanel"));
    }
    std::vector<std::string> buttons;
};

TEST_F(MenuTapStorm, TheReportedTapSequencesLeaveOnePanelShown) {
    struct Timed {
        int frame; // frames after the menu's scene became active
        const char* button;
    };
    const std::vector<Timed> sequences[] = {
        // Play, Back half a second later, Play again while the main panel fades back in.
        {{60, "PlayButton"}, {90, "CatPanel/BackButton"}, {102, "PlayButton"}},
        // Two Plays four frames apart while the menu opens.
        {{0, "PlayButton"}, {4, "PlayButton"}},
        // Settings and the exit question while the main panel fades in.
        {{0, "PlayButton"}, {20, "CatPanel/BackButton"}, {31, "SettingsButton"}, {33, "ExitButton"}},
        // The cat shop's Select (which moves on by itself) while its panel fades in, then Back.
        {{60, "PlayButton"}, {64, "CatPanel/SelectButton"}, {120, "ModePanel/BackButton"}},
        // ... and while its panel fades out after Back.
        {{60, "PlayButton"}, {80, "CatPanel/BackButton"}, {83, "CatPanel/SelectButton"}},
    };
    for (const auto& taps : sequences) {
        SCOPED_TRACE("sequence " + std::to_string(&taps - sequences));
        OpenMenu();
        int frame = 0;
        for (const Timed& t : taps) {
            Frames(t.frame - frame);
            frame = t.frame;
            const std::string name = t.button;
            Tap(name.find('/') == std::string::npos ? "/Canvas/MainPanel/" + name : "/Canvas/" + name);
            if (frame > 0) {
                EXPECT_EQ(PanelsShown(), 1);
            }
        }
        ExpectAtRest();
        ExpectUsable();
    }
}

TEST_F(MenuTapStorm, RandomTapsForFiveMinutesAlwaysLeaveOnePanelShown) {
    OpenMenu();
    Frames(1); // the menu's first frame shows its main panel only
    std::mt19937 random(24);
    // Gaps of 0 (two taps in one frame) to 20 frames: every moment of a 1/8 s fade is hit.
    std::uniform_int_distribution<int> gap(0, 20);
    std::uniform_int_distribution<int> percent(0, 99);
    int taps = 0, handled = 0;
    for (int frame = 0; frame < 5 * 60 * 60;) {
        const int wait = gap(random);
        Frames(wait);
        frame += wait;
        // Mostly what is on screen, as a player taps; now and then a button that is not.
        std::vector<std::string> candidates;
        for (const auto& path : buttons)
            if (percent(random) < 10 || Object(path).activeInHierarchy()) candidates.push_back(path);
        if (candidates.empty()) candidates = buttons;
        const auto& target = candidates[std::uniform_int_distribution<std::size_t>(0, candidates.size() - 1)(random)];
        const auto r = world->Require<platform::UiSystem>().Click(Object(target));
        ++taps;
        handled += r.handled;
        ASSERT_EQ(PanelsShown(), 1) << "after " << taps << " taps, the last on " << target;
        if (taps % 500 == 0) ExpectAtRest();
    }
    EXPECT_GT(handled, taps / 2) << "the storm reached the buttons, not only hidden ones";
    ExpectAtRest();
    ExpectUsable();
}

} // namespace
} // namespace game::test
