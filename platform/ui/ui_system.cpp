#include "platform/ui/ui_system.h"

#include "platform/core/game_object.h"
#include "platform/ui/canvas.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/graphic.h"
#include "platform/ui/pointer_handler.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/selectable.h"
#include "platform/ui/slider.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace platform {

namespace {

// Looks at this object's own groups only. Both callers drop the whole subtree on false, so a group
// further down cannot turn the pointer back on.
bool BlocksPointerHere(const GameObject& o) {
    std::vector<CanvasGroup*> groups;
    o.GetComponents(groups);
    for (CanvasGroup* g : groups)
        if (g->enabled() && !g->blocksRaycasts) return false;
    return true;
}

bool TakesPointer(const GameObject& o) {
    std::vector<Graphic*> graphics;
    o.GetComponents(graphics);
    for (Graphic* g : graphics)
        if (g->raycastTarget && g->isActiveAndEnabled()) return true;
    return false;
}

// Depth first in drawing order; keeps the last (top-most) hit.
void Visit(GameObject& o, const Rect& parentRect, Vec2 p, GameObject*& top) {
    if (!o.activeInHierarchy() || !BlocksPointerHere(o)) return;
    const RectTransform* rt = o.GetComponent<RectTransform>();
    Rect r = rt ? rt->ComputeRect(parentRect) : parentRect;
    // A later hit overwrites an earlier one, so children win over parents and later siblings over
    // earlier ones. The descent goes on even when the point is outside r, so a child that sticks
    // out of its parent can still be hit.
    if (TakesPointer(o) && r.Contains(p)) top = &o;
    for (GameObject* child : o.children())
        Visit(*child, r, p, top);
}

bool HandlesPointer(const GameObject& o) {
    for (const auto& c : o.components())
        if (c->isActiveAndEnabled() && dynamic_cast<PointerHandler*>(c.get())) return true;
    return false;
}

// Collects the handlers before calling the first, since a call could alter the component list
// being walked. Disabled ones are collected too, because an earlier handler may enable them; ones
// added during the calls are not called.
template <class Fn> void ForEachHandler(GameObject& o, Fn fn) {
    std::vector<Ref<Component>> targets;
    for (const auto& c : o.components())
        if (dynamic_cast<PointerHandler*>(c.get())) targets.emplace_back(c.get());
    // Handlers may change the tree: each is checked again before its call.
    for (const Ref<Component>& ref : targets)
        if (Component* c = ref.Get(); c && c->isActiveAndEnabled()) fn(*dynamic_cast<PointerHandler*>(c));
}

UiSystem::ClickResult Refused(std::string reason, GameObject* blocker = nullptr) {
    return UiSystem::ClickResult{false, std::move(reason), blocker};
}

bool IsWidget(const GameObject& o) {
    return o.GetComponentInParent<Canvas>(true) != nullptr;
}

} // namespace

GameObject* UiSystem::Raycast(Vec2 canvasPoint) const {
    std::vector<Canvas*> canvases;
    world.FindObjectsOfType(canvases);
    std::erase_if(canvases, [](Canvas* c) { return !c->isActiveAndEnabled() || !c->isRootCanvas(); });
    // The stable sort keeps canvases of equal sortingOrder in the order they were found, and the
    // later one wins: orders 0, 5, 0 are visited as 0, 0, 5.
    std::stable_sort(canvases.begin(), canvases.end(),
                     [](const Canvas* a, const Canvas* b) { return a->sortingOrder < b->sortingOrder; });
    GameObject* top = nullptr;
    // A root canvas covers the whole reference canvas, whatever its own RectTransform says.
    for (Canvas* c : canvases) {
        GameObject& root = c->gameObject();
        if (!BlocksPointerHere(root)) continue;
        if (TakesPointer(root) && Canvas::ReferenceRect().Contains(canvasPoint)) top = &root;
        for (GameObject* child : root.children())
            Visit(*child, Canvas::ReferenceRect(), canvasPoint, top);
    }
    return top;
}

GameObject& UiSystem::PointerTarget(GameObject& hit) {
    for (GameObject* o = &hit; o; o = o->parent())
        if (HandlesPointer(*o)) return *o;
    return hit;
}

bool UiSystem::IsInteractable(const GameObject& target) {
    if (const Selectable* s = target.GetComponent<Selectable>()) return s->IsInteractable();
    return target.activeInHierarchy() && CanvasGroup::AllowsInteraction(target);
}

