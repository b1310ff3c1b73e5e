#include "frontend/MainMenu_Canvas.h"

#include "ads/AdRequests.h"
#include "ads/Ads_Manager.h"
#include "ads/Qor_AdIDs.h"
#include "frontend/FrontendState.h"
#include "frontend/Links.h"
#include "platform/core/game_object.h"
#include "platform/core/reflection.h"
#include "platform/core/world.h"
#include "platform/scene/scene_manager.h"
#include "platform/services/device.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"

#include <cmath>

namespace game {

using platform::SetShown;

MainMenu_Canvas* MainMenu_Canvas::Instance(platform::World& world) {
    return FrontendState::Of(world).mainMenuCanvas.Get();
}

namespace {
constexpr float LOAD_DELAY_SECONDS = 1.0f;
constexpr float LOAD_STEP_SECONDS = 0.01f;
// The loop draws both ends, so a count from zero takes 101 rounds, 0 to 100.
constexpr int LOAD_STEPS_TO_FULL = 100; // one per cent

} // namespace

void MainMenu_Canvas::Awake() {
    FrontendState::Of(world()).mainMenuCanvas = this;
}

void MainMenu_Canvas::Start() {
    // Undo a pause the gameplay scene may have left behind.
    world().SetTimeScale(1);
    // A tap that reached the menu before this first frame started a switch that is void now.
    if (panelRoutine) StopRoutine(panelRoutine);
    panelRoutine = {};
    isSwitching = false;
    currentIndex = -1;
    for (const auto& panel : Pannels)
        SetShown(panel, false);
    SetShown(Panel_MainMenu, true);
    if (platform::GameObject* main = Panel_MainMenu.Get())
        if (auto* group = main->GetComponent<platform::CanvasGroup>()) group->alpha = 1;
    if (Ads_Manager* ads = Ads_Manager::Of(world())) {
        ads->ShowSmallBanner();
        ads->ShowSmallBanner2();
    }
}

// Gives null for the main menu's -1 as well as for an index past the end, which lets the routines
// pass currentIndex unchecked.
platform::GameObject* MainMenu_Canvas::SubPanel(int index) const {
    if (index < 0 || index >= static_cast<int>(Pannels.size())) return nullptr;
    return Pannels[static_cast<std::size_t>(index)].Get();
}

platform::CanvasGroup* MainMenu_Canvas::GetCanvasGroup(platform::GameObject& object) {
    if (auto* group = object.GetComponent<platform::CanvasGroup>()) return group;
    return &object.AddComponent<platform::CanvasGroup>();
}

// ---- panels ----------------------------------------------------------------

void MainMenu_Canvas::Click_PlayGame() {
    // While a switch runs, the panel would be refused after the main panel had gone, leaving
    // nothing shown; the tap is refused whole instead.
    if (isSwitching) return;
    SetShown(Panel_MainMenu, false);
    OpenPanelByIndex(0);
}

void MainMenu_Canvas::OpenPanelByIndex(int index) {
    // A request made during a fade is dropped, not queued. Two overlapping switches would work on
    // the same panels and the same index.
    if (index < 0 || index >= static_cast<int>(Pannels.size()) || isSwitching) return;
    if (panelRoutine) StopRoutine(panelRoutine);
    panelRoutine = StartRoutine(SwitchPanel(index));
}

void MainMenu_Canvas::Back() {
    if (isSwitching) return;
    SyncIndex();
    if (panelRoutine) StopRoutine(panelRoutine);
    panelRoutine = StartRoutine(currentIndex <= 0 ? SwitchToMainMenu() : SwitchPanel(currentIndex - 1));
}

void MainMenu_Canvas::SyncIndex() {
    // The cat shop's Select moves to the next sub-panel by itself, also while a switch runs:
    // the sub-panel on screen is the one the next step starts from.
    if (platform::GameObject* shown = SubPanel(currentIndex); shown && shown->activeSelf()) return;
    currentIndex = -1;
    for (int i = 0; i < static_cast<int>(Pannels.size()); ++i)
        if (platform::GameObject* p = SubPanel(i); p && p->activeSelf()) {
            currentIndex = i;
            return;
        }
}

void MainMenu_Canvas::HideSubPanelsBut(int index) {
    for (int i = 0; i < static_cast<int>(Pannels.size()); ++i)
        if (i != index) SetShown(Pannels[static_cast<std::size_t>(i)], false);
}

platform::Routine MainMenu_Canvas::SwitchPanel(int newIndex) {
    isSwitching = true;
    platform::GameObject* outgoing = nullptr;
    if (currentIndex >= 0)
        outgoing = SubPanel(currentIndex);
    else if (platform::GameObject* main = Panel_MainMenu.Get(); main && main->activeSelf())
        outgoing = main;
    if (outgoing) {
        platform::Ref<platform::GameObject> keep(outgoing);
        co_await FadeOut(platform::Ref<platform::CanvasGroup>(GetCanvasGroup(*outgoing)));
        if (platform::GameObject* o = keep.Get()) o->SetActive(false);
    }
    // A tap on the fading panel may have opened another sub-panel meanwhile: one is shown.
    HideSubPanelsBut(newIndex);
    if (platform::GameObject* incoming = SubPanel(newIndex)) {
        incoming->SetActive(true);
        platform::CanvasGroup* group = GetCanvasGroup(*incoming);
        group->alpha = 0;
        co_await FadeIn(platform::Ref<platform::CanvasGroup>(group));
    }
    isSwitching = false;
    currentIndex = newIndex;
    SyncIndex();
}

platform::Routine MainMenu_Canvas::SwitchToMainMenu() {
    isSwitching = true;
    if (platform::GameObject* outgoing = SubPanel(currentIndex)) {
        platform::Ref<platform::GameObject> keep(outgoing);
        co_await FadeOut(platform::Ref<platform::CanvasGroup>(GetCanvasGroup(*outgoing)));
        if (platform::GameObject* o = keep.Get()) o->SetActive(false);
    }
    HideSubPanelsBut(-1);
    if (platform::GameObject* main = Panel_MainMenu.Get()) {
        main->SetActive(true);
        platform::CanvasGroup* group = GetCanvasGroup(*main);
        group->alpha = 0;
        co_await FadeIn(platform::Ref<platform::CanvasGroup>(group));
    }
    currentIndex = -1;
    isSwitching = false;
}

platform::Routine MainMenu_Canvas::FadeIn(platform::Ref<platform::CanvasGroup> group) {
    // At the default speed of 8 a full fade takes about 0.125 seconds. With frames of 0.02 seconds
    // alpha grows by 0.16 and passes 1 on the seventh frame at 1.12, which the line after the loop
    // brings back to 1. The group is tested every round because it can go away during a wait.
    while (group && group->alpha < 1) {
        group->alpha += world().time().deltaTime() * fadeSpeed;
        co_await platform::NextFrame();
    }
    if (group) group->alpha = 1;
}

platform::Routine MainMenu_Canvas::FadeOut(platform::Ref<platform::CanvasGroup> group) {
    // The mirror of FadeIn: from 1 in steps of 0.16, the seventh frame gives -0.12, which is then
    // set to exactly 0.
    while (group && group->alpha > 0) {
        group->alpha -= world().time().deltaTime() * fadeSpeed;
        co_await platform::NextFrame();
    }
    if (group) group->alpha = 0;
}

void MainMenu_Canvas::Click_Settings() {
    if (Ads_Manager* ads = Ads_Manager::Of(world())) ads->ShowAdmobInterstitial();
    SetShown(Panel_Settings, true);
    SetShown(Panel_MainMenu, false);
}

void MainMenu_Canvas::Click_Close_Settings() {
    SetShown(Panel_Settings, false);
    SetShown(Panel_MainMenu, true);
}

void MainMenu_Canvas::Click_Exit() {
    RequestSlotInterstitial(world(), AdSlots::Exit);
    SetShown(Pannel_Exit, true);
}

void MainMenu_Canvas::Click_NO() {
    SetShown(Pannel_Exit, false);
    SetShown(Panel_MainMenu, true);
}

void MainMenu_Canvas::Click_yes() {
    if (auto* device = world().Get<platform::Device>()) device->Quit();
}

void MainMenu_Canvas::Click_PrivacyPolicy() {
    OpenLink(world(), "privacyPolicy");
}

void MainMenu_Canvas::Click_MoreGaems() {
    OpenLink(world(), "developerPage");
}

void MainMenu_Canvas::Click_Rateus() {
    OpenLink(world(), "gameStorePage");
}

// ---- loading ---------------------------------------------------------------

void MainMenu_Canvas::click_onload() {
    StartRoutine(StartToLoadTheGame());
}

void MainMenu_Canvas::Click_Start() {
    // Does nothing until the loading routine has passed its opening delay and created the
    // operation.
    if (asyncLoad) asyncLoad->allowSceneActivation = true;
}

platform::Routine MainMenu_Canvas::StartToLoadTheGame() {
    SetShown(Panel_Loading, true);
    co_await platform::WaitSeconds(LOAD_DELAY_SECONDS);
    if (auto* scenes = world().Get<platform::SceneManager>()) {
        // Kept in a member, not a local, because Click_Start needs it while this routine is
        // waiting.
        asyncLoad = scenes->LoadSceneAsync(SceneName_GamePlay);
        asyncLoad->allowSceneActivation = false;
    }
    // The count runs in whole per cent so that the label ends on exactly 100.
    int step = static_cast<int>(std::lround(progress * LOAD_STEPS_TO_FULL));
    // The comparison includes 1 so that the full bar and "%100" are drawn. Step 100 gives 1.00 and
    // is shown; step 101 gives 1.01 and ends the loop.
    while (progress <= 1) {
        if (asyncLoad && asyncLoad->failed) break;
        if (platform::Image* bar = image_Progress.Get()) bar->SetFillAmount(progress);
        // Rounded rather than cut off: a fraction such as 0.29 has no exact float form, and its
        // product with 100 could fall just below 29 and show one per cent too few.
        if (platform::Text* label = text_Progress.Get())
            label->SetText("%" + std::to_string(static_cast<int>(std::nearbyint(progress * 100))));
        ++step;
        progress = static_cast<float>(step) / LOAD_STEPS_TO_FULL;
        co_await platform::WaitSeconds(LOAD_STEP_SECONDS);
    }
    // Covers a missing scene manager, where no operation was ever made, as well as a load that
    // failed during or after the count.
    if (!asyncLoad || asyncLoad->failed) {
        // The scene could not be loaded (its problems are in the log): the menu stays usable.
        SetShown(Panel_Loading, false);
        co_return;
    }
    // The count never looks at how far the load has come; this only lifts the hold placed on the
    // operation above.
    asyncLoad->allowSceneActivation = true;
    // Hides the label's parent, and with it whatever else stands under that object.
    if (platform::Text* label = text_Progress.Get())
        if (platform::GameObject* holder = label->gameObject().parent()) holder->SetActive(false);
}

// ---- interstitials ---------------------------------------------------------

void MainMenu_Canvas::ShowInterstitialOneByOne() {
    // One cycle is six calls: first, second, third, fourth, first again, then a call that requests
    // nothing.
    switch (interstitialIndex) {
    case 0:
    case 4:
        Show_FirstIntersitial();
        break;
    case 1:
        Show_SecondIntersitial();
        break;
    case 2:
        Show_ThirdIntersitial();
        break;
    case 3:
        Show_FourthIntersitial();
        break;
    default:
        break;
    }
    // Index 4 moves on to 5, and 5 returns to 0.
    interstitialIndex = interstitialIndex > 4 ? 0 : interstitialIndex + 1;
}

void MainMenu_Canvas::Show_FirstIntersitial() {
    RequestSlotInterstitial(world(), AdSlots::First);
}
void MainMenu_Canvas::Show_SecondIntersitial() {
    RequestSlotInterstitial(world(), AdSlots::Second);
}
void MainMenu_Canvas::Show_ThirdIntersitial() {
    RequestSlotInterstitial(world(), AdSlots::Third);
}
void MainMenu_Canvas::Show_FourthIntersitial() {
    RequestSlotInterstitial(world(), AdSlots::Fourth);
}
void MainMenu_Canvas::Show_FifthIntersitial() {
    RequestSlotInterstitial(world(), AdSlots::Fifth);
}

void MainMenu_Canvas::Describe(platform::TypeRegistry& registry) {
    using platform::Ref;
    registry.Register<MainMenu_Canvas>("MainMenu_Canvas")
        .Property<Ref<MainMenu_Canvas>>(
            "instance", [](const MainMenu_Canvas& c) { return FrontendState::Of(c.world()).mainMenuCanvas; }, nullptr)
        .Field("SceneName_GamePlay", &MainMenu_Canvas::SceneName_GamePlay)
        .Field("Panel_MainMenu", &MainMenu_Canvas::Panel_MainMenu)
        .Field("Panel_Settings", &MainMenu_Canvas::Panel_Settings)
        .Field("Pannel_Exit", &MainMenu_Canvas::Pannel_Exit)
        .Field("Pannels", &MainMenu_Canvas::Pannels)
        .Field("fadeSpeed", &MainMenu_Canvas::fadeSpeed, 0.01, 1000)
        .Field("image_Progress", &MainMenu_Canvas::image_Progress)
        .Field("Panel_Loading", &MainMenu_Canvas::Panel_Loading)
        .Field("text_Progress", &MainMenu_Canvas::text_Progress)
        .Field("ButtonStart", &MainMenu_Canvas::ButtonStart)
        .Field("progress", &MainMenu_Canvas::progress)
        .Field("currentIndex", &MainMenu_Canvas::currentIndex)
        .Field("isSwitching", &MainMenu_Canvas::isSwitching)
        .Field("interstitialIndex", &MainMenu_Canvas::interstitialIndex)
        .Method("Click_PlayGame", &MainMenu_Canvas::Click_PlayGame)
        .Method("OpenPanelByIndex", &MainMenu_Canvas::OpenPanelByIndex)
        .Method("Back", &MainMenu_Canvas::Back)
        .Method("click_onload", &MainMenu_Canvas::click_onload)
        .Method("Click_Start", &MainMenu_Canvas::Click_Start)
        .Method("Click_Settings", &MainMenu_Canvas::Click_Settings)
        .Method("Click_Close_Settings", &MainMenu_Canvas::Click_Close_Settings)
        .Method("Click_Exit", &MainMenu_Canvas::Click_Exit)
        .Method("Click_NO", &MainMenu_Canvas::Click_NO)
        .Method("Click_yes", &MainMenu_Canvas::Click_yes)
        .Method("Click_PrivacyPolicy", &MainMenu_Canvas::Click_PrivacyPolicy)
        .Method("Click_MoreGaems", &MainMenu_Canvas::Click_MoreGaems)
        .Method("Click_Rateus", &MainMenu_Canvas::Click_Rateus)
        .Method("ShowInterstitialOneByOne", &MainMenu_Canvas::ShowInterstitialOneByOne)
        .Method("Show_FirstIntersitial", &MainMenu_Canvas::Show_FirstIntersitial)
        .Method("Show_SecondIntersitial", &MainMenu_Canvas::Show_SecondIntersitial)
        .Method("Show_ThirdIntersitial", &MainMenu_Canvas::Show_ThirdIntersitial)
        .Method("Show_FourthIntersitial", &MainMenu_Canvas::Show_FourthIntersitial)
        .Method("Show_FifthIntersitial", &MainMenu_Canvas::Show_FifthIntersitial);
}

} // namespace game
