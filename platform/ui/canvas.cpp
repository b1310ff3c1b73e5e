/*
 * Tells a root canvas from a nested one and registers sortingOrder.
 */
#include "platform/ui/canvas.h"

#include "platform/core/game_object.h"
#include "platform/core/reflection.h"

namespace platform {

// The search starts at the parent, so this canvas cannot find itself.
bool Canvas::isRootCanvas() const {
    GameObject* p = gameObject().parent();
    return !p || !p->GetComponentInParent<Canvas>(true);
}

void Canvas::Describe(TypeRegistry& registry) {
    registry.Register<Canvas>("Canvas").Field("sortingOrder", &Canvas::sortingOrder);
}

} // namespace platform
