#include "app/desktop_input.h"

#include "platform/core/game_object.h"
#include "platform/core/world.h"
#include "platform/render/canvas_scaler.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_system.h"

#include <algorithm>
#include <cmath>

namespace app {

using platform::Vec2;

const std::vector<ButtonKey>& ButtonKeys() {
    // Several names per key: scenes name their buttons differently, and some keys stand for a
    // pair of buttons of which one is shown at a time (flashlight on / off, pause / resume).
    static const std::vector<ButtonKey> table{
        {"E", {"PickButton", "SoupPickButton", "PickUpButton"}, false},
        {"F", {"ThrowButton"}, false},
        {"R", {"PutButton", "CartDropButton", "DropButton"}, false},
        {"Q", {"DoorButton", "OpenDoorButton", "CloseDoorButton"}, false},
        {"H", {"HideButton", "BedHideButton"}, false},
        {"U", {"UnhideButton", "BedUnhideButton"}, false},
        {"G", {"FireButton", "ShootButton", "LaserButton"}, true},
        {"L", {"FlashOnButton", "FlashOffButton", "FlashlightButton"}, false},
        {"P", {"ResumeButton", "PauseButton"}, false},
        {"Escape", {"PauseButton"}, false},
        {"Return", {"ContinueButton", "NextButton", "PlayButton", "ResumeButton"}, false},
    };
    return table;
}

const ButtonKey* FindButtonKey(SDL_Keycode key) {
    for (const ButtonKey& row : ButtonKeys())
        if (SDL_GetKeyFromName(row.key.c_str()) == key) return &row;
    return nullptr;
}

namespace {

platform::GameObject* FindUnder(platform::GameObject& root, const std::string& name, bool activeOnly) {
    if (root.name() == name && (!activeOnly || root.activeInHierarchy())) return &root;
    for (platform::GameObject* child : root.children())
        if (platform::GameObject* found = FindUnder(*child, name, activeOnly)) return found;
    return nullptr;
}

std::vector<platform::GameObject*> CanvasRoots(const platform::World& world) {
    std::vector<platform::Canvas*> canvases;
    world.FindObjectsOfType(canvases, true);
    std::vector<platform::GameObject*> roots;
    for (platform::Canvas* c : canvases)
        if (c->isRootCanvas()) roots.push_back(&c->gameObject());
    std::stable_sort(roots.begin(), roots.end(), [](platform::GameObject* a, platform::GameObject* b) {
        return a->GetComponent<platform::Canvas>()->sortingOrder > b->GetComponent<platform::Canvas>()->sortingOrder;
    });
    return roots;
}

// The same test the runner's press makes: the widget's centre reaches it.
bool Reachable(const platform::World& world, platform::GameObject& widget) {
    auto* ui = world.Get<platform::UiSystem>();
    if (!ui || !widget.activeInHierarchy()) return false;
    platform::GameObject& target = platform::UiSystem::PointerTarget(widget);
    if (!platform::UiSystem::IsInteractable(target)) return false;
    platform::GameObject* hit = ui->Raycast(platform::RectTransform::RectOf(widget).center());
    return hit &&
           (hit == &widget || hit->IsDescendantOf(widget) || &platform::UiSystem::PointerTarget(*hit) == &target);
}

Vec2 Deadzone(Vec2 v, float zone) {
    float len = glm::length(v);
    if (len < zone) return {0, 0};
    float scaled = std::min(1.0f, (len - zone) / (1 - zone));
    return v / len * scaled;
}

float Axis(Sint16 value) {
    return std::clamp(static_cast<float>(value) / 32767.0f, -1.0f, 1.0f);
}

} // namespace

platform::GameObject* FindWidgetByName(const platform::World& world, const std::string& name) {
    auto roots = CanvasRoots(world);
    for (platform::GameObject* root : roots)
        if (platform::GameObject* o = FindUnder(*root, name, true)) return o;
    for (platform::GameObject* root : roots)
        if (platform::GameObject* o = FindUnder(*root, name, false)) return o;
    return nullptr;
}

platform::GameObject* FindButton(const platform::World& world, const ButtonKey& row) {
    platform::GameObject* firstActive = nullptr;
    for (const std::string& name : row.objects) {
        platform::GameObject* o = FindWidgetByName(world, name);
        if (!o || !o->activeInHierarchy()) continue;
        if (Reachable(world, *o)) return o;
        if (!firstActive) firstActive = o;
    }
    return firstActive;
}

void DesktopInput::SetWindowSize(int widthPx, int heightPx) {
    width = std::max(1, widthPx);
    height = std::max(1, heightPx);
}

Vec2 DesktopInput::ToCanvas(Vec2 windowPixel) const {
    return platform::CanvasScaler::Fit(width, height).WindowToCanvas(windowPixel);
}

void DesktopInput::Key(SDL_Keycode key, bool isDown, bool repeat) {
    switch (key) {
    case SDLK_w:
    case SDLK_UP:
        up = isDown;
        return;
    case SDLK_s:
    case SDLK_DOWN:
        down = isDown;
        return;
    case SDLK_a:
    case SDLK_LEFT:
        left = isDown;
        return;
    case SDLK_d:
    case SDLK_RIGHT:
        right = isDown;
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
            pointerCaptured = false;
            pending.captureChanged = true;
            pending.capture = false;
        }
    }
    if (const ButtonKey* row = FindButtonKey(key)) pending.buttons.push_back({row, isDown});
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
        if (joystickActive && e.fingerId == joystickFinger) {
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
            if (padFire != wasDown)
                if (const ButtonKey* row = FindButtonKey(SDLK_g)) pending.buttons.push_back({row, padFire});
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
        if (isDown) pending.jump = true;
        return;
    case SDL_CONTROLLER_BUTTON_B:
        padCrouch = isDown;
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
        key = SDLK_l;
        break;
    case SDL_CONTROLLER_BUTTON_START:
        key = SDLK_p;
        break;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
        key = SDLK_RETURN;
        break;
    default:
        return;
    }
    if (const ButtonKey* row = FindButtonKey(key)) pending.buttons.push_back({row, isDown});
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
        if (pointerCaptured && e.motion.which != SDL_TOUCH_MOUSEID)
            pending.look += Vec2{static_cast<float>(e.motion.yrel) * mouseDegreesPerPixel,
                                 static_cast<float>(e.motion.xrel) * mouseDegreesPerPixel};
        break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
        if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
        bool isDown = e.type == SDL_MOUSEBUTTONDOWN;
        if (pointerCaptured) {
            // Captured: the left button is the fire key.
            if (const ButtonKey* row = FindButtonKey(SDLK_g)) pending.buttons.push_back({row, isDown});
            break;
        }
        Vec2 canvas = ToCanvas({static_cast<float>(e.button.x), static_cast<float>(e.button.y)});
        if (isDown && !(hitsWidget && hitsWidget(canvas))) {
            pointerCaptured = true;
            pending.captureChanged = true;
            pending.capture = true;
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
            // Held keys are not reported while away: let them all go.
            up = down = left = right = shift = ctrl = false;
        } else if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) {
            pending.focusGained = true;
        }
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
    frame.crouch = ctrl || padCrouch;

    Vec2 look = Deadzone(rightStick, 0.2f);
    if (look != Vec2{0, 0}) frame.look += Vec2{look.y, look.x} * stickDegreesPerSecond * realDt;
    return frame;
}

} // namespace app
