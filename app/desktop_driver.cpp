#include "app/desktop_driver.h"

#include "app/ad_overlay.h"
#include "platform/core/game_object.h"
#include "platform/input/first_person_controller.h"
#include "platform/input/input_actions.h"
#include "platform/services/device.h"
#include "platform/ui/button_key.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/slider.h"
#include "platform/ui/ui_system.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace app {

using OJson = nlohmann::ordered_json;
using Verb = ScriptAction::Verb;

DesktopDriver::DesktopDriver(Session& s, Recorder* r, bool ignoreFocusChanges)
    : session(s), recorder(r), ignoreFocus(ignoreFocusChanges) {}

void DesktopDriver::SetScript(std::vector<ScriptAction> actions, std::vector<OJson> raw) {
    script = std::move(actions);
    rawScript = std::move(raw);
    nextAction = 0;
}

void DesktopDriver::RunFrame(const InputFrame* input) {
    if (session.quit()) return;
    session.BeginFrame();
    RecordNetwork();
    ApplyScript();
    if (input) ApplyInput(*input);
    session.Step();
    AfterStep(input && input->look != platform::Vec2{0, 0});
}

void DesktopDriver::RecordNetwork() {
    // A network state followed from the machine goes into the recording as the runner's verb,
    // on the frame the game first saw it.
    auto* device = session.world().Get<platform::Device>();
    if (!recorder || !device || !device->followsMachine()) return;
    using R = platform::NetworkReachability;
    const R now = device->internetReachability();
    const std::string word = now == R::NotReachable                     ? "offline"
                             : now == R::ReachableViaCarrierDataNetwork ? "carrier"
                                                                        : "online";
    if (word == recordedNetwork) return;
    recordedNetwork = word;
    recorder->Add(session.frame(), OJson{{"network", word}});
}

void DesktopDriver::ApplyMade(ScriptAction action, const OJson& recorded) {
    if (recorder) {
        action.index = recorder->nextIndex();
        recorder->Add(session.frame(), recorded);
    }
    session.Apply(action);
}

namespace {

// Where a canvas point lies on a widget that follows the pointer (a slider), as the fractions a
// recording writes (rounded, so the replay applies exactly what the game did); none for the rest.
std::optional<platform::Vec2> PointOnSlider(platform::GameObject& widget, platform::Vec2 canvasPoint) {
    if (!widget.GetComponent<platform::Slider>()) return std::nullopt;
    const platform::Rect r = platform::RectTransform::RectOf(widget);
    if (r.width <= 0 || r.height <= 0) return std::nullopt;
    auto fraction = [](float v) { return std::round(std::clamp(v, 0.0f, 1.0f) * 10000.0f) / 10000.0f; };
    return platform::Vec2{fraction((canvasPoint.x - r.x) / r.width), fraction((canvasPoint.y - r.y) / r.height)};
}

} // namespace

void DesktopDriver::Widget(Verb verb, platform::GameObject& widget, const platform::Vec2* point) {
    // The test ads are the desktop's own drawing: a tap on one (or a key of its Close) becomes the ad action it stands
    // for, which a headless replay applies alike; the game beneath never sees it.
    if (const std::string path = widget.Path(); path.rfind(AdOverlay::ROOT_PATH, 0) == 0) {
        // It acts on the press (a tap or its key): the overlay is rebuilt each second of a
        // video's countdown, which would lose a release.
        if (verb != Verb::Press && verb != Verb::Click) return;
        const std::string name = widget.name();
        if (name != "Close" && name != "Tap") return;
        ScriptAction ad;
        ad.verb = Verb::Ad;
        ad.target = "on_screen";
        ad.word = name == "Close" ? "close" : "click";
        ApplyMade(ad, OJson{{"ad", "on_screen"}, {"outcome", ad.word}});
        return;
    }
    // Acted on as found; only the recording needs its path, for the replay to find it again.
    ScriptAction a;
    a.verb = verb;
    if (point) {
        a.hasPoint = true;
        a.point[0] = point->x;
        a.point[1] = point->y;
    }
    if (recorder) {
        a.target = widget.Path();
        a.index = recorder->nextIndex();
        OJson recorded{{VerbName(verb), a.target}};
        if (point) recorded["point"] = {a.point[0], a.point[1]};
        recorder->Add(session.frame(), recorded);
    }
    session.ApplyOn(a, widget);
}

void DesktopDriver::Hold(platform::GameObject& widget, SDL_Keycode key, const platform::Vec2* point) {
    ReleaseHeld();
    Widget(Verb::Press, widget, point);
    heldWidget = platform::Ref<platform::GameObject>(&widget);
    heldKey = key;
}

void DesktopDriver::ReleaseHeld() {
    platform::GameObject* o = heldWidget.Get();
    heldWidget = {};
    heldKey = SDLK_UNKNOWN;
    if (o) Widget(Verb::Release, *o);
}

