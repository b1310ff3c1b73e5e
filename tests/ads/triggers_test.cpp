// The scene components and the button helper that request ads, with and without a manager.
#include "tests/ads/ads_world.h"

#include "ads/AdRequests.h"
#include "ads/ForIAPandAds.h"
#include "platform/scene/live_resolver.h"

namespace game::test {
namespace {

// A manager that notes what it is asked for, and asks the networks for nothing.
class CountingAds : public Ads_Manager {
public:
    // Requests received per kind, not ads shown. Tests set them back to zero between cases.
    int max = 0, admob = 0, rewarded = 0;
    void ShowInterstitial() override { ++max; }
    void ShowAdmobInterstitial() override { ++admob; }
    bool ShowRewardedVideo() override {
        ++rewarded;
        return true;
    }
};

// The text starts with a comma because it is appended after another object in the scene's array.
// The trigger panels begin inactive, so loading fires nothing and a test decides when each one is
// shown.
const char* PANELS = R"(,
    { "name": "Canvas", "components": [ { "type": "Canvas" } ], "children": [
      { "name": "GameplayPanel", "active": false, "components": [ { "type": "Show_InterstitialAd" } ] },
      { "name": "ExitPanel", "active": false, "components": [ { "type": "ShowExitInterstitialAd" } ] },
      { "name": "MrecPanel", "active": false, "components": [ { "type": "MrecShowandhide" } ] },
      { "name": "RectPanel", "active": false, "components": [ { "type": "ShowMediumRectangle" } ] },
      { "name": "BannerPanel", "active": false, "components": [ { "type": "BannerAdz" } ] },
      { "name": "Buttons", "components": [ { "type": "ForIAPandAds" } ] } ] })";

class TriggersTest : public AdsWorld {
protected:
    // The panels without the real manager, and a counting one in its place.
    CountingAds& LoadWithCountingManager() {
        // The Spare object is there only to give the leading comma of the panels something to
        // follow. The counting manager is added after the load, and since the scene holds no real
        // one, the triggers reach this one. The world owns it, so the reference is good only while
        // the world lives.
        std::vector<platform::SceneProblem> problems;
        if (!LoadInlineScene(std::string(R"({ "name": "Bare", "objects": [ { "name": "Spare" })") + PANELS + "] }",
                             &problems))
            throw std::runtime_error("the panels do not load");
        return world->CreateObject("Counting").AddComponent<CountingAds>();
    }
};

TEST_F(TriggersTest, APanelWithTheGameplayTriggerAsksEachTimeItIsShownOnTheSecondSlotsNetwork) {
    auto& counting = LoadWithCountingManager();
    for (bool secondMax : {true, false}) {
        switches().isSecondIntersitialMax = secondMax;
        switches().isGPIntersitialMax = !secondMax;
        counting.max = counting.admob = 0;
        for (int i = 0; i < 2; ++i) {
            Object("/Canvas/GameplayPanel").SetActive(true);
            Object("/Canvas/GameplayPanel").SetActive(false);
        }
        EXPECT_EQ(counting.max, secondMax ? 2 : 0);
        EXPECT_EQ(counting.admob, secondMax ? 0 : 2);
    }
    switches().isExitIntersitialShow = false;
    counting.max = counting.admob = 0;
    Object("/Canvas/ExitPanel").SetActive(true);
    EXPECT_EQ(counting.max + counting.admob, 0) << "a slot switched off asks for nothing";
}

TEST_F(TriggersTest, TheButtonHelperAsksEachSlotThroughItsOwnSwitches) {
    auto& counting = LoadWithCountingManager();
    auto& buttons = Component<ForIAPandAds>("/Canvas/Buttons");
    const platform::LiveResolver resolver(*world); // as the runner calls an operation by name
    struct Case {
        const char* op; // as a button's click list names it
        bool Qor_AdIDs::*show;
        bool Qor_AdIDs::*net;
    };
    using Q = Qor_AdIDs;
    const Case cases[] = {
        {"ShowFirstInterstitial", &Q::isFirstIntersitialShow, &Q::isFirstIntersitialMax},
        {"ShowSixthInterstitial", &Q::isSixthIntersitialShow, &Q::isSixthIntersitialMax},
        {"ShowEleventhInterstitial", &Q::isEleventhIntersitialShow, &Q::isEleventhIntersitialMax},
        {"ShowExitInterstitial", &Q::isExitIntersitialShow, &Q::isExitIntersitialMax},
        {"ShowIAPCrossInterstitial", &Q::isIAPCrossIntersitialShow, &Q::isIAPCrossIntersitialMax},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.op);
        const platform::MethodInfo* op = buttons.type()->FindMethod(c.op);
        ASSERT_NE(op, nullptr);
        for (int mode = 0; mode < 3; ++mode) {
            switches().*c.show = mode != 2;
            switches().*c.net = mode == 0;
            counting.max = counting.admob = 0;
            ASSERT_FALSE(op->call(buttons, platform::Json(), resolver));
            EXPECT_EQ(counting.max, mode == 0 ? 1 : 0);
            EXPECT_EQ(counting.admob, mode == 1 ? 1 : 0);
        }
    }
}

