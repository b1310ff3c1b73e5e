// The gameplay controller on the shipped progression test scene: the day cycle, the ad break,
// the quest goal, pause and scene changes.

#include "ads/Ads_Manager.h"
#include "ads/Qor_AdIDs.h"
#include "enemies/Zadizu.h"
#include "gameplay/GameManager.h"
#include "gameplay/GameplayState.h"
#include "gameplay/TaskManager.h"
#include "interaction/PlayerDetection.h"
#include "platform/input/first_person_controller.h"
#include "platform/physics/rigidbody.h"
#include "platform/ui/ui_system.h"
#include "tests/gameplay/progression_world.h"
#include "tests/support/recording_ads.h"

#include <glm/glm.hpp>

namespace game::test {
namespace {

// Steps a GameManager through its scene and checks labels, panels, positions and the time scale
// after each event. SetUp loads the scene but runs no frame, so a test can still move objects or
// clear references before scene start, which comes with the first frame. A catch arrives by
// OnPlayerHitByZadizu or by the static PlayerCaught flag and starts a day transition of several
// waits in game time. The pause, ad, fail and complete panels freeze the game with a time scale of
// 0, so whatever counts game time stands still behind them.
constexpr const char* SPAWN = "/Spawn";

float Distance(const platform::Vec3& a, const platform::Vec3& b) {
    return glm::length(a - b);
}

class GameManagerTest : public ProgressionWorld {
protected:
    static constexpr float STEP = 1.0f / 256; // exact in binary: waits end on the frame they are due

    void SetUp() override { LoadProgressionScene(); }
    GameManager& gm() { return Component<GameManager>("/GameManager"); }

