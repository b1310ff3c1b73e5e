#include "app/desktop_input.h"

#include "platform/core/game_object.h"
#include "platform/core/world.h"
#include "platform/render/canvas_scaler.h"
#include "platform/ui/button_key.h"
#include "platform/ui/canvas.h"
#include "platform/ui/ui_system.h"

#include <algorithm>
#include <cmath>

namespace app {

using platform::Vec2;

namespace {

// SDL_GetKeyFromName answers SDLK_UNKNOWN for a name it does not know, so without the first test
// an unknown key would match every binding with a bad name.
bool NamesKey(const platform::ButtonKey& binding, SDL_Keycode key) {
    return key != SDLK_UNKNOWN && !binding.key.empty() && SDL_GetKeyFromName(binding.key.c_str()) == key;
}

// Every ButtonKey under the canvases, top canvas first, depth first.
template <class Fn> void ForEachButtonKey(platform::GameObject& o, Fn&& fn) {
    // The object's own bindings come before those of its children. Inactive objects are visited
    // too; a caller that wants only shown buttons filters them itself.
    std::vector<platform::ButtonKey*> bindings;
    o.GetComponents(bindings);
    for (platform::ButtonKey* binding : bindings)
        fn(o, *binding);
    for (platform::GameObject* child : o.children())
        ForEachButtonKey(*child, fn);
}

std::vector<platform::GameObject*> CanvasRoots(const platform::World& world) {
    std::vector<platform::Canvas*> canvases;
    world.FindObjectsOfType(canvases, true);
    std::vector<platform::GameObject*> roots;
    for (platform::Canvas* c : canvases)
        if (c->isRootCanvas()) roots.push_back(&c->gameObject());
    // The sort is stable, so canvases with equal sortingOrder keep the order they were found in
    // and the choice of button does not vary. Each root was taken from a Canvas, so GetComponent
    // finds one here.
    std::stable_sort(roots.begin(), roots.end(), [](platform::GameObject* a, platform::GameObject* b) {
        return a->GetComponent<platform::Canvas>()->sortingOrder > b->GetComponent<platform::Canvas>()->sortingOrder;
    });
    return roots;
}

// Rescales what lies beyond the zone so that movement starts from zero at its edge instead of
// jumping: with zone 0.2, a length of 0.6 becomes (0.6 - 0.2) / 0.8 = 0.5. The direction is kept
// and the length never exceeds 1. The zone must be above 0 and below 1, or a centred stick would
// divide by zero.
Vec2 Deadzone(Vec2 v, float zone) {
    float len = glm::length(v);
    if (len < zone) return {0, 0};
    float scaled = std::min(1.0f, (len - zone) / (1 - zone));
    return v / len * scaled;
}

float Axis(Sint16 value) {
    // Sint16 reaches -32768, which divides to slightly less than -1; the clamp makes both ends
    // equal.
    return std::clamp(static_cast<float>(value) / 32767.0f, -1.0f, 1.0f);
}

} // namespace

// Returns an empty KeyedButton when no active button carries the key. The result points into the
// world, so it is good only while the widget and its binding live.
KeyedButton FindButton(const platform::World& world, SDL_Keycode key) {
    auto* ui = world.Get<platform::UiSystem>();
    if (!ui || key == SDLK_UNKNOWN) return {};
    std::vector<KeyedButton> shown;
    for (platform::GameObject* root : CanvasRoots(world))
        ForEachButtonKey(*root, [&](platform::GameObject& o, const platform::ButtonKey& binding) {
            if (NamesKey(binding, key) && o.activeInHierarchy()) shown.push_back({&o, &binding});
        });
    // A lone candidate is clicked as it is: the click itself checks that it can be reached (and
    // the trace says why not), so only a choice between several needs a look first.
    if (shown.size() <= 1) return shown.empty() ? KeyedButton{} : shown.front();
    // Candidates are in canvas order, topmost first, so the first reachable one wins.
    for (const KeyedButton& b : shown)
        if (ui->CheckReachable(*b.widget).handled) return b;
    // With none reachable the first is still returned, so the press is acted on and not silently
    // dropped.
    return shown.front();
}

std::vector<std::string> UnknownButtonKeys(const platform::World& world) {
    std::vector<std::string> out;
    for (platform::GameObject* root : CanvasRoots(world))
        ForEachButtonKey(*root, [&](platform::GameObject& o, const platform::ButtonKey& binding) {
            if (!binding.key.empty() && SDL_GetKeyFromName(binding.key.c_str()) == SDLK_UNKNOWN)
                out.push_back("the button key \"" + binding.key + "\" of " + o.Path() + " is not a key name");
        });
    return out;
}

std::vector<std::string> ButtonKeyHelp(const platform::World& world) {
    std::vector<std::pair<std::string, std::vector<std::string>>> entries;
    for (platform::GameObject* root : CanvasRoots(world)) {
        ForEachButtonKey(*root, [&](platform::GameObject& o, const platform::ButtonKey& binding) {
            if (binding.key.empty()) return;
            std::string label = binding.label.empty() ? o.name() : binding.label;
            auto it = std::find_if(entries.begin(), entries.end(), [&](const auto& e) { return e.first == label; });
            // Inserting may reallocate the vector, so the iterator has to be taken anew from
            // insert. A vector with a linear search keeps the labels in the order they are first
            // met.
            if (it == entries.end()) it = entries.insert(entries.end(), {label, {}});
            if (std::find(it->second.begin(), it->second.end(), binding.key) == it->second.end())
                it->second.push_back(binding.key);
        });
    }
    std::vector<std::string> out;
    for (const auto& [label, keys] : entries) {
        // Two buttons labelled "Fire" with the keys "G" and "Return" give the single line "Fire: G
        // or Return".
        std::string line = label + ":";
        for (std::size_t i = 0; i < keys.size(); ++i)
            line += (i == 0 ? " " : " or ") + keys[i];
        out.push_back(std::move(line));
    }
    return out;
}

void DesktopInput::SetWindowSize(int widthPx, int heightPx) {
    // At least 1, because the width and height are used as divisors for touch look and the
    // joystick radius.
    width = std::max(1, widthPx);
    height = std::max(1, heightPx);
}

Vec2 DesktopInput::ToCanvas(Vec2 windowPixel) const {
    return platform::CanvasScaler::Fit(width, height, safeArea).WindowToCanvas(windowPixel);
}

void DesktopInput::Capture(bool value) {
    if (pointerCaptured == value) return;
    pointerCaptured = value;
    pending.captureChanged = true;
    pending.capture = value;
}

void DesktopInput::SetSteering(bool value) {
    steering = value;
    if (!steering || !focused)
        Capture(false);
    else if (!freedByPlayer)
        Capture(true);
}

void DesktopInput::Key(SDL_Keycode key, bool isDown, bool repeat) {
    switch (key) {
    case SDLK_w:
        up = isDown;
        return;
    case SDLK_s:
        down = isDown;
        return;
    case SDLK_a:
        left = isDown;
        return;
    case SDLK_d:
        right = isDown;
        return;
    // The arrows move too, and stand for the buttons that carry them (previous and next cat) or
    // move the focus in the menus.
    case SDLK_UP:
    case SDLK_DOWN:
    case SDLK_LEFT:
    case SDLK_RIGHT:
        (key == SDLK_UP ? up : key == SDLK_DOWN ? down : key == SDLK_LEFT ? left : right) = isDown;
        if (!repeat) pending.buttons.push_back({key, isDown});
        return;
    case SDLK_LSHIFT:
    case SDLK_RSHIFT:
        shift = isDown;
        return;
    case SDLK_LCTRL:
    case SDLK_RCTRL:
        ctrl = isDown;
        return;
    default:
        break;
    }
    if (repeat) return;
    if (isDown) {
        switch (key) {
        case SDLK_SPACE:
            pending.jump = true;
            return;
        case SDLK_F1:
            pending.toggleHelp = true;
            return;
        case SDLK_F3:
            pending.togglePerformance = true;
            return;
        case SDLK_F11:
            pending.toggleFullscreen = true;
            return;
        case SDLK_F12:
            pending.screenshot = true;
            return;
        default:
            break;
        }
        if (key == SDLK_ESCAPE && pointerCaptured) {
            freedByPlayer = true;
            Capture(false);
        }
    }
    if (key != SDLK_UNKNOWN) pending.buttons.push_back({key, isDown});
}

void DesktopInput::Finger(const SDL_TouchFingerEvent& e) {
    Vec2 pixel{e.x * static_cast<float>(width), e.y * static_cast<float>(height)};
    if (e.type == SDL_FINGERDOWN) {
        Vec2 canvas = ToCanvas(pixel);
        if (hitsWidget && hitsWidget(canvas)) {
            uiFingers[e.fingerId] = true;
            pending.pointer.push_back({canvas, true});
        } else if (e.x < 0.5f && !joystickActive) {
            joystickActive = true;
            joystickFinger = e.fingerId;
            joystickOrigin = pixel;
            joystickOffset = {0, 0};
        } else {
            lookFingers[e.fingerId] = pixel;
        }
    } else if (e.type == SDL_FINGERMOTION) {
        if (uiFingers.count(e.fingerId)) {
            pending.pointer.push_back({ToCanvas(pixel), true, true});
        } else if (joystickActive && e.fingerId == joystickFinger) {
            joystickOffset = pixel - joystickOrigin;
        } else if (auto it = lookFingers.find(e.fingerId); it != lookFingers.end()) {
            Vec2 d = pixel - it->second;
            it->second = pixel;
            float perPixel = touchDegreesPerWidth / static_cast<float>(width);
            pending.look += Vec2{d.y * perPixel, d.x * perPixel};
        }
    } else if (e.type == SDL_FINGERUP) {
        if (uiFingers.erase(e.fingerId)) {
            pending.pointer.push_back({ToCanvas(pixel), false});
        } else if (joystickActive && e.fingerId == joystickFinger) {
            joystickActive = false;
            joystickOffset = {0, 0};
        } else {
            lookFingers.erase(e.fingerId);
        }
    }
}

void DesktopInput::Controller(const SDL_Event& e) {
    if (e.type == SDL_CONTROLLERAXISMOTION) {
        float v = Axis(e.caxis.value);
        switch (e.caxis.axis) {
        case SDL_CONTROLLER_AXIS_LEFTX:
            leftStick.x = v;
            break;
        case SDL_CONTROLLER_AXIS_LEFTY:
            leftStick.y = v;
            break;
        case SDL_CONTROLLER_AXIS_RIGHTX:
            rightStick.x = v;
            break;
        case SDL_CONTROLLER_AXIS_RIGHTY:
            rightStick.y = v;
            break;
        case SDL_CONTROLLER_AXIS_TRIGGERRIGHT: {
            // The right trigger fires like the G key, with a little hysteresis.
            static constexpr float PRESS = 0.5f, LET_GO = 0.3f;
            bool wasDown = padFire;
            padFire = wasDown ? v > LET_GO : v > PRESS;
            if (padFire != wasDown) pending.buttons.push_back({SDLK_g, padFire});
            break;
        }
        default:
            break;
        }
        return;
    }
    bool isDown = e.type == SDL_CONTROLLERBUTTONDOWN;
    SDL_Keycode key = SDLK_UNKNOWN;
    switch (e.cbutton.button) {
    case SDL_CONTROLLER_BUTTON_A:
        // Jump in play; in the menus it acts on the focused widget, as Enter does.
        if (!steering) {
            key = SDLK_RETURN;
            break;
        }
        if (isDown) pending.jump = true;
        return;
    case SDL_CONTROLLER_BUTTON_B:
        // Crouch in play; in the menus it is Back, as the buttons that carry "AC Back" say.
        padCrouch = isDown;
        pending.buttons.push_back({SDLK_AC_BACK, isDown});
        return;
    case SDL_CONTROLLER_BUTTON_LEFTSTICK:
        padSprint = isDown;
        return;
    case SDL_CONTROLLER_BUTTON_X:
        key = SDLK_e;
        break;
    case SDL_CONTROLLER_BUTTON_Y:
        key = SDLK_q;
        break;
    case SDL_CONTROLLER_BUTTON_LEFTSHOULDER:
        key = SDLK_f;
        break;
    case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER:
        key = SDLK_r;
        break;
    case SDL_CONTROLLER_BUTTON_BACK:
        key = SDLK_h;
        break;
    case SDL_CONTROLLER_BUTTON_RIGHTSTICK:
        key = SDLK_u;
        break;
    case SDL_CONTROLLER_BUTTON_DPAD_UP:
        key = steering ? SDLK_l : SDLK_UP;
        break;
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
        if (steering) return;
        key = SDLK_LEFT;
        break;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
        if (steering) return;
        key = SDLK_RIGHT;
        break;
    case SDL_CONTROLLER_BUTTON_START:
        key = SDLK_p;
        break;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
        key = steering ? SDLK_RETURN : SDLK_DOWN;
        break;
    default:
        return;
    }
    pending.buttons.push_back({key, isDown});
}

void DesktopInput::Handle(const SDL_Event& e) {
    switch (e.type) {
    case SDL_QUIT:
        pending.quit = true;
        break;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        Key(e.key.keysym.sym, e.type == SDL_KEYDOWN, e.key.repeat != 0);
        break;
    case SDL_MOUSEMOTION:
        if (e.motion.which == SDL_TOUCH_MOUSEID) break;
        if (pointerCaptured)
            pending.look += Vec2{static_cast<float>(e.motion.yrel) * mouseDegreesPerPixel,
                                 static_cast<float>(e.motion.xrel) * mouseDegreesPerPixel};
        else if (mouseOnWidget)
            pending.pointer.push_back(
                {ToCanvas({static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)}), true, true});
        break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
        if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
        bool isDown = e.type == SDL_MOUSEBUTTONDOWN;
        if (pointerCaptured) {
            // Captured: the left button is the fire key.
            pending.buttons.push_back({SDLK_g, isDown});
            break;
        }
        Vec2 canvas = ToCanvas({static_cast<float>(e.button.x), static_cast<float>(e.button.y)});
        if (isDown && !(hitsWidget && hitsWidget(canvas))) {
            // A click on nothing takes the pointer back, but only into play.
            if (steering) {
                freedByPlayer = false;
                Capture(true);
            }
        } else if (isDown) {
            mouseOnWidget = true;
            pending.pointer.push_back({canvas, true});
        } else if (mouseOnWidget) {
            mouseOnWidget = false;
            pending.pointer.push_back({canvas, false});
        }
        break;
    }
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP:
        Finger(e.tfinger);
        break;
    case SDL_CONTROLLERAXISMOTION:
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
        Controller(e);
        break;
    case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
            pending.focusLost = true;
            focused = false;
            Capture(false);
            // Held keys are not reported while away: let them all go.
            up = down = left = right = shift = ctrl = false;
        } else if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) {
            pending.focusGained = true;
            focused = true;
        } else if (e.window.event == SDL_WINDOWEVENT_MINIMIZED) {
            pending.minimised = true;
        } else if (e.window.event == SDL_WINDOWEVENT_RESTORED) {
            pending.restored = true;
        }
        break;
    case SDL_APP_WILLENTERBACKGROUND:
    case SDL_APP_DIDENTERBACKGROUND:
        pending.background = true;
        up = down = left = right = shift = ctrl = false;
        break;
    case SDL_APP_WILLENTERFOREGROUND:
    case SDL_APP_DIDENTERFOREGROUND:
        pending.foreground = true;
        break;
    case SDL_APP_LOWMEMORY:
        pending.lowMemory = true;
        break;
    case SDL_APP_TERMINATING:
        // The system ends the app: it saves and goes, as on a quit.
        pending.quit = true;
        break;
    case SDL_AUDIODEVICEREMOVED:
        if (!e.adevice.iscapture) pending.audioDeviceLost = true;
        break;
    case SDL_AUDIODEVICEADDED:
        if (!e.adevice.iscapture) pending.audioDeviceAdded = true;
        break;
    default:
        break;
    }
}

