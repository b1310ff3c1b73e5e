// The desktop game's parts that need no window: the keys the scenes set on their buttons, turning SDL events into
// input, the recording and its frame timing, and a whole session driven by made-up input that the headless runner must
// replay to the same trace.

#include "ads/Ads_Manager.h"
#include "app/ad_overlay.h"
#include "app/desktop.h"
#include "app/desktop_driver.h"
#include "app/desktop_input.h"
#include "app/engine.h"
#include "app/pointer_capture.h"
#include "app/recorder.h"
#include "app/runner.h"
#include "app/session.h"
#include "platform/core/game_object.h"
#include "platform/input/first_person_controller.h"
#include "platform/input/input_actions.h"
#include "platform/services/ad_simulation.h"
#include "platform/services/device.h"
#include "platform/ui/button.h"
#include "platform/ui/button_key.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_system.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <thread>

namespace fs = std::filesystem;
using platform::Vec2;

namespace app {
namespace {

// Calls fn(object, its ButtonKey) for every ButtonKey in a scene file's object tree.
template <class Fn> void ForEachButtonKeyIn(const nlohmann::json& object, Fn&& fn) {
    // Own keys are visited before those of the children, so callers see bindings in document
    // order. Both value() calls return copies that die with their loop, so the references passed
    // to fn are good for the length of the call: a caller that wants to keep a binding must copy
    // it.
    for (const auto& c : object.value("components", nlohmann::json::array()))
        if (c.value("type", "") == "ButtonKey") fn(object, c);
    // A missing "components" or "children" entry reads as an empty array, which is what ends the
    // recursion at a leaf.
    for (const auto& child : object.value("children", nlohmann::json::array()))
        ForEachButtonKeyIn(child, fn);
}

// Each row asks that some object of that name carries the key, with the given hold flag. Several
// buttons may share a key, such as a pair that replace each other, so a row names one of them and
// says nothing of the rest.
TEST(ButtonKeys, KeysNameTheOnScreenButtons) {
    struct Case {
        SDL_Keycode key;
        const char* firstObject;
        bool hold;
    };
    const Case cases[] = {
        {SDLK_e, "PickButton", false},       {SDLK_f, "ThrowButton", false},   {SDLK_r, "PutButton", false},
        {SDLK_q, "DoorButton", false},       {SDLK_h, "HideButton", false},    {SDLK_u, "UnhideButton", false},
        {SDLK_g, "FireButton", true},        {SDLK_l, "FlashOnButton", false}, {SDLK_p, "ResumeButton", false},
        {SDLK_ESCAPE, "PauseButton", false},
    };
    // The keys are set on the buttons of the shipped scenes.
    std::vector<std::pair<std::string, nlohmann::json>> keyed; // object name, its ButtonKey
    const fs::path scenes = fs::path(std::getenv("ZADIZU_ASSETS") ? std::getenv("ZADIZU_ASSETS") : "") / "scenes";
    for (const char* scene : {"GamePlayTZ", "Hunt Test", "Interaction Test", "Progression Test"}) {
        std::ifstream in(scenes / (std::string(scene) + ".scene.json"));
        ASSERT_TRUE(in) << scene;
        const nlohmann::json doc = nlohmann::json::parse(in);
        for (const auto& o : doc["objects"])
            ForEachButtonKeyIn(o, [&](const nlohmann::json& object, const nlohmann::json& binding) {
                // Stores copies, since both references point into arrays that ForEachButtonKeyIn
                // drops as it returns.
                keyed.emplace_back(object["name"].get<std::string>(), binding);
            });
    }
    // Compares key codes and not text, so a scene may spell a key in whatever way SDL reads as
    // that key. An empty object name matches any button. The result points into keyed, so nothing
    // may be added to keyed while it is in use.
    auto find = [&](SDL_Keycode key, const std::string& object) -> const nlohmann::json* {
        for (const auto& [name, binding] : keyed)
            if (SDL_GetKeyFromName(binding.value("key", "").c_str()) == key && (object.empty() || name == object))
                return &binding;
        return nullptr;
    };
    for (const auto& c : cases) {
        // The first match in scene order decides, so if several scenes hold the same button, the
        // hold flag checked is the one from the earliest scene in the list.
        const nlohmann::json* row = find(c.key, c.firstObject);
        ASSERT_NE(row, nullptr) << SDL_GetKeyName(c.key);
        EXPECT_EQ(row->value("hold", false), c.hold) << SDL_GetKeyName(c.key);
    }
    // With no object name given, these two ask that no button in any of the four scenes uses the
    // key.
    EXPECT_EQ(find(SDLK_z, ""), nullptr);
    EXPECT_EQ(find(SDLK_w, ""), nullptr) << "movement keys are not buttons";
}

// A world with one canvas of buttons, built by hand.
class ButtonWorld : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterAllTypes(world.types);
        world.log.SetConsole(false);
        world.AddService<platform::UiSystem>(world);
        canvas = &world.CreateObject("Canvas");
        canvas->AddComponent<platform::Canvas>();
        canvas->AddComponent<platform::RectTransform>();
    }
    // A null parent means the canvas. Each call adds a new last child, so a later button lies over
    // an earlier one at the same place. Buttons are 100 by 60, so those at x = -300, 0 and 300 do
    // not touch: the one at 300 spans 250 to 350.
    platform::GameObject& AddButton(const std::string& name, Vec2 at, bool active = true,
                                    platform::GameObject* parent = nullptr, std::vector<std::string> keys = {}) {
        platform::GameObject& o = world.CreateObject(name, parent ? parent : canvas);
        auto& rect = o.AddComponent<platform::RectTransform>();
        rect.anchoredPosition = at;
        rect.sizeDelta = {100, 60};
        o.AddComponent<platform::Image>();
        o.AddComponent<platform::Button>();
        // One ButtonKey component per key, so a button with {"P", "Escape"} carries two. The
        // vector is taken by value, which makes moving the strings out of it harmless to the
        // caller.
        for (std::string& key : keys)
            o.AddComponent<platform::ButtonKey>().key = std::move(key);
        o.SetActive(active);
        return o;
    }
    platform::World world;
    platform::GameObject* canvas = nullptr;
};

// Pairs of buttons share a key here, and what decides between them is which one is active and not
// covered. L is on two buttons at the same spot, with the active one winning although it was added
// second.
TEST_F(ButtonWorld, AKeyPicksTheButtonThatIsShownAndReachable) {
    AddButton("FlashOnButton", {0, 0}, false, nullptr, {"L"});
    platform::GameObject& off = AddButton("FlashOffButton", {0, 0}, true, nullptr, {"L"});
    platform::GameObject& pause = AddButton("PauseButton", {300, 0}, true, nullptr, {"P", "Escape"});
    platform::GameObject& resume = AddButton("ResumeButton", {-300, 0}, false, nullptr, {"P", "Return"});
    // Outside every canvas: never a widget.
    world.CreateObject("PickButton").AddComponent<platform::ButtonKey>().key = "E";

    EXPECT_EQ(FindButton(world, SDLK_l).widget, &off);
    EXPECT_EQ(FindButton(world, SDLK_p).widget, &pause);
    EXPECT_EQ(FindButton(world, SDLK_e).widget, nullptr);

    // The pause panel comes up over the pause button: P now means resume.
    resume.SetActive(true);
    // The panel has the same rectangle as PauseButton and comes after it, so it covers it fully.
    // PauseButton stays active and still carries P; being covered is what takes it out of the
    // choice, while ResumeButton at x = -300 is clear of the panel.
    AddButton("PausePanel", {300, 0});
    EXPECT_EQ(FindButton(world, SDLK_p).widget, &resume);
    // Keys are found below nested objects too, the active one first.
    platform::GameObject& group = world.CreateObject("Group", canvas);
    // Both buttons have the same name and key, so the check compares addresses to tell which one
    // was found.
    AddButton("HideButton", {0, 200}, false, nullptr, {"H"});
    platform::GameObject& hide = AddButton("HideButton", {0, -200}, true, &group, {"H"});
    EXPECT_EQ(FindButton(world, SDLK_h).widget, &hide);
}

