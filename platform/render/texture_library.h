#pragma once

#include "platform/render/pixel_image.h"

#include <functional>
#include <map>
#include <string>
#include <string_view>

namespace platform {

// The pictures a MeshRenderer's texture field can name ("Tiles" or "texture:Tiles"), each painted
// on request by the function the game added under that name. The engine knows no name of its
// own: a world's one library is World::Context<TextureLibrary>(), filled by the game when the
// world is set up. The renderer asks it the first time it meets a name and keeps the texture; a
// name nobody added is drawn in the renderer's colour alone.
class TextureLibrary {
public:
    using Painter = std::function<void(PixelImage& out)>;

    // Adds or replaces the painter of a name (without the "texture:" prefix).
    void Add(std::string name, Painter paint);
    // Paints the picture of that name (a leading "texture:" is ignored) into out; false, with out
    // left empty, for a name nobody added.
    [[nodiscard]] bool Paint(std::string_view name, PixelImage& out) const;
    bool Has(std::string_view name) const;

private:
    static std::string_view Bare(std::string_view name);

    std::map<std::string, Painter, std::less<>> painters;
};

} // namespace platform
