#pragma once

#include "platform/core/math.h"
#include "platform/core/ref.h"
#include "platform/core/world.h"
#include "platform/ui/pointer_event.h"
#include "platform/ui/registration.h"

#include <map>
#include <optional>
#include <string>

namespace platform {

class GameObject;

// Routes the pointer (touches, or the runner's clicks) to widgets. Points are in reference
// canvas pixels (see Canvas). Drawing order decides who is hit: canvases by sortingOrder, then
// each canvas's tree depth first, later on top. A graphic takes the pointer when it is active
// and enabled, has raycastTarget set and no CanvasGroup above it turns blocksRaycasts off.
// The hit goes to its target: the nearest object at or above it with a Selectable or a
// PointerHandler (the hit object itself when there is none). Each finger (pointerId) is
// tracked on its own.
class UiSystem : public WorldService {
public:
    // What became of a press, release or click the runner aimed at a widget. reason is one of
    // "inactive" (not active in the hierarchy), "not interactable" (its Selectable or a
    // CanvasGroup above says no), "blocked" (something else takes the pointer at its centre, or
    // nothing does), "not a widget" (not under a Canvas), "not pressed" (a release without a
    // press); empty when handled.
    struct ClickResult {
        bool handled = true;
        std::string reason;
        GameObject* blocker = nullptr; // what took the pointer instead, when blocked
    };

    explicit UiSystem(World& owner) : world(owner) {}

    // The top-most graphic taking the pointer at that point, or null.
    GameObject* Raycast(Vec2 canvasPoint) const;
    // The object a hit on `hit` is delivered to.
    static GameObject& PointerTarget(GameObject& hit);
    // Whether the target object may be used now (its Selectable, else its CanvasGroups).
    static bool IsInteractable(const GameObject& target);

    // A finger goes down / up at a canvas point. Returns the target that got the event, or null.
    GameObject* PointerDown(Vec2 canvasPoint, int pointerId = 0);
    GameObject* PointerUp(Vec2 canvasPoint, int pointerId = 0);
    // A finger that is down moves; its target gets the drag. Returns that target, or null.
    GameObject* PointerMove(Vec2 canvasPoint, int pointerId = 0);
    // The target a finger holds down, or null.
    GameObject* Pressed(int pointerId = 0) const;

    // The runner's verbs: a pointer at the centre of the widget's rectangle, or at `point`
    // (fractions of its width and height from its bottom-left corner; a slider cares where).
    // Press and Click refuse an inactive, non-interactable or covered widget and say why;
    // Release lets go of whatever the runner's finger holds, and Drag moves it while it holds.
    ClickResult Press(GameObject& widget, std::optional<Vec2> point = {});
    ClickResult Release(GameObject& widget, std::optional<Vec2> point = {});
    ClickResult Click(GameObject& widget, std::optional<Vec2> point = {});
    ClickResult Drag(GameObject& widget, Vec2 point);
    // Where on the widget Press and Click would reach it: its centre when that is free, else the
    // first point of a 5 x 5 grid over it that is (fractions of its rectangle); none when no
    // part of it can be reached. For keys that stand for a partly covered button.
    std::optional<Vec2> ReachablePoint(GameObject& widget) const;
    // The canvas point at those fractions of the widget's rectangle (its centre without).
    static Vec2 PointOn(const GameObject& widget, std::optional<Vec2> point);
    // Whether Press and Click would reach the widget now (handled), or why not; changes nothing.
    ClickResult CheckReachable(GameObject& widget) const;

    // Keyboard and controller focus: the widget Enter or A acts on. Navigate moves it to the
    // nearest widget the pointer could reach in that direction (dx, dy of -1, 0, 1; +y up), or,
    // with nothing focused yet, to the first such widget from the top left; on a slider, left
    // and right move its handle a tenth of its range instead. Returns the focused widget, or null
    // when none can take the focus. Focus() sets it (null clears it).
    GameObject* Navigate(int dx, int dy);
    GameObject* focused() const { return focus.Get(); }
    void Focus(GameObject* widget) { focus = Ref<GameObject>(widget); }

    // Finger id the runner's verbs use (kept apart from real touches).
    static constexpr int RUNNER_POINTER = 1000;

private:
    // CheckReachable, also giving the object the pointer event would go to (null when refused).
    ClickResult Reach(GameObject& widget, Vec2 at, GameObject*& delivered) const;
    // A finger goes down on a target already found; returns it, or null when it is not usable.
    GameObject* DeliverDown(GameObject& target, Vec2 canvasPoint, int pointerId);

    World& world;
    std::map<int, Ref<GameObject>> pressed;
    Ref<GameObject> focus;
};

// Gives every object under the canvas root (the root included) that has no RectTransform a
// default one. The scene loader calls it for each Canvas it creates.
void EnsureRectTransforms(GameObject& canvasRoot);

} // namespace platform