TEST_F(ButtonWorld, TheKeyHelpListsTheKeysTheButtonsCarry) {
    AddButton("PauseButton", {300, 0}, true, nullptr, {"P", "Escape"});
    platform::GameObject& resume = AddButton("ResumeButton", {-300, 0}, false, nullptr, {"P", "Return"});
    AddButton("ThrowButton", {0, -200}, true, nullptr, {"F"});
    // Labels every binding but Return as "Pause". P then stands under that label on two buttons
    // and must be listed once, while the two keys of ResumeButton end up in different entries.
    // ResumeButton is inactive, so the help has to cover hidden buttons too.
    for (platform::GameObject* o : {world.Find("/Canvas/PauseButton"), &resume}) {
        std::vector<platform::ButtonKey*> bindings;
        o->GetComponents(bindings);
        for (platform::ButtonKey* b : bindings)
            b->label = b->key == "Return" ? "Confirm" : "Pause";
    }
    // One entry per label, its keys merged; a key without a label goes by its button's name.
    EXPECT_EQ(ButtonKeyHelp(world),
              (std::vector<std::string>{"Pause: P or Escape", "Confirm: Return", "ThrowButton: F"}));
}

// One bad name sits beside a good key on an active button and the other on an inactive button, so
// the check must look at every binding and not just at those that can be pressed now.
TEST_F(ButtonWorld, AKeyNameSdlDoesNotKnowIsNamedOnceAndNeverClicks) {
    AddButton("PauseButton", {300, 0}, true, nullptr, {"P", "Pasue"});
    AddButton("ThrowButton", {0, -200}, false, nullptr, {"Thorw"});
    EXPECT_EQ(UnknownButtonKeys(world),
              (std::vector<std::string>{"the button key \"Pasue\" of /Canvas/PauseButton is not a key name",
                                        "the button key \"Thorw\" of /Canvas/ThrowButton is not a key name"}));
    // SDL_GetKeyFromName gives SDLK_UNKNOWN for a name it does not know, so both misspelt bindings
    // would equal this key in a plain comparison. A key press that SDL cannot name must not click
    // them.
    EXPECT_EQ(FindButton(world, SDLK_UNKNOWN).widget, nullptr);
}

// The shipped level through the real loader: its keys reach the buttons shown at the start,
// and the help lists them.
TEST(ButtonKeys, TheShippedLevelsButtonsAnswerTheirKeysAndTheHelpListsThem) {
    test_support::TempDir data("desktop-keys");
    std::ostringstream messages;
    Session session(messages);
    SessionOptions setup;
    setup.scene = "GamePlayTZ";
    setup.dataDir = data.Path();
    ASSERT_EQ(session.Open(setup), EXIT_DONE) << messages.str();
    // One whole frame is run first, so the lookups see the buttons as the level leaves them once
    // it is running, not just as loaded.
    session.BeginFrame();
    session.Step();
    const platform::World& world = session.world();
    struct Case {
        SDL_Keycode key;
        const char* path; // null: no button of that key is shown
    };
    // E and Z both expect null but for different reasons: the help below lists "Pick: E", so that
    // key has a button which is not shown yet, while Z is not a button key in this level.
    const Case cases[] = {{SDLK_p, "/Canvas/PauseButton"},
                          {SDLK_ESCAPE, "/Canvas/PauseButton"},
                          {SDLK_l, "/Canvas/FlashOnButton"},
                          {SDLK_e, nullptr},
                          {SDLK_z, nullptr}};
    for (const auto& c : cases) {
        KeyedButton found = FindButton(world, c.key);
        if (!c.path) {
            EXPECT_EQ(found.widget, nullptr) << SDL_GetKeyName(c.key);
            continue;
        }
        ASSERT_NE(found.widget, nullptr) << SDL_GetKeyName(c.key);
        EXPECT_EQ(found.widget->Path(), c.path) << SDL_GetKeyName(c.key);
        // The result also carries the ButtonKey that matched, from which a caller learns whether
        // the key is held or clicked. It is read after the widget is known to be there, because a
        // failed lookup has no binding to look at.
        EXPECT_FALSE(found.binding->hold);
    }
    // Checks that entries are present, not the whole list, so new keys can be added to the level
    // without breaking this. The help does not depend on what is shown: Pick is listed although E
    // found nothing above.
    const std::vector<std::string> help = ButtonKeyHelp(world);
    for (const char* entry : {"Pause: P or Escape", "Pick: E", "Fire: G", "Flashlight: L", "Confirm: Return"})
        EXPECT_NE(std::find(help.begin(), help.end(), entry), help.end()) << entry;
    EXPECT_EQ(UnknownButtonKeys(world), std::vector<std::string>{});
    EXPECT_EQ(session.Close(), EXIT_DONE) << messages.str();
}

// Walks through the menu panels and asks at each stop which button the back keys would press. The
// walk is one long path through a single session, so each step relies on the panel that the step
// before it left open.
TEST(ButtonKeys, EscapeAndTheBackKeyAreBackInTheMenus) {
    test_support::TempDir data("desktop-menu-keys");
    std::ostringstream messages;
    Session session(messages);
    SessionOptions setup;
    setup.scene = "MainMenu";
    setup.dataDir = data.Path();
    ASSERT_EQ(session.Open(setup), EXIT_DONE) << messages.str();
    platform::World& world = session.world();
    auto frames = [&](int n) {
        for (int i = 0; i < n; ++i) {
            session.BeginFrame();
            session.Step();
        }
    };
    // An ASSERT inside a lambda leaves the lambda and not the test, so after a missing button the
    // walk goes on and later checks fail as well. The first failure reported is the one to look
    // at.
    auto click = [&](const char* path) {
        platform::GameObject* o = world.Find(path);
        ASSERT_NE(o, nullptr) << path;
        EXPECT_TRUE(world.Require<platform::UiSystem>().Click(*o).handled) << path;
        frames(30); // the panel fades are over
    };
    // Looks the button up without pressing it, so it can be called at any stop without moving the
    // walk on. Both keys must reach the same button; SDLK_AC_BACK is also what a controller's B
    // button sends.
    auto backIs = [&](const char* path) {
        for (SDL_Keycode key : {SDLK_ESCAPE, SDLK_AC_BACK}) {
            KeyedButton found = FindButton(world, key);
            ASSERT_NE(found.widget, nullptr) << SDL_GetKeyName(key);
            EXPECT_EQ(found.widget->Path(), path) << SDL_GetKeyName(key);
        }
    };
    frames(2);
    backIs("/Canvas/MainPanel/ExitButton");
    click("/Canvas/MainPanel/PlayButton");
    backIs("/Canvas/CatPanel/BackButton");
    click("/Canvas/CatPanel/SelectButton");
    backIs("/Canvas/ModePanel/BackButton");
    // Two steps back, from the mode panel to the cat panel and on to the main panel, where the
    // settings button is.
    click("/Canvas/ModePanel/BackButton");
    click("/Canvas/CatPanel/BackButton");
    click("/Canvas/MainPanel/SettingsButton");
    backIs("/Canvas/SettingsPanel/Box/CloseButton");
    click("/Canvas/SettingsPanel/Box/CloseButton");
    // The exit question covers the main panel's own Exit.
    click("/Canvas/MainPanel/ExitButton");
    // On the bare main panel the same keys meant ExitButton. Now they must reach NoButton, so
    // pressing Escape twice backs out of the question.
    backIs("/Canvas/ExitPanel/Box/NoButton");
    EXPECT_EQ(UnknownButtonKeys(world), std::vector<std::string>{});
    EXPECT_EQ(session.Close(), EXIT_DONE) << messages.str();
}

