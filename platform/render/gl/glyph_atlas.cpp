#include "platform/render/gl/glyph_atlas.h"

#include "platform/core/asset_files.h"

#include <SDL_ttf.h>

#include <algorithm>

namespace platform {

GlyphAtlas::GlyphAtlas() {
    Reset();
}

GlyphAtlas::~GlyphAtlas() {
    // Fonts have to be closed before TTF_Quit, and the library is shut down only if this object
    // started it.
    for (auto& [size, font] : fonts)
        TTF_CloseFont(font);
    fonts.clear();
    if (startedTtf) TTF_Quit();
}

bool GlyphAtlas::Open(const std::string& file, std::string& error) {
    // Fonts are far below this; anything larger is not one.
    constexpr std::size_t MAX_FONT_BYTES = 32u << 20;
    std::string why;
    if (!AssetFiles::Read(file, fontBytes, why, MAX_FONT_BYTES)) {
        error = "cannot read the UI font " + file + " (" + why + ")";
        return false;
    }
    if (!TTF_WasInit()) {
        if (TTF_Init() != 0) {
            error = std::string("cannot start SDL_ttf: ") + TTF_GetError();
            return false;
        }
        startedTtf = true;
    }
    fontFile = file;
    // The family's own bold and italic faces, when they sit beside it.
    const std::string stem = file.size() > 4 && file.compare(file.size() - 4, 4, ".ttf") == 0
                                 ? file.substr(0, file.size() - 4)
                                 : std::string();
    const char* suffixes[4][2] = {
        {"", ""}, {"-Bold", "-Bold"}, {"-Oblique", "-Italic"}, {"-BoldOblique", "-BoldItalic"}};
    for (int style = 1; style < 4; ++style) {
        styleBytes[style].clear();
        for (const char* suffix : suffixes[style])
            if (!stem.empty() && AssetFiles::Exists(stem + suffix + ".ttf") &&
                AssetFiles::Read(stem + suffix + ".ttf", styleBytes[style], why, MAX_FONT_BYTES))
                break;
    }
    if (!FontAt(24)) {
        error = "cannot open the UI font " + file + ": " + TTF_GetError();
        fontFile.clear();
        return false;
    }
    return true;
}

_TTF_Font* GlyphAtlas::FontAt(int pixelSize, int style) {
    if (fontFile.empty()) return nullptr;
    style &= 3;
    const int key = pixelSize * 4 + style;
    if (auto it = fonts.find(key); it != fonts.end()) return it->second;
    // SDL_ttf reads the face from memory as it needs it: the bytes stay with the atlas.
    const std::string& bytes = styleBytes[style].empty() ? fontBytes : styleBytes[style];
    TTF_Font* font = TTF_OpenFontRW(SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size())), 1, pixelSize);
    if (font) {
        TTF_SetFontHinting(font, TTF_HINTING_LIGHT);
        if (style && styleBytes[style].empty())
            TTF_SetFontStyle(font, ((style & 1) ? TTF_STYLE_BOLD : 0) | ((style & 2) ? TTF_STYLE_ITALIC : 0));
    }
    fonts.emplace(key, font);
    return font;
}

void GlyphAtlas::Reset() {
    if (atlas.width != ATLAS_SIZE) atlas.Resize(ATLAS_SIZE, ATLAS_SIZE);
    // White everywhere so filtering at glyph edges never picks up black.
    for (std::size_t i = 0; i < atlas.rgba.size(); i += 4) {
        atlas.rgba[i] = atlas.rgba[i + 1] = atlas.rgba[i + 2] = 255;
        atlas.rgba[i + 3] = 0;
    }
    glyphs.clear();
    penX = penY = 1;
    rowHeight = 0;
    full = false;
    changed = true;
}

void GlyphAtlas::BeginFrame() {
    if (full) Reset();
}

int GlyphAtlas::LineSkip(int pixelSize) {
    pixelSize = std::clamp(pixelSize, MIN_PIXEL_SIZE, MAX_PIXEL_SIZE);
    TTF_Font* font = FontAt(pixelSize);
    return font ? TTF_FontLineSkip(font) : pixelSize;
}

