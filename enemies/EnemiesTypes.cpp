#include "enemies/EnemiesTypes.h"

#include "enemies/Zadizu.h"
#include "platform/core/reflection.h"

namespace game {

void RegisterEnemiesTypes(platform::TypeRegistry& registry) {
    // Registering twice would list every field twice.
    if (registry.Find<Zadizu>()) return;
    registry.Register<Zadizu>("Zadizu")
        .Property<platform::Ref<Zadizu>>(
            "instance", [](const Zadizu&) { return Zadizu::instance; }, nullptr)
        .Field("maxHealth", &Zadizu::maxHealth)
        .Field("currentHealth", &Zadizu::currentHealth)
        .Field("BloodPanelCheck", &Zadizu::BloodPanelCheck)
        .Field("isAlive", &Zadizu::isAlive)
        .Field("isChasing", &Zadizu::isChasing)
        .Field("dayStartPositions", &Zadizu::dayStartPositions)
        .Field("isAttacking", &Zadizu::isAttacking)
        .Field("isSearchingHide", &Zadizu::isSearchingHide)
        .Field("currentState", &Zadizu::currentState)
        .Method("ResetForDay", &Zadizu::ResetForDay);
}

} // namespace game
