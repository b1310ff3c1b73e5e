// The main menu's panels, fades, Back, the exit and settings buttons, the interstitial
// rotation and the loading count, on a small menu scene with three sub-panels (the middle one
// without an alpha group).

#include "ads/Qor_AdIDs.h"
#include "frontend/MainMenu_Canvas.h"
#include "platform/scene/scene_manager.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "tests/frontend/frontend_world.h"

#include <functional>
#include <string>
#include <vector>

namespace game::test {
namespace {

// Loads a small menu scene from JSON text and drives its MainMenu_Canvas through the calls its
// buttons make, then checks the panels, alpha values, ad requests and active scene that result. A
// test goes through Start(), presses something and steps frames; a panel switch is over once
// isSwitching is false again, which Settle() waits for. currentIndex is -1 on the main panel and 0
// to 2 on the sub-panels. The Qor_AdIDs flags are static and outlive the world, so the tests that
// change them save and restore them.
std::string MenuScene(const std::string& sceneToLoad) {
    // The scene name is spliced between two raw strings without escaping, so it must hold no quote
    // or backslash.
    return R"({
  "name": "Menu Test",
  "objects": [
    { "name": "Menu", "components": [ { "type": "MainMenu_Canvas", "SceneName_GamePlay": ")" +
           sceneToLoad + R"(",
        "Panel_MainMenu": "/Canvas/Main", "Panel_Settings": "/Canvas/Settings", "Pannel_Exit": "/Canvas/Exit",
        "Pannels": ["/Canvas/P0", "/Canvas/P1", "/Canvas/P2"], "image_Progress": "/Canvas/Loading/Bar#Image",
        "Panel_Loading": "/Canvas/Loading", "text_Progress": "/Canvas/Loading/Holder/Label#Text" } ] },
    { "name": "Canvas", "components": [ { "type": "Canvas" } ], "children": [
      { "name": "Main" }, { "name": "Settings", "active": false }, { "name": "Exit", "active": false },
      { "name": "P0", "components": [ { "type": "CanvasGroup" } ] }, { "name": "P1" },
      { "name": "P2", "components": [ { "type": "CanvasGroup" } ] },
      { "name": "Loading", "active": false, "children": [
        { "name": "Bar", "components": [ { "type": "Image", "fillAmount": 0 } ] },
        { "name": "Holder", "children": [ { "name": "Label", "components": [ { "type": "Text" } ] } ] } ] } ] }
  ]
})";
}

class MainMenuTest : public FrontendWorld {
protected:
    // The frame after loading lets the components start before a test presses anything.
    void Start(const std::string& sceneToLoad = "Engine Test") {
        LoadSceneText(MenuScene(sceneToLoad));
        Frames(1);
    }
    MainMenu_Canvas& menu() { return Component<MainMenu_Canvas>("/Menu"); }
    // Runs until the running panel switch is over.
    void Settle() {
        // The limit of 2 seconds is far above a fade of about an eighth of a second, so a switch
        // that hangs fails here instead of looping on.
        ASSERT_TRUE(RunUntil([&] { return !menu().isSwitching; }, 2.0));
    }
    // The position in the list is the panel's index: {false, false, true} means that index 2 is
    // shown.
    std::vector<bool> SubPanelsShown() { return {Shown("/Canvas/P0"), Shown("/Canvas/P1"), Shown("/Canvas/P2")}; }
};

TEST_F(MainMenuTest, StartsOnTheMainPanelAndIgnoresSubPanelsOutOfRange) {
    Start();
    EXPECT_EQ(MainMenu_Canvas::Instance(*world), &menu());
    EXPECT_TRUE(Shown("/Canvas/Main"));
    EXPECT_EQ(SubPanelsShown(), (std::vector<bool>{false, false, false}));
    for (int index : {-1, 3}) {
        menu().OpenPanelByIndex(index);
        EXPECT_FALSE(menu().isSwitching) << index;
        Frames(20);
        EXPECT_EQ(menu().currentIndex, -1);
        EXPECT_TRUE(Shown("/Canvas/Main"));
        EXPECT_EQ(SubPanelsShown(), (std::vector<bool>{false, false, false}));
    }
}

TEST_F(MainMenuTest, PlayCrossFadesToTheFirstSubPanelInAboutAnEighthOfASecond) {
    Start();
    menu().Click_PlayGame();
    // The main panel is hidden at once, so there is nothing to fade out.
    EXPECT_FALSE(Shown("/Canvas/Main"));
    EXPECT_TRUE(Shown("/Canvas/P0"));
    EXPECT_TRUE(menu().isSwitching);
    auto& group = Component<platform::CanvasGroup>("/Canvas/P0");
    // No frame has run since the click, so the fade takes its first step inside the call. One step
    // is 8 / 60, about 0.13, which lies between the two bounds.
    EXPECT_GT(group.alpha, 0.0f);
    EXPECT_LT(group.alpha, 0.5f);
    // 8 per second at 60 frames: eight frames to full, then the exact 1.
    Frames(8);
    // An exact comparison: steps of 0.133 go from 0.93 to 1.07 and never meet 1, so the fade has
    // to end by setting the value.
    EXPECT_EQ(group.alpha, 1.0f);
    Settle();
    EXPECT_EQ(menu().currentIndex, 0);
    // A request while switching is refused.
    menu().OpenPanelByIndex(1);
    EXPECT_TRUE(menu().isSwitching);
    // The refused request is dropped, not queued: the switch to 1 runs to its end and the index
    // stays 1.
    menu().OpenPanelByIndex(2);
    Settle();
    EXPECT_EQ(menu().currentIndex, 1);
}

