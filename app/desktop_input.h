#pragma once

#include "platform/core/math.h"
#include "platform/render/canvas_scaler.h"

#include <SDL.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace platform {
class ButtonKey;
class GameObject;
class World;
} // namespace platform

namespace app {

// The on-screen button a key stands for: of the widgets whose ButtonKey names that key, the
// first (top canvas first, depth first) that the pointer would reach now, else the first that is
// shown; none when no shown widget has the key. binding is its ButtonKey.
struct KeyedButton {
    platform::GameObject* widget = nullptr;
    const platform::ButtonKey* binding = nullptr;
};
KeyedButton FindButton(const platform::World& world, SDL_Keycode key);

// The key help for the buttons of the scene: "Pick: E", "Pause: P or Escape", ... one entry per
// label, in the order the buttons come.
std::vector<std::string> ButtonKeyHelp(const platform::World& world);

// One line for each ButtonKey whose key is not a name SDL knows (such a key never clicks).
std::vector<std::string> UnknownButtonKeys(const platform::World& world);

// What the player did since the last frame, in the game's terms.
struct InputFrame {
    platform::Vec2 move{0, 0}; // strafe, forward, each -1..1 (held)
    bool sprint = false;       // held
    bool crouch = false;       // held
    bool jump = false;         // pressed since the last frame
    platform::Vec2 look{0, 0}; // degrees: pitch (down positive), yaw (right positive)

    // Keys that may stand for on-screen buttons, pressed / released since the last frame, in
    // order (the scene's ButtonKeys say which button each one means).
    struct ButtonEvent {
        SDL_Keycode key = SDLK_UNKNOWN;
        bool down = true;
    };
    std::vector<ButtonEvent> buttons;
    // Pointer presses on the canvas (mouse with the pointer free, taps on widgets), in order.
    struct PointerEvent {
        platform::Vec2 canvasPoint{0, 0};
        bool down = true;
        bool move = false; // the pointer moved while down on a widget (a slider's drag)
    };
    std::vector<PointerEvent> pointer;

    // The menus have the keys (no one steers): the arrows and the D-pad move the focus, Enter and
    // A act on it.
    bool menus = false;

    // Window and application requests.
    bool quit = false;
    bool toggleFullscreen = false;
    bool toggleHelp = false;
    bool togglePerformance = false; // F3
    bool screenshot = false;
    bool focusLost = false;
    bool focusGained = false;
    bool minimised = false;
    bool restored = false;
    // The system's application events (a phone's home button, an incoming call, ...).
    bool background = false;
    bool foreground = false;
    bool lowMemory = false;
    // An output audio device came or went.
    bool audioDeviceLost = false;
    bool audioDeviceAdded = false;
    // The pointer should be captured (true) or released (false) now.
    bool captureChanged = false;
    bool capture = false;
};

// Turns SDL events (keyboard, mouse, game controllers, touch) into InputFrames. Keyboard:
// WASD or arrows move, Shift sprints, Ctrl crouches, Space jumps; the mouse looks while the
// pointer is captured, which it is only while the player steers (SetSteering): it is let go as
// soon as a panel, a menu or an ad comes up or the window loses focus, and taken again when
// steering resumes, unless the player freed it with Esc (then a click that hits no widget takes
// it back). Game
// controller: left stick moves, right stick looks, A jumps, B crouches (and is the back key of
// the menus), the left stick's click sprints, and the other buttons stand for button keys.
// Touch: a floating joystick on the left half, look on the right half, and taps on widgets.
class DesktopInput {
public:
    // Degrees of view per pixel of mouse movement.
    float mouseDegreesPerPixel = 0.12f;
    // Degrees per second of view at full right-stick deflection.
    float stickDegreesPerSecond = 150;
    // Degrees of view for a finger swipe across the whole window width.
    float touchDegreesPerWidth = 180;
    // Joystick radius as a fraction of the window height.
    float joystickRadius = 0.12f;

    // Whether a canvas point falls on a widget (taps there go to the UI, not to look/move).
    void SetWidgetTest(std::function<bool(platform::Vec2)> test) { hitsWidget = std::move(test); }
    void SetWindowSize(int widthPx, int heightPx);
    // The safe area in window pixels, where the canvas and its widgets are.
    void SetSafeArea(const platform::ScreenInsets& insets) { safeArea = insets; }
    // Whether the pointer is captured for mouse look now.
    bool captured() const { return pointerCaptured; }
    void SetCaptured(bool value) { pointerCaptured = value; }
    // Whether the player steers the cat now (see PlayerSteers); the capture follows it.
    void SetSteering(bool value);

    void Handle(const SDL_Event& event);
    // Collects the frame's input; realDt (seconds) scales stick look.
    InputFrame TakeFrame(float realDt);

    // A window pixel (top-left origin) as a canvas point.
    platform::Vec2 ToCanvas(platform::Vec2 windowPixel) const;

private:
    void Key(SDL_Keycode key, bool down, bool repeat);
    void Finger(const SDL_TouchFingerEvent& e);
    void Controller(const SDL_Event& e);

    std::function<bool(platform::Vec2)> hitsWidget;
    int width = 1280, height = 720;
    platform::ScreenInsets safeArea;
    bool pointerCaptured = false;
    bool steering = true;       // the game lets the pointer be captured
    bool freedByPlayer = false; // Esc let the pointer go: only a click takes it back
    bool focused = true;
    void Capture(bool value);

    // Held keys.
    bool up = false, down = false, left = false, right = false;
    bool shift = false, ctrl = false;
    // Game controller state.
    platform::Vec2 leftStick{0, 0}, rightStick{0, 0};
    bool padCrouch = false, padSprint = false, padFire = false;
    bool mouseOnWidget = false; // the free pointer went down on a widget
    // Touch: the joystick finger, its origin and offset (pixels); look fingers' last points.
    SDL_FingerID joystickFinger = -1;
    bool joystickActive = false;
    platform::Vec2 joystickOrigin{0, 0}, joystickOffset{0, 0};
    std::map<SDL_FingerID, platform::Vec2> lookFingers;
    std::map<SDL_FingerID, bool> uiFingers;

    InputFrame pending;
};

} // namespace app
