#include "enemies/PlayerPreferences.h"

#include "enemies/Zadizu.h"
#include "platform/core/reflection.h"
#include "platform/core/world.h"
#include "platform/input/first_person_controller.h"
#include "platform/store/settings_store.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace game {

void PlayerPreferences::Awake() {
    auto* store = world().Get<platform::SettingsStore>();
    float sensitivity = store ? store->GetFloat("MouseSensivity", 1.0f) : 1.0f;
    if (!std::isfinite(sensitivity)) sensitivity = 1.0f;
    // A slider at 0 would freeze the view: the look never goes below a crawl.
    sensitivity = std::clamp(sensitivity, MIN_SENSITIVITY, MAX_SENSITIVITY);
    if (platform::FirstPersonController* fpc = controller.Get()) fpc->mouseSensitivity *= sensitivity;
    appliedSensitivity = sensitivity;

    int difficulty = store ? store->GetInt("Difficulty", 1) : 1;
    if (difficulty < 0 || difficulty >= static_cast<int>(DIFFICULTIES.size())) {
        world().log.Warning("Stored difficulty " + std::to_string(difficulty) + " is not one of the " +
                            std::to_string(DIFFICULTIES.size()) + " levels; playing Normal.");
        difficulty = 1;
    }
    appliedDifficulty = difficulty;
    const DifficultyScale& scale = DIFFICULTIES[static_cast<std::size_t>(difficulty)];
    if (Zadizu* z = enemy.Get()) {
        z->walkSpeed *= scale.speed;
        z->runSpeed *= scale.speed;
        z->detectionRadius *= scale.sight;
        z->hideWaitSeconds *= scale.search;
    }
}

void PlayerPreferences::Describe(platform::TypeRegistry& registry) {
    registry.Register<PlayerPreferences>("PlayerPreferences")
        .Field("controller", &PlayerPreferences::controller)
        .Field("enemy", &PlayerPreferences::enemy)
        .Field("appliedSensitivity", &PlayerPreferences::appliedSensitivity)
        .Field("appliedDifficulty", &PlayerPreferences::appliedDifficulty);
}

} // namespace game
