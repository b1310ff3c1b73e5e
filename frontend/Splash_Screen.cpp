#include "frontend/Splash_Screen.h"

#include "frontend/FrontendState.h"
#include "frontend/Links.h"
#include "platform/core/game_object.h"
#include "platform/core/reflection.h"
#include "platform/core/world.h"
#include "platform/scene/scene_manager.h"
#include "platform/store/settings_store.h"

namespace game {

using platform::SetShown;

Splash_Screen* Splash_Screen::Instance(platform::World& world) {
    return FrontendState::Of(world).splash.Get();
}

void Splash_Screen::Awake() {
    FrontendState::Of(world()).splash = this;
}

void Splash_Screen::Start() {
    FrontendState::Of(world()).cutSceneShow = true;
    if (auto* store = world().Get<platform::SettingsStore>()) {
        store->SetInt("ComingFromPreviews", 0);
        store->SetInt("ComingFromGamePlay", 0);
        (void)store->Save();
    }
    SetShown(Splaah_screen, true);
    SetShown(Privcy_Screen, false);
    Invoke("wait", SPLASH_SECONDS);
}

void Splash_Screen::wait() {
    // In the background, so the splash keeps drawing while the menu is read.
    if (auto* scenes = world().Get<platform::SceneManager>()) (void)scenes->LoadSceneAsync(NEXT_SCENE_INDEX);
}

void Splash_Screen::ok() {
    if (auto* store = world().Get<platform::SettingsStore>()) {
        store->SetInt("privcy", 1);
        (void)store->Save();
    }
    SetShown(Splaah_screen, true);
    SetShown(Privcy_Screen, false);
    // The accept button starts the wait again rather than adding a second hand-over.
    CancelInvoke("wait");
    Invoke("wait", SPLASH_SECONDS);
}

void Splash_Screen::privcy_link() {
    OpenLink(world(), "privacyPolicy");
}

void Splash_Screen::Describe(platform::TypeRegistry& registry) {
    using platform::Ref;
    registry.Register<Splash_Screen>("Splash_Screen")
        .Property<Ref<Splash_Screen>>(
            "Instance", [](const Splash_Screen& s) { return FrontendState::Of(s.world()).splash; }, nullptr)
        .Property<bool>(
            "CutSceneShow", [](const Splash_Screen& s) { return FrontendState::Of(s.world()).cutSceneShow; },
            [](Splash_Screen& s, bool v) { FrontendState::Of(s.world()).cutSceneShow = v; })
        .Field("Splaah_screen", &Splash_Screen::Splaah_screen)
        .Field("Privcy_Screen", &Splash_Screen::Privcy_Screen)
        .Method("wait", &Splash_Screen::wait)
        .Method("ok", &Splash_Screen::ok)
        .Method("privcy_link", &Splash_Screen::privcy_link);
}

} // namespace game
