/*
 * Polls the network in an endless routine and reacts only when the answer differs from
 * isConnected. Awake moves the whole object tree out of the scene's lifetime, wires the button,
 * hides the panel and then starts the loop. Both the loop and the button end in
 * HandleConnectionChange, which switches panel and time scale together.
 */
#include "frontend/InternetChecker.h"

#include "platform/core/game_object.h"
#include "platform/core/reflection.h"
#include "platform/core/world.h"
#include "platform/services/device.h"
#include "platform/ui/button.h"

namespace game {

void InternetChecker::Awake() {
    // Only a whole tree is kept across loads: the watchdog keeps the tree it stands in.
    platform::GameObject* root = &gameObject();
    while (root->parent())
        root = root->parent();
    world().DontDestroyOnLoad(*root);
    if (platform::Button* button = tryAgainButton.Get()) button->onClick.AddListener([this] { OnTryAgainClicked(); });
    if (platform::GameObject* panel = noInternetPanel.Get()) panel->SetActive(false);
    StartRoutine(CheckLoop());
}

platform::Routine InternetChecker::CheckLoop() {
    for (;;) {
        const bool connected = IsInternetAvailable();
        // isConnected starts as true, so a first check that finds a network changes nothing, while
        // one that finds none brings up the panel at once.
        if (connected != isConnected) {
            isConnected = connected;
            HandleConnectionChange(connected);
        }
        co_await platform::WaitSeconds(checkInterval);
    }
}

bool InternetChecker::IsInternetAvailable() {
    auto* device = world().Get<platform::Device>();
    return device && device->internetReachability() != platform::NetworkReachability::NotReachable;
}

void InternetChecker::HandleConnectionChange(bool connected) {
    platform::GameObject* panel = noInternetPanel.Get();
    // Without a panel the time scale is left alone as well; otherwise the game would freeze with
    // no button to resume it.
    if (!panel) return;
    panel->SetActive(!connected);
    world().SetTimeScale(connected ? 1.0f : 0.0f);
}

void InternetChecker::OnTryAgainClicked() {
    if (!IsInternetAvailable()) return;
    // Recorded here so that the loop's next check sees no change and does not handle the same
    // reconnection twice.
    isConnected = true;
    HandleConnectionChange(true);
}

void InternetChecker::Describe(platform::TypeRegistry& registry) {
    registry.Register<InternetChecker>("InternetChecker")
        .Field("noInternetPanel", &InternetChecker::noInternetPanel)
        .Field("tryAgainButton", &InternetChecker::tryAgainButton)
        .Field("checkInterval", &InternetChecker::checkInterval, 0.01, 3600)
        .Field("isConnected", &InternetChecker::isConnected)
        .Method("IsInternetAvailable", &InternetChecker::IsInternetAvailable)
        .Method("HandleConnectionChange", &InternetChecker::HandleConnectionChange)
        .Method("OnTryAgainClicked", &InternetChecker::OnTryAgainClicked);
}

} // namespace game
