#pragma once

#include "platform/core/math.h"

#include <SDL.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace platform {
class GameObject;
class World;
} // namespace platform

namespace app {

// A key (SDL key name, "E") for on-screen buttons: pressing it clicks the first of the named
// objects that is an active widget under a canvas. A hold key presses the button while the
// key is down (fire) instead of clicking it.
struct ButtonKey {
    std::string key;
    std::vector<std::string> objects;
    bool hold = false;
};

// The keys for the on-screen buttons. Add a row here when a scene gets a new button.
const std::vector<ButtonKey>& ButtonKeys();
// The row for an SDL key, or null.
const ButtonKey* FindButtonKey(SDL_Keycode key);

// The first object with that name under any canvas, depth first in canvas order; an active one
// is preferred over an inactive one. Null when there is none.
platform::GameObject* FindWidgetByName(const platform::World& world, const std::string& name);
// The widget a button key acts on: the first of its names that is active; null when none is.
platform::GameObject* FindButton(const platform::World& world, const ButtonKey& row);

// What the player did since the last frame, in the game's terms.
struct InputFrame {
    platform::Vec2 move{0, 0}; // strafe, forward, each -1..1 (held)
    bool sprint = false;       // held
    bool crouch = false;       // held
    bool jump = false;         // pressed since the last frame
    platform::Vec2 look{0, 0}; // degrees: pitch (down positive), yaw (right positive)

    // Button keys pressed / released since the last frame, in order.
    struct ButtonEvent {
        const ButtonKey* row = nullptr;
        bool down = true;
    };
    std::vector<ButtonEvent> buttons;
    // Pointer presses on the canvas (mouse with the pointer free, taps on widgets), in order.
    struct PointerEvent {
        platform::Vec2 canvasPoint{0, 0};
        bool down = true;
    };
    std::vector<PointerEvent> pointer;

    // Window and application requests.
    bool quit = false;
    bool toggleFullscreen = false;
    bool toggleHelp = false;
    bool screenshot = false;
    bool focusLost = false;
    bool focusGained = false;
    // The pointer should be captured (true) or released (false) now.
    bool captureChanged = false;
    bool capture = false;
};

// Turns SDL events (keyboard, mouse, game controllers, touch) into InputFrames. Keyboard:
// WASD or arrows move, Shift sprints, Ctrl crouches, Space jumps; the mouse looks while the
// pointer is captured (Esc releases it, a click that hits no widget takes it back). Game
// controller: left stick moves, right stick looks, A jumps, B crouches, the left stick's click
// sprints, and the other buttons stand for keys of the button table. Touch: a floating
// joystick on the left half, look on the right half, and taps on widgets.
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
    // Whether the pointer is captured for mouse look now.
    bool captured() const { return pointerCaptured; }
    void SetCaptured(bool value) { pointerCaptured = value; }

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
    bool pointerCaptured = false;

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
