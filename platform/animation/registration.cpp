#include "platform/animation/registration.h"

#include "platform/animation/animation.h"
#include "platform/animation/animator.h"
#include "platform/core/reflection.h"

namespace platform {

void RegisterAnimationTypes(TypeRegistry& registry) {
    // Registering twice would list every field twice.
    if (registry.Find<Animation>()) return;
    Animation::Describe(registry);
    Animator::Describe(registry);
}

} // namespace platform
