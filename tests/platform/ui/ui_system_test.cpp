/*
 * Drives the UI system with raw pointer calls at canvas positions and with its Click, Press and
 * Release calls on a named object, and checks which object gets the event. Raw calls go to
 * whatever graphic is on top at the point, while the calls on an object also report why nothing
 * happened. The fixture's button, with its click counter, is the target in most tests. Several
 * tests change one scene step by step, so the order of their checks matters.
 */
#include "platform/ui/button.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/pointer_handler.h"
#include "platform/ui/text.h"
#include "platform/ui/toggle.h"
#include "ui_test_world.h"

#include <string>
#include <vector>

namespace platform::test {

namespace {
// A hold button's behaviour: records every pointer call it gets.
class HoldRecorder : public Component, public PointerHandler {
public:
    // Kept in order of arrival, so tests can check the sequence and not just the counts.
    std::vector<std::string> calls;
    void OnPointerDown(const PointerEvent&) override { calls.push_back("down"); }
    void OnPointerUp(const PointerEvent&) override { calls.push_back("up"); }
    void OnPointerClick(const PointerEvent&) override { calls.push_back("click"); }
};
} // namespace

// A canvas with a 200 x 100 button at (100, 100) whose clicks are counted.
class UiRouting : public UiWorld {
protected:
    // The canvas reference must be bound before the button is made under it, which holds because
    // canvas is declared first. The world and ui are ready by then, as the base fixture's
    // constructor has run.
    UiRouting() : canvas(MakeCanvas("Canvas")), buttonObject(MakeWidget("Play", canvas, 100, 100, 200, 100)) {
        button = &buttonObject.AddComponent<Button>();
        button->onClick.AddListener([this] { ++clicks; });
    }
    // The button covers x 100 to 300 and y 100 to 200, so its middle is (200, 150).
    Vec2 centre() const { return Vec2{200, 150}; }

