// The video intro's timers and the capture cutscene in the level.
#include "ads/Ads_Manager.h"
#include "ads/Qor_AdIDs.h"
#include "frontend/FrontendState.h"
#include "frontend/Splash_Screen.h"
#include "gameplay/GameManager.h"
#include "platform/animation/animator.h"
#include "platform/audio/audio_source.h"
#include "platform/core/game_object.h"
#include "story/CutSceneVideoPlayer.h"
#include "story/CutsceneManager.h"
#include "tests/story/story_world.h"
#include "tests/support/recording_ads.h"

namespace game::test {
namespace {

class VideoIntro : public StoryWorld {
protected:
    void SetUp() override {
        FrontendState::Of(*world).cutSceneShow = true;
        ASSERT_TRUE(LoadInlineScene(R"({ "name": "VideoCutScene", "objects": [
            { "name": "Video", "active": false },
            { "name": "Loading" },
            { "name": "Player", "components": [
                { "type": "CutSceneVideoPlayer", "Video": "/Video", "loadingPanel": "/Loading" } ] } ] })"))
            << LogText();
        Frames(1);
    }
    CutSceneVideoPlayer& player() { return Component<CutSceneVideoPlayer>("/Player"); }
    // Seconds from now until the level is active, or -1.
    double UntilGameplay(double maxSeconds) {
        for (double t = 0; t < maxSeconds; t += DT) {
            if (InGameplay()) return t;
            Frames(1);
        }
        return -1;
    }
};

TEST_F(VideoIntro, ShowsTheVideoThirtyFiveSecondsThenLoadsFiveSecondsLater) {
    EXPECT_FALSE(FrontendState::Of(*world).cutSceneShow);
    EXPECT_TRUE(Shown("/Video"));
    EXPECT_FALSE(Shown("/Loading"));
    Run(34.9);
    EXPECT_TRUE(Shown("/Video"));
    Run(0.12);
    EXPECT_FALSE(Shown("/Video"));
    EXPECT_TRUE(Shown("/Loading"));
    EXPECT_NEAR(UntilGameplay(6), 5, 0.05);
}

TEST_F(VideoIntro, SkipLoadsFiveSecondsAfterThePressWhetherEarlyOrLate) {
    // A press at 10 s ends at 15 s, well inside the video. A press at 32 s ends at 37 s, so the 35
    // s video timer runs out while the load is pending.
    for (double skipAt : {10.0, 32.0}) {
        SCOPED_TRACE(skipAt);
        // The pass before has ended in the level, so the intro is loaded afresh, with the flag
        // raised and its timers back at the start.
        SetUp();
        Run(skipAt);
        player().SkipButton();
        EXPECT_TRUE(Shown("/Loading"));
        EXPECT_FALSE(Shown("/Video"));
        // Late, the still-running video timer starts a second load that would end at 40 s; the
        // first load leaves the scene before it.
        EXPECT_NEAR(UntilGameplay(10), 5, 0.05);
    }
}

using test_support::RecordingAds;

TEST_F(VideoIntro, BothSkipsAskTheSkipSlotAndLoadWithOrWithoutAnAd) {
    ASSERT_TRUE(LoadInlineScene(R"({ "name": "Skips", "objects": [
        { "name": "Video" }, { "name": "Loading", "active": false },
        { "name": "VideoIntro", "components": [
            { "type": "CutSceneVideoPlayer", "Video": "/Video", "loadingPanel": "/Loading" } ] },
        { "name": "Intro", "components": [ { "type": "CutsceneManager", "loadingPanel": "/Loading" } ] } ] })"));
    Frames(1);
    struct Case {
        bool show, max;
        int maxAsked, admobAsked;
    };
    const Case cases[] = {{true, true, 1, 0}, {true, false, 0, 1}, {false, true, 0, 0}};
    Qor_AdIDs& ids = Qor_AdIDs::Of(*world);
    auto& ads = world->CreateObject("Ads").AddComponent<RecordingAds>();
    for (const Case& c : cases) {
        ids.isSkipIntersitialShow = c.show;
        ids.isSkipIntersitialMax = c.max;
        ads.requests.clear();
        Component<CutSceneVideoPlayer>("/VideoIntro").SkipButton();
        Component<CutsceneManager>("/Intro").SkipButton();
        EXPECT_EQ(ads.Count("max"), 2 * c.maxAsked) << c.show << c.max;
        EXPECT_EQ(ads.Count("admob"), 2 * c.admobAsked) << c.show << c.max;
    }
    world->Destroy(ads.gameObject());
    Frames(1);
    ASSERT_EQ(Ads_Manager::Of(*world), nullptr);
    Component<CutsceneManager>("/Intro").SkipButton(); // no ad manager: the load goes on
    EXPECT_NEAR(UntilGameplay(6), 5, 0.05);
}

