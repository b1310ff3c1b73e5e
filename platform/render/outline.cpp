/*
 * Exposes the highlight's colour, width and enabled switch to the type registry under fixed names.
 */
#include "platform/render/outline.h"

#include "platform/core/reflection.h"

namespace platform {

void Outline::Describe(TypeRegistry& registry) {
    registry.Register<Outline>("Outline")
        .Field("color", &Outline::color)
        .Field("width", &Outline::width)
        .EnabledProperty();
}

} // namespace platform
