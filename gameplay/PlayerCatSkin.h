#pragma once

#include "platform/core/component.h"
#include "platform/core/math.h"

#include <array>
#include <string_view>

namespace game {

// One cat's look: fur colour, the fur pattern texture it is tinted over, and the colour of its
// eyes and nose (renderers whose object is named "Eyes" or "Nose" take that instead).
struct CatSkin {
    std::string_view name;
    platform::Color fur;
    std::string_view pattern; // a surface texture name
    platform::Color accent;
};

// Paints the player's own cat. On Start every mesh renderer of its object and children takes
// the fur of one of the five cats of the shop: the one stored as selected ("SelectedCat") or,
// with skinIndex 0 or more, that cat (the shop's turntable models). A stored index outside the
// cats falls back to the first cat with one warning.
class PlayerCatSkin : public platform::Component {
public:
    static constexpr std::array<CatSkin, 5> SKINS{{
        {"Ginger", {0.93f, 0.52f, 0.18f, 1}, "FurStripes", {0.35f, 0.85f, 0.25f, 1}},
        {"Midnight", {0.16f, 0.15f, 0.17f, 1}, "FurPlain", {0.95f, 0.8f, 0.15f, 1}},
        {"Snow", {0.96f, 0.95f, 0.92f, 1}, "FurSpots", {0.3f, 0.6f, 0.95f, 1}},
        {"Smoke", {0.55f, 0.6f, 0.68f, 1}, "FurStripes", {0.95f, 0.6f, 0.2f, 1}},
        {"Calico", {0.98f, 0.86f, 0.66f, 1}, "FurPatches", {0.25f, 0.75f, 0.45f, 1}},
    }};
    static constexpr int SKIN_COUNT = static_cast<int>(SKINS.size());

    // Lists its fields and operations for scene files and the runner.
    static void Describe(platform::TypeRegistry& registry);

    // -1: the stored selected cat; 0 or more: that cat.
    int skinIndex = -1;
    // The skin applied last (-1 before Start).
    int appliedSkin = -1;

    void Start() override;
    // Paints the object and its children with one cat's skin (clamped to the cats).
    void Apply(int skin);

    // The stored selected cat, or 0 (with one warning) when it is not one of the cats.
    static int StoredSelectedCat(platform::World& world);
};

} // namespace game
