#pragma once

#include "platform/core/math.h"
#include "platform/render/canvas_scaler.h"
#include "platform/ui/rect.h"
#include "platform/ui/rich_text.h"
#include "platform/ui/text.h"

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

namespace platform {

class Component;
class GameObject;
class GlyphAtlas;
class Image;
class Sprite;
class SpriteTextures;
class World;

struct UiVertex {
    float x, y; // window pixels, origin bottom-left
    float u, v;
    float r, g, b, a;
};

// A run of triangles drawn with one texture.
struct UiBatch {
    std::uint32_t texture = 0;
    std::uint32_t firstIndex = 0;
    std::uint32_t indexCount = 0;
};

// Turns every canvas of a world into textured triangles in window pixels, ready to draw in
// order (CPU side; the renderer uploads and draws them). Canvases go by sortingOrder (ties in
// hierarchy order), each tree depth first, parents before children; on one object the Image
// comes before the Text. Images draw their sprite (stretched, or 9-sliced when the sprite has
// slice borders) tinted by their colour and cut by fillAmount; Texts are laid out with word
// wrap inside their rectangle at fontSize scaled to the window; a Slider, Toggle or Dropdown
// with no child objects draws a plain look of its own (track and handle, check box, value
// label; a drop-down's open list is a canvas of its own). Alphas of CanvasGroups multiply down the tree, the same as
// Graphic::EffectiveColor, without a walk up the parents for every widget. Selectables tint
// their own Image darker while pressed and fade it while not interactable. A widget's transform
// (local position in canvas pixels, rotation, scale) moves, turns and scales it with its
// children about its pivot. The buffers are reused: a steady frame does not allocate.
class UiDrawList {
public:
    static constexpr std::uint32_t WHITE_TEXTURE = 0;
    static constexpr std::uint32_t FONT_TEXTURE = 1;
    // Video pictures get ids from here up (the renderer keeps their textures).
    static constexpr std::uint32_t FIRST_VIDEO_TEXTURE = 0x40000000;

    // A video picture for this frame: into an Image (drawn in its place instead of its sprite),
    // or over the whole screen under every canvas (image null), keeping its aspect.
    struct VideoTarget {
        const Image* image = nullptr;
        std::uint32_t texture = 0;
        float aspect = 16.0f / 9.0f; // width / height of the picture
    };
    std::vector<VideoTarget> videos; // set before Build
    UiDrawList();
    ~UiDrawList();

    // font may be null (no text is drawn then).
    void Build(World& world, const CanvasScaler& scaler, SpriteTextures& sprites, GlyphAtlas* font);

    const std::vector<UiVertex>& vertices() const { return verts; }
    const std::vector<std::uint32_t>& indices() const { return idx; }
    const std::vector<UiBatch>& batches() const { return runs; }
    // The graphics and widgets in the order they were drawn.
    const std::vector<const Component*>& drawOrder() const { return order; }

private:
    struct CanvasEntry {
        int sortingOrder;
        std::size_t found;
        GameObject* object;
    };
    // One glyph to lay out: the visible characters of a text with their look.
    struct LaidGlyph {
        char32_t codePoint;
        const void* glyph; // GlyphAtlas::Glyph, null when the font has none
        int pixelSize;
        Vec4 color;
        float advance;
    };
    struct LineSpan {
        std::size_t begin, end; // into laid
        float width;
        float skip, ascent; // of the line's tallest size
    };

    void FindCanvases(GameObject& object);
    void DrawTree(GameObject& object, float alpha, const Rect& parentRect);
    void ApplyLocalTransform(const GameObject& object, Vec2 pivot, const Rect& canvasRect, std::size_t firstVertex);
    void DrawImage(const Image& image, const Rect& canvasRect, Vec4 color);
    void DrawSprite(const std::shared_ptr<const Sprite>& sprite, const Rect& canvasRect, Vec4 color, int fillMethod,
                    float fill);
    void DrawWidgets(GameObject& object, const Rect& rect, float alpha);
    // rich: the text's markup sets bold, italic, colour and size instead of showing.
    void DrawText(std::string_view text, const Rect& windowRect, int pixelSize, TextAnchor alignment, Vec4 color,
                  bool rich = false);
    void LayOut(std::string_view text, int pixelSize, Vec4 color, bool rich);
    void BreakLines(float maxWidth, int pixelSize);
    void Quad(Rect px, Vec4 uv, Vec4 color, std::uint32_t texture, float clipMaxX = 1e30f);
    void Triangle(const UiVertex& a, const UiVertex& b, const UiVertex& c, std::uint32_t texture);
    void Use(std::uint32_t texture);
    Vec4 Tint(const GameObject& object, Vec4 color) const;

    World* world = nullptr;
    const CanvasScaler* scaler = nullptr;
    SpriteTextures* sprites = nullptr;
    GlyphAtlas* font = nullptr;
    std::vector<UiVertex> verts;
    std::vector<std::uint32_t> idx;
    std::vector<UiBatch> runs;
    std::vector<const Component*> order;
    std::vector<CanvasEntry> canvases;
    std::vector<LineSpan> lines;
    std::vector<RichSpan> spans;
    std::vector<LaidGlyph> laid;
    std::shared_ptr<const Sprite> circle;
    std::shared_ptr<const Sprite> frame;
    std::shared_ptr<const Sprite> focusRing; // a bright border only, around the focused widget
};

} // namespace platform
