#pragma once

#include "platform/render/pixel_image.h"

#include <array>
#include <string_view>

namespace platform {
class TextureLibrary;
}

namespace game {

// The surface textures of the supermarket and of the cats, painted by code: floor tiles, shelf
// wood, concrete, brushed metal, cardboard, a checker, and four cat furs (plain, tabby stripes,
// spots, calico patches). Square, SIZE pixels, tiling seamlessly, the same picture on every run
// and device. They are greyish on purpose: a MeshRenderer's colour tints them.
class SurfaceTextures {
public:
    static constexpr std::array<std::string_view, 10> NAMES{"Tiles",     "ShelfWood", "Concrete", "Metal",
                                                            "Cardboard", "Checker",   "FurPlain", "FurStripes",
                                                            "FurSpots",  "FurPatches"};
    static constexpr int SIZE = 256;

    // Adds each of them to a world's texture library under its name.
    static void AddTo(platform::TextureLibrary& library);
    // The picture of that name; false, with out left empty, for a name not among them.
    [[nodiscard]] static bool Paint(std::string_view name, platform::PixelImage& out);
};

} // namespace game