TEST_F(TriggersTest, BannerAndRectanglePanelsKeepTheirAdsUpExactlyWhileShown) {
    LoadAdsScene(PANELS);
    Run(2);
    Object("/Canvas/MrecPanel").SetActive(true);
    EXPECT_TRUE(max().IsAdViewVisible("max-mrec"));
    // Both rectangle panels drive the same ad view, so this one must be hidden first or the check
    // on the other would prove nothing.
    Object("/Canvas/MrecPanel").SetActive(false);
    EXPECT_FALSE(max().IsAdViewVisible("max-mrec"));
    Object("/Canvas/RectPanel").SetActive(true);
    EXPECT_TRUE(max().IsAdViewVisible("max-mrec"));
    Object("/Canvas/RectPanel").SetActive(false);

    Object("/Canvas/BannerPanel").SetActive(true);
    Object("/Canvas/BannerPanel").SetActive(false);
    EXPECT_FALSE(max().IsAdViewVisible("max-banner-1"));
    EXPECT_FALSE(max().IsAdViewVisible("max-banner-2"));
    // Hiding must clear the manager's wish as well as the view on screen.
    EXPECT_FALSE(ads().wantBanner1Visible);
    Object("/Canvas/BannerPanel").SetActive(true);
    EXPECT_TRUE(max().IsAdViewVisible("max-banner-1"));
    EXPECT_TRUE(max().IsAdViewVisible("max-banner-2"));
}

TEST_F(TriggersTest, HidingTheBannerPanelLeavesAnAdMobFallbackBannerUp) {
    // Set before the scene loads, so that the manager's first Max banner requests fail and it
    // falls back to AdMob.
    SetFill(platform::AdNetwork::Max, platform::AdFormat::Banner, 0);
    LoadAdsScene(PANELS);
    Run(2);
    // Stops the test here if no fallback came up, since the last check dereferences the banner.
    ASSERT_TRUE(ads().banner && ads().banner->visible());
    Object("/Canvas/BannerPanel").SetActive(true);
    Object("/Canvas/BannerPanel").SetActive(false);
    EXPECT_TRUE(ads().banner->visible());
}

TEST_F(TriggersTest, WithNoManagerInTheSceneEveryTriggerDoesNothingAndTheGameGoesOn) {
    std::vector<platform::SceneProblem> problems;
    ASSERT_TRUE(LoadInlineScene(std::string(R"({ "name": "Bare", "objects": [ { "name": "Spare" })") + PANELS + "] }",
                                &problems));
    ASSERT_EQ(Ads_Manager::Of(*world), nullptr);
    for (const char* panel : {"GameplayPanel", "ExitPanel", "MrecPanel", "RectPanel", "BannerPanel"}) {
        Object(std::string("/Canvas/") + panel).SetActive(true);
        Object(std::string("/Canvas/") + panel).SetActive(false);
    }
    Component<ForIAPandAds>("/Canvas/Buttons").Show(AdSlots::First);
    RequestRewardSlot(*world, AdSlots::Gun);
    Run(1);
    EXPECT_FALSE(sim().showing());
    EXPECT_EQ(world->timeScale(), 1.0f);
}

TEST_F(TriggersTest, TheGunSlotWithItsRewardFlagClearAsksForAMaxInterstitial) {
    auto& counting = LoadWithCountingManager();
    switches().isGunAdReward = false;
    RequestRewardSlot(*world, AdSlots::Gun);
    EXPECT_EQ(counting.max, 1);
    EXPECT_EQ(counting.rewarded, 0);
    switches().isGunAdReward = true;
    RequestRewardSlot(*world, AdSlots::Gun);
    EXPECT_EQ(counting.rewarded, 1);
    switches().isGunAdShow = false;
    RequestRewardSlot(*world, AdSlots::Gun);
    EXPECT_EQ(counting.max + counting.rewarded, 2) << "a slot switched off asks for nothing";
}

} // namespace
} // namespace game::test