// The event is zeroed and then given the few fields the tests need; modifiers, scan code and
// window id stay 0. SDL marks auto-repeat by sending further key-down events with repeat set,
// which is what the third argument imitates.
SDL_Event KeyEvent(SDL_Keycode key, bool down, bool repeat = false) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.keysym.sym = key;
    e.key.repeat = repeat ? 1 : 0;
    return e;
}

// Sets the relative movement alone, and the absolute position stays 0. Looking around has to work
// from the relative values, as a captured pointer has no useful position.
SDL_Event MouseMotion(int dx, int dy) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.xrel = dx;
    e.motion.yrel = dy;
    return e;
}

// Here x and y are window pixels with y growing downwards, the opposite of canvas points.
SDL_Event MouseButton(bool down, int x, int y) {
    SDL_Event e{};
    e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = x;
    e.button.y = y;
    return e;
}

// SDL gives finger positions as fractions of the window from 0 to 1, with y growing downwards. The
// id ties later motion and release events to the finger that went down.
SDL_Event Finger(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.type = type;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}

// One press has two effects, a held crouch and a key event, and each must follow the release. The
// second frame holds just the release, because TakeFrame hands over the press once and then
// forgets it.
TEST(DesktopInput, AControllersBCrouchesAndIsTheBackKey) {
    DesktopInput input;
    SDL_Event e{};
    e.type = SDL_CONTROLLERBUTTONDOWN;
    e.cbutton.button = SDL_CONTROLLER_BUTTON_B;
    input.Handle(e);
    InputFrame f = input.TakeFrame(1.0f / 60);
    EXPECT_TRUE(f.crouch);
    ASSERT_EQ(f.buttons.size(), 1u);
    EXPECT_EQ(f.buttons[0].key, SDLK_AC_BACK);
    EXPECT_TRUE(f.buttons[0].down);
    e.type = SDL_CONTROLLERBUTTONUP;
    input.Handle(e);
    f = input.TakeFrame(1.0f / 60);
    EXPECT_FALSE(f.crouch);
    ASSERT_EQ(f.buttons.size(), 1u);
    EXPECT_FALSE(f.buttons[0].down);
}

TEST(DesktopInput, KeyboardMovesJumpsAndPressesButtons) {
    DesktopInput input;
    input.Handle(KeyEvent(SDLK_w, true));
    input.Handle(KeyEvent(SDLK_d, true));
    input.Handle(KeyEvent(SDLK_LSHIFT, true));
    input.Handle(KeyEvent(SDLK_SPACE, true));
    input.Handle(KeyEvent(SDLK_SPACE, true, true)); // auto-repeat is not a second jump
    input.Handle(KeyEvent(SDLK_e, true));
    input.Handle(KeyEvent(SDLK_e, true, true));
    input.Handle(KeyEvent(SDLK_e, false));
    InputFrame f = input.TakeFrame(1.0f / 60);
    // W and D together must not be faster than one key: two axes of 0.703 make a vector of length
    // 0.994, about 1, where adding the keys up plainly would give 1.41.
    EXPECT_NEAR(f.move.x, 0.703f, 0.01f);
    EXPECT_NEAR(f.move.y, 0.703f, 0.01f);
    EXPECT_TRUE(f.sprint);
    EXPECT_TRUE(f.jump);
    // Three E events went in and two come out, because the auto-repeat is dropped. Movement,
    // sprint and jump keys do not appear in this list at all.
    ASSERT_EQ(f.buttons.size(), 2u);
    EXPECT_EQ(f.buttons[0].key, SDLK_e);
    EXPECT_TRUE(f.buttons[0].down);
    EXPECT_FALSE(f.buttons[1].down);

    // Held keys stay held; presses are reported once.
    f = input.TakeFrame(1.0f / 60);
    EXPECT_GT(f.move.y, 0.5f);
    EXPECT_FALSE(f.jump);
    EXPECT_TRUE(f.buttons.empty());

    // W, D and Shift are still down from the start, and Up and Ctrl now join them. SDL may send no
    // key-up once another window has the focus, so without clearing them all here the player would
    // keep walking.
    input.Handle(KeyEvent(SDLK_UP, true));
    input.Handle(KeyEvent(SDLK_LCTRL, true));
    SDL_Event away{};
    away.type = SDL_WINDOWEVENT;
    away.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    input.Handle(away);
    f = input.TakeFrame(1.0f / 60);
    EXPECT_TRUE(f.focusLost);
    EXPECT_EQ(f.move, (Vec2{0, 0})) << "keys held when the window lost focus are let go";
    EXPECT_FALSE(f.crouch);
}

TEST(DesktopInput, MouseLooksOnlyWhileCapturedAndClicksWidgetsWhenFree) {
    DesktopInput input;
    input.SetWindowSize(1280, 720);
    // The test takes canvas points with +Y up, so DesktopInput must convert a window position
    // before it calls this.
    input.SetWidgetTest([](Vec2 p) { return p.x < 200 && p.y < 200; }); // a widget at the bottom-left
    input.SetCaptured(true);
    input.Handle(MouseMotion(10, -5));
    // While the pointer is captured a click becomes the G key, the one the fire button is bound
    // to, so mouse and keyboard take the same way from here on.
    input.Handle(MouseButton(true, 640, 360)); // captured: fires
    InputFrame f = input.TakeFrame(1.0f / 60);
    // The axes cross over: look.x is the turn about the X axis and comes from vertical movement,
    // look.y comes from horizontal movement. Moving the mouse up, -5, gives a negative look.x.
    EXPECT_NEAR(f.look.x, -5 * input.mouseDegreesPerPixel, 1e-5f);
    EXPECT_NEAR(f.look.y, 10 * input.mouseDegreesPerPixel, 1e-5f);
    ASSERT_EQ(f.buttons.size(), 1u);
    EXPECT_EQ(f.buttons[0].key, SDLK_g);

    input.Handle(KeyEvent(SDLK_ESCAPE, true));
    // This motion comes in the same frame as Escape but after it. Capture is therefore given up as
    // the key is handled and not when the frame is taken, or the view would jump by these 50
    // pixels.
    input.Handle(MouseMotion(50, 50));
    f = input.TakeFrame(1.0f / 60);
    EXPECT_TRUE(f.captureChanged);
    EXPECT_FALSE(f.capture);
    EXPECT_FALSE(input.captured());
    EXPECT_EQ(f.look, (Vec2{0, 0}));
    ASSERT_EQ(f.buttons.size(), 1u) << "Esc also pauses";
    EXPECT_EQ(f.buttons[0].key, SDLK_ESCAPE);

    // Free pointer: a click on a widget goes to the UI at the canvas point (+Y up) ...
    input.Handle(MouseButton(true, 50, 700));
    input.Handle(MouseButton(false, 52, 698));
    f = input.TakeFrame(1.0f / 60);
    ASSERT_EQ(f.pointer.size(), 2u);
    EXPECT_TRUE(f.pointer[0].down);
    EXPECT_NEAR(f.pointer[0].canvasPoint.x, 50, 0.5f);
    EXPECT_NEAR(f.pointer[0].canvasPoint.y, 20, 0.5f);
    EXPECT_FALSE(f.pointer[1].down);
    EXPECT_FALSE(f.captureChanged);
    // ... and one anywhere else takes the pointer back.
    input.Handle(MouseButton(true, 640, 360));
    f = input.TakeFrame(1.0f / 60);
    EXPECT_TRUE(f.pointer.empty());
    EXPECT_TRUE(f.captureChanged && f.capture);
}