InputFrame DesktopInput::TakeFrame(float realDt) {
    InputFrame frame = std::move(pending);
    pending = InputFrame{};

    Vec2 keys{static_cast<float>(right) - static_cast<float>(left), static_cast<float>(up) - static_cast<float>(down)};
    Vec2 stick = Deadzone(leftStick, 0.2f);
    Vec2 touch{0, 0};
    if (joystickActive) {
        float radius = joystickRadius * static_cast<float>(height);
        touch = Deadzone(Vec2{joystickOffset.x, -joystickOffset.y} / radius, 0.1f);
    }
    Vec2 move{stick.x, -stick.y};
    if (keys != Vec2{0, 0}) move = keys;
    if (touch != Vec2{0, 0}) move = touch;
    if (glm::length(move) > 1) move = glm::normalize(move);
    // Sticks and joystick are rounded a little so a resting thumb does not send a new movement
    // every frame.
    frame.move = {std::round(move.x * 64) / 64, std::round(move.y * 64) / 64};
    frame.sprint = shift || padSprint;
    frame.menus = !steering;
    frame.crouch = ctrl || padCrouch;

    Vec2 look = Deadzone(rightStick, 0.2f);
    if (look != Vec2{0, 0}) frame.look += Vec2{look.y, look.x} * stickDegreesPerSecond * realDt;
    return frame;
}

} // namespace app