void DesktopDriver::ApplyInput(const InputFrame& in) {
    platform::World& world = session.world();
    auto app = [&](const char* word) {
        ScriptAction a;
        a.verb = Verb::App;
        a.word = word;
        ApplyMade(a, OJson{{"app", word}});
    };
    // Screenshot runs are batch runs: a window manager's focus changes must not pause them.
    if (!ignoreFocus) {
        if (in.focusLost) outOfFocus = true;
        if (in.focusGained) outOfFocus = false;
        if (in.minimised) minimised = true;
        if (in.restored) minimised = false;
    }
    if (in.background) inBackground = true;
    if (in.foreground) inBackground = false;
    const bool away = outOfFocus || minimised || inBackground;
    if (away != awayPaused) {
        awayPaused = away;
        app(away ? "pause" : "resume");
    }
    if (in.lowMemory) app("low_memory");

    auto* ui = world.Get<platform::UiSystem>();
    for (const auto& b : in.buttons) {
        if (b.down) {
            // In the menus Enter (or A) acts on the focused widget, if the arrows put one there.
            if (b.key == SDLK_RETURN && in.menus && ui)
                if (platform::GameObject* f = ui->focused(); f && ui->CheckReachable(*f).handled) {
                    Widget(Verb::Click, *f);
                    continue;
                }
            KeyedButton button = FindButton(world, b.key);
            const bool arrow = b.key == SDLK_UP || b.key == SDLK_DOWN || b.key == SDLK_LEFT || b.key == SDLK_RIGHT;
            if (!button.widget && arrow && in.menus) {
                const char* way = b.key == SDLK_UP     ? "up"
                                  : b.key == SDLK_DOWN ? "down"
                                  : b.key == SDLK_LEFT ? "left"
                                                       : "right";
                ScriptAction a;
                a.verb = Verb::Navigate;
                a.word = way;
                ApplyMade(a, OJson{{"navigate", way}});
                continue;
            }
            if (!button.widget) continue;
            // The runner's finger holds one widget at a time.
            // A key takes its button where a tap could: on a part no list or panel covers.
            std::optional<platform::Vec2> point;
            if (ui && !ui->CheckReachable(*button.widget).handled) point = ui->ReachablePoint(*button.widget);
            if (button.binding->hold)
                Hold(*button.widget, b.key, point ? &*point : nullptr);
            else
                Widget(Verb::Click, *button.widget, point ? &*point : nullptr);
        } else if (b.key == heldKey) {
            ReleaseHeld();
        }
    }
    if (ui) {
        for (const auto& p : in.pointer) {
            if (p.move) {
                // Only a held slider follows the pointer; other widgets ignore the drag.
                platform::GameObject* held = heldWidget.Get();
                if (!held || heldKey != SDLK_UNKNOWN) continue;
                if (auto point = PointOnSlider(*held, p.canvasPoint)) Widget(Verb::Drag, *held, &*point);
            } else if (p.down) {
                platform::GameObject* hit = ui->Raycast(p.canvasPoint);
                if (!hit) continue;
                platform::GameObject& target = platform::UiSystem::PointerTarget(*hit);
                auto point = PointOnSlider(target, p.canvasPoint);
                Hold(target, SDLK_UNKNOWN, point ? &*point : nullptr);
            } else {
                ReleaseHeld();
            }
        }
    }

    auto* actions = world.Get<platform::InputActions>();
    if (!actions || !actions->HasController()) {
        // No one to move: a movement still held ends here, as it will in the replay.
        if (lastMove != platform::Vec2{0, 0}) {
            if (actions) actions->SetMoveHeld({0, 0}, false);
            if (recorder) recorder->EndMove(session.frame());
            lastMove = {0, 0};
            lastSprint = false;
        }
        return;
    }
    auto controllerVerb = [&](Verb verb, bool flag, const char* name) {
        ScriptAction a;
        a.verb = verb;
        a.flag = flag;
        ApplyMade(a, OJson{{name, flag}});
    };
    if (in.jump) controllerVerb(Verb::Jump, true, "jump");
    if (in.crouch != lastCrouch) {
        lastCrouch = in.crouch;
        controllerVerb(Verb::Crouch, in.crouch, "crouch");
    }
    bool sprint = in.sprint && in.move != platform::Vec2{0, 0};
    if (in.move != lastMove || sprint != lastSprint) {
        lastMove = in.move;
        lastSprint = sprint;
        // Held here; the recording gives it the length it was held for.
        actions->SetMoveHeld(in.move, sprint);
        if (recorder) recorder->Move(session.frame(), in.move.x, in.move.y, sprint);
    }
    if (in.look != platform::Vec2{0, 0}) actions->AddLookDelta(in.look);
}

void DesktopDriver::ApplyScript() {
    while (nextAction < script.size() && session.clock().Due(script[nextAction].at, session.frame()) &&
           !session.quit()) {
        const ScriptAction& a = script[nextAction++];
        if (recorder)
            ApplyMade(a, a.index < rawScript.size() ? rawScript[a.index] : OJson::object());
        else
            session.Apply(a);
    }
}

void DesktopDriver::AfterStep(bool lookFed) {
    if (!lookFed || !recorder) return;
    auto* actions = session.world().Get<platform::InputActions>();
    auto* controller = actions ? dynamic_cast<platform::FirstPersonController*>(actions->controller()) : nullptr;
    if (controller) recorder->Look(session.frame(), controller->pitch, controller->yaw);
}

void DesktopDriver::End() {
    // The end of the window is the end of the run: the replay quits on the same frame.
    if (session.quit()) return;
    session.BeginFrame();
    ScriptAction a;
    a.verb = Verb::App;
    a.word = "quit";
    ApplyMade(a, OJson{{"app", "quit"}});
}

} // namespace app
