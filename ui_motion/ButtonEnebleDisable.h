#pragma once

#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/core/reflection.h"

namespace game {

// Ties the fire button's visibility to this component: shown when it is enabled, hidden when
// it is disabled (so the button follows the object that carries it).
class ButtonEnebleDisable : public platform::Component {
public:
    platform::Ref<platform::GameObject> FireButton;

    void OnEnable() override;
    void OnDisable() override;

    static void Describe(platform::TypeRegistry& registry);
};

} // namespace game
