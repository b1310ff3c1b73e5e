#include "platform/ui/canvas.h"

#include "platform/core/game_object.h"

namespace platform {

bool Canvas::isRootCanvas() const {
    GameObject* p = gameObject().parent();
    return !p || !p->GetComponentInParent<Canvas>(true);
}

} // namespace platform
