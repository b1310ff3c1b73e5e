#pragma once

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/core/routine.h"

namespace platform {
class Button;
class GameObject;
} // namespace platform

namespace game {

// The connectivity watchdog. It lives from the splash to the end of the run (its object is
// kept across scene loads), checks the device's reachability every checkInterval seconds of
// game time, and when the network is gone covers the game with its no-internet panel and
// freezes game time. Because its own checks wait in game time, only the try-again button brings
// the game back, and only once the network is there again.
class InternetChecker : public platform::Component {
public:
    // Lists its fields and operations for scene files and the runner.
    static void Describe(platform::TypeRegistry& registry);

    platform::Ref<platform::GameObject> noInternetPanel;
    platform::Ref<platform::Button> tryAgainButton;
    float checkInterval = 3.0f; // seconds of game time
    bool isConnected = true;

    void Awake() override;

    // Reachable by carrier data or by local network.
    bool IsInternetAvailable();
    void HandleConnectionChange(bool connected);
    void OnTryAgainClicked();

private:
    platform::Routine CheckLoop();
};

} // namespace game
