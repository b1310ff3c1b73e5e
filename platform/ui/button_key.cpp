/*
 * Registers the component's three plain fields under their scene names; it holds data only and has
 * no behaviour.
 */
#include "platform/ui/button_key.h"

#include "platform/core/reflection.h"

namespace platform {

void ButtonKey::Describe(TypeRegistry& registry) {
    registry.Register<ButtonKey>("ButtonKey")
        .Field("key", &ButtonKey::key)
        .Field("label", &ButtonKey::label)
        .Field("hold", &ButtonKey::hold);
}

} // namespace platform
