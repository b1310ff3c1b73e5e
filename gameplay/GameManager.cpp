#include "gameplay/GameManager.h"

#include "ads/AdGameHooks.h"
#include "ads/AdRequests.h"
#include "ads/Qor_AdIDs.h"
#include "gameplay/GameplayState.h"
#include "gameplay/Hunter.h"
#include "gameplay/RespawnAware.h"
#include "platform/audio/audio_source.h"
#include "platform/core/game_object.h"
#include "platform/core/math.h"
#include "platform/core/reflection.h"
#include "platform/core/world.h"
#include "platform/input/first_person_controller.h"
#include "platform/physics/rigidbody.h"
#include "platform/scene/scene_manager.h"
#include "platform/services/device.h"
#include "platform/store/settings_store.h"
#include "platform/ui/text.h"

#include <cmath>

namespace game {

using platform::SetShown;

GameManager* GameManager::Instance(platform::World& world) {
    return GameplayState::Of(world).gameManager.Get();
}

namespace {

constexpr float HIT_PANEL_SECONDS = 0.4f;
constexpr float LEVEL_LOAD_DELAY = 2.0f;

// Takes the text by value so it can be moved into the label; with no label wired the text is
// simply dropped.
void SetLabel(const platform::Ref<platform::Text>& label, std::string text) {
    if (platform::Text* t = label.Get()) t->SetText(std::move(text));
}

// Needs both a source and a clip, so a sound missing either one stays silent.
void PlayOnce(const platform::Ref<platform::AudioSource>& source,
              const std::shared_ptr<const platform::AudioClip>& clip) {
    if (platform::AudioSource* s = source.Get(); s && clip) s->PlayOneShot(clip);
}

} // namespace

void GameManager::Awake() {
    GameplayState::Of(world()).gameManager = this;
    world().Context<AdGameHooks>().resetGameplayAdTimer = [self = platform::Ref<GameManager>(this)] {
        if (GameManager* gm = self.Get()) gm->Reset_Ad_Time();
    };
}

void GameManager::Start() {
    adTimer = 0;
    world().SetTimeScale(1);

    SetShown(AdPopupPanel, false);
    SetShown(FailPanel, false);
    SetShown(PausePanel, false);
    SetShown(CompletePanel, false);
    SetShown(BlackBlinkPanel, false);

    if (platform::GameObject* p = player.Get()) {
        playerRb = p->GetComponent<platform::Rigidbody>();
        playerDetection = dynamic_cast<platform::Component*>(p->GetComponent<RespawnAware>());
        playerController = p->GetComponent<platform::FirstPersonController>();
    }

    RefreshCoinsLabel();
    RefreshKeysLabel();
    RefreshDayLabel();
    ResetEnemyForDay();
}

void GameManager::Update() {
    const float dt = world().time().deltaTime();

    if (survival) {
        SurvivalTime += dt;
        SetLabel(SurvivalTxt, "Survival Time: " + std::to_string(static_cast<long long>(std::floor(SurvivalTime))));
    }

    if (bool& caught = GameplayState::Of(world()).playerCaught; caught) {
        caught = false;
        OnPlayerHitByZadizu();
    }

    // The ad break waits while a day transition runs; while the game is frozen (paused, ad
    // break up, run over) deltaTime is 0 and the count stands still.
    if (dayTransitionRunning) return;
    adTimer += dt;
    if (adTimer >= adInterval) {
        if (platform::GameObject* popup = AdPopupPanel.Get(); popup && !popup->activeSelf()) {
            world().SetTimeScale(0);
            popup->SetActive(true);
        }
    }
}

platform::GameObject* GameManager::PlayerTransform() const {
    return player.Get();
}

// ---- day cycle -------------------------------------------------------------

void GameManager::OnPlayerHitByZadizu() {
    // A catch during a running transition neither queues nor extends it.
    if (dayTransitionRunning) return;
    StartRoutine(DayTransitionRoutine());
}

bool GameManager::PlayerActionsOff(platform::World& world) {
    if (const Hunter* enemy = Hunter::Of(world); enemy && enemy->IsHoldingPlayer()) return true;
    const GameManager* manager = Instance(world);
    return manager && manager->dayTransitionRunning;
}

// Shows the hit, blinks, then starts the next day or ends the run. With the default durations and
// a blink panel, a normal transition lasts 0.4 + 4 × 0.22 + 0.35 = 1.63 s of game time; without
// the panel it lasts 0.75 s.
platform::Routine GameManager::DayTransitionRoutine() {
    // Set before the first wait so that further catches are ignored and the ad count holds. Each
    // way out of this routine clears it again; a new exit must do the same, or every later catch
    // would be dropped.
    dayTransitionRunning = true;
    SetShown(HitPanel, true);
    co_await platform::WaitSeconds(HIT_PANEL_SECONDS);

    SetShown(HitPanel, false);
    // Awaiting the nested routine keeps the new day from being set up until the blinking is over.
    if (BlackBlinkPanel) co_await BlinkBlackPanelTwice();

    // With maxDays 5, the first four catches lead to days 2 to 5. The fifth makes currentDay 6,
    // which is past the limit, so the run ends.
    currentDay += 1;
    if (currentDay > maxDays) {
        // Caught on the last day: the run is lost. The player stays where the catch happened
        // and the label keeps showing the last day.
        if (CatchCutScene) {
            dayTransitionRunning = false;
            co_await PlayCatchCutScene();
            co_return;
        }
        SetShown(FailPanel, true);
        // Freezing is left to the end because waits count scaled time: a WaitSeconds after this
        // line would not finish until something set the scale back.
        world().SetTimeScale(0);
        dayTransitionRunning = false;
        co_return;
    }

    // currentDay is already the new day here, and both the label and the enemy reset read it, so
    // the increment has to come first.
    RespawnPlayer();
    RefreshDayLabel();
    ResetEnemyForDay();

    // The transition still counts as running during this delay, so a catch in the first 0.35 s of
    // the new day is ignored.
    co_await platform::WaitSeconds(dayRestartDelay);
    dayTransitionRunning = false;
}

// The capture scene stands where the player was caught, turned towards Zadizu, and runs on
// scaled time; the fail panel it shows at its end freezes the game as a lost run does.
platform::Routine GameManager::PlayCatchCutScene() {
    platform::GameObject* cutscene = CatchCutScene.Get();
    if (!cutscene) co_return;
    if (platform::GameObject* p = player.Get()) {
        const platform::Vec3 at = p->transform().position();
        float yaw = p->transform().eulerAngles().y;
        if (const Hunter* z = Hunter::Of(world())) {
            const platform::Vec3 to = z->Position() - at;
            if (to.x * to.x + to.z * to.z > 1e-4f) yaw = std::atan2(to.x, to.z) * platform::RAD2DEG;
        }
        cutscene->transform().SetPositionAndRotation(at, platform::EulerToQuat({0, yaw, 0}));
    }
    cutscene->SetActive(true);
    co_await platform::WaitUntil([panel = FailPanel] { return panel && panel->activeSelf(); });
    world().SetTimeScale(0);
}

// Two rounds of on and off make four phases, 0.88 s at the default 0.22 s each. The last phase is
// an off one, so the panel is hidden when the caller goes on.
platform::Routine GameManager::BlinkBlackPanelTwice() {
    for (int round = 0; round < 2; ++round) {
        SetShown(BlackBlinkPanel, true);
        co_await platform::WaitSeconds(blackBlinkDuration);
        SetShown(BlackBlinkPanel, false);
        co_await platform::WaitSeconds(blackBlinkDuration);
    }
}

void GameManager::RespawnPlayer() {
    platform::GameObject* p = player.Get();
    platform::GameObject* start = playerStartPoint.Get();
    if (!p || !start) return;

    if (!p->activeSelf()) p->SetActive(true);
    if (auto* detection = dynamic_cast<RespawnAware*>(playerDetection.Get()))
        detection->ResetInteractionStateForRespawn();
    // Hiding switches movement and look off; a new day always starts free.
    if (platform::FirstPersonController* controller = playerController.Get()) {
        controller->playerCanMove = true;
        controller->cameraCanMove = true;
    }
    if (platform::Rigidbody* body = playerRb.Get()) {
        body->SetVelocity({0, 0, 0});
        body->SetAngularVelocity({0, 0, 0});
    }
    const platform::Quat facing = start->transform().rotation();
    world().Teleport(*p, start->transform().position(), &facing);
}

void GameManager::ResetEnemyForDay() {
    if (Hunter* enemy = Hunter::Of(world())) enemy->ResetForDay(currentDay - 1);
}

// ---- ad break --------------------------------------------------------------

void GameManager::Reset_Ad_Time() {
    // Gives the player a full adInterval of play, 60 s by default, before the next break, however
    // far the count had run.
    adTimer = 0;
}

// Undoes what Update did to open the break. The reset at the end is essential: with the popup
// hidden and the count still at the limit, the next Update would open the break again.
void GameManager::OnContinueClicked() {
    world().SetTimeScale(1);
    SetShown(AdPopupPanel, false);
    ShowInterstitialAd();
    adTimer = 0;
}

// Makes the same request as the ad break but leaves the time scale, the popup and adTimer alone.
void GameManager::ShowInter() {
    ShowInterstitialAd();
}

void GameManager::ShowInterstitialAd() {
    // The gameplay slot follows the network choice of the second menu interstitial.
    RequestSlotInterstitial(world(), AdSlots::Gameplay);
}

// ---- pickups and counters ------------------------------------------------------

void GameManager::CollectKey() {
    // The flag records that a key was ever picked up, while Keys is the amount. AddKeys changes
    // only the amount and plays no sound.
    hasKey = true;
    // Saturating because running a signed int past its limit with a plain + is undefined
    // behaviour.
    Keys = platform::SaturatingAdd(Keys, 1);
    RefreshKeysLabel();
    PlayItemGrabSound();
}

void GameManager::CollectRemote() {
    hasRemote = true;
    PlayItemGrabSound();
}

void GameManager::AddCoins(int coin) {
    coins = platform::SaturatingAdd(coins, coin);
    RefreshCoinsLabel();
}

void GameManager::AddKeys(int key) {
    Keys = platform::SaturatingAdd(Keys, key);
    RefreshKeysLabel();
}

// The labels follow a counter only when these helpers run, so code that writes coins, Keys or
// currentDay directly must refresh the label itself.
void GameManager::RefreshCoinsLabel() {
    SetLabel(CoinsCounter, "Gems: " + std::to_string(coins));
}
void GameManager::RefreshKeysLabel() {
    SetLabel(KeysCounter, "Keys: " + std::to_string(Keys));
}
void GameManager::RefreshDayLabel() {
    SetLabel(LevelTxt, "Day " + std::to_string(currentDay));
}

void GameManager::EnableLevel(int lvl) {
    // With three levels, 0 to 2 are accepted and anything else is ignored. The negative test must
    // come before the cast, which would turn -1 into a huge index. Levels already shown stay on.
    if (lvl < 0 || lvl >= static_cast<int>(Levels.size())) return;
    SetShown(Levels[static_cast<std::size_t>(lvl)], true);
}

// ---- end of the run, pause and scene changes -------------------------------------

void GameManager::PlayerEscaped() {
    if (Hunter* enemy = Hunter::Of(world())) enemy->StandDown();
    SetShown(CompletePanel, true);
    world().SetTimeScale(0);
}

void GameManager::Pause() {
    SetShown(PausePanel, true);
    // The fail panel is hidden so that it does not share the screen with the pause panel.
    SetShown(FailPanel, false);
    world().SetTimeScale(0);
}

void GameManager::Resume() {
    world().SetTimeScale(1);
    SetShown(PausePanel, false);
    SetShown(FailPanel, false);
}

void GameManager::Home() {
    if (Hunter* enemy = Hunter::Of(world())) enemy->ArmDamageGate();
    SetShown(PausePanel, false);
    SetShown(FailPanel, false);
    // The time scale stays as it is: the menu scene sets it back to 1.
    if (auto* scenes = world().Get<platform::SceneManager>()) scenes->LoadScene("MainMenu");
}

void GameManager::RestartGame() {
    if (Hunter* enemy = Hunter::Of(world())) enemy->ArmDamageGate();
    world().SetTimeScale(1);
    SetShown(FailPanel, false);
    SetShown(PausePanel, false);
    SetShown(CompletePanel, false);
    if (auto* scenes = world().Get<platform::SceneManager>()) scenes->LoadScene(scenes->activeSceneIndex());
}

void GameManager::MenuPlay() {
    if (auto* scenes = world().Get<platform::SceneManager>()) scenes->LoadScene("Cat Main GamePlay1");
}

void GameManager::FlashOn() {
    if (PlayerActionsOff(world())) return;
    SetShown(FlashLight, true);
    SetShown(FlashOffButton, true);
    SetShown(FlashOnButton, false);
}

void GameManager::FlashOff() {
    if (PlayerActionsOff(world())) return;
    SetShown(FlashLight, false);
    SetShown(FlashOffButton, false);
    SetShown(FlashOnButton, true);
}

void GameManager::OpenURL(std::string url) {
    if (auto* device = world().Get<platform::Device>()) device->OpenURL(url);
}

void GameManager::ShakeCamera() {
    world().log.Info("Camera Shake triggered");
}

// ---- quest goal and survival -----------------------------------------------------

void GameManager::SetQuest(int quest) {
    // The one number serves as the quest's label and as its goal: SetQuest(3) shows quest 3 and
    // needs three calls of AddQuestTarget to complete.
    SetLabel(MissionStatement, "New Quest: " + std::to_string(quest));
    TargetAchived = 0;
    TotalTargets = static_cast<float>(quest);
}

void GameManager::AddQuestTarget() {
    TargetAchived += 1;
    SetLabel(TargetsTxt,
             "Targets: " + platform::FormatFloat(TargetAchived) + "/" + platform::FormatFloat(TotalTargets));
    if (TargetAchived >= TotalTargets) QuestComplete();
}

void GameManager::QuestComplete() {
    SetShown(LevelUp, true);
    // Targets reached after the goal is met must not load a second level: one goal, one load.
    if (IsInvoking("LoadNextLevel")) return;
    // The name given here is the one IsInvoking checks above; if the two differed, each further
    // target would schedule another load.
    Invoke("LoadNextLevel", LEVEL_LOAD_DELAY, [this] { LoadNextLevel(); });
}

void GameManager::LoadNextLevel() {
    // The counter is advanced first, so the stored level and the loaded scene agree: from 2, it
    // stores 3 and loads the scene at index 3.
    levelCounter += 1;
    if (auto* store = world().Get<platform::SettingsStore>()) {
        store->SetInt("Level", levelCounter);
        (void)store->Save();
    }
    if (auto* scenes = world().Get<platform::SceneManager>()) scenes->LoadScene(levelCounter);
}

// Starts from zero each time, so calling it during a run restarts the count. Update does the
// adding.
void GameManager::StartCalCulateSurvival() {
    survival = true;
    SurvivalTime = 0;
}

void GameManager::SuccessSurvival() {
    // Stops the count but keeps SurvivalTime, so the final time stays readable and on the label
    // until the next start.
    survival = false;
    world().log.Info("Survival Completed!");
}

// ---- sounds ----------------------------------------------------------------------

void GameManager::PlayItemGrabSound() {
    // Item and jump sounds share the music source, while footsteps and buttons each have their
    // own.
    PlayOnce(MusicAudioSource, ItemGrab);
}
void GameManager::ZiraJumpSound() {
    PlayOnce(MusicAudioSource, ZiraJump);
}
void GameManager::ItemDropSound() {
    PlayOnce(MusicAudioSource, ItemDrop);
}
void GameManager::FootStepsSound() {
    PlayOnce(FootStepsAudioSource, FootSteps);
}
// The caller picks the clip, so one method serves buttons with different sounds.
void GameManager::PlayBtnSound(std::shared_ptr<const platform::AudioClip> clip) {
    PlayOnce(BtnAudioSource, clip);
}

// ---- accepted and ignored ----------------------------------------------------------

void GameManager::SelectSkin(int) {}
// Each of these empty operations is also listed in Describe, so removing one means removing its
// entry there too.
void GameManager::ChangeSkin() {}
void GameManager::PlayGame() {}
void GameManager::AngryFemaleSound() {}
void GameManager::CatVocalSound() {}
void GameManager::CatPunchSound() {}
void GameManager::ZiraDieSound() {}
void GameManager::HandleObjectDestruction(platform::Ref<platform::GameObject>) {}

void GameManager::Describe(platform::TypeRegistry& registry) {
    using platform::Ref;
    registry.Register<GameManager>("GameManager")
        .Property<Ref<GameManager>>(
            "instance", [](const GameManager& gm) { return GameplayState::Of(gm.world()).gameManager; }, nullptr)
        .Property<bool>(
            "PlayerCaught", [](const GameManager& gm) { return GameplayState::Of(gm.world()).playerCaught; },
            [](GameManager& gm, bool caught) { GameplayState::Of(gm.world()).playerCaught = caught; })
        .Field("coins", &GameManager::coins)
        .Field("Keys", &GameManager::Keys)
        .Field("CoinsCounter", &GameManager::CoinsCounter)
        .Field("KeysCounter", &GameManager::KeysCounter)
        .Field("LevelTxt", &GameManager::LevelTxt)
        .Field("MissionStatement", &GameManager::MissionStatement)
        .Field("TargetsTxt", &GameManager::TargetsTxt)
        .Field("SurvivalTxt", &GameManager::SurvivalTxt)
        .Field("LevelUp", &GameManager::LevelUp)
        .Field("Levels", &GameManager::Levels)
        .Field("FailPanel", &GameManager::FailPanel)
        .Field("CatchCutScene", &GameManager::CatchCutScene)
        .Field("PausePanel", &GameManager::PausePanel)
        .Field("HitPanel", &GameManager::HitPanel)
        .Field("levelCounter", &GameManager::levelCounter)
        .Field("TargetAchived", &GameManager::TargetAchived)
        .Field("TotalTargets", &GameManager::TotalTargets)
        .Field("SurvivalTime", &GameManager::SurvivalTime)
        .Field("survival", &GameManager::survival)
        .Field("MusicAudioSource", &GameManager::MusicAudioSource)
        .Field("FootStepsAudioSource", &GameManager::FootStepsAudioSource)
        .Field("BtnAudioSource", &GameManager::BtnAudioSource)
        .Field("ItemGrab", &GameManager::ItemGrab)
        .Field("ZiraJump", &GameManager::ZiraJump)
        .Field("FootSteps", &GameManager::FootSteps)
        .Field("ItemDrop", &GameManager::ItemDrop)
        .Field("AdPopupPanel", &GameManager::AdPopupPanel)
        .Field("adTimer", &GameManager::adTimer)
        .Field("adInterval", &GameManager::adInterval)
        .Field("player", &GameManager::player)
        .Field("FlashLight", &GameManager::FlashLight)
        .Field("FlashOnButton", &GameManager::FlashOnButton)
        .Field("FlashOffButton", &GameManager::FlashOffButton)
        .Field("maxDays", &GameManager::maxDays)
        .Field("currentDay", &GameManager::currentDay)
        .Field("playerStartPoint", &GameManager::playerStartPoint)
        .Field("CompletePanel", &GameManager::CompletePanel)
        .Field("BlackBlinkPanel", &GameManager::BlackBlinkPanel)
        .Field("blackBlinkDuration", &GameManager::blackBlinkDuration)
        .Field("dayRestartDelay", &GameManager::dayRestartDelay)
        .Field("hasKey", &GameManager::hasKey)
        .Field("hasRemote", &GameManager::hasRemote)
        .Field("dayTransitionRunning", &GameManager::dayTransitionRunning)
        .Field("playerRb", &GameManager::playerRb)
        .Field("playerDetection", &GameManager::playerDetection)
        .Field("playerController", &GameManager::playerController)
        .Property<Ref<platform::GameObject>>(
            "PlayerTransform", [](const GameManager& g) { return Ref<platform::GameObject>(g.PlayerTransform()); },
            nullptr)
        .Method("OnPlayerHitByZadizu", &GameManager::OnPlayerHitByZadizu)
        .Method("Reset_Ad_Time", &GameManager::Reset_Ad_Time)
        .Method("CollectKey", &GameManager::CollectKey)
        .Method("CollectRemote", &GameManager::CollectRemote)
        .Method("PlayerEscaped", &GameManager::PlayerEscaped)
        .Method("ItemDropSound", &GameManager::ItemDropSound)
        .Method("Pause", &GameManager::Pause)
        .Method("Resume", &GameManager::Resume)
        .Method("Home", &GameManager::Home)
        .Method("RestartGame", &GameManager::RestartGame)
        .Method("MenuPlay", &GameManager::MenuPlay)
        .Method("OnContinueClicked", &GameManager::OnContinueClicked)
        .Method("ShowInter", &GameManager::ShowInter)
        .Method("FlashOn", &GameManager::FlashOn)
        .Method("FlashOff", &GameManager::FlashOff)
        .Method("OpenURL", &GameManager::OpenURL)
        .Method("ShakeCamera", &GameManager::ShakeCamera)
        .Method("AddCoins", &GameManager::AddCoins)
        .Method("AddKeys", &GameManager::AddKeys)
        .Method("EnableLevel", &GameManager::EnableLevel)
        .Method("SetQuest", &GameManager::SetQuest)
        .Method("AddQuestTarget", &GameManager::AddQuestTarget)
        .Method("QuestComplete", &GameManager::QuestComplete)
        .Method("LoadNextLevel", &GameManager::LoadNextLevel)
        .Method("StartCalCulateSurvival", &GameManager::StartCalCulateSurvival)
        .Method("SuccessSurvival", &GameManager::SuccessSurvival)
        .Method("PlayItemGrabSound", &GameManager::PlayItemGrabSound)
        .Method("ZiraJumpSound", &GameManager::ZiraJumpSound)
        .Method("FootStepsSound", &GameManager::FootStepsSound)
        .Method("PlayBtnSound", &GameManager::PlayBtnSound)
        .Method("SelectSkin", &GameManager::SelectSkin)
        .Method("ChangeSkin", &GameManager::ChangeSkin)
        .Method("PlayGame", &GameManager::PlayGame)
        .Method("AngryFemaleSound", &GameManager::AngryFemaleSound)
        .Method("CatVocalSound", &GameManager::CatVocalSound)
        .Method("CatPunchSound", &GameManager::CatPunchSound)
        .Method("ZiraDieSound", &GameManager::ZiraDieSound)
        .Method("HandleObjectDestruction", &GameManager::HandleObjectDestruction)
        .Method("RespawnPlayer", &GameManager::RespawnPlayer);
}

} // namespace game
