/*
 * Turns anchors, pivot, offset and size into canvas rectangles. RectOf and the parameterless
 * ComputeRect call each other up the parent chain until a root canvas, or an object with no
 * parent, ends the climb at the reference canvas. No result is stored, so each call walks the
 * chain again.
 */
#include "platform/ui/rect_transform.h"

#include "platform/core/game_object.h"
#include "platform/core/reflection.h"
#include "platform/ui/canvas.h"

namespace platform {

Rect RectTransform::ComputeRect(const Rect& parentRect) const {
    Vec2 parentMin = parentRect.min();
    Vec2 parentSize{parentRect.width, parentRect.height};
    Vec2 lo = parentMin + anchorMin * parentSize;
    Vec2 hi = parentMin + anchorMax * parentSize;
    Vec2 size = (hi - lo) + sizeDelta;
    Vec2 pivotPoint = lo + (hi - lo) * pivot + anchoredPosition;
    // With a 200 by 100 parent at the origin, anchors 0 and 1, a centred pivot and sizeDelta -20,
    // -20, size is 180 by 80, the pivot point 100, 50 and the corner 10, 10.
    Vec2 corner = pivotPoint - pivot * size;
    return Rect{corner.x, corner.y, size.x, size.y};
}

Rect RectTransform::RectOf(const GameObject& object) {
    if (const Canvas* c = object.GetComponent<Canvas>(); c && c->isRootCanvas()) return Canvas::ReferenceRect();
    if (const RectTransform* rt = object.GetComponent<RectTransform>()) return rt->ComputeRect();
    return object.parent() ? RectOf(*object.parent()) : Canvas::ReferenceRect();
}

Rect RectTransform::ComputeRect() const {
    const GameObject& self = gameObject();
    if (const Canvas* c = self.GetComponent<Canvas>(); c && c->isRootCanvas()) return Canvas::ReferenceRect();
    return ComputeRect(self.parent() ? RectOf(*self.parent()) : Canvas::ReferenceRect());
}

void RectTransform::Describe(TypeRegistry& registry) {
    registry.Register<RectTransform>("RectTransform")
        .Field("anchorMin", &RectTransform::anchorMin)
        .Field("anchorMax", &RectTransform::anchorMax)
        .Field("pivot", &RectTransform::pivot)
        .Field("anchoredPosition", &RectTransform::anchoredPosition)
        .Field("sizeDelta", &RectTransform::sizeDelta);
}

} // namespace platform