TEST(DesktopInput, ThePointerIsCapturedOnlyWhileThePlayerSteersAndNeverWhileAwayFromTheWindow) {
    DesktopInput input;
    input.SetWindowSize(1280, 720);
    input.SetWidgetTest([](Vec2) { return false; });
    struct Step {
        const char* what;
        std::function<void()> act;
        bool captured;
    };
    SDL_Event lost{}, gained{};
    lost.type = gained.type = SDL_WINDOWEVENT;
    lost.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    gained.window.event = SDL_WINDOWEVENT_FOCUS_GAINED;
    const Step steps[] = {
        {"a menu: a click on nothing keeps the pointer free",
         [&] {
             input.SetSteering(false);
             input.Handle(MouseButton(true, 640, 360));
         },
         false},
        {"play starts: captured", [&] { input.SetSteering(true); }, true},
        {"a panel or an ad comes up: let go", [&] { input.SetSteering(false); }, false},
        {"play resumes: captured again", [&] { input.SetSteering(true); }, true},
        {"the window loses focus: let go",
         [&] {
             input.Handle(lost);
             input.SetSteering(true);
         },
         false},
        {"focus back in play: captured",
         [&] {
             input.Handle(gained);
             input.SetSteering(true);
         },
         true},
        {"Esc frees it, and play does not take it back",
         [&] {
             input.Handle(KeyEvent(SDLK_ESCAPE, true));
             input.SetSteering(true);
         },
         false},
        {"a click on nothing takes it back", [&] { input.Handle(MouseButton(true, 640, 360)); }, true},
    };
    for (const Step& step : steps) {
        const bool before = input.captured();
        step.act();
        InputFrame f = input.TakeFrame(1.0f / 60);
        EXPECT_EQ(input.captured(), step.captured) << step.what;
        EXPECT_EQ(f.captureChanged, before != step.captured) << step.what;
        if (f.captureChanged) {
            EXPECT_EQ(f.capture, step.captured) << step.what;
        }
        EXPECT_TRUE(std::none_of(f.buttons.begin(), f.buttons.end(), [](const auto& b) { return b.key == SDLK_g; }))
            << step.what << ": the click that captures does not fire";
    }
}

TEST(DesktopInput, TouchJoystickOnTheLeftLookOnTheRightTapsOnWidgets) {
    DesktopInput input;
    input.SetWindowSize(1000, 500);
    // 1100 and 600 both lie beyond the 1000 by 500 window, so this passes just when finger
    // positions are scaled to canvas units before the test.
    input.SetWidgetTest([](Vec2 p) { return p.x > 1100 && p.y > 600; }); // top-right corner
    // The stick is centred where the finger lands, not at a fixed place. Moving 0.12 of the
    // height, 60 of 500 pixels, is the full radius and gives a move of 1.
    input.Handle(Finger(SDL_FINGERDOWN, 1, 0.2f, 0.5f));
    input.Handle(Finger(SDL_FINGERMOTION, 1, 0.2f, 0.5f - 0.12f)); // one radius up
    input.Handle(Finger(SDL_FINGERDOWN, 2, 0.7f, 0.5f));
    // A drag of 0.1 of the window's width turns the view by 18 degrees, so a drag across the whole
    // width would be 180.
    input.Handle(Finger(SDL_FINGERMOTION, 2, 0.8f, 0.5f)); // a tenth of the width to the right
    input.Handle(Finger(SDL_FINGERDOWN, 3, 0.95f, 0.05f));
    InputFrame f = input.TakeFrame(1.0f / 60);
    EXPECT_NEAR(f.move.x, 0, 1e-3f);
    EXPECT_NEAR(f.move.y, 1, 1e-3f);
    EXPECT_NEAR(f.look.y, 18, 1e-3f);
    EXPECT_NEAR(f.look.x, 0, 1e-3f);
    ASSERT_EQ(f.pointer.size(), 1u);
    EXPECT_TRUE(f.pointer[0].down);

    // Fingers 1 and 3 are lifted while finger 2 stays down. Each release must end its own finger's
    // job: the stick goes back to zero and the widget gets its release.
    input.Handle(Finger(SDL_FINGERUP, 1, 0.2f, 0.3f));
    input.Handle(Finger(SDL_FINGERUP, 3, 0.95f, 0.05f));
    f = input.TakeFrame(1.0f / 60);
    EXPECT_EQ(f.move, (Vec2{0, 0}));
    ASSERT_EQ(f.pointer.size(), 1u);
    EXPECT_FALSE(f.pointer[0].down);
}

TEST(SafeArea, ParsesFourInsetsAndTapsLandInsideThem) {
    struct Case {
        const char* text;
        bool ok;
        platform::ScreenInsets insets;
    };
    const Case cases[] = {{"80,0,0,0", true, {80, 0, 0, 0}},
                          {"0,44,120,21", true, {0, 44, 120, 21}},
                          {"80,0,0", false, {}},
                          {"80,0,0,0,0", false, {}},
                          {"-1,0,0,0", false, {}},
                          {"a,0,0,0", false, {}},
                          {"5000,0,0,0", false, {}},
                          {"", false, {}}};
    for (const auto& c : cases) {
        platform::ScreenInsets out;
        EXPECT_EQ(ParseSafeArea(c.text, out), c.ok) << c.text;
        if (c.ok) {
            EXPECT_EQ(out, c.insets) << c.text;
        }
    }
    // The pointer goes through the same fit as the picture: with a notch on the left of a 4:3
    // window, the window's left edge is left of the canvas and the safe edge is its left side.
    DesktopInput input;
    input.SetWindowSize(1440, 1080);
    input.SetSafeArea({100, 0, 0, 0});
    EXPECT_LT(input.ToCanvas({0, 540}).x, 0);
    EXPECT_NEAR(input.ToCanvas({100, 540}).x, 0, 1e-3f);
    EXPECT_NEAR(input.ToCanvas({1440, 540}).x, 1280, 1e-3f);
}

// SDL's preferences path is where the saves have always been on Linux, so existing saves are
// found: under $XDG_DATA_HOME, else under ~/.local/share.
TEST(DataDir, SdlsPreferencesPathIsTheXdgDataDirectory) {
    test_support::TempDir temp("prefs");
    const char* oldXdg = std::getenv("XDG_DATA_HOME");
    const char* oldHome = std::getenv("HOME");
    const std::string keepXdg = oldXdg ? oldXdg : "", keepHome = oldHome ? oldHome : "";
    setenv("XDG_DATA_HOME", (temp.Path() / "xdg").c_str(), 1);
    EXPECT_EQ(DesktopDataDir(), temp.Path() / "xdg" / "zadizu");
    EXPECT_EQ(DesktopDataDir(), DefaultDataDir());
    unsetenv("XDG_DATA_HOME");
    setenv("HOME", (temp.Path() / "home").c_str(), 1);
    EXPECT_EQ(DesktopDataDir(), temp.Path() / "home" / ".local" / "share" / "zadizu");
    EXPECT_EQ(DesktopDataDir(), DefaultDataDir());
    if (oldXdg) setenv("XDG_DATA_HOME", keepXdg.c_str(), 1);
    setenv("HOME", keepHome.c_str(), 1);
}