GameObject* UiSystem::PointerDown(Vec2 canvasPoint, int pointerId) {
    GameObject* hit = Raycast(canvasPoint);
    // Done before the hit is tested, so a press on empty space also forgets what this finger held.
    pressed.erase(pointerId);
    if (!hit) return nullptr;
    return DeliverDown(PointerTarget(*hit), canvasPoint, pointerId);
}

GameObject* UiSystem::DeliverDown(GameObject& target, Vec2 canvasPoint, int pointerId) {
    pressed.erase(pointerId);
    if (!IsInteractable(target)) return nullptr;
    Ref<GameObject> keep(&target);
    pressed[pointerId] = keep;
    PointerEvent e{pointerId, canvasPoint, &target};
    ForEachHandler(target, [&](PointerHandler& h) { h.OnPointerDown(e); });
    return keep.Get();
}

GameObject* UiSystem::PointerUp(Vec2 canvasPoint, int pointerId) {
    auto it = pressed.find(pointerId);
    if (it == pressed.end()) return nullptr;
    GameObject* target = it->second.Get();
    // Removed before the handlers run: they see the finger as released, and the iterator is not
    // needed once they may have changed the map.
    pressed.erase(it);
    if (!target) return nullptr;
    Ref<GameObject> keep(target);
    PointerEvent e{pointerId, canvasPoint, target};
    ForEachHandler(*target, [&](PointerHandler& h) { h.OnPointerUp(e); });
    // OnPointerUp may have destroyed the target, and the raw pointer is used again below.
    if (!keep) return nullptr;
    // A click needs the release over the same target, still usable.
    GameObject* hit = Raycast(canvasPoint);
    if (hit && &PointerTarget(*hit) == target && IsInteractable(*target))
        ForEachHandler(*target, [&](PointerHandler& h) { h.OnPointerClick(e); });
    return keep.Get();
}

GameObject* UiSystem::PointerMove(Vec2 canvasPoint, int pointerId) {
    auto it = pressed.find(pointerId);
    if (it == pressed.end()) return nullptr;
    GameObject* target = it->second.Get();
    if (!target) return nullptr;
    Ref<GameObject> keep(target);
    PointerEvent e{pointerId, canvasPoint, target};
    ForEachHandler(*target, [&](PointerHandler& h) { h.OnPointerDrag(e); });
    return keep.Get();
}

GameObject* UiSystem::Pressed(int pointerId) const {
    auto it = pressed.find(pointerId);
    return it == pressed.end() ? nullptr : it->second.Get();
}

UiSystem::ClickResult UiSystem::CheckReachable(GameObject& widget) const {
    GameObject* target = nullptr;
    return Reach(widget, PointOn(widget, {}), target);
}

std::optional<Vec2> UiSystem::ReachablePoint(GameObject& widget) const {
    GameObject* target = nullptr;
    const Vec2 centre{0.5f, 0.5f};
    if (Reach(widget, PointOn(widget, centre), target).handled) return centre;
    for (int row = 0; row < 5; ++row)
        for (int col = 0; col < 5; ++col) {
            const Vec2 f{0.1f + 0.2f * static_cast<float>(col), 0.1f + 0.2f * static_cast<float>(row)};
            if (Reach(widget, PointOn(widget, f), target).handled) return f;
        }
    return std::nullopt;
}

Vec2 UiSystem::PointOn(const GameObject& widget, std::optional<Vec2> point) {
    const Rect r = RectTransform::RectOf(widget);
    if (!point) return r.center();
    return Vec2{r.x + r.width * point->x, r.y + r.height * point->y};
}

UiSystem::ClickResult UiSystem::Reach(GameObject& widget, Vec2 at, GameObject*& delivered) const {
    delivered = nullptr;
    if (!IsWidget(widget)) return Refused("not a widget");
    if (!widget.activeInHierarchy()) return Refused("inactive");
    GameObject& target = PointerTarget(widget);
    if (!IsInteractable(target)) return Refused("not interactable");
    GameObject* hit = Raycast(at);
    if (!hit) return Refused("blocked");
    // A hit inside the widget, or one that lands on the same target (a button's own
    // background when the runner names its label), reaches it.
    if (hit != &widget && !hit->IsDescendantOf(widget) && &PointerTarget(*hit) != &target)
        return Refused("blocked", hit);
    delivered = &PointerTarget(*hit);
    return {};
}

