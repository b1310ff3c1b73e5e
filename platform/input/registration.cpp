#include "platform/input/registration.h"

#include "platform/core/reflection.h"
#include "platform/input/first_person_controller.h"

namespace platform {

void RegisterInputTypes(TypeRegistry& registry) {
    // Registering twice would list every field twice.
    if (registry.Find<FirstPersonController>()) return;
    FirstPersonController::Describe(registry);
}

} // namespace platform