TEST(WindowSize, ParsesWidthByHeight) {
    struct Case {
        const char* text;
        bool ok;
        int w, h;
    };
    // "12x10" is well formed, so its refusal shows that there is a smallest size as well as a
    // syntax. The separator is a lower-case x, and signs are refused. After a failure the test
    // makes no claim about w and h.
    const Case cases[] = {{"1280x720", true, 1280, 720}, {"800x600", true, 800, 600}, {"1280", false, 0, 0},
                          {"x720", false, 0, 0},         {"12x10", false, 0, 0},      {"1280x-720", false, 0, 0},
                          {"1280X720", false, 0, 0},     {"99999999x1", false, 0, 0}};
    for (const auto& c : cases) {
        int w = 0, h = 0;
        EXPECT_EQ(ParseWindowSize(c.text, w, h), c.ok) << c.text;
        if (c.ok) {
            EXPECT_EQ(std::pair(w, h), std::pair(c.w, c.h)) << c.text;
        }
    }
}

// Frame f is due at about f * dt, a product that is rarely exact in binary. The clock must absorb
// that rounding both ways, since an action that slipped by one frame would change a replay.
TEST(FrameClock, EveryFrameTimeIsDueOnItsOwnFrameAndNotBefore) {
    for (double dt : {1.0 / 60, 1.0 / 30, 0.02}) {
        FrameClock clock{dt};
        // Tries each frame up to 1000 and then every 997th up to 200000, nearly an hour at 60
        // frames a second, where the rounding errors have had room to grow.
        for (std::uint64_t f = 1; f <= 200000; f += (f < 1000 ? 1 : 997)) {
            double at = clock.TimeOf(f);
            ASSERT_TRUE(clock.Due(at, f)) << dt << " " << f;
            ASSERT_FALSE(clock.Due(at, f - 1)) << dt << " " << f;
            ASSERT_EQ(clock.FrameOf(at), f);
            // Written to JSON and read back, the time is still the same frame's.
            ASSERT_EQ(clock.FrameOf(nlohmann::json::parse(nlohmann::json(at).dump()).get<double>()), f);
        }
        // Frames count from 1, so an action at time 0 belongs to the first frame. One second is
        // 60, 30 or 50 frames for the three steps.
        EXPECT_EQ(clock.FrameOf(0), 1u);
        EXPECT_EQ(clock.FramesFor(1.0), static_cast<std::uint64_t>(std::llround(1.0 / dt)));
    }
}

