#pragma once

#include "platform/render/canvas_scaler.h"

#include <filesystem>
#include <iosfwd>
#include <string>

namespace app {

struct DesktopOptions {
    std::string scene;             // empty: the scene at build index 0, the splash
    std::filesystem::path dataDir; // empty: the default data directory
    bool fullscreen = false;
    int width = 1280; // window size in screen pixels
    int height = 720;
    std::filesystem::path script; // runner script applied in the window at its times
    std::filesystem::path record; // writes the session's input as a runner script
    std::string trace;            // file, "-" for standard output, empty for none
    std::filesystem::path screenshot;
    double screenshotAt = -1;        // simulated seconds; with screenshot: save it then and exit
    int quality = -1;                // graphics quality level 0..5 to start with; -1: the device's own
    bool stats = false;              // print frame timing and peak memory to standard output at the end
    std::string network;             // online | offline | carrier | local; empty: the machine's own state
    std::filesystem::path adProfile; // empty: assets/ads/profile.json
    std::string remoteConfig;        // address of the remote-config document; empty: none
    std::filesystem::path sceneFile; // a scene file to play instead of the scene list's
    double track = 0;                // seconds between the trace's "track" lines; 0: none
    std::string gl = "auto";         // es | desktop | auto: OpenGL ES 3.0 first, desktop 3.3 after
    platform::ScreenInsets safeArea; // window pixels kept clear of the HUD (a notch to try)
};

// "L,T,R,B" -> insets in window pixels, each 0..4096. False for anything else.
bool ParseSafeArea(const std::string& text, platform::ScreenInsets& out);

// "1280x720" -> 1280, 720. False for anything else or a size outside 160..16384.
bool ParseWindowSize(const std::string& text, int& width, int& height);

// The data directory from SDL's preferences path, as a phone gives it to an app (on Linux
// $XDG_DATA_HOME/zadizu or ~/.local/share/zadizu, where the saves have always been); the
// headless runner's DefaultDataDir when SDL has none.
std::filesystem::path DesktopDataDir();

// Whether a display can be reached at all (an X or Wayland display is named).
bool DisplayNamed();

// The desktop game: an SDL2 window with an OpenGL ES 3.0 context (desktop OpenGL 3.3 core when
// the driver has no ES), the simulation at fixed
// 1/60 s steps (real time is accumulated and stepped in whole frames, so a recording replays
// headless to the same trace), keyboard, mouse, game controllers and touch, and sound through
// SDL2_mixer when there is an audio device. Returns an ExitCode; without a display it says so
// in one line and returns EXIT_RUNTIME_FAILURE.
int RunDesktop(const DesktopOptions& options, std::ostream& err);

} // namespace app
