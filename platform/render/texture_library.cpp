#include "platform/render/texture_library.h"

#include <utility>

namespace platform {

std::string_view TextureLibrary::Bare(std::string_view name) {
    if (name.starts_with("texture:")) name.remove_prefix(8);
    return name;
}

void TextureLibrary::Add(std::string name, Painter paint) {
    painters[std::move(name)] = std::move(paint);
}

bool TextureLibrary::Paint(std::string_view name, PixelImage& out) const {
    out = PixelImage{};
    auto it = painters.find(Bare(name));
    if (it == painters.end() || !it->second) return false;
    it->second(out);
    return true;
}

bool TextureLibrary::Has(std::string_view name) const {
    return painters.count(Bare(name)) > 0;
}

} // namespace platform
