#pragma once

#include "platform/core/component.h"
#include "platform/ui/rect.h"

namespace platform {

// Placement of a widget inside its parent's rectangle, in canvas pixels. The anchors are
// fractions (0..1) of the parent rectangle; the pivot is a fraction of the widget's own
// rectangle. anchoredPosition places the pivot relative to the anchor point (the anchors
// blended by the pivot); sizeDelta is the size when the anchors meet and is added to the
// anchored span when they are apart (so [-20, -20] with stretched anchors is a 10 px margin).
// The transform's position, rotation and scale do not take part.
class RectTransform : public Component {
public:
    // Lists its fields and operations for scene files and the runner.
    static void Describe(TypeRegistry& registry);

    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 anchoredPosition{0, 0}; // pixels
    Vec2 sizeDelta{100, 100};    // pixels

    // The rectangle within the given parent rectangle.
    Rect ComputeRect(const Rect& parentRect) const;
    // The rectangle on the canvas: within the nearest parent RectTransform, or the reference
    // canvas. A root canvas always covers the whole reference canvas.
    Rect ComputeRect() const;

    // The rectangle an object's children are placed in (the reference canvas when neither the
    // object nor a parent has a RectTransform).
    static Rect RectOf(const GameObject& object);
};

} // namespace platform
