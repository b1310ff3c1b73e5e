#include "app/layout_check.h"

#include "ads/ShowMediumRectangle.h"
#include "platform/core/game_object.h"
#include "platform/core/world.h"
#include "platform/render/canvas_scaler.h"
#include "platform/ui/canvas.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/graphic.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/rich_text.h"
#include "platform/ui/selectable.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_system.h"

#include <algorithm>
#include <cstdio>
#include <map>

namespace app {

namespace {

using platform::GameObject;
using platform::Rect;

constexpr float BANNER_W = 320, BANNER_H = 50, MREC_W = 300, MREC_H = 250;
// Rectangles that share less than this (canvas pixels squared) only touch.
constexpr float MIN_OVERLAP = 4;
// Objects that draw over the game but are not its layout: the desktop's own test-ad pictures.
constexpr const char* DESKTOP_ADS = "Desktop Test Ads";

struct Element {
    const GameObject* object;
    const GameObject* widget; // the nearest widget at or above it (itself for a widget)
    Rect rect;
    std::size_t order; // drawing order, later on top
};

float OverlapArea(const Rect& a, const Rect& b) {
    const float w = std::min(a.x + a.width, b.x + b.width) - std::max(a.x, b.x);
    const float h = std::min(a.y + a.height, b.y + b.height) - std::max(a.y, b.y);
    return w > 0 && h > 0 ? w * h : 0;
}

const GameObject* WidgetAt(const GameObject& o) {
    for (const GameObject* p = &o; p; p = p->parent())
        if (const auto* s = p->GetComponent<platform::Selectable>(); s && s->enabled()) {
            // A gauge (a slider without its handle) is a picture, not a control.
            if (const auto* slider = p->GetComponent<platform::Slider>(); slider && !slider->showHandle) continue;
            return p;
        }
    return nullptr;
}

bool FadedOut(const GameObject& o) {
    for (const GameObject* p = &o; p; p = p->parent())
        if (const auto* g = p->GetComponent<platform::CanvasGroup>(); g && g->enabled() && g->alpha <= 0.01f)
            return true;
    return false;
}

bool ShowsText(const GameObject& o) {
    const auto* t = o.GetComponent<platform::Text>();
    if (!t || !t->enabled() || t->color.a <= 0.01f) return false;
    const std::string visible = t->richText ? platform::VisibleRichText(t->text()) : t->text();
    return visible.find_first_not_of(" \n\t") != std::string::npos;
}

// Every object under the canvases in drawing order: canvases by sortingOrder, each tree depth
// first, as the renderer and the pointer see them.
void Collect(const GameObject& o, std::vector<const GameObject*>& out) {
    if (!o.activeInHierarchy()) return;
    out.push_back(&o);
    for (const GameObject* child : o.children())
        Collect(*child, out);
}

bool MediumRectangleShown(const platform::World& world) {
    for (const GameObject* root : world.roots()) {
        std::vector<const GameObject*> all;
        Collect(*root, all);
        for (const GameObject* o : all)
            for (const auto& c : o->components())
                if (c->isActiveAndEnabled() && dynamic_cast<const game::ShowMediumRectangle*>(c.get())) return true;
    }
    return false;
}

std::string Describe(const Rect& r) {
    char buf[96];
    // + 0 turns a -0 (a corner at the canvas edge) into 0.
    std::snprintf(buf, sizeof buf, "(%g, %g, %g x %g)", r.x + 0.0f, r.y + 0.0f, r.width, r.height);
    return buf;
}

} // namespace

const std::vector<ScreenShape>& PhoneShapes() {
    static const std::vector<ScreenShape> shapes{{"16:9", 1280, 720}, {"19.5:9", 1560, 720}, {"4:3", 960, 720}};
    return shapes;
}

std::vector<AdSlot> AdSlots(const ScreenShape& shape, bool withMediumRectangle) {
    const platform::CanvasScaler s = platform::CanvasScaler::Fit(shape.width, shape.height);
    // The screen's corners in canvas pixels (beyond the canvas where the screen has bars).
    const float left = -s.offset.x / s.scale, bottom = -s.offset.y / s.scale;
    const float right = (static_cast<float>(shape.width) - s.offset.x) / s.scale;
    const float top = (static_cast<float>(shape.height) - s.offset.y) / s.scale;
    std::vector<AdSlot> slots{{"top-left banner", Rect{left, top - BANNER_H, BANNER_W, BANNER_H}},
                              {"top-right banner", Rect{right - BANNER_W, top - BANNER_H, BANNER_W, BANNER_H}}};
    if (withMediumRectangle) slots.push_back({"medium rectangle", Rect{left, bottom, MREC_W, MREC_H}});
    return slots;
}

std::string LayoutProblem::ToString() const {
    std::string line = path + " " + Describe(rect) + " " + what;
    if (!otherPath.empty())
        line += " " + otherPath + " " + Describe(otherRect);
    else if (what != "leaves the screen")
        line += " " + Describe(otherRect);
    return line;
}

std::vector<LayoutProblem> CheckLayout(const platform::World& world, const ScreenShape& shape) {
    std::vector<const platform::Canvas*> canvases;
    world.FindObjectsOfType(canvases);
    std::erase_if(canvases, [](const platform::Canvas* c) {
        return !c->isActiveAndEnabled() || !c->isRootCanvas() || c->gameObject().name() == DESKTOP_ADS;
    });
    std::stable_sort(canvases.begin(), canvases.end(), [](const platform::Canvas* a, const platform::Canvas* b) {
        return a->sortingOrder < b->sortingOrder;
    });
    std::vector<const GameObject*> drawn;
    for (const platform::Canvas* c : canvases)
        Collect(c->gameObject(), drawn);
    std::map<const GameObject*, std::size_t> order;
    for (std::size_t i = 0; i < drawn.size(); ++i)
        order[drawn[i]] = i;

    const auto* ui = world.Get<platform::UiSystem>();
    std::vector<Element> elements;
    for (const GameObject* o : drawn) {
        if (!o->GetComponent<platform::RectTransform>() || o->GetComponent<platform::Canvas>()) continue;
        const GameObject* widget = WidgetAt(*o);
        const bool isWidget = widget == o;
        if (!isWidget && !ShowsText(*o)) continue;
        if (FadedOut(*o)) continue;
        const Rect r = platform::RectTransform::RectOf(*o);
        if (r.width <= 0 || r.height <= 0) continue;
        // Covered: whatever takes the pointer at its middle is drawn over it and is not part of it.
        if (ui) {
            const GameObject* hit = ui->Raycast(r.center());
            if (hit && hit != o && !hit->IsDescendantOf(*o) &&
                !(widget && (hit == widget || hit->IsDescendantOf(*widget))) && order.count(hit) &&
                order[hit] > order[o])
                continue;
        }
        elements.push_back({o, widget, r, order[o]});
    }

    std::vector<LayoutProblem> problems;
    const Rect screen = platform::Canvas::ReferenceRect();
    for (const Element& e : elements)
        if (e.rect.x < screen.x - 0.5f || e.rect.y < screen.y - 0.5f || e.rect.x + e.rect.width > screen.width + 0.5f ||
            e.rect.y + e.rect.height > screen.height + 0.5f)
            problems.push_back({"leaves the screen", e.object->Path(), "", e.rect, {}});
    for (std::size_t i = 0; i < elements.size(); ++i)
        for (std::size_t j = i + 1; j < elements.size(); ++j) {
            const Element& a = elements[i];
            const Element& b = elements[j];
            // A text inside its own widget, or two parts of one widget, belong together.
            if (a.widget && a.widget == b.widget) continue;
            if (b.object->IsDescendantOf(*a.object) || a.object->IsDescendantOf(*b.object)) continue;
            if (OverlapArea(a.rect, b.rect) < MIN_OVERLAP) continue;
            problems.push_back({"overlaps", a.object->Path(), b.object->Path(), a.rect, b.rect});
        }
    for (const AdSlot& slot : AdSlots(shape, MediumRectangleShown(world)))
        for (const Element& e : elements)
            if (OverlapArea(e.rect, slot.rect) >= MIN_OVERLAP)
                problems.push_back({"is under the " + slot.name, e.object->Path(), "", e.rect, slot.rect});
    return problems;
}

} // namespace app