// Actions come out in the order they were recorded, also within one frame: the move and the jump
// of frame 9 are entries 3 and 4. A move is held until the next one, so its length is not known
// until that call or until Script is given the end frame.
TEST(Recorder, WritesARunnerScriptWithFrameTimesAndHeldMovesThatEndOnTime) {
    FrameClock clock{1.0 / 60};
    Recorder r(clock);
    r.Move(3, 0, 1, true);
    r.Look(4, 12.5f, 350.25f);
    r.Widget(5, "click", "/Canvas/PickButton");
    r.Move(9, 0.5f, 0, false); // ends the first move
    r.Jump(9);
    r.Crouch(10, true);
    r.Move(12, 0, 0, false); // standing still needs no length
    r.App(15, "pause");
    // The action says 0.1 but is recorded on frame 20, and the script must show 20 / 60 = 0.333.
    // Add replaces the time and keeps the other fields in their order.
    r.Add(20, nlohmann::ordered_json{{"at", 0.1}, {"call", "/GameManager#GameManager.AddKeys"}, {"arg", 2}});
    r.Move(21, -1, 0, false);
    nlohmann::ordered_json script = r.Script(30);
    ASSERT_EQ(script.size(), 10u);
    EXPECT_EQ(script[1].dump(), R"({"at":0.06666666666666667,"look":[12.5,350.25]})");
    EXPECT_EQ(script[2].dump(), R"({"at":0.08333333333333333,"click":"/Canvas/PickButton"})");
    EXPECT_EQ(script[5]["crouch"], true);
    EXPECT_EQ(script[7]["app"], "pause");
    EXPECT_EQ(script[8].dump(), R"({"at":0.3333333333333333,"call":"/GameManager#GameManager.AddKeys","arg":2})");
    // Moves last until half a frame before the next change (the runner's countdown then runs
    // out during the last frame whatever the float rounding); a held move until the end.
    EXPECT_NEAR(script[0]["for"].get<double>(), 5.5 / 60, 1e-12);
    EXPECT_EQ(script[0]["sprint"], true);
    EXPECT_NEAR(script[3]["for"].get<double>(), 2.5 / 60, 1e-12);
    EXPECT_EQ(script[6]["for"], 0.0);
    EXPECT_NEAR(script[9]["for"].get<double>(), 8.5 / 60, 1e-12);

    // The runner reads it back, each action due on the frame it was recorded on.
    std::string error;
    // Goes through text, as a saved recording would, so times that lose precision when printed
    // would show up as wrong frames below.
    auto parsed = ParseScript(nlohmann::json::parse(script.dump()), error);
    ASSERT_TRUE(parsed) << error;
    const std::uint64_t frames[] = {3, 4, 5, 9, 9, 10, 12, 15, 20, 21};
    ASSERT_EQ(parsed->size(), std::size(frames));
    for (std::size_t i = 0; i < parsed->size(); ++i)
        EXPECT_EQ(clock.FrameOf((*parsed)[i].at), frames[i]) << i;
}

// A scratch data directory that each run starts from in the same state.
class ReplayTest : public ::testing::Test {
protected:
    // A room with a player, a speaker and two buttons, so every kind of input has an effect the
    // trace shows.
    static constexpr const char* SCENE = R"({
      "name": "Desktop Replay",
      "objects": [
        { "name": "Canvas", "components": [ { "type": "Canvas" } ], "children": [
            { "name": "PickButton", "components": [
                { "type": "RectTransform", "anchoredPosition": [400, -200], "sizeDelta": [160, 80] },
                { "type": "Image" },
                { "type": "Button", "onClick": [ { "target": "/Speaker#AudioSource", "method": "Play" } ] },
                { "type": "ButtonKey", "key": "E", "label": "Pick" } ] },
            { "name": "ThrowButton", "components": [
                { "type": "RectTransform", "anchoredPosition": [-400, -200], "sizeDelta": [160, 80] },
                { "type": "Image" },
                { "type": "Button", "onClick": [ { "target": "/Speaker#AudioSource", "method": "Stop" } ] } ] } ] },
        { "name": "Speaker", "components": [ { "type": "AudioSource", "clip": "clip:Gem" } ] },
        { "name": "Floor", "static": true, "position": [0, -0.5, 0],
          "components": [ { "type": "BoxCollider", "size": [40, 1, 40] } ] },
        { "name": "Player", "tag": "Player", "position": [0, 1, 0], "components": [
            { "type": "CapsuleCollider", "radius": 0.3, "height": 1.7 },
            { "type": "Rigidbody", "mass": 4, "freezeRotation": true },
            { "type": "FirstPersonController", "playerCamera": "./Camera" } ],
          "children": [ { "name": "Camera", "tag": "MainCamera", "position": [0, 0.6, 0],
                          "components": [ { "type": "Camera" } ] } ] }
      ] })";
    void SetUp() override {
        root = temp.Path();
        fs::create_directories(root / "base");
        std::ofstream(root / "replay.scene.json") << SCENE;
        // Some saved state to start from.
        HeadlessOptions seedRun;
        seedRun.sceneFile = root / "replay.scene.json";
        seedRun.seconds = 0.1;
        seedRun.dataDir = root / "base";
        std::ostringstream quiet;
        ASSERT_EQ(RunHeadless(seedRun, quiet), EXIT_DONE) << quiet.str();
    }
    // The same path each run, so log lines naming it agree.
    fs::path FreshDataDir() {
        fs::remove_all(root / "data");
        fs::copy(root / "base", root / "data", fs::copy_options::recursive);
        return root / "data";
    }
    // Saves the recording, replays it headless on the scene from the same starting data and
    // reads both traces.
    void SaveAndReplay(Recorder& recorder, std::uint64_t frames, const std::string& scene, std::string& window,
                       std::string& headless) {
        std::string error;
        ASSERT_TRUE(recorder.Save(root / "recorded.json", frames, error)) << error;
        std::ostringstream messages;
        HeadlessOptions replay;
        replay.scene = scene;
        replay.dataDir = FreshDataDir();
        replay.script = root / "recorded.json";
        replay.trace = (root / "replay.jsonl").string();
        EXPECT_EQ(RunHeadless(replay, messages), EXIT_DONE) << messages.str();
        window = Read(root / "window.jsonl");
        headless = Read(root / "replay.jsonl");
    }
    static std::string Read(const fs::path& p) {
        std::ifstream in(p, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    test_support::TempDir temp{"desktop"};
    fs::path root;
};

TEST_F(ReplayTest, AWindowSessionOfMadeUpInputReplaysHeadlessToTheSameTrace) {
    std::ostringstream messages;
    Recorder recorder(FrameClock{1.0 / 60});
    {
        Session session(messages);
        SessionOptions setup;
        setup.sceneFile = root / "replay.scene.json";
        setup.dataDir = FreshDataDir();
        setup.trace = (root / "window.jsonl").string();
        ASSERT_EQ(session.Open(setup), EXIT_DONE) << messages.str();
        DesktopDriver driver(session, &recorder, false);
        std::string error;
        auto script = ParseScript(nlohmann::json::parse(R"([{"at": 0.3, "inspect": ["/Player#Transform.position"]},
                                                            {"at": 1.9, "inspect": ["/Player#Transform.position",
                                                             "/Player#FirstPersonController.yaw"]}])"),
                                  error);
        ASSERT_TRUE(script) << error;
        driver.SetScript(*script,
                         {nlohmann::ordered_json::parse(R"({"at": 0.3, "inspect": ["/Player#Transform.position"]})"),
                          nlohmann::ordered_json::parse(R"({"at": 1.9, "inspect": ["/Player#Transform.position",
                                                                 "/Player#FirstPersonController.yaw"]})")});
        auto* throwButton = session.world().Find("/Canvas/ThrowButton");
        ASSERT_NE(throwButton, nullptr);
        Vec2 throwAt = platform::RectTransform::RectOf(*throwButton).center() + Vec2{30, 10};

        for (int f = 1; f <= 120; ++f) {
            InputFrame in;
            if (f >= 11 && f < 40) in.move = {0, 1};
            if (f >= 15 && f < 25) in.sprint = true;
            if (f >= 40 && f < 70) in.move = {0.5f, -0.25f};
            if (f >= 20 && f < 30) in.look = {0.37f * static_cast<float>(f % 3), -1.3f};
            if (f == 30) in.jump = true;
            if (f >= 80 && f < 90) in.crouch = true;
            if (f == 50) in.buttons.push_back({SDLK_e, true});
            if (f == 51) in.buttons.push_back({SDLK_e, false});
            if (f == 60) in.pointer.push_back({throwAt, true});
            if (f == 63) in.pointer.push_back({throwAt, false});
            // Away from 95 to 112 for three overlapping reasons: one pause, one resume.
            if (f == 95) in.focusLost = true;
            if (f == 97) in.minimised = true;
            if (f == 99) in.background = true;
            if (f == 100) in.focusGained = true;
            if (f == 104) in.restored = true;
            if (f == 108) in.lowMemory = true;
            if (f == 112) in.foreground = true;
            driver.RunFrame(&in);
        }
        driver.End();
        EXPECT_EQ(session.Close(), EXIT_DONE) << messages.str();
    }
    std::string error;
    ASSERT_TRUE(recorder.Save(root / "recorded.json", 121, error)) << error;
    std::string recorded = Read(root / "recorded.json");
    for (const char* verb : {"\"move\"", "\"look\"", "\"jump\"", "\"crouch\"", "\"click\"", "\"press\"", "\"release\"",
                             "\"app\":\"pause\"", "\"app\":\"resume\"", "\"app\":\"quit\"", "\"inspect\""})
        EXPECT_NE(recorded.find(verb), std::string::npos) << verb << " in\n" << recorded;
    auto count = [&](const std::string& what) {
        std::size_t n = 0;
        for (auto at = recorded.find(what); at != std::string::npos; at = recorded.find(what, at + 1))
            ++n;
        return n;
    };
    EXPECT_EQ(count("\"app\":\"pause\""), 1u);
    EXPECT_EQ(count("\"app\":\"resume\""), 1u);
    EXPECT_EQ(count("\"app\":\"low_memory\""), 1u);
    // It comes back with the last reason gone, on frame 112.
    EXPECT_NE(recorded.find("{\"at\":1.8666666666666667,\"app\":\"resume\"}"), std::string::npos) << recorded;

    HeadlessOptions replay;
    replay.sceneFile = root / "replay.scene.json";
    replay.dataDir = FreshDataDir();
    replay.script = root / "recorded.json";
    replay.trace = (root / "replay.jsonl").string();
    EXPECT_EQ(RunHeadless(replay, messages), EXIT_DONE) << messages.str();

    std::string window = Read(root / "window.jsonl"), headless = Read(root / "replay.jsonl");
    for (const char* ev : {"\"ev\":\"click\"", "\"ev\":\"press\"", "\"ev\":\"release\"", "\"op\":\"play\"",
                           "\"op\":\"stop\"", "\"ev\":\"value\""})
        EXPECT_NE(window.find(ev), std::string::npos) << ev << " in\n" << window;
    EXPECT_NE(window.find("\"ev\":\"quit\""), std::string::npos);
    EXPECT_EQ(window, headless);
}

// A network change is not player input but still alters the game, so it has to be recorded on its
// frame like a key press.
TEST_F(ReplayTest, TheMachinesNetworkGoingAwayIsRecordedAndReplaysToTheSameTrace) {
    // The machine's routing table, in the kernel's format, online first.
    const fs::path route = root / "route", net = root / "net";
    fs::create_directories(net / "eth0");
    std::ofstream(net / "eth0" / "operstate") << "up\n";
    std::ofstream(route) << "Iface\tDestination\n"
                         << "eth0\t00000000\n";
    std::ostringstream messages;
    Recorder recorder(FrameClock{1.0 / 60});
    {
        Session session(messages);
        SessionOptions setup;
        setup.scene = "Splash";
        setup.dataDir = FreshDataDir();
        setup.trace = (root / "window.jsonl").string();
        ASSERT_EQ(session.Open(setup), EXIT_DONE) << messages.str();
        // Reads the test's own files in place of the machine's, so the result does not depend on
        // the network of the computer running it. It needs the world, so it comes after Open.
        session.world().Require<platform::Device>().FollowMachineReachability(0.005, route, net);
        DesktopDriver driver(session, &recorder, false);
        for (int f = 1; f <= 300; ++f) {
            if (f == 20) {
                // Leaves the heading and removes the one route. The temporary stream closes at the
                // end of the statement, so the new table is on disk before the sleep begins.
                // Frames here run as fast as they can, and without the sleep many could pass
                // before the change is noticed.
                std::ofstream(route, std::ios::trunc) << "Iface\tDestination\n";
                // The probe's next reading comes between frames, as it would while playing.
                std::this_thread::sleep_for(std::chrono::milliseconds(100));
            }
            InputFrame in;
            driver.RunFrame(&in);
        }
        driver.End();
        EXPECT_EQ(session.Close(), EXIT_DONE) << messages.str();
    }
    std::string error;
    ASSERT_TRUE(recorder.Save(root / "recorded.json", 301, error)) << error;
    const std::string recorded = Read(root / "recorded.json");
    EXPECT_NE(recorded.find("\"network\":\"offline\""), std::string::npos) << recorded;

    // The replay is given no routing table to follow, so the recorded action is what takes it
    // offline, on the same frame as in the window session.
    HeadlessOptions replay;
    replay.scene = "Splash";
    replay.dataDir = FreshDataDir();
    replay.script = root / "recorded.json";
    replay.trace = (root / "replay.jsonl").string();
    EXPECT_EQ(RunHeadless(replay, messages), EXIT_DONE) << messages.str();
    const std::string window = Read(root / "window.jsonl"), headless = Read(root / "replay.jsonl");
    // Offline, the watchdog froze the game behind its panel.
    EXPECT_NE(window.find("\"ev\":\"timescale\",\"value\":0"), std::string::npos) << window;
    EXPECT_EQ(window, headless);
}

TEST_F(ReplayTest, TheSettingsListsSliderAndEscapeWorkWithTheMouseAndReplayHeadless) {
    std::ostringstream messages;
    Recorder recorder(FrameClock{1.0 / 60});
    bool listGoneAfterEscape = false, settingsUpAfterEscape = false, settingsUpAtEnd = true;
    {
        Session session(messages);
        SessionOptions setup;
        setup.scene = "MainMenu";
        setup.dataDir = FreshDataDir();
        setup.trace = (root / "window.jsonl").string();
        // Started on the menu, without the splash's ad manager: nothing but the panels under the pointer.
        ASSERT_EQ(session.Open(setup), EXIT_DONE) << messages.str();
        platform::World& world = session.world();
        DesktopDriver driver(session, &recorder, false);
        DesktopInput input;
        input.SetWidgetTest([&](Vec2 p) { return world.Require<platform::UiSystem>().Raycast(p) != nullptr; });
        // A window pixel (top-left origin) at fractions of a widget; the window is the reference size.
        auto at = [&](const std::string& path, float fx, float fy) {
            platform::GameObject* o = world.Find(path);
            EXPECT_NE(o, nullptr) << path;
            if (!o) return std::pair<int, int>{0, 0};
            platform::Rect r = platform::RectTransform::RectOf(*o);
            return std::pair<int, int>{static_cast<int>(r.x + r.width * fx),
                                       static_cast<int>(720 - (r.y + r.height * fy))};
        };
        auto clickOn = [&](const std::string& path) {
            auto [x, y] = at(path, 0.5f, 0.5f);
            input.Handle(MouseButton(true, x, y));
            input.Handle(MouseButton(false, x, y));
        };
        auto frames = [&](int n) {
            for (int i = 0; i < n; ++i) {
                InputFrame in = input.TakeFrame(1.0f / 60);
                driver.RunFrame(&in);
            }
        };
        frames(30);
        clickOn("/Canvas/MainPanel/SettingsButton");
        frames(40);
        clickOn("/Canvas/SettingsPanel/Box/Difficulty/Control");
        frames(2);
        clickOn("/DropdownList/Hard");
        frames(2);
        clickOn("/Canvas/SettingsPanel/Box/Quality/Control");
        frames(2);
        input.Handle(KeyEvent(SDLK_ESCAPE, true)); // closes the list, not the panel
        input.Handle(KeyEvent(SDLK_ESCAPE, false));
        frames(2);
        listGoneAfterEscape = world.Find("/DropdownList") == nullptr;
        settingsUpAfterEscape = world.Find("/Canvas/SettingsPanel")->activeInHierarchy();
        // The slider: down a quarter along, dragged to three quarters, let go.
        auto [x0, y0] = at("/Canvas/SettingsPanel/Box/Sensitivity/Control", 0.25f, 0.5f);
        auto [x1, y1] = at("/Canvas/SettingsPanel/Box/Sensitivity/Control", 0.75f, 0.5f);
        input.Handle(MouseButton(true, x0, y0));
        frames(1);
        SDL_Event move = MouseMotion(x1 - x0, 0);
        move.motion.x = x1;
        move.motion.y = y1;
        input.Handle(move);
        frames(1);
        input.Handle(MouseButton(false, x1, y1));
        frames(2);
        input.Handle(KeyEvent(SDLK_ESCAPE, true)); // now Back: out of the settings
        input.Handle(KeyEvent(SDLK_ESCAPE, false));
        frames(40);
        settingsUpAtEnd = world.Find("/Canvas/SettingsPanel")->activeInHierarchy();
        driver.End();
        EXPECT_EQ(session.Close(), EXIT_DONE) << messages.str();
    }
    EXPECT_TRUE(listGoneAfterEscape);
    EXPECT_TRUE(settingsUpAfterEscape);
    EXPECT_FALSE(settingsUpAtEnd);
    std::string window, headless;
    SaveAndReplay(recorder, 200, "MainMenu", window, headless);
    EXPECT_NE(Read(root / "recorded.json").find("\"drag\""), std::string::npos);
    EXPECT_NE(window.find(R"("key":"Difficulty","value":2)"), std::string::npos) << window;
    std::vector<double> look;
    std::istringstream lines(window);
    for (std::string line; std::getline(lines, line);) {
        const auto j = nlohmann::json::parse(line);
        if (j["ev"] == "store" && j["key"] == "MouseSensivity") look.push_back(j["value"].get<double>());
    }
    ASSERT_EQ(look.size(), 2u) << window;
    EXPECT_NEAR(look[0], 0.2 + 0.25 * 2.8, 0.01) << "the handle jumps to the press";
    EXPECT_NEAR(look[1], 0.2 + 0.75 * 2.8, 0.01) << "and follows the drag";
    EXPECT_EQ(window.find(R"("key":"QualitySetting","value":0)"), std::string::npos) << "Escape chose nothing";
    EXPECT_EQ(window, headless);
}

TEST(PointerCapture, OnlyPlayIsSteeringAndATestAdClosesWithOneClickOrItsKey) {
    test_support::TempDir data("desktop-capture");
    std::ostringstream messages;
    {
        // The splash with its ad manager; ads stay up until the player closes them.
        Session session(messages);
        SessionOptions setup;
        setup.scene = "Splash";
        setup.dataDir = data.Path();
        setup.autoCloseAds = false;
        ASSERT_EQ(session.Open(setup), EXIT_DONE) << messages.str();
        platform::World& world = session.world();
        auto& sim = world.Require<platform::AdSimulation>();
        DesktopDriver driver(session, nullptr, false);
        DesktopInput input;
        input.SetWidgetTest([&](Vec2 p) { return world.Require<platform::UiSystem>().Raycast(p) != nullptr; });
        AdOverlay overlay;
        auto frame = [&] {
            InputFrame in = input.TakeFrame(1.0f / 60);
            driver.RunFrame(&in);
            overlay.Sync(world);
            input.SetSteering(PlayerSteers(world));
        };
        auto untilAd = [&] {
            for (int i = 0; i < 600 && !sim.showing(); ++i)
                frame();
            return sim.showing() != nullptr;
        };
        frame();
        EXPECT_FALSE(PlayerSteers(world)) << "the splash";
        ASSERT_TRUE(untilAd());
        frame();
        EXPECT_FALSE(input.captured());
        platform::GameObject* close = world.Find(std::string(AdOverlay::ROOT_PATH) + "/FullScreen/Close");
        ASSERT_NE(close, nullptr);
        const Vec2 c = platform::RectTransform::RectOf(*close).center();
        input.Handle(MouseButton(true, static_cast<int>(c.x), static_cast<int>(720 - c.y)));
        input.Handle(MouseButton(false, static_cast<int>(c.x), static_cast<int>(720 - c.y)));
        frame();
        frame();
        EXPECT_EQ(sim.showing(), nullptr) << "one click on Close";
        for (SDL_Keycode key : {SDLK_ESCAPE, SDLK_RETURN}) {
            // The splash's second app-open, then an interstitial asked for once the first is in.
            if (key == SDLK_RETURN)
                for (int i = 0; i < 300 && !sim.showing(); ++i) {
                    if (game::Ads_Manager* ads = game::Ads_Manager::Of(world)) ads->ShowInterstitial();
                    frame();
                }
            ASSERT_TRUE(untilAd()) << SDL_GetKeyName(key);
            frame();
            input.Handle(KeyEvent(key, true));
            input.Handle(KeyEvent(key, false));
            frame();
            frame();
            EXPECT_EQ(sim.showing(), nullptr) << SDL_GetKeyName(key);
        }
        EXPECT_EQ(session.Close(), EXIT_DONE) << messages.str();
    }
    {
        // In the supermarket the player steers, until the pause screen is up.
        Session session(messages);
        SessionOptions setup;
        setup.scene = "GamePlayTZ";
        setup.dataDir = data.Path();
        ASSERT_EQ(session.Open(setup), EXIT_DONE) << messages.str();
        platform::World& world = session.world();
        for (int i = 0; i < 5; ++i) {
            session.BeginFrame();
            session.Step();
        }
        EXPECT_TRUE(PlayerSteers(world));
        ASSERT_TRUE(world.Require<platform::UiSystem>().Click(*world.Find("/Canvas/PauseButton")).handled);
        session.BeginFrame();
        session.Step();
        EXPECT_FALSE(PlayerSteers(world)) << "paused";
        EXPECT_EQ(session.Close(), EXIT_DONE) << messages.str();
    }
}

TEST_F(ReplayTest, TheMenusWorkWithTheArrowsEnterAndAControllerAndReplayHeadless) {
    std::ostringstream messages;
    Recorder recorder(FrameClock{1.0 / 60});
    std::vector<std::string> focus;
    bool exitAsked = false, exitClosed = false;
    {
        Session session(messages);
        SessionOptions setup;
        setup.scene = "MainMenu";
        setup.dataDir = FreshDataDir();
        setup.trace = (root / "window.jsonl").string();
        ASSERT_EQ(session.Open(setup), EXIT_DONE) << messages.str();
        platform::World& world = session.world();
        DesktopDriver driver(session, &recorder, false);
        DesktopInput input;
        input.SetSteering(false); // the menus: no one steers
        auto frames = [&](int n) {
            for (int i = 0; i < n; ++i) {
                InputFrame in = input.TakeFrame(1.0f / 60);
                driver.RunFrame(&in);
            }
        };
        auto key = [&](SDL_Keycode k, int wait = 2) {
            input.Handle(KeyEvent(k, true));
            input.Handle(KeyEvent(k, false));
            frames(wait);
            platform::GameObject* f = world.Require<platform::UiSystem>().focused();
            focus.push_back(f ? f->Path() : "none");
        };
        auto pad = [&](SDL_GameControllerButton b, int wait = 2) {
            SDL_Event e{};
            e.type = SDL_CONTROLLERBUTTONDOWN;
            e.cbutton.button = static_cast<Uint8>(b);
            input.Handle(e);
            e.type = SDL_CONTROLLERBUTTONUP;
            input.Handle(e);
            frames(wait);
        };
        frames(30);
        key(SDLK_DOWN);       // the first widget from the top left
        key(SDLK_DOWN);       // Story
        key(SDLK_DOWN);       // Settings
        key(SDLK_RETURN, 40); // opens the settings
        key(SDLK_DOWN);       // the first of the settings: Graphics
        key(SDLK_DOWN);       // Difficulty
        key(SDLK_RETURN);     // its list, on the chosen option
        key(SDLK_DOWN);       // Hard
        key(SDLK_RETURN);     // chosen, back on the drop-down
        key(SDLK_DOWN);       // Look speed
        key(SDLK_RIGHT);      // a tenth of its range up
        key(SDLK_ESCAPE, 40); // Back, out of the settings
        // The controller: the focus starts again from the top (Play), three down is Exit.
        for (int i = 0; i < 4; ++i)
            pad(SDL_CONTROLLER_BUTTON_DPAD_DOWN);
        pad(SDL_CONTROLLER_BUTTON_A, 40); // Exit: the question
        exitAsked = world.Find("/Canvas/ExitPanel")->activeInHierarchy();
        pad(SDL_CONTROLLER_BUTTON_B, 40); // "No"
        exitClosed = !world.Find("/Canvas/ExitPanel")->activeInHierarchy();
        driver.End();
        EXPECT_EQ(session.Close(), EXIT_DONE) << messages.str();
    }
    EXPECT_EQ(focus,
              (std::vector<std::string>{
                  "/Canvas/MainPanel/PlayButton", "/Canvas/MainPanel/StoryButton", "/Canvas/MainPanel/SettingsButton",
                  "/Canvas/MainPanel/SettingsButton", "/Canvas/SettingsPanel/Box/Quality/Control",
                  "/Canvas/SettingsPanel/Box/Difficulty/Control", "/DropdownList/Normal", "/DropdownList/Hard",
                  "/Canvas/SettingsPanel/Box/Difficulty/Control", "/Canvas/SettingsPanel/Box/Sensitivity/Control",
                  "/Canvas/SettingsPanel/Box/Sensitivity/Control", "/Canvas/SettingsPanel/Box/Sensitivity/Control"}));
    EXPECT_TRUE(exitAsked);
    EXPECT_TRUE(exitClosed);
    std::string window, headless;
    SaveAndReplay(recorder, 400, "MainMenu", window, headless);
    EXPECT_NE(window.find(R"("key":"Difficulty","value":2)"), std::string::npos) << window;
    const auto at = window.find(R"("key":"MouseSensivity","value":)");
    ASSERT_NE(at, std::string::npos) << window;
    EXPECT_NEAR(std::stod(window.substr(at + 31)), 1.0 + 0.28, 1e-5) << "a tenth of 0.2..3 up from 1";
    EXPECT_EQ(window, headless);
}

} // namespace
} // namespace app