TEST_F(MainMenuTest, BackStepsOnePanelOrReturnsToTheMainPanelFromTheFirst) {
    Start();
    // A panel can be opened directly, without passing through 0 and 1; Back then walks 2, 1, 0 and
    // the main panel.
    menu().OpenPanelByIndex(2);
    Settle();
    EXPECT_EQ(SubPanelsShown(), (std::vector<bool>{false, false, true}));
    menu().Back();
    Settle();
    EXPECT_EQ(menu().currentIndex, 1);
    EXPECT_EQ(SubPanelsShown(), (std::vector<bool>{false, true, false}));
    // P1 had no alpha group: the fade added one.
    ASSERT_NE(Object("/Canvas/P1").GetComponent<platform::CanvasGroup>(), nullptr);
    EXPECT_EQ(Component<platform::CanvasGroup>("/Canvas/P1").alpha, 1.0f);
    menu().Back();
    Settle();
    menu().Back();
    Settle();
    EXPECT_EQ(menu().currentIndex, -1);
    EXPECT_EQ(SubPanelsShown(), (std::vector<bool>{false, false, false}));
    EXPECT_TRUE(Shown("/Canvas/Main"));
    // Main has no alpha group in the scene text either, so this lookup relies on the menu having
    // added one.
    EXPECT_EQ(Component<platform::CanvasGroup>("/Canvas/Main").alpha, 1.0f);
}

TEST_F(MainMenuTest, ButtonsSwitchTheirPanelsWithOrWithoutAnAdManager) {
    Start();
    auto pressAll = [&] {
        menu().Click_Settings();
        EXPECT_TRUE(Shown("/Canvas/Settings"));
        EXPECT_FALSE(Shown("/Canvas/Main"));
        menu().Click_Close_Settings();
        EXPECT_FALSE(Shown("/Canvas/Settings"));
        EXPECT_TRUE(Shown("/Canvas/Main"));
        menu().Click_Exit();
        EXPECT_TRUE(Shown("/Canvas/Exit"));
        EXPECT_TRUE(Shown("/Canvas/Main"));
        menu().Click_NO();
        EXPECT_FALSE(Shown("/Canvas/Exit"));
        EXPECT_TRUE(Shown("/Canvas/Main"));
    };
    Qor_AdIDs::Of(*world).isExitIntersitialShow = true;
    pressAll(); // no ad manager: nothing is requested and nothing fails
    auto& ads = AddAds();
    Qor_AdIDs::Of(*world).isExitIntersitialMax = true;
    pressAll();
    Qor_AdIDs::Of(*world).isExitIntersitialShow = false; // the exit panel shows all the same
    pressAll();
    EXPECT_EQ(ads.requests, (std::vector<std::string>{"admob", "max", "admob"}));
}

TEST_F(MainMenuTest, TheMenuShowsBothBannersOnceAtStartAndTheMainPanelTakesThemAlongWhileHidden) {
    AddAds();
    std::string scene = MenuScene("Engine Test");
    const std::string plain = R"({ "name": "Main" })";
    scene.replace(scene.find(plain), plain.size(),
                  R"({ "name": "Main", "components": [ { "type": "MainPanelBanners" } ] })");
    LoadSceneText(scene);
    Frames(1);
    auto& ads = *static_cast<RecordingAds*>(Ads_Manager::Of(*world));
    EXPECT_EQ(ads.requests, (std::vector<std::string>{"show 1", "show 2"}));
    ads.requests.clear();
    menu().Click_PlayGame();
    Settle();
    menu().Back();
    Settle();
    menu().Click_Settings();
    menu().Click_Close_Settings();
    EXPECT_EQ(ads.requests, (std::vector<std::string>{"hide 1", "hide 2", "show 1", "show 2", "admob", "hide 1",
                                                      "hide 2", "show 1", "show 2"}));
}

// The two small banners are 320 x 50 in the top corners of the 1280 x 720 canvas, and they come
// back whenever they refresh, on whichever panel is up: no button of the shipped menu may sit
// under them.
TEST_F(MainMenuTest, NoButtonOfTheShippedMenuSitsUnderTheBannerCorners) {
    ASSERT_TRUE(scenes().LoadSceneNow("MainMenu")) << LogText();
    const platform::Rect corners[] = {{0, 670, 320, 50}, {960, 670, 320, 50}};
    int buttons = 0;
    std::vector<std::string> covered;
    std::function<void(platform::GameObject&)> visit = [&](platform::GameObject& o) {
        if (o.GetComponent<platform::Button>()) {
            if (auto* rt = o.GetComponent<platform::RectTransform>()) {
                ++buttons;
                const platform::Rect r = rt->ComputeRect();
                for (const auto& c : corners)
                    if (r.x < c.x + c.width && r.x + r.width > c.x && r.y < c.y + c.height && r.y + r.height > c.y)
                        covered.push_back(o.Path());
            }
        }
        for (platform::GameObject* child : o.children())
            visit(*child);
    };
    for (platform::GameObject* root : world->roots())
        visit(*root);
    EXPECT_GE(buttons, 20) << "the walk missed the panels";
    EXPECT_EQ(covered, std::vector<std::string>{});
}

