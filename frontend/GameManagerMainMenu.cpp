#include "frontend/GameManagerMainMenu.h"

#include "ads/AdRequests.h"
#include "ads/Qor_AdIDs.h"
#include "frontend/FrontendState.h"
#include "frontend/Links.h"
#include "frontend/Splash_Screen.h"
#include "gameplay/PlayerCatSkin.h"
#include "platform/audio/audio_source.h"
#include "platform/core/game_object.h"
#include "platform/core/reflection.h"
#include "platform/core/world.h"
#include "platform/scene/scene_manager.h"
#include "platform/services/device.h"
#include "platform/ui/image.h"

#include <algorithm>

namespace game {

GameManagerMainMenu* GameManagerMainMenu::Instance(platform::World& world) {
    return FrontendState::Of(world).mainMenu.Get();
}

namespace {
constexpr float START_DELAY_SECONDS = 0.1f;
constexpr float LOAD_FULL = 0.9f; // a held background load reports this when it is ready

// Lands exactly on the target once it is within one step, so a loop that waits for fill to reach 1
// does end. With a step of 0.04, going from 0.50 to 1 gives 0.54, while going from 0.98 to 1 gives
// 1 and not 1.02.
float MoveTowards(float from, float to, float maxStep) {
    if (std::abs(to - from) <= maxStep) return to;
    return from + (to > from ? maxStep : -maxStep);
}
} // namespace

void GameManagerMainMenu::Awake() {
    if (!BtnAudioSource) BtnAudioSource = GetComponent<platform::AudioSource>();
    if (gameLink.empty()) gameLink = LinkAddress(world(), "gameStorePage");
    FrontendState::Of(world()).mainMenu = this;
}

void GameManagerMainMenu::Start() {
    world().SetTimeScale(1);
}

void GameManagerMainMenu::SelectSkin(int skin) {
    // The check comes before the assignment, so a bad index leaves the last valid skin selected.
    // With the default five entries, 0 to 4 pass, and 5 or -1 logs a warning.
    if (skin < 0 || skin >= static_cast<int>(ZiraTextures.size())) {
        world().log.Warning("SelectSkin: no skin " + std::to_string(skin));
        return;
    }
    SelectedTex = skin;
    ChangeSkin();
}

void GameManagerMainMenu::ChangeSkin() {
    // Checked again because SelectedTex is a public, registered field that can change without
    // going through SelectSkin.
    if (SelectedTex < 0 || SelectedTex >= static_cast<int>(ZiraTextures.size())) return;
    // The model receives the list's entry, not the index, so reordering ZiraTextures changes which
    // skin each button gives.
    if (PlayerCatSkin* model = ZiraMat.Get()) model->Apply(ZiraTextures[static_cast<std::size_t>(SelectedTex)]);
}

void GameManagerMainMenu::PlayBtnSound(std::shared_ptr<const platform::AudioClip> clip) {
    if (platform::AudioSource* source = BtnAudioSource.Get(); source && clip) source->PlayOneShot(clip);
}

void GameManagerMainMenu::RateUS() {
    // Looks the address up by key, so a gameLink set in the scene alters the shared text but not
    // the page opened here.
    OpenLink(world(), "gameStorePage");
}

void GameManagerMainMenu::MoreGames() {
    OpenLink(world(), "developerPage");
}

void GameManagerMainMenu::Privacy() {
    OpenLink(world(), "privacyPolicy");
}

std::string GameManagerMainMenu::ShareText() const {
    return "Check out this amazing game! Download now: " + gameLink;
}

void GameManagerMainMenu::ShareGameLink() {
    // Phones hand this to their share sheet; the desktop has none, so it goes to the log.
    world().log.Info(ShareText());
}

void GameManagerMainMenu::ExitYes() {
    if (auto* device = world().Get<platform::Device>()) device->Quit();
}

void GameManagerMainMenu::MenuPlay() {
    if (platform::GameObject* panel = Loading.Get()) panel->SetActive(true);
    if (platform::Image* bar = loadingFillImage.Get()) bar->SetFillAmount(0);
    StartRoutine(LoadSceneAsync(FrontendState::Of(world()).cutSceneShow ? INTRO_SCENE : GAMEPLAY_SCENE));
}

platform::Routine GameManagerMainMenu::LoadSceneAsync(std::string sceneName) {
    loadingScene = sceneName;
    co_await platform::WaitSeconds(START_DELAY_SECONDS);
    auto* scenes = world().Get<platform::SceneManager>();
    if (!scenes) co_return;
    auto op = scenes->LoadSceneAsync(sceneName);
    // Without this hold the scene could switch as soon as it is loaded, before the bar has filled.
    op->allowSceneActivation = false;
    float fill = 0;
    // The image is fetched on every call because it may disappear between frames while the routine
    // waits.
    auto showFill = [this](float value) {
        if (platform::Image* bar = loadingFillImage.Get()) bar->SetFillAmount(value);
    };
    // Leaves on either outcome, ready or failed, so the failure check has to come before the bar
    // is completed.
    while (op->progress < LOAD_FULL && !op->failed) {
        // Rescales the held load's range to the whole bar: a progress of 0.45 gives a target of
        // 0.5, and 0.9 gives 1.
        const float target = std::clamp(op->progress / LOAD_FULL, 0.0f, 1.0f);
        fill = MoveTowards(fill, target, BAR_SPEED * world().time().deltaTime());
        showFill(fill);
        co_await platform::NextFrame();
    }
    if (op->failed) {
        if (sceneName == INTRO_SCENE) {
            // Without its intro the run goes straight to the supermarket rather than stopping here.
            world().log.Warning("the intro could not be loaded; playing \"" + std::string(GAMEPLAY_SCENE) + "\"");
            // The second routine carries the gameplay name, so its own failure takes the branch
            // below and there is at most one fallback. Its bar starts from zero again.
            StartRoutine(LoadSceneAsync(GAMEPLAY_SCENE));
            co_return;
        }
        // The problems are in the log; the menu stays.
        if (platform::GameObject* panel = Loading.Get()) panel->SetActive(false);
        // Back to the value it had before Play, as no load is running any more.
        loadingScene.clear();
        co_return;
    }
    // A quick load can be ready while the bar is still partly filled; the rest is run out here.
    // From 0.6 at 2 per second that takes about 0.2 seconds.
    while (fill < 1) {
        fill = MoveTowards(fill, 1, BAR_SPEED * world().time().deltaTime());
        showFill(fill);
        co_await platform::NextFrame();
    }
    op->allowSceneActivation = true;
}

void GameManagerMainMenu::ShowInterstitial() {
    RequestSlotInterstitial(world(), AdSlots::IAPCross);
}
void GameManagerMainMenu::ShowFirstInterstitial() {
    RequestSlotInterstitial(world(), AdSlots::First);
}
void GameManagerMainMenu::ShowSecondInterstitial() {
    RequestSlotInterstitial(world(), AdSlots::Second);
}
void GameManagerMainMenu::ShowThirdInterstitial() {
    RequestSlotInterstitial(world(), AdSlots::Third);
}
void GameManagerMainMenu::ShowFourthInterstitial() {
    RequestSlotInterstitial(world(), AdSlots::Fourth);
}
void GameManagerMainMenu::ShowFifthInterstitial() {
    RequestSlotInterstitial(world(), AdSlots::Fifth);
}
void GameManagerMainMenu::ShowSixthInterstitial() {
    RequestSlotInterstitial(world(), AdSlots::Sixth);
}

void GameManagerMainMenu::Describe(platform::TypeRegistry& registry) {
    using platform::Ref;
    registry.Register<GameManagerMainMenu>("GameManagerMainMenu")
        .Property<Ref<GameManagerMainMenu>>(
            "instance", [](const GameManagerMainMenu& c) { return FrontendState::Of(c.world()).mainMenu; }, nullptr)
        .Field("Loading", &GameManagerMainMenu::Loading)
        .Field("ZiraMat", &GameManagerMainMenu::ZiraMat)
        .Field("SelectedTex", &GameManagerMainMenu::SelectedTex)
        .Field("ZiraTextures", &GameManagerMainMenu::ZiraTextures)
        .Field("loadingFillImage", &GameManagerMainMenu::loadingFillImage)
        .Field("BtnAudioSource", &GameManagerMainMenu::BtnAudioSource)
        .Field("gameLink", &GameManagerMainMenu::gameLink)
        .Field("loadingScene", &GameManagerMainMenu::loadingScene)
        .Method("SelectSkin", &GameManagerMainMenu::SelectSkin)
        .Method("ChangeSkin", &GameManagerMainMenu::ChangeSkin)
        .Method("PlayBtnSound", &GameManagerMainMenu::PlayBtnSound)
        .Method("RateUS", &GameManagerMainMenu::RateUS)
        .Method("MoreGames", &GameManagerMainMenu::MoreGames)
        .Method("Privacy", &GameManagerMainMenu::Privacy)
        .Method("MenuPlay", &GameManagerMainMenu::MenuPlay)
        .Method("ExitYes", &GameManagerMainMenu::ExitYes)
        .Method("ShareGameLink", &GameManagerMainMenu::ShareGameLink)
        .Method("ShowInterstitial", &GameManagerMainMenu::ShowInterstitial)
        .Method("ShowFirstInterstitial", &GameManagerMainMenu::ShowFirstInterstitial)
        .Method("ShowSecondInterstitial", &GameManagerMainMenu::ShowSecondInterstitial)
        .Method("ShowThirdInterstitial", &GameManagerMainMenu::ShowThirdInterstitial)
        .Method("ShowFourthInterstitial", &GameManagerMainMenu::ShowFourthInterstitial)
        .Method("ShowFifthInterstitial", &GameManagerMainMenu::ShowFifthInterstitial)
        .Method("ShowSixthInterstitial", &GameManagerMainMenu::ShowSixthInterstitial);
}

} // namespace game
