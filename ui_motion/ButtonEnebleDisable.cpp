/*
 * Passes this component's own enabling and disabling on to the active flag of FireButton, which is
 * resolved at each call; an empty reference makes both do nothing.
 */
#include "ui_motion/ButtonEnebleDisable.h"

namespace game {

void ButtonEnebleDisable::OnEnable() {
    if (platform::GameObject* button = FireButton.Get()) button->SetActive(true);
}

void ButtonEnebleDisable::OnDisable() {
    if (platform::GameObject* button = FireButton.Get()) button->SetActive(false);
}

void ButtonEnebleDisable::Describe(platform::TypeRegistry& registry) {
    registry.Register<ButtonEnebleDisable>("ButtonEnebleDisable").Field("FireButton", &ButtonEnebleDisable::FireButton);
}

} // namespace game