TEST_F(MainMenuTest, ElevenRotationCallsAskFirstSecondThirdFourthFirstNothingThenAgain) {
    Qor_AdIDs& ids = Qor_AdIDs::Of(*world);
    bool* shows[] = {&ids.isFirstIntersitialShow, &ids.isSecondIntersitialShow, &ids.isThirdIntersitialShow,
                     &ids.isFourthIntersitialShow, &ids.isFifthIntersitialShow};
    bool* maxes[] = {&ids.isFirstIntersitialMax, &ids.isSecondIntersitialMax, &ids.isThirdIntersitialMax,
                     &ids.isFourthIntersitialMax, &ids.isFifthIntersitialMax};
    for (bool* show : shows)
        *show = true;
    Start();
    auto& ads = AddAds();
    // One slot at a time asks MAX, the others AdMob: each call's slot is then the one whose
    // marking made it ask MAX (slot 4 when none did).
    std::vector<int> slots(11, -1);
    for (int marked = 0; marked < 3; ++marked) {
        for (int i = 0; i < 5; ++i)
            *maxes[i] = i == marked;
        menu().interstitialIndex = 0;
        for (int call = 0; call < 11; ++call) {
            ads.requests.clear();
            menu().ShowInterstitialOneByOne();
            if (ads.requests.empty()) {
                slots[static_cast<std::size_t>(call)] = 0;
            } else if (ads.requests.front() == "max") {
                slots[static_cast<std::size_t>(call)] = marked + 1;
            } else if (marked == 2 && slots[static_cast<std::size_t>(call)] == -1) {
                slots[static_cast<std::size_t>(call)] = 4;
            }
        }
    }
    EXPECT_EQ(slots, (std::vector<int>{1, 2, 3, 4, 1, 0, 1, 2, 3, 4, 1}));
}

TEST_F(MainMenuTest, LoadingCountsFromZeroToOneHundredThenTheSceneReplacesTheMenu) {
    Start("Engine Test");
    menu().click_onload();
    EXPECT_TRUE(Shown("/Canvas/Loading"));
    std::vector<std::string> labels;
    float lastFill = 0;
    while (ActiveScene() == "Menu Test" && labels.size() < 400) {
        Frames(1);
        // The new scene can replace the menu inside the frame just run; the label is then gone and
        // must not be looked up.
        if (!Exists("/Canvas/Loading/Holder/Label")) break;
        const std::string label = Label("/Canvas/Loading/Holder/Label");
        // Only a change of text is recorded, so a number that stays for several frames counts once
        // and a skipped number leaves a gap.
        if (!label.empty() && (labels.empty() || labels.back() != label)) {
            labels.push_back(label);
            // Read together with the label, so after the loop it holds the fill that belongs to
            // the last number shown.
            lastFill = Component<platform::Image>("/Canvas/Loading/Bar").fillAmount();
        }
    }
    // Numbers 0 to 100 make 101 labels. This has to be an ASSERT because the loop below indexes up
    // to 100.
    ASSERT_EQ(labels.size(), 101u);
    for (int i = 0; i <= 100; ++i)
        EXPECT_EQ(labels[static_cast<std::size_t>(i)], "%" + std::to_string(i));
    EXPECT_NEAR(lastFill, 1.0f, 1e-4f);
    Frames(2);
    EXPECT_EQ(ActiveScene(), "Engine Test");
}

TEST_F(MainMenuTest, AStartPressLetsTheLoadInAtOnceAndAFailedLoadKeepsTheMenu) {
    Start("Engine Test");
    menu().click_onload();
    // The count shows 101 labels one frame at a time at the fastest, about 1.7 seconds, so the
    // press at 1.1 seconds comes before its end.
    Run(1.1);
    menu().Click_Start();
    Frames(3);
    EXPECT_EQ(ActiveScene(), "Engine Test");

    // The first half has left the menu, so the failing load needs a new world with the menu in it.
    CloseWorld();
    OpenWorld(&recorder);
    Start("No Such Scene");
    menu().click_onload();
    Run(1.2);
    EXPECT_EQ(ActiveScene(), "Menu Test");
    // A refused load takes the loading panel away again, so the player is back on a usable menu.
    EXPECT_FALSE(Shown("/Canvas/Loading"));
    EXPECT_TRUE(world->log.Contains(platform::LogLevel::Error, "scene \"No Such Scene\" is not in the scene list"));
}

} // namespace
} // namespace game::test
