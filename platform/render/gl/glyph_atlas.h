#pragma once

#include "platform/render/pixel_image.h"

#include <cstdint>
#include <map>
#include <string>
#include <unordered_map>

struct _TTF_Font;

namespace platform {

// UI text glyphs, rendered by SDL2_ttf from one TrueType font into a single atlas picture at
// the pixel sizes the frame asks for. Glyphs are added on first use; when the atlas is full it
// is emptied at the start of the next frame (BeginFrame) and refilled. The atlas is white with
// the glyph coverage in alpha, rows from the top down (v grows downwards). Sizes in pixels.
// Bold and italic come from the font's sibling files when they exist (DejaVuSans-Bold.ttf
// beside DejaVuSans.ttf), else from SDL_ttf's drawn styles. Styles are RichFontStyle bits.
class GlyphAtlas {
public:
    static constexpr int ATLAS_SIZE = 1024;
    static constexpr int MIN_PIXEL_SIZE = 4;
    static constexpr int MAX_PIXEL_SIZE = 200;

    struct Glyph {
        float u0 = 0, v0 = 0, u1 = 0, v1 = 0; // atlas rectangle, v0 at the glyph's top
        int width = 0, height = 0;            // pixels of the rendered cell (line height tall)
        int advance = 0;                      // pixels to the next pen position
    };

    GlyphAtlas();
    ~GlyphAtlas();
    GlyphAtlas(const GlyphAtlas&) = delete;
    GlyphAtlas& operator=(const GlyphAtlas&) = delete;

    // Opens the font, a file of the assets (starting SDL_ttf if needed); false with the reason in
    // error.
    [[nodiscard]] bool Open(const std::string& fontFile, std::string& error);
    bool isOpen() const { return !fontFile.empty(); }

    // Empties a full atlas; call once a frame before any Find.
    void BeginFrame();
    // The glyph of a code point at a pixel size (clamped), or null when the font has no such
    // glyph or the atlas is full for this frame.
    const Glyph* Find(char32_t codePoint, int pixelSize, int style = 0);
    // Distance between baselines, in pixels.
    int LineSkip(int pixelSize);
    // From the top of a glyph's cell down to its baseline, in pixels.
    int Ascent(int pixelSize);

    const PixelImage& image() const { return atlas; }
    // The atlas changed since the last ClearDirty (the renderer uploads it then).
    bool dirty() const { return changed; }
    void ClearDirty() { changed = false; }

private:
    _TTF_Font* FontAt(int pixelSize, int style = 0);
    void Reset();

    std::string fontFile;
    // The font files' bytes by style bits (read through the asset file system); empty where
    // SDL_ttf draws the style.
    std::string fontBytes;
    std::string styleBytes[4];
    bool startedTtf = false;
    std::map<int, _TTF_Font*> fonts;
    std::unordered_map<std::uint64_t, Glyph> glyphs;
    PixelImage atlas;
    int penX = 1, penY = 1, rowHeight = 0;
    bool full = false;
    bool changed = true;
};

} // namespace platform