    // Catches the player and waits until the transition is over; returns its length in
    // seconds of game time (0 if none started).
    double CatchAndWait() {
        // The scaled clock is used, so the result is game time and leaves out any freeze.
        const double start = world->time().scaledTimeExact();
        gm().OnPlayerHitByZadizu();
        if (!gm().dayTransitionRunning) return 0;
        // The cap of 1000 steps of 1/256 second is about 3.9 seconds, well over the transition's
        // 1.63, so one that never ends cannot hang the test.
        for (int i = 0; i < 1000 && gm().dayTransitionRunning; ++i)
            world->Step(STEP);
        return world->time().scaledTimeExact() - start;
    }
    // Far from the spawn point, so that a respawn, or the lack of one, shows in the distance.
    void MovePlayerAway() { world->Teleport(Object("/Player"), {20, 0, 20}); }
    // Goes through the UI system, so a hidden or covered button fails the test with its reason.
    void Click(std::string_view path) {
        auto result = world->Require<platform::UiSystem>().Click(Object(path));
        ASSERT_TRUE(result.handled) << path << ": " << result.reason;
    }
};

TEST_F(GameManagerTest, FreshSceneShowsDayOneZeroKeysZeroGemsAndResetsZadizuToTheFirstDay) {
    // She stands somewhere else until the controller's scene start puts her at day 0's point.
    world->Teleport(Object("/Zadizu"), {1, 0, 1});
    Frames(1);

    EXPECT_EQ(Label("/Canvas/DayLabel"), "Day 1");
    EXPECT_EQ(Label("/Canvas/KeysLabel"), "Keys: 0");
    EXPECT_EQ(Label("/Canvas/GemsLabel"), "Gems: 0");
    EXPECT_EQ(world->timeScale(), 1.0f);
    for (const char* panel : {"/Canvas/AdPopupPanel", "/Canvas/FailPanel", "/Canvas/PausePanel",
                              "/Canvas/CompletePanel", "/Canvas/BlackBlinkPanel"})
        EXPECT_FALSE(Shown(panel)) << panel;
    EXPECT_LT(Distance(Object("/Zadizu").transform().position(), Object("/ZadizuStarts/Day 1").transform().position()),
              1e-4f);
    EXPECT_EQ(Zadizu::Instance(*world)->currentHealth, Zadizu::Instance(*world)->maxHealth);
    EXPECT_TRUE(gm().playerRb && gm().playerDetection && gm().playerController);
}

TEST_F(GameManagerTest, FourCatchesLeadToDayFiveWithThePlayerBackAtTheStartEachTime) {
    Frames(1);
    auto& controller = Component<platform::FirstPersonController>("/Player");
    // Four catches lead from day 1 to day 5. The loop variable is the day expected after the catch
    // and also names her start point: the first catch leads to "/ZadizuStarts/Day 2".
    for (int day = 2; day <= 5; ++day) {
        MovePlayerAway();
        controller.playerCanMove = controller.cameraCanMove = false; // as if hidden when caught
        CatchAndWait();

        EXPECT_EQ(gm().currentDay, day);
        EXPECT_EQ(Label("/Canvas/DayLabel"), "Day " + std::to_string(day));
        EXPECT_LT(Distance(Object("/Player").transform().position(), Object(SPAWN).transform().position()), 1e-4f);
        // The respawn must give back both movement and camera, or a player caught while hidden
        // would start the new day stuck.
        EXPECT_TRUE(controller.playerCanMove && controller.cameraCanMove);
        std::string start = "/ZadizuStarts/Day " + std::to_string(day);
        EXPECT_LT(Distance(Object("/Zadizu").transform().position(), Object(start).transform().position()), 1e-4f)
            << start;
        EXPECT_FALSE(Shown("/Canvas/FailPanel"));
        EXPECT_EQ(world->timeScale(), 1.0f);
    }
}

TEST_F(GameManagerTest, FifthCatchShowsFailPanelAndFreezesTime) {
    Frames(1);
    // These use up days 1 to 4; the next catch falls on day 5, the last one.
    for (int i = 0; i < 4; ++i)
        CatchAndWait();
    MovePlayerAway();
    gm().OnPlayerHitByZadizu();
    // Longer than a whole transition, so a sixth day or a respawn would have happened by now.
    Run(3);

    EXPECT_TRUE(Shown("/Canvas/FailPanel"));
    EXPECT_EQ(world->timeScale(), 0.0f);
    EXPECT_EQ(Label("/Canvas/DayLabel"), "Day 5");
    EXPECT_FALSE(gm().dayTransitionRunning);
    // The run is lost where the catch happened.
    EXPECT_GT(Distance(Object("/Player").transform().position(), Object(SPAWN).transform().position()), 1.0f);
}

TEST_F(GameManagerTest, CatchDuringARunningTransitionChangesNothing) {
    Frames(1);
    gm().OnPlayerHitByZadizu();
    Run(0.5);
    gm().OnPlayerHitByZadizu();
    GameplayState::Of(*world).playerCaught = true; // the deferred entry point is ignored the same way
    Run(1.0);
    gm().OnPlayerHitByZadizu();
    Run(3.0);

    EXPECT_EQ(gm().currentDay, 2);
    EXPECT_FALSE(GameplayState::Of(*world).playerCaught);
    EXPECT_FALSE(gm().dayTransitionRunning);
    EXPECT_EQ(recorder.TimesShown("/Canvas/HitPanel"), 1);
}

TEST_F(GameManagerTest, DeferredCatchIsHandledByTheNextFrame) {
    Frames(1);
    GameplayState::Of(*world).playerCaught = true;
    Frames(1);
    EXPECT_FALSE(GameplayState::Of(*world).playerCaught);
    EXPECT_TRUE(gm().dayTransitionRunning);
    EXPECT_TRUE(Shown("/Canvas/HitPanel"));
}

TEST_F(GameManagerTest, TransitionBlinksTwiceAndLastsAboutOnePointSixThreeSeconds) {
    Frames(1);
    double length = CatchAndWait();
    // Each of the six waits ends on the first frame at or after its time.
    EXPECT_GE(length, 0.4 + 4 * 0.22 + 0.35 - 1e-4);
    // The waits are 0.4 for the hit, four of 0.22 for two blinks and 0.35 to settle, 1.63 in all.
    // Each can end up to one step late, and 6 / 256 adds about 0.023.
    EXPECT_LE(length, 0.4 + 4 * 0.22 + 0.35 + 6 * STEP + 1e-4);
    EXPECT_EQ(recorder.TimesShown("/Canvas/BlackBlinkPanel"), 2);
    EXPECT_FALSE(Shown("/Canvas/BlackBlinkPanel"));
    EXPECT_FALSE(Shown("/Canvas/HitPanel"));
}

TEST_F(GameManagerTest, WithoutABlackBlinkPanelTheTransitionTakesHitPlusSettlingTime) {
    gm().BlackBlinkPanel = nullptr; // before scene start
    Frames(1);
    // Without the panel the four blink waits drop out, not just the picture: 0.4 + 0.35 = 0.75
    // seconds, with two waits that can each end one step late.
    double length = CatchAndWait();
    EXPECT_GE(length, 0.4 + 0.35 - 1e-4);
    EXPECT_LE(length, 0.4 + 0.35 + 2 * STEP + 1e-4);
    EXPECT_EQ(gm().currentDay, 2);
    EXPECT_EQ(recorder.TimesShown("/Canvas/BlackBlinkPanel"), 0);
}

// ---- ad break ----------------------------------------------------------------

TEST_F(GameManagerTest, AdPopupShowsAfterSixtySecondsOfPlayAndNeverStacks) {
    Run(59.9);
    EXPECT_FALSE(Shown("/Canvas/AdPopupPanel"));
    Run(0.2);
    ASSERT_TRUE(Shown("/Canvas/AdPopupPanel"));
    EXPECT_EQ(world->timeScale(), 0.0f);

    const float frozen = gm().adTimer;
    recorder.activations.clear();
    Run(30);
    EXPECT_EQ(gm().adTimer, frozen);
    EXPECT_TRUE(recorder.activations.empty());

    // The popup covers the pause button; its own button closes it even with no ad manager.
    EXPECT_FALSE(world->Require<platform::UiSystem>().Click(Object("/Canvas/PauseButton")).handled);
    ASSERT_EQ(Ads_Manager::Of(*world), nullptr);
    Click("/Canvas/AdPopupPanel/ContinueButton");
    EXPECT_FALSE(Shown("/Canvas/AdPopupPanel"));
    EXPECT_EQ(world->timeScale(), 1.0f);
    EXPECT_EQ(gm().adTimer, 0.0f);

    Run(59.9);
    EXPECT_FALSE(Shown("/Canvas/AdPopupPanel"));
    Run(0.2);
    EXPECT_TRUE(Shown("/Canvas/AdPopupPanel"));
}

TEST_F(GameManagerTest, TimePausedOrInADayTransitionDoesNotCountTowardsTheAdBreak) {
    Run(30);
    Click("/Canvas/PauseButton");
    EXPECT_EQ(world->timeScale(), 0.0f);
    // Longer than the whole ad interval, so the popup would be due at once if paused time counted.
    Run(100);
    Click("/Canvas/PausePanel/ResumeButton");
    EXPECT_EQ(world->timeScale(), 1.0f);
    Run(29);
    CatchAndWait(); // about 1.6 s that must not count
    // Counted play is now 30 + 29 + 0.8 = 59.8 seconds. With the transition's 1.63 added it would
    // be past 60 and the popup would show.
    Run(0.8);
    EXPECT_FALSE(Shown("/Canvas/AdPopupPanel"));
    EXPECT_LT(gm().adTimer, 60.0f);
    // Brings the counted time to 60.2 seconds, which shows that the count went on after the
    // transition and did not start over.
    Run(0.4);
    EXPECT_TRUE(Shown("/Canvas/AdPopupPanel"));
}

TEST_F(GameManagerTest, CompletingATaskRestartsTheAdBreakCount) {
    Run(50);
    TaskManager::Instance(*world)->OnGunPicked();
    EXPECT_EQ(gm().adTimer, 0.0f);
    Run(59);
    EXPECT_FALSE(Shown("/Canvas/AdPopupPanel"));
}

using test_support::RecordingAds;

TEST_F(GameManagerTest, ClosingTheAdBreakAsksTheNetworkOfTheSecondMenuSlot) {
    struct Case {
        bool show, secondMax, gameplayMax;
        int max, admob;
    };
    const Case cases[] = {
        {true, true, false, 1, 0},
        {true, false, true, 0, 1}, // the gameplay slot's own network flag is not consulted
        {false, true, true, 0, 0},
    };
    Qor_AdIDs& ids = Qor_AdIDs::Of(*world);
    auto& ads = world->CreateObject("Ads").AddComponent<RecordingAds>();
    ASSERT_EQ(Ads_Manager::Of(*world), &ads);
    Frames(1);
    for (const Case& c : cases) {
        ids.isGPIntersitialShow = c.show;
        ids.isSecondIntersitialMax = c.secondMax;
        ids.isGPIntersitialMax = c.gameplayMax;
        ads.requests.clear();
        gm().adTimer = 12;
        gm().OnContinueClicked();
        EXPECT_EQ(ads.Count("max"), c.max) << c.show << c.secondMax << c.gameplayMax;
        EXPECT_EQ(ads.Count("admob"), c.admob) << c.show << c.secondMax << c.gameplayMax;
        EXPECT_EQ(gm().adTimer, 0.0f);
        EXPECT_EQ(world->timeScale(), 1.0f);
    }
    // ShowInter asks the same slot without touching the timer.
    ids.isGPIntersitialShow = true;
    ids.isSecondIntersitialMax = true;
    gm().adTimer = 12;
    gm().ShowInter();
    EXPECT_EQ(ads.Count("max"), 1);
    EXPECT_EQ(gm().adTimer, 12.0f);
}

// ---- quest goal ----------------------------------------------------------------

TEST_F(GameManagerTest, QuestOfThreeCountsUpShowsLevelUpAndLoadsTheNextSceneTwoSecondsLater) {
    Frames(1);
    platform::Ref<GameManager> first = &gm();
    // The next level here is this scene again, wherever the list puts it.
    const int next = scenes().BuildIndexOf("Progression Test");
    gm().levelCounter = next - 1;
    gm().SetQuest(3);
    EXPECT_EQ(Label("/Canvas/MissionLabel"), "New Quest: 3");
    for (int i = 1; i <= 3; ++i) {
        gm().AddQuestTarget();
        EXPECT_EQ(Label("/Canvas/TargetsLabel"), "Targets: " + std::to_string(i) + "/3");
    }
    EXPECT_TRUE(Shown("/Canvas/LevelUp"));
    gm().AddQuestTarget(); // a target after the goal must not load a second level

    Run(1.9);
    EXPECT_FALSE(store().Has("Level"));
    EXPECT_TRUE(first);
    Run(0.2);
    EXPECT_EQ(store().GetInt("Level", -1), next);
    EXPECT_EQ(scenes().activeSceneIndex(), next);
    EXPECT_FALSE(first); // the scene was loaded again
    EXPECT_TRUE(GameManager::Instance(*world));
    Run(3);
    EXPECT_EQ(store().GetInt("Level", -1), next);
}

TEST_F(GameManagerTest, QuestOfZeroCompletesOnTheFirstTarget) {
    Frames(1);
    gm().SetQuest(0);
    // SetQuest(0) does not finish the quest by itself. The goal is tested when a target is added,
    // and 1 already passes 0.
    gm().AddQuestTarget();
    EXPECT_EQ(Label("/Canvas/TargetsLabel"), "Targets: 1/0");
    EXPECT_TRUE(Shown("/Canvas/LevelUp"));
    // The load is only scheduled at this point; the test ends before the delay is over.
    EXPECT_TRUE(gm().IsInvoking("LoadNextLevel"));
}

// ---- pickups, survival, sounds -------------------------------------------------------

TEST_F(GameManagerTest, KeysRemoteAndCoinsCountAsTheirOperationsSay) {
    Frames(1);
    gm().AddKeys(2);
    // AddKeys raises the count only. hasKey is set by CollectKey, which also adds one key and so
    // gives 3.
    EXPECT_FALSE(gm().hasKey);
    EXPECT_EQ(Label("/Canvas/KeysLabel"), "Keys: 2");
    gm().CollectKey();
    EXPECT_TRUE(gm().hasKey);
    EXPECT_EQ(Label("/Canvas/KeysLabel"), "Keys: 3");
    gm().CollectRemote();
    EXPECT_TRUE(gm().hasRemote);
    // The remote is a flag of its own and leaves the key count alone.
    EXPECT_EQ(gm().Keys, 3);
    gm().AddCoins(4);
    EXPECT_EQ(Label("/Canvas/GemsLabel"), "Gems: 4");
    int grabs = 0;
    for (const auto& s : recorder.sounds)
        grabs += s.path == "/GameManager/Sfx" && s.clip == "Grab";
    // Four pickup calls were made, but only two of them play the grab sound.
    EXPECT_EQ(grabs, 2);
}

TEST_F(GameManagerTest, EachSoundEffectPlaysItsClipOnceOnItsSource) {
    Frames(1);
    gm().PlayItemGrabSound();
    gm().ZiraJumpSound();
    gm().ItemDropSound();
    gm().FootStepsSound();
    gm().PlayBtnSound(gm().ItemDrop);
    // A null clip plays nothing: six calls give the five entries below.
    gm().PlayBtnSound(nullptr);
    std::vector<std::string> got;
    for (const auto& s : recorder.sounds)
        got.push_back(s.path + " " + s.op + " " + s.clip);
    // The list fixes the source as well as the clip. Footsteps have their own source, and
    // PlayBtnSound uses the button source whatever clip it is given.
    EXPECT_EQ(got,
              (std::vector<std::string>{"/GameManager/Sfx one_shot Grab", "/GameManager/Sfx one_shot ZiraJump",
                                        "/GameManager/Sfx one_shot Drop", "/GameManager/Footsteps one_shot Footstep",
                                        "/GameManager/ButtonSound one_shot Drop"}));
}

TEST_F(GameManagerTest, SurvivalTimerShowsWholeSecondsAndStopsWithALogLine) {
    Frames(1);
    gm().StartCalCulateSurvival();
    Run(12.7);
    // 12.7 seconds show as 12: the fraction is cut off, not rounded.
    EXPECT_EQ(Label("/Canvas/SurvivalLabel"), "Survival Time: 12");
    gm().SuccessSurvival();
    Run(2);
    // Two more seconds would have made it 14, so the timer has stopped and the last value stays on
    // screen.
    EXPECT_EQ(Label("/Canvas/SurvivalLabel"), "Survival Time: 12");
    EXPECT_TRUE(world->log.Contains("Survival Completed!"));
}

TEST_F(GameManagerTest, FlashlightButtonsSwapAndLevelsOnlyEverSwitchOn) {
    Frames(1);
    gm().FlashOn();
    EXPECT_TRUE(Shown("/Player/FlashLight"));
    EXPECT_TRUE(Shown("/Canvas/FlashOffButton"));
    EXPECT_FALSE(Shown("/Canvas/FlashOnButton"));
    gm().FlashOff();
    EXPECT_FALSE(Shown("/Player/FlashLight"));
    EXPECT_FALSE(Shown("/Canvas/FlashOffButton"));
    EXPECT_TRUE(Shown("/Canvas/FlashOnButton"));

    // The index counts from 0, so 2 shows "Level 3". "Level 1" stays shown, since enabling one
    // level hides no other, and the calls with 3 and -1 leave both as they are.
    gm().EnableLevel(2);
    gm().EnableLevel(3);
    gm().EnableLevel(-1);
    EXPECT_TRUE(Shown("/Levels/Level 1"));
    EXPECT_TRUE(Shown("/Levels/Level 3"));
    gm().ShakeCamera();
    EXPECT_TRUE(world->log.Contains("Camera Shake triggered"));
}

// ---- pause and scene changes -------------------------------------------------------------

TEST_F(GameManagerTest, HomeWhilePausedLeavesTheTimeScaleAtZero) {
    Frames(1);
    Click("/Canvas/PauseButton");
    Zadizu::Instance(*world)->BloodPanelCheck = false;
    Click("/Canvas/PausePanel/HomeButton");
    EXPECT_TRUE(Zadizu::Instance(*world)->BloodPanelCheck);
    EXPECT_FALSE(Shown("/Canvas/PausePanel"));
    EXPECT_EQ(world->timeScale(), 0.0f);
    // Without a loadable menu scene (not listed, or listed without its file yet) the loader refuses
    // and says so; the scene stays frozen.
    Frames(1);
    if (scenes().activeSceneName() != "MainMenu") {
        EXPECT_TRUE(world->log.Contains(platform::LogLevel::Error, "scene \"MainMenu\" is not in the scene list") ||
                    LogText().find("scene \"MainMenu\" cannot be loaded: ") != std::string::npos)
            << LogText();
        EXPECT_EQ(world->timeScale(), 0.0f);
    }
}

TEST_F(GameManagerTest, RestartGameReloadsTheActiveSceneByItsBuildIndex) {
    Frames(1);
    // Four catches use up the days and the fifth brings the fail panel, whose button is pressed
    // below.
    for (int i = 0; i < 5; ++i)
        CatchAndWait();
    ASSERT_TRUE(Shown("/Canvas/FailPanel"));
    platform::Ref<GameManager> lost = &gm();
    Click("/Canvas/FailPanel/RestartButton");
    // Restart has to release the freeze itself, or the new scene would start with time standing
    // still.
    EXPECT_EQ(world->timeScale(), 1.0f);
    Frames(2);
    // An empty Ref proves that the controller was replaced, not merely set back to day 1.
    EXPECT_FALSE(lost);
    EXPECT_EQ(scenes().activeSceneName(), "Progression Test");
    EXPECT_EQ(gm().currentDay, 1);
    EXPECT_EQ(Label("/Canvas/DayLabel"), "Day 1");
    EXPECT_FALSE(Shown("/Canvas/FailPanel"));
}

TEST_F(GameManagerTest, EscapeShowsTheCompletePanelAndFreezesTime) {
    Frames(1);
    gm().PlayerEscaped();
    EXPECT_TRUE(Shown("/Canvas/CompletePanel"));
    EXPECT_EQ(world->timeScale(), 0.0f);
}

// Every reference left unset: each operation skips what it needs and nothing breaks.
class BareGameManagerTest : public ProgressionWorld {};

TEST_F(BareGameManagerTest, EveryOperationRunsWithNothingWired) {
    LoadSceneText(R"({"name": "Bare", "objects": [{"name": "GM", "components": [{"type": "GameManager"}]}]})");
    Frames(1);
    auto& g = Component<GameManager>("/GM");
    g.OnPlayerHitByZadizu();
    Run(1);
    EXPECT_EQ(g.currentDay, 2);
    g.Pause();
    g.Resume();
    g.FlashOn();
    g.FlashOff();
    g.CollectKey();
    g.OnContinueClicked();
    g.PlayBtnSound(nullptr);
    g.EnableLevel(0);
    g.RespawnPlayer();
    g.OpenURL("https://example.com/zadizu");
    g.SelectSkin(3);
    g.ChangeSkin();
    g.PlayGame();
    g.AngryFemaleSound();
    g.CatVocalSound();
    g.CatPunchSound();
    g.ZiraDieSound();
    g.HandleObjectDestruction(nullptr);
    Run(3);
    EXPECT_EQ(g.Keys, 1);
    EXPECT_EQ(g.PlayerTransform(), nullptr);
    g.SetQuest(1);
    g.AddQuestTarget();
    EXPECT_TRUE(g.IsInvoking("LoadNextLevel"));
}

} // namespace
} // namespace game::test