// Press and Click go down on the target the reachability check found under the point, rather
// than casting the same ray again.
UiSystem::ClickResult UiSystem::Press(GameObject& widget, std::optional<Vec2> point) {
    GameObject* target = nullptr;
    const Vec2 at = PointOn(widget, point);
    ClickResult r = Reach(widget, at, target);
    if (r.handled) (void)DeliverDown(*target, at, RUNNER_POINTER);
    return r;
}

UiSystem::ClickResult UiSystem::Release(GameObject& widget, std::optional<Vec2> point) {
    if (!IsWidget(widget)) return Refused("not a widget");
    if (!Pressed(RUNNER_POINTER)) return Refused("not pressed");
    (void)PointerUp(PointOn(widget, point), RUNNER_POINTER);
    return {};
}

UiSystem::ClickResult UiSystem::Drag(GameObject& widget, Vec2 point) {
    if (!IsWidget(widget)) return Refused("not a widget");
    if (!Pressed(RUNNER_POINTER)) return Refused("not pressed");
    (void)PointerMove(PointOn(widget, point), RUNNER_POINTER);
    return {};
}

UiSystem::ClickResult UiSystem::Click(GameObject& widget, std::optional<Vec2> point) {
    GameObject* target = nullptr;
    const Vec2 at = PointOn(widget, point);
    ClickResult r = Reach(widget, at, target);
    if (!r.handled) return r;
    (void)DeliverDown(*target, at, RUNNER_POINTER);
    (void)PointerUp(at, RUNNER_POINTER);
    return r;
}

GameObject* UiSystem::Navigate(int dx, int dy) {
    // What the arrows can reach: widgets that take the focus and that a tap would reach now.
    std::vector<Selectable*> all;
    world.FindObjectsOfType(all);
    std::vector<GameObject*> reachable;
    for (Selectable* s : all) {
        if (!s->navigable || !s->IsInteractable()) continue;
        if (const auto* slider = dynamic_cast<Slider*>(s); slider && !slider->showHandle) continue;
        if (CheckReachable(s->gameObject()).handled) reachable.push_back(&s->gameObject());
    }
    GameObject* current = focus.Get();
    if (current && std::find(reachable.begin(), reachable.end(), current) == reachable.end()) current = nullptr;
    if (!current) {
        // From the top left: the highest row first, then the leftmost in it.
        GameObject* best = nullptr;
        Vec2 bestAt{0, 0};
        for (GameObject* o : reachable) {
            const Vec2 c = RectTransform::RectOf(*o).center();
            if (!best || c.y > bestAt.y + 1 || (std::abs(c.y - bestAt.y) <= 1 && c.x < bestAt.x)) {
                best = o;
                bestAt = c;
            }
        }
        focus = Ref<GameObject>(best);
        return best;
    }
    if (dy == 0 && dx != 0)
        if (Slider* slider = current->GetComponent<Slider>(); slider && slider->showHandle) {
            slider->SetValue(slider->value() + static_cast<float>(dx) * (slider->maxValue() - slider->minValue()) / 10);
            return current;
        }
    // The nearest in that direction, preferring what lies straight ahead over what lies aside.
    const Vec2 from = RectTransform::RectOf(*current).center();
    const Vec2 dir{static_cast<float>(dx), static_cast<float>(dy)};
    GameObject* best = nullptr;
    float bestScore = 0;
    for (GameObject* o : reachable) {
        if (o == current) continue;
        const Vec2 d = RectTransform::RectOf(*o).center() - from;
        const float along = d.x * dir.x + d.y * dir.y;
        const float aside = std::abs(d.x * dir.y - d.y * dir.x);
        if (along <= 1 || aside > along * 2) continue;
        const float score = along + 2 * aside;
        if (!best || score < bestScore) {
            best = o;
            bestScore = score;
        }
    }
    if (best) focus = Ref<GameObject>(best);
    return focus.Get();
}

void EnsureRectTransforms(GameObject& canvasRoot) {
    if (!canvasRoot.GetComponent<RectTransform>()) canvasRoot.AddComponent<RectTransform>();
    for (GameObject* child : canvasRoot.children())
        EnsureRectTransforms(*child);
}

} // namespace platform