    GameObject& canvas;
    GameObject& buttonObject;
    Button* button = nullptr;
    int clicks = 0;
};

// The point (150, 150) lies in the button, A and B at once, and B wins as the last sibling. At
// (1000, 600) there is only the canvas, which has no graphic and so is not a hit.
TEST_F(UiRouting, LaterSiblingAndHigherSortingOrderAreOnTop) {
    GameObject& a = MakeWidget("A", canvas, 0, 0, 300, 300);
    GameObject& b = MakeWidget("B", canvas, 100, 100, 300, 300);
    EXPECT_EQ(ui->Raycast({150, 150}), &b);
    EXPECT_EQ(ui->Raycast({50, 50}), &a);
    EXPECT_EQ(ui->Raycast({1000, 600}), nullptr);

    // A canvas created first but sorted higher still covers the later one.
    GameObject& hud = MakeCanvas("Hud", 5);
    // Made after the first canvas but sorted below it. If creation order decided alone, its
    // full-screen cover would win the checks that follow.
    GameObject& low = MakeCanvas("Low", -1);
    MakeWidget("LowCover", low, 0, 0, 1280, 720);
    // Covers only 140 to 160 on both axes, so (155, 100) lies under its lower edge and falls
    // through to B.
    GameObject& top = MakeWidget("HudCover", hud, 140, 140, 20, 20);
    EXPECT_EQ(ui->Raycast({150, 150}), &top);
    EXPECT_EQ(ui->Raycast({155, 100}), &b);

    // A graphic that does not take the pointer, or is inactive, is see-through.
    top.GetComponent<Image>()->raycastTarget = false;
    EXPECT_EQ(ui->Raycast({150, 150}), &b);
    b.SetActive(false);
    // The button lies under this point too, but A was made after it and so covers it.
    EXPECT_EQ(ui->Raycast({150, 150}), &a);
}

// A raycast returns the graphic that was hit, and PointerTarget then climbs from it to the object
// that handles pointers. The label has no handler of its own, so the press and the click belong to
// the button.
TEST_F(UiRouting, HitOnAChildGraphicGoesToTheButtonAbove) {
    GameObject& label = MakeWidget("Label", buttonObject, 0, 0, 200, 100, false);
    label.AddComponent<Text>().raycastTarget = true;
    EXPECT_EQ(ui->Raycast(centre()), &label);
    EXPECT_EQ(&UiSystem::PointerTarget(label), &buttonObject);
    ui->PointerDown(centre());
    ui->PointerUp(centre());
    EXPECT_EQ(clicks, 1);
}

// A click needs the press and the release to land on the same target, so both halves are tried
// with one end off the button.
TEST_F(UiRouting, ReleaseAwayFromThePressedButtonIsNoClick) {
    ui->PointerDown(centre());
    ui->PointerUp({900, 600});
    EXPECT_EQ(clicks, 0);
    // Down on empty canvas, up on the button: no click either.
    ui->PointerDown({900, 600});
    ui->PointerUp(centre());
    EXPECT_EQ(clicks, 0);
}

TEST_F(UiRouting, OverlayPanelBlocksClickOnButtonBelow) {
    // The overlay has an image but no handler. It still takes the pointer, because being hit does
    // not depend on being able to react.
    GameObject& overlay = MakeWidget("Overlay", canvas, 0, 0, 1280, 720);
    UiSystem::ClickResult r = ui->Click(buttonObject);
    EXPECT_EQ(r.reason, "blocked");
    EXPECT_EQ(r.blocker, &overlay);
    ui->PointerDown(centre());
    ui->PointerUp(centre());
    EXPECT_EQ(clicks, 0);
}

TEST_F(UiRouting, CanvasGroupWithoutBlocksRaycastsLetsTheClickThrough) {
    GameObject& overlay = MakeWidget("Overlay", canvas, 0, 0, 1280, 720);
    MakeWidget("Inner", overlay, 0, 0, 1280, 720);
    // The setting reaches down the tree, so the inner image lets the pointer through as well.
    overlay.AddComponent<CanvasGroup>().blocksRaycasts = false;
    EXPECT_TRUE(ui->Click(buttonObject).handled);
    EXPECT_EQ(clicks, 1);
    // The same group on the button's side makes the button itself unreachable.
    buttonObject.AddComponent<CanvasGroup>().blocksRaycasts = false;
    EXPECT_EQ(ui->Click(buttonObject).reason, "blocked");
    EXPECT_EQ(clicks, 1);
}

// Interactability is the combined answer of the groups up the tree: one that says no is enough,
// whatever a nearer one says. It applies to raw pointer calls as well as to Click.
TEST_F(UiRouting, NonInteractableGroupAboveStopsTheClick) {
    GameObject& menu = MakeWidget("Menu", canvas, 0, 0, 1280, 720, false);
    // The menu starts at the canvas origin, so the button still lies under centre().
    buttonObject.SetParent(&menu, false);
    auto& outer = menu.AddComponent<CanvasGroup>();
    outer.interactable = false;
    ui->PointerDown(centre());
    ui->PointerUp(centre());
    EXPECT_EQ(ui->Click(buttonObject).reason, "not interactable");
    EXPECT_EQ(clicks, 0);
    // A group nearer the button cannot switch back on what an outer group switched off.
    buttonObject.AddComponent<CanvasGroup>().interactable = true;
    EXPECT_EQ(ui->Click(buttonObject).reason, "not interactable");
    outer.interactable = true;
    EXPECT_TRUE(ui->Click(buttonObject).handled);
    EXPECT_EQ(clicks, 1);
}

TEST_F(UiRouting, ClickReportsWhyItWasIgnored) {
    GameObject& loose = world.CreateObject("Loose");
    loose.AddComponent<Button>();
    struct Case {
        const char* what;
        std::function<void()> arrange;
        GameObject* target;
        const char* reason;
        int clicksAfter;
    };
    // The cases run in order on one scene. Each arrange step first undoes the switch of the case
    // before, so that only one reason applies at a time, and the click count stays at 1 after the
    // first case.
    const Case cases[] = {
        {"reachable", [] {}, &buttonObject, "", 1},
        {"not under a canvas", [] {}, &loose, "not a widget", 1},
        {"button switched off", [this] { button->interactable = false; }, &buttonObject, "not interactable", 1},
        {"button disabled",
         [this] {
             button->interactable = true;
             button->SetEnabled(false);
         },
         &buttonObject, "not interactable", 1},
        {"parent inactive",
         [this] {
             button->SetEnabled(true);
             canvas.SetActive(false);
         },
         &buttonObject, "inactive", 1},
        {"covered by a later sibling",
         [this] {
             canvas.SetActive(true);
             // Covers x 150 to 250 and y 120 to 180, the middle of the button but not its edges.
             // The result therefore depends on the click being tried inside that part.
             MakeWidget("Cover", canvas, 150, 120, 100, 60);
         },
         &buttonObject, "blocked", 1},
    };
    for (const auto& c : cases) {
        c.arrange();
        EXPECT_EQ(ui->Click(*c.target).reason, c.reason) << c.what;
        EXPECT_EQ(clicks, c.clicksAfter) << c.what;
    }
}

TEST_F(UiRouting, HoldButtonGetsDownAndUpAndUpAlwaysReachesThePressedObject) {
    // The recorder and the Button share one object and both get its pointer calls, so one click
    // adds to calls and to clicks.
    auto& hold = buttonObject.AddComponent<HoldRecorder>();
    EXPECT_TRUE(ui->Press(buttonObject).handled);
    // Press on an object holds it under this pointer id, which is where Release looks for it.
    EXPECT_EQ(ui->Pressed(UiSystem::RUNNER_POINTER), &buttonObject);
    EXPECT_EQ(hold.calls, (std::vector<std::string>{"down"}));
    // Switched off while held: the finger still lets go, but no click.
    button->interactable = false;
    EXPECT_TRUE(ui->Release(buttonObject).handled);
    // The recorder has no interactable flag, yet it gets no click either: the Button's state
    // decides for the whole object.
    EXPECT_EQ(hold.calls, (std::vector<std::string>{"down", "up"}));
    EXPECT_EQ(clicks, 0);
    // The first release ended the press, so a second one finds nothing to let go.
    EXPECT_EQ(ui->Release(buttonObject).reason, "not pressed");

    button->interactable = true;
    EXPECT_TRUE(ui->Click(buttonObject).handled);
    // The order within one click is down, up, click.
    EXPECT_EQ(hold.calls, (std::vector<std::string>{"down", "up", "down", "up", "click"}));
    EXPECT_EQ(clicks, 1);
}

TEST_F(UiRouting, FingersAreTrackedApart) {
    auto& hold = buttonObject.AddComponent<HoldRecorder>();
    // The last argument is the pointer's id. Finger 2 goes down and up on empty canvas while
    // finger 1 holds the button, and this must neither release the button nor spoil its click.
    ui->PointerDown(centre(), 1);
    ui->PointerDown({900, 600}, 2);
    ui->PointerUp({900, 600}, 2);
    EXPECT_EQ(hold.calls, (std::vector<std::string>{"down"}));
    ui->PointerUp(centre(), 1);
    EXPECT_EQ(hold.calls, (std::vector<std::string>{"down", "up", "click"}));
}

TEST_F(UiRouting, ToggleClickFlipsIt) {
    GameObject& box = MakeWidget("Box", canvas, 600, 300, 50, 50);
    auto& toggle = box.AddComponent<Toggle>();
    std::vector<bool> seen;
    toggle.onValueChanged.AddListener([&](bool v) { seen.push_back(v); });
    EXPECT_TRUE(ui->Click(box).handled);
    EXPECT_TRUE(ui->Click(box).handled);
    // The toggle starts switched on, so the first click reports false and the second true.
    EXPECT_EQ(seen, (std::vector<bool>{false, true}));
    EXPECT_TRUE(toggle.isOn());
}

TEST_F(UiRouting, ClickOnADestroyedHandlerDuringDownIsSafe) {
    // A down handler that destroys its own object at once (a "close" hold button).
    struct Closer : Component, PointerHandler {
        void OnPointerDown(const PointerEvent&) override { world().DestroyImmediate(gameObject()); }
    };
    GameObject& close = MakeWidget("Close", canvas, 800, 500, 40, 40);
    close.AddComponent<Closer>();
    // The object goes away in the middle of the click, before its up and click steps. The close
    // reference is dead from here on, so the next check looks the object up by its path.
    EXPECT_TRUE(ui->Click(close).handled);
    EXPECT_EQ(world.Find("/Canvas/Close"), nullptr);
}

} // namespace platform::test