int GlyphAtlas::Ascent(int pixelSize) {
    pixelSize = std::clamp(pixelSize, MIN_PIXEL_SIZE, MAX_PIXEL_SIZE);
    TTF_Font* font = FontAt(pixelSize);
    return font ? TTF_FontAscent(font) : pixelSize;
}

const GlyphAtlas::Glyph* GlyphAtlas::Find(char32_t codePoint, int pixelSize, int style) {
    pixelSize = std::clamp(pixelSize, MIN_PIXEL_SIZE, MAX_PIXEL_SIZE);
    style &= 3;
    std::uint64_t key = (static_cast<std::uint64_t>(pixelSize * 4 + style) << 32) | codePoint;
    // An entry with neither advance nor width records a glyph the font lacks, and the caller gets
    // null without asking the font again.
    if (auto it = glyphs.find(key); it != glyphs.end())
        return it->second.advance > 0 || it->second.width > 0 ? &it->second : nullptr;
    if (full) return nullptr;
    TTF_Font* font = FontAt(pixelSize, style);
    if (!font) return nullptr;
    Glyph g;
    int minX = 0, maxX = 0, minY = 0, maxY = 0, advance = 0;
    if (codePoint > 0xffff || !TTF_GlyphIsProvided32(font, codePoint) ||
        TTF_GlyphMetrics32(font, codePoint, &minX, &maxX, &minY, &maxY, &advance) != 0) {
        glyphs.emplace(key, g); // remembered as missing
        return nullptr;
    }
    g.advance = advance;
    SDL_Surface* surface = TTF_RenderGlyph32_Blended(font, codePoint, SDL_Color{255, 255, 255, 255});
    if (surface) {
        // In this format alpha is the top byte of each 32-bit pixel, which is what the copy below
        // shifts out.
        SDL_Surface* argb = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0);
        SDL_FreeSurface(surface);
        if (argb && argb->w > 0 && argb->h > 0) {
            // The row is used up: the pen returns to the left and moves down by the tallest glyph
            // of that row. The one-pixel gaps keep filtering from picking up a neighbour.
            if (penX + argb->w + 1 > ATLAS_SIZE) {
                penX = 1;
                penY += rowHeight + 1;
                rowHeight = 0;
            }
            if (penY + argb->h + 1 > ATLAS_SIZE || argb->w + 2 > ATLAS_SIZE) {
                // The glyph is not cached here, so it gets another try once the atlas has been
                // emptied.
                full = true;
                SDL_FreeSurface(argb);
                return nullptr;
            }
            SDL_LockSurface(argb);
            for (int y = 0; y < argb->h; ++y) {
                const auto* row = reinterpret_cast<const std::uint32_t*>(
                    static_cast<const std::uint8_t*>(argb->pixels) + y * argb->pitch);
                for (int x = 0; x < argb->w; ++x)
                    atlas.At(penX + x, penY + y)[3] = static_cast<std::uint8_t>(row[x] >> 24);
            }
            SDL_UnlockSurface(argb);
            const float inv = 1.0f / static_cast<float>(ATLAS_SIZE);
            g.width = argb->w;
            g.height = argb->h;
            g.u0 = static_cast<float>(penX) * inv;
            g.v0 = static_cast<float>(penY) * inv;
            g.u1 = static_cast<float>(penX + argb->w) * inv;
            g.v1 = static_cast<float>(penY + argb->h) * inv;
            penX += argb->w + 1;
            rowHeight = std::max(rowHeight, argb->h);
            changed = true;
        }
        if (argb) SDL_FreeSurface(argb);
    }
    // A glyph without pixels, such as a space, is still stored because its advance moves the pen.
    // The returned pointer holds until Reset, since adding entries to an unordered_map does not
    // move the existing ones.
    auto [it, inserted] = glyphs.emplace(key, g);
    return &it->second;
}

} // namespace platform
