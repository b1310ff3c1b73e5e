// The splash (the once-per-run intro flag, the keys it writes, the hand-over to build index 1,
// the privacy screen) and the connectivity watchdog, on a small splash scene of their own.

#include "frontend/FrontendState.h"
#include "frontend/InternetChecker.h"
#include "frontend/Splash_Screen.h"
#include "platform/services/device.h"
#include "platform/ui/ui_system.h"
#include "tests/frontend/frontend_world.h"

namespace game::test {
namespace {

// Runs the splash and the connectivity watchdog on a scene that holds both. The splash sets
// CutSceneShow, writes its keys and after eight seconds of game time loads the scene at build
// index 1. The watchdog checks the network at intervals; when it is lost, it shows its panel and
// sets the time scale to 0, which also stops the splash's countdown. Only a press on Try Again
// with the network back undoes that. Tests change the network through the device's
// SetReachability.
const char* SPLASH_SCENE = R"({
  "name": "Splash Test",
  "objects": [
    { "name": "Splash", "components": [ { "type": "Splash_Screen", "Splaah_screen": "/Canvas/Picture",
                                          "Privcy_Screen": "/Canvas/Privacy" } ] },
    { "name": "Canvas", "components": [ { "type": "Canvas" } ],
      "children": [ { "name": "Picture", "active": false }, { "name": "Privacy" } ] },
    { "name": "Watchdog",
      "components": [ { "type": "InternetChecker", "noInternetPanel": "./Canvas/NoInternet",
                        "tryAgainButton": "./Canvas/NoInternet/TryAgain#Button" } ],
      "children": [ { "name": "Canvas", "components": [ { "type": "Canvas" } ],
                      "children": [ { "name": "NoInternet", "children": [
                        { "name": "TryAgain", "components": [ { "type": "Image" }, { "type": "Button" } ] } ] } ] } ] }
  ]
})";

class SplashTest : public FrontendWorld {
protected:
    void SetNetwork(platform::NetworkReachability r) { world->Require<platform::Device>().SetReachability(r); }
    bool PanelShown() { return Shown("/Watchdog/Canvas/NoInternet"); }
    void PressTryAgain() {
        // The click goes through the UI system, so it succeeds only if the button can really be
        // pressed at that moment; otherwise the reason is printed.
        auto r = world->Require<platform::UiSystem>().Click(Object("/Watchdog/Canvas/NoInternet/TryAgain"));
        ASSERT_TRUE(r.handled) << r.reason;
    }
};

TEST_F(SplashTest, ArmsTheIntroWritesItsKeysAndHandsOverToTheMenuAfterEightSeconds) {
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(run);
        // The intro of the run before has cleared the flag: every run arms it again.
        FrontendState::Of(*world).cutSceneShow = false;
        LoadSceneText(SPLASH_SCENE);
        Frames(1);
        EXPECT_TRUE(FrontendState::Of(*world).cutSceneShow);
        EXPECT_EQ(Splash_Screen::Instance(*world), &Component<Splash_Screen>("/Splash"));
        EXPECT_EQ(store().GetInt("ComingFromPreviews", -1), 0);
        EXPECT_EQ(store().GetInt("ComingFromGamePlay", -1), 0);
        EXPECT_TRUE(Shown("/Canvas/Picture"));
        EXPECT_FALSE(Shown("/Canvas/Privacy"));
        Run(7.9);
        EXPECT_EQ(ActiveScene(), "Splash Test");
        Run(0.2);
        EXPECT_EQ(ActiveScene(), "MainMenu");
        EXPECT_EQ(scenes().activeSceneIndex(), 1);
        // The watchdog came along; the splash did not.
        EXPECT_TRUE(Exists("/Watchdog"));
        EXPECT_FALSE(Exists("/Splash"));
        CloseWorld();
        OpenWorld(&recorder);
    }
}

TEST_F(SplashTest, AcceptingThePrivacyScreenStoresConsentAndWaitsEightSecondsFromThePress) {
    LoadSceneText(SPLASH_SCENE);
    Run(5);
    // The splash hides this screen at start, so the test shows it again before accepting.
    Object("/Canvas/Privacy").SetActive(true);
    Component<Splash_Screen>("/Splash").ok();
    EXPECT_EQ(store().GetInt("privcy", 0), 1);
    EXPECT_TRUE(Shown("/Canvas/Picture"));
    EXPECT_FALSE(Shown("/Canvas/Privacy"));
    // By now 5 + 7.9 = 12.9 seconds have passed since the load, so the first countdown must no
    // longer hand over.
    Run(7.9);
    EXPECT_EQ(ActiveScene(), "Splash Test");
    Run(0.2);
    EXPECT_EQ(ActiveScene(), "MainMenu");
}

TEST_F(SplashTest, StartingOfflineCoversTheGameAndFreezesTimeAtOnce) {
    // Set before the load, because the watchdog makes its first check while the scene loads: no
    // frame runs before the checks below.
    SetNetwork(platform::NetworkReachability::NotReachable);
    LoadSceneText(SPLASH_SCENE);
    EXPECT_TRUE(PanelShown());
    EXPECT_EQ(world->timeScale(), 0.0f);
    EXPECT_FALSE(Component<InternetChecker>("/Watchdog").isConnected);
    // Frozen, the splash never hands over.
    Run(20);
    EXPECT_EQ(ActiveScene(), "Splash Test");
}

TEST_F(SplashTest, GoingOfflineFreezesWithinACheckAndOnlyTryAgainWithTheNetworkBackReleases) {
    LoadSceneText(SPLASH_SCENE);
    EXPECT_FALSE(PanelShown());
    Run(1);
    SetNetwork(platform::NetworkReachability::NotReachable);
    // The loss is noticed at the next periodic check, so the moment is not fixed; three seconds is
    // the limit.
    EXPECT_TRUE(RunUntil([&] { return PanelShown(); }, 3.0));
    EXPECT_EQ(world->timeScale(), 0.0f);

    // Still offline: the press checks the network again and leaves both the panel and the freeze
    // in place.
    PressTryAgain();
    EXPECT_TRUE(PanelShown());
    EXPECT_EQ(world->timeScale(), 0.0f);

    // Carrier data counts as online; the loop itself stands still, so nothing changes by itself.
    SetNetwork(platform::NetworkReachability::ReachableViaCarrierDataNetwork);
    Run(10);
    EXPECT_TRUE(PanelShown());
    PressTryAgain();
    EXPECT_FALSE(PanelShown());
    EXPECT_EQ(world->timeScale(), 1.0f);
    EXPECT_TRUE(Component<InternetChecker>("/Watchdog").isConnected);
}

TEST_F(SplashTest, WithoutAPanelTheWatchdogOnlyTracksTheNetwork) {
    LoadSceneText(
        R"({ "name": "Bare", "objects": [ { "name": "W", "components": [ { "type": "InternetChecker" } ] } ] })");
    SetNetwork(platform::NetworkReachability::NotReachable);
    // A little more than the three seconds in which the test above expects a loss to be noticed.
    Run(3.1);
    EXPECT_FALSE(Component<InternetChecker>("/W").isConnected);
    // With no panel there is no Try Again button to end a freeze, so time must keep running.
    EXPECT_EQ(world->timeScale(), 1.0f);
}

} // namespace
} // namespace game::test
