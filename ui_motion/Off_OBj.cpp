/*
 * Deactivates the referenced object on each enable and never reactivates it; an unset reference
 * does nothing.
 */
#include "ui_motion/Off_OBj.h"

namespace game {

void Off_OBj::OnEnable() {
    if (platform::GameObject* o = Obj.Get()) o->SetActive(false);
}

void Off_OBj::Describe(platform::TypeRegistry& registry) {
    registry.Register<Off_OBj>("Off_OBj").Field("Obj", &Off_OBj::Obj);
}

} // namespace game