// The live enemy and player start shown, while the cutscene's figures and the fail panel start
// hidden. The Catch object is inactive as well, so each test chooses when the cutscene begins by
// switching it on.
class Capture : public StoryWorld {
protected:
    void SetUp() override {
        ASSERT_TRUE(LoadInlineScene(R"({ "name": "Capture", "objects": [
            { "name": "GameManager", "components": [ { "type": "GameManager", "FailPanel": "/FailPanel" } ] },
            { "name": "FailPanel", "active": false },
            { "name": "Zadizu" },
            { "name": "Player" },
            { "name": "DeadCat", "active": false },
            { "name": "ZadizuCutScene", "active": false, "components": [
                { "type": "Animator", "defaultState": "Idle",
                  "parameters": [ { "name": "Attack", "type": "bool" }, { "name": "MeleAttack", "type": "trigger" } ],
                  "states": [ { "name": "Idle" }, { "name": "Swipe" } ],
                  "transitions": [ { "to": "Swipe", "conditions": [ { "parameter": "MeleAttack", "mode": "trigger" } ] } ] },
                { "type": "AudioSource", "clip": "clip:ZadizuHit" } ] },
            { "name": "CatDead", "components": [ { "type": "AudioSource", "clip": "clip:Drop" } ] },
            { "name": "Catch", "active": false, "components": [
                { "type": "CatchCutscene", "DeadCat": "/DeadCat", "ZadizuCutScene": "/ZadizuCutScene",
                  "animator": "/ZadizuCutScene#Animator", "Zadizu": "/Zadizu", "Player": "/Player",
                  "ZadizuHitSound": "/ZadizuCutScene#AudioSource", "CatDeadSound": "/CatDead#AudioSource" } ] } ] })"))
            << LogText();
        Frames(1);
    }
};

TEST_F(Capture, StagesTheAttackThenTheDeadCatThenShowsTheFailPanelAfterFourSeconds) {
    Object("/Catch").SetActive(true);
    EXPECT_FALSE(Shown("/Zadizu"));
    EXPECT_FALSE(Shown("/Player"));
    EXPECT_TRUE(Shown("/ZadizuCutScene"));
    EXPECT_TRUE(Component<platform::Animator>("/ZadizuCutScene").GetBool("Attack"));
    Frames(1);
    EXPECT_EQ(Component<platform::Animator>("/ZadizuCutScene").currentState(), "Swipe");
    EXPECT_NE(played.find("ZadizuCutScene;"), std::string::npos);
    Run(2);
    EXPECT_TRUE(Shown("/DeadCat"));
    EXPECT_FALSE(Shown("/ZadizuCutScene"));
    EXPECT_NE(played.find("CatDead;"), std::string::npos);
    Run(1.9);
    EXPECT_FALSE(Shown("/FailPanel"));
    Run(0.12);
    EXPECT_TRUE(Shown("/FailPanel"));
    EXPECT_FALSE(Shown("/DeadCat"));
    EXPECT_FALSE(Shown("/Player")) << "the live player stays hidden behind the panel";
    EXPECT_EQ(world->timeScale(), 1) << "the cutscene leaves the time scale alone";
    EXPECT_EQ(GameManager::Instance(*world)->currentDay, 1);
}

TEST_F(Capture, SwitchedOffAfterOneSecondBringsBackTheLiveEnemyAndPlayerAndNoPanel) {
    Object("/Catch").SetActive(true);
    Run(1);
    Object("/Catch").SetActive(false);
    EXPECT_TRUE(Shown("/Zadizu"));
    EXPECT_TRUE(Shown("/Player"));
    EXPECT_FALSE(Shown("/ZadizuCutScene"));
    EXPECT_FALSE(Shown("/DeadCat"));
    // Five more seconds outlast the whole four-second cutscene, so a step left pending would show
    // up here.
    Run(5);
    EXPECT_FALSE(Shown("/FailPanel"));
    EXPECT_FALSE(Shown("/DeadCat"));
}

} // namespace
} // namespace game::test
