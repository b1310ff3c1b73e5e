#pragma once

#include "platform/core/ref.h"

#include <string>

namespace platform {
class GameObject;
class World;
} // namespace platform

namespace app {

// The desktop's picture of the simulated ads: every banner and medium rectangle on screen at its
// position and size, and the full-screen ad on top of everything (interstitial, rewarded video
// with its countdown, app-open), each clearly marked as a test ad, with a close button and a tap
// area. It is a canvas of its own, rebuilt when what the networks show changes, and kept out of
// the trace (a window run's trace stays the one its headless replay writes).
class AdOverlay {
public:
    // Where the overlay's objects live; the desktop turns taps on its "Close" and "Tap" into the
    // runner's ad actions.
    static constexpr const char* ROOT_PATH = "/Desktop Test Ads";

    // Brings the overlay in line with the ad simulation; call once per drawn frame.
    void Sync(platform::World& world);

private:
    void Build(platform::World& world, const std::string& state);

    platform::Ref<platform::GameObject> root;
    std::string shownState;
};

} // namespace app
