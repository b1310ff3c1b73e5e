#pragma once

namespace platform {
class World;
}

namespace app {

// The app's place on the device, as a phone's operating system moves it: in front, or in the
// background (another app on top, the screen off, a full-screen system dialog; on the desktop,
// the window out of focus or minimised). Entering the background runs every component's pause
// handler, holds the sound and flushes the settings store, since a phone may end a background
// app without another word; from then on the world does not step (the front end asks
// `steps()`), so nothing moves, no timer runs and no physics or navigation advances. Coming
// back lifts the sound and runs the resume handlers (the ad manager's app-open ad among them).
// The headless runner's "app" actions and the desktop's window and application events all come
// here, so a recorded session replays the same way.
class AppLifecycle {
public:
    explicit AppLifecycle(platform::World& w) : world(w) {}

    bool paused() const { return inBackground; }
    // Whether the world steps this frame.
    bool steps() const { return !inBackground; }

    // Each does nothing when the app is already where it asks.
    void EnterBackground();
    void EnterForeground();
    // The system is short of memory: progress is flushed now, as the system may end the app.
    void LowMemory();

private:
    void FlushStore();

    platform::World& world;
    bool inBackground = false;
};

} // namespace app
