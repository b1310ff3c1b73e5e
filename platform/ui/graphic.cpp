/*
 * Works out the draw colour on a copy, so group alpha never accumulates in color.
 */
#include "platform/ui/graphic.h"

#include "platform/core/game_object.h"
#include "platform/ui/canvas_group.h"

namespace platform {

Color Graphic::EffectiveColor() const {
    Color c = color;
    c.a *= CanvasGroup::EffectiveAlpha(gameObject());
    return c;
}

} // namespace platform
