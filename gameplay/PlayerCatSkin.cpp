/*
 * Colours a cat model from a fixed table of skins. Start picks the index, from the component or
 * the settings store, and Apply limits it and paints the renderers.
 */
#include "gameplay/PlayerCatSkin.h"

#include "platform/core/game_object.h"
#include "platform/core/reflection.h"
#include "platform/core/world.h"
#include "platform/render/mesh_renderer.h"
#include "platform/store/settings_store.h"

#include <algorithm>
#include <string>
#include <vector>

namespace game {

// Only reads: a bad stored value stays in the store, so the warning returns on the next call.
int PlayerCatSkin::StoredSelectedCat(platform::World& world) {
    auto* store = world.Get<platform::SettingsStore>();
    const int stored = store ? store->GetInt("SelectedCat", 0) : 0;
    if (stored >= 0 && stored < SKIN_COUNT) return stored;
    world.log.Warning("Stored cat " + std::to_string(stored) + " is not one of the " + std::to_string(SKIN_COUNT) +
                      " cats; playing the first cat.");
    return 0;
}

void PlayerCatSkin::Start() {
    Apply(skinIndex >= 0 ? skinIndex : StoredSelectedCat(world()));
}

void PlayerCatSkin::Apply(int skin) {
    // Keeps the table lookup in bounds: 9 becomes 4 and -3 becomes 0.
    skin = std::clamp(skin, 0, SKIN_COUNT - 1);
    const CatSkin& look = SKINS[static_cast<std::size_t>(skin)];
    std::vector<platform::MeshRenderer*> renderers;
    gameObject().GetComponentsInChildren<platform::MeshRenderer>(renderers, true);
    for (platform::MeshRenderer* r : renderers) {
        const std::string& part = r->gameObject().name();
        // Names must match exactly; these parts keep their texture and skip the fur step.
        if (part == "Eyes" || part == "Nose") {
            r->color = look.accent;
            // A glow at 35% of the accent: Ginger's green of 0.85 gives about 0.30.
            r->emissive = platform::Vec3{look.accent.r, look.accent.g, look.accent.b} * 0.35f;
            continue;
        }
        r->color = look.fur;
        r->texture = std::string(look.pattern);
    }
    // Records the limited index, not the one asked for.
    appliedSkin = skin;
}

void PlayerCatSkin::Describe(platform::TypeRegistry& registry) {
    registry.Register<PlayerCatSkin>("PlayerCatSkin")
        .Field("skinIndex", &PlayerCatSkin::skinIndex)
        .Field("appliedSkin", &PlayerCatSkin::appliedSkin)
        .Method("Apply", &PlayerCatSkin::Apply);
}

} // namespace game
