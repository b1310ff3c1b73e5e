#pragma once

#include "platform/core/component.h"
#include "platform/core/math.h"

namespace platform {

// Something drawn on a canvas (an Image or a Text): a tint and whether it takes the pointer.
// Only graphics with raycastTarget set, enabled and active, receive pointer hits; everything
// else is see-through for the pointer.
class Graphic : public Component {
public:
    Color color{1, 1, 1, 1};
    bool raycastTarget = true;

    // The tint with the alpha of every CanvasGroup above (renderers draw with this).
    Color EffectiveColor() const;

protected:
    explicit Graphic(bool takesPointer) : raycastTarget(takesPointer) {}
};

} // namespace platform
