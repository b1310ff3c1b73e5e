#pragma once

#include "platform/audio/audio_clip.h"
#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/core/routine.h"

#include <memory>
#include <string>
#include <vector>

namespace platform {
class AudioSource;
class FirstPersonController;
class GameObject;
class Rigidbody;
class Text;
} // namespace platform

namespace game {

// The controller of a running gameplay scene, reached through Instance(world). It owns the run's
// counters (days, keys, this scene's gems, quest targets, survival time) and the day cycle:
// there are no lives and no day timer, a day ends only when Zadizu catches the player. Each
// catch blinks the screen, starts the next day with the player back at the start point and
// Zadizu back at her start point for that day; a catch on the last day (maxDays) loses the run.
// With a CatchCutScene set, the lost run first plays that capture scene where the catch happened
// (it shows the fail panel itself when it ends) and time freezes once the panel is up.
// It also pauses and resumes (global time scale 0 / 1), runs the ad break every adInterval
// seconds of play, leaves for the menu or reloads the scene, and plays a few shared sounds.
//
// Every scene reference may be left unset: the step that needs it is skipped. All waits and
// timers count scaled game time (seconds), so they stand still while the game is paused.
class GameManager : public platform::Component {
public:
    // Lists its fields and operations for scene files and the runner.
    static void Describe(platform::TypeRegistry& registry);

    // The world's gameplay controller (the last one woken), or null.
    static GameManager* Instance(platform::World& world);

    int coins = 0; // this scene's gems; not saved
    int Keys = 0;
    platform::Ref<platform::Text> CoinsCounter;
    platform::Ref<platform::Text> KeysCounter;
    platform::Ref<platform::Text> LevelTxt;
    platform::Ref<platform::Text> MissionStatement;
    platform::Ref<platform::Text> TargetsTxt;
    platform::Ref<platform::Text> SurvivalTxt;
    platform::Ref<platform::GameObject> LevelUp;
    std::vector<platform::Ref<platform::GameObject>> Levels;
    platform::Ref<platform::GameObject> FailPanel;
    platform::Ref<platform::GameObject> PausePanel;
    platform::Ref<platform::GameObject> HitPanel;
    int levelCounter = 0; // scene-list index that LoadNextLevel advances and loads
    float TargetAchived = 0;
    float TotalTargets = 0;
    float SurvivalTime = 0; // seconds
    bool survival = false;
    platform::Ref<platform::AudioSource> MusicAudioSource;
    platform::Ref<platform::AudioSource> FootStepsAudioSource;
    platform::Ref<platform::AudioSource> BtnAudioSource;
    std::shared_ptr<const platform::AudioClip> ItemGrab;
    std::shared_ptr<const platform::AudioClip> ZiraJump;
    std::shared_ptr<const platform::AudioClip> FootSteps;
    std::shared_ptr<const platform::AudioClip> ItemDrop;
    platform::Ref<platform::GameObject> AdPopupPanel;
    float adTimer = 0;     // seconds of play since the last ad break or ad
    float adInterval = 60; // seconds
    platform::Ref<platform::GameObject> player;
    platform::Ref<platform::GameObject> FlashLight;
    platform::Ref<platform::GameObject> FlashOnButton;
    platform::Ref<platform::GameObject> FlashOffButton;
    int maxDays = 5;
    int currentDay = 1;
    platform::Ref<platform::GameObject> playerStartPoint;
    platform::Ref<platform::GameObject> CompletePanel;
    platform::Ref<platform::GameObject> BlackBlinkPanel;
    // The capture scene switched on by a lost run (optional), placed at the player facing Zadizu.
    platform::Ref<platform::GameObject> CatchCutScene;
    float blackBlinkDuration = 0.22f; // seconds of each black-on and black-off phase
    float dayRestartDelay = 0.35f;    // seconds of settling after a new day is set up
    bool hasKey = false;
    bool hasRemote = false;
    bool dayTransitionRunning = false;
    // Taken from the player object at scene start.
    platform::Ref<platform::Rigidbody> playerRb;
    platform::Ref<platform::Component> playerDetection; // the player's RespawnAware part
    platform::Ref<platform::FirstPersonController> playerController;

    void Awake() override;
    void Start() override;
    void Update() override;

    // The player's root object (the transform of player).
    platform::GameObject* PlayerTransform() const;

    // Called by Zadizu at the end of her attack: starts the day transition unless one runs.
    void OnPlayerHitByZadizu();
    // True from the start of Zadizu's attack until the day transition has put the player back:
    // every action of the player (pick, throw, put, doors, hiding, soup, carts, the gun, the
    // torch) is off meanwhile, not only moving and looking.
    static bool PlayerActionsOff(platform::World& world);
    void Reset_Ad_Time();
    void CollectKey();
    void CollectRemote();
    void PlayerEscaped();

    void Pause();
    void Resume();
    void Home();
    void RestartGame();
    void MenuPlay();
    // Closes the ad break: time runs again, the interstitial is requested, the count restarts.
    void OnContinueClicked();
    void ShowInter();
    void FlashOn();
    void FlashOff();
    void OpenURL(std::string url);
    void ShakeCamera();
    void AddCoins(int coin);
    void AddKeys(int key);
    void EnableLevel(int lvl);

    void SetQuest(int quest);
    void AddQuestTarget();
    void QuestComplete();
    void LoadNextLevel();

    void StartCalCulateSurvival();
    void SuccessSurvival();

    void PlayItemGrabSound();
    void ZiraJumpSound();
    void ItemDropSound();
    void FootStepsSound();
    void PlayBtnSound(std::shared_ptr<const platform::AudioClip> clip);

    // Buttons and scripts may name these; they have no effect.
    void SelectSkin(int skin);
    void ChangeSkin();
    void PlayGame();
    void AngryFemaleSound();
    void CatVocalSound();
    void CatPunchSound();
    void ZiraDieSound();
    void HandleObjectDestruction(platform::Ref<platform::GameObject> object);

    void RespawnPlayer();

private:
    platform::Routine DayTransitionRoutine();
    platform::Routine BlinkBlackPanelTwice();
    platform::Routine PlayCatchCutScene();
    void RefreshCoinsLabel();
    void RefreshKeysLabel();
    void RefreshDayLabel();
    void ResetEnemyForDay();
    void ShowInterstitialAd();
};

} // namespace game
