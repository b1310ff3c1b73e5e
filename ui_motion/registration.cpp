#include "ui_motion/registration.h"

#include "platform/core/reflection.h"
#include "ui_motion/ActivateRobots.h"
#include "ui_motion/ButtonAnimator.h"
#include "ui_motion/ButtonEnebleDisable.h"
#include "ui_motion/ContinuousRotation.h"
#include "ui_motion/FaceCamera.h"
#include "ui_motion/FullImageAnimator.h"
#include "ui_motion/HorrorLightFlicker.h"
#include "ui_motion/Off_OBj.h"

namespace game {

void RegisterUiMotionTypes(platform::TypeRegistry& registry) {
    // Registering twice would list every field twice.
    if (registry.Find<FullImageAnimator>()) return;
    FullImageAnimator::Describe(registry);
    ButtonAnimator::Describe(registry);
    ContinuousRotation::Describe(registry);
    FaceCamera::Describe(registry);
    HorrorLightFlicker::Describe(registry);
    ActivateRobots::Describe(registry);
    ButtonEnebleDisable::Describe(registry);
    Off_OBj::Describe(registry);
}

} // namespace game
