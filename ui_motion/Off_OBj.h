#pragma once

#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/core/reflection.h"

namespace game {

// Hides another object (Obj) whenever this component is enabled.
class Off_OBj : public platform::Component {
public:
    platform::Ref<platform::GameObject> Obj;

    void OnEnable() override;

    static void Describe(platform::TypeRegistry& registry);
};

} // namespace game
