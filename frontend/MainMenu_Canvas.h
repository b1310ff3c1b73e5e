#pragma once

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/core/routine.h"

#include <memory>
#include <string>
#include <vector>

namespace platform {
class CanvasGroup;
class GameObject;
class Image;
class Text;
struct AsyncOperation;
} // namespace platform

namespace game {

// The main menu screen: the main panel, the settings and exit panels, the sub-panels that
// Play opens in turn (cat selection first) with short cross-fades, and the loading panel whose
// bar and "%" label run a fixed one-second count while SceneName_GamePlay loads in the
// background. Its operations are bound to the screen's buttons. Interstitials go through the
// slot rule and are skipped while no ad manager is present.
class MainMenu_Canvas : public platform::Component {
public:
    // Lists its fields and operations for scene files and the runner.
    static void Describe(platform::TypeRegistry& registry);

    // The world's MainMenu_Canvas (the last one woken), or null.
    static MainMenu_Canvas* Instance(platform::World& world);

    std::string SceneName_GamePlay;
    platform::Ref<platform::GameObject> Panel_MainMenu;
    platform::Ref<platform::GameObject> Panel_Settings;
    platform::Ref<platform::GameObject> Pannel_Exit;
    std::vector<platform::Ref<platform::GameObject>> Pannels;
    float fadeSpeed = 8; // opacity per second
    platform::Ref<platform::Image> image_Progress;
    platform::Ref<platform::GameObject> Panel_Loading;
    platform::Ref<platform::Text> text_Progress;
    platform::Ref<platform::GameObject> ButtonStart;
    float progress = 0;
    int currentIndex = -1;
    bool isSwitching = false;
    platform::RoutineHandle panelRoutine;
    std::shared_ptr<platform::AsyncOperation> asyncLoad;
    int interstitialIndex = 0;

    void Awake() override;
    void Start() override;

    void Click_PlayGame();
    void OpenPanelByIndex(int index);
    void Back();
    void click_onload();
    void Click_Start();
    void Click_Settings();
    void Click_Close_Settings();
    void Click_Exit();
    void Click_NO();
    void Click_yes();
    void Click_PrivacyPolicy();
    void Click_MoreGaems();
    void Click_Rateus();
    void ShowInterstitialOneByOne();
    void Show_FirstIntersitial();
    void Show_SecondIntersitial();
    void Show_ThirdIntersitial();
    void Show_FourthIntersitial();
    void Show_FifthIntersitial();

    // The object's alpha group, added to it first when it has none.
    platform::CanvasGroup* GetCanvasGroup(platform::GameObject& object);

private:
    platform::Routine StartToLoadTheGame();
    platform::Routine SwitchPanel(int newIndex);
    platform::Routine SwitchToMainMenu();
    platform::Routine FadeIn(platform::Ref<platform::CanvasGroup> group);
    platform::Routine FadeOut(platform::Ref<platform::CanvasGroup> group);
    platform::GameObject* SubPanel(int index) const;
    // currentIndex made to name the sub-panel on screen, when something else changed it.
    void SyncIndex();
    void HideSubPanelsBut(int index);
};

} // namespace game
