#include "platform/render/gl/ui_draw_list.h"

#include "platform/core/game_object.h"
#include "platform/core/transform.h"
#include "platform/core/world.h"
#include "platform/render/gl/glyph_atlas.h"
#include "platform/render/gl/sprite_textures.h"
#include "platform/ui/canvas.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/dropdown.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/slider.h"
#include "platform/ui/sprite.h"
#include "platform/ui/toggle.h"
#include "platform/ui/ui_system.h"

#include <algorithm>
#include <cmath>

namespace platform {

namespace {

constexpr float TWO_PI = 6.28318530718f;

Vec4 ToVec(const Color& c) {
    return Vec4{c.r, c.g, c.b, c.a};
}

// Next code point of UTF-8 text at i (advancing i); malformed bytes read as U+FFFD.
char32_t NextCodePoint(std::string_view s, std::size_t& i) {
    // char may be signed, and then bytes from 0x80 up would compare as negative numbers.
    auto byte = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
    // The caller must pass i below s.size(). At least one byte is consumed per call, so loops over
    // a text end even on malformed input.
    unsigned char c = byte(i++);
    if (c < 0x80) return c;
    int extra = c >= 0xf0 ? 3 : c >= 0xe0 ? 2 : c >= 0xc0 ? 1 : -1;
    if (extra < 0) return 0xfffd;
    // The mask keeps the lead byte's payload: 0x1f, 0x0f or 0x07 for one, two or three following
    // bytes. C3 A9 gives 0x03, then 0x03 << 6 | 0x29 = 0xE9.
    char32_t cp = c & (0x3f >> extra);
    for (int k = 0; k < extra; ++k) {
        // The offending byte is not consumed, so it is read again as the start of the next
        // character.
        if (i >= s.size() || (byte(i) & 0xc0) != 0x80) return 0xfffd;
        cp = (cp << 6) | (byte(i++) & 0x3f);
    }
    return cp;
}

std::shared_ptr<const Sprite> MakeSprite(const char* name, Json recipe) {
    auto s = std::make_shared<Sprite>();
    s->name = name;
    // The size has to be read before the recipe is moved away on the next line.
    s->size = Vec2{recipe["size"][0].get<float>(), recipe["size"][1].get<float>()};
    s->recipe = std::move(recipe);
    return s;
}

} // namespace

UiDrawList::UiDrawList()
    : circle(MakeSprite("(circle)", Json{{"size", {64, 64}}, {"shape", "circle"}, {"fill", {1, 1, 1, 1}}})),
      frame(MakeSprite("(frame)", Json{{"size", {32, 32}},
                                       {"shape", "rounded_rect"},
                                       {"radius", 6},
                                       {"fill", {0.1, 0.1, 0.12, 0.9}},
                                       {"border", {{"width", 2}, {"color", {0.85, 0.85, 0.85, 1}}}},
                                       {"slice", {10, 10, 10, 10}}})),
      focusRing(MakeSprite("(focus)", Json{{"size", {32, 32}},
                                           {"shape", "rounded_rect"},
                                           {"radius", 8},
                                           {"fill", {1, 1, 1, 0}},
                                           {"border", {{"width", 3}, {"color", {1, 1, 1, 1}}}},
                                           {"slice", {10, 10, 10, 10}}})) {}

UiDrawList::~UiDrawList() = default;

void UiDrawList::Build(World& w, const CanvasScaler& s, SpriteTextures& textures, GlyphAtlas* glyphs) {
    world = &w;
    scaler = &s;
    sprites = &textures;
    font = glyphs && glyphs->isOpen() ? glyphs : nullptr;
    verts.clear();
    idx.clear();
    runs.clear();
    order.clear();
    canvases.clear();
    if (font) font->BeginFrame();
    // Full-screen videos first, fitted to the window with bars, under every canvas.
    const float windowW = 2 * s.offset.x + Canvas::REFERENCE_WIDTH * s.scale;
    const float windowH = 2 * s.offset.y + Canvas::REFERENCE_HEIGHT * s.scale;
    for (const VideoTarget& v : videos) {
        if (v.image || windowW <= 0 || windowH <= 0) continue;
        const float fit = std::min(windowW / v.aspect, windowH);
        const Rect box{(windowW - fit * v.aspect) * 0.5f, (windowH - fit) * 0.5f, fit * v.aspect, fit};
        Quad(box, Vec4{0, 1, 1, 0}, Vec4{1, 1, 1, 1}, v.texture);
    }
    for (GameObject* root : w.roots())
        FindCanvases(*root);
    std::sort(canvases.begin(), canvases.end(), [](const CanvasEntry& a, const CanvasEntry& b) {
        return a.sortingOrder != b.sortingOrder ? a.sortingOrder < b.sortingOrder : a.found < b.found;
    });
    for (const CanvasEntry& c : canvases)
        DrawTree(*c.object, 1.0f, Canvas::ReferenceRect());
}

void UiDrawList::FindCanvases(GameObject& object) {
    if (!object.activeInHierarchy()) return;
    // Only an enabled canvas ends the search; below a disabled one, the children are still looked
    // through.
    if (const Canvas* c = object.GetComponent<Canvas>(); c && c->enabled()) {
        canvases.push_back(CanvasEntry{c->sortingOrder, canvases.size(), &object});
        return; // canvases inside it are drawn as part of its tree
    }
    for (GameObject* child : object.children())
        FindCanvases(*child);
}

void UiDrawList::DrawTree(GameObject& object, float alpha, const Rect& parentRect) {
    if (!object.activeInHierarchy()) return;
    const Image* image = nullptr;
    const Text* text = nullptr;
    const RectTransform* rt = nullptr;
    bool widget = false;
    bool rootCanvas = false;
    for (const auto& c : object.components()) {
        const Component* comp = c.get();
        if (comp->destroying()) continue;
        if (auto* g = dynamic_cast<const CanvasGroup*>(comp)) {
            if (g->enabled()) alpha *= std::clamp(g->alpha, 0.0f, 1.0f);
        } else if (auto* i = dynamic_cast<const Image*>(comp)) {
            if (!image) image = i;
        } else if (auto* t = dynamic_cast<const Text*>(comp)) {
            if (!text) text = t;
        } else if (auto* r = dynamic_cast<const RectTransform*>(comp)) {
            if (!rt) rt = r;
        } else if (auto* canvas = dynamic_cast<const Canvas*>(comp)) {
            rootCanvas = rootCanvas || canvas->isRootCanvas();
        } else if (dynamic_cast<const Selectable*>(comp)) {
            widget = true;
        }
    }
    Rect rect = rootCanvas ? Canvas::ReferenceRect() : rt ? rt->ComputeRect(parentRect) : parentRect;
    const std::size_t firstVertex = verts.size();
    if (alpha > 0) {
        if (image && image->enabled()) {
            Vec4 color = Tint(object, ToVec(image->color));
            color.w *= alpha;
            if (color.w > 0) DrawImage(*image, rect, color);
            order.push_back(image);
        }
        if (text && text->enabled()) {
            Vec4 color = ToVec(text->color);
            color.w *= alpha;
            if (color.w > 0 && font && !text->text().empty()) {
                int pixelSize = static_cast<int>(std::lround(static_cast<float>(text->fontSize) * scaler->scale));
                DrawText(text->text(), scaler->CanvasToWindow(rect), pixelSize, text->alignment, color, text->richText);
            }
            order.push_back(text);
        }
        if (widget && object.children().empty()) DrawWidgets(object, rect, alpha);
    }
    for (GameObject* child : object.children())
        DrawTree(*child, alpha, rect);
    // The keyboard's and the controller's focus: a bright frame just outside the widget.
    if (const UiSystem* ui = world->Get<UiSystem>(); ui && ui->focused() == &object && alpha > 0)
        DrawSprite(focusRing, Rect{rect.x - 4, rect.y - 4, rect.width + 8, rect.height + 8},
                   Vec4{1, 0.85f, 0.2f, alpha}, 0, 1);
    if (!rootCanvas) ApplyLocalTransform(object, rt ? rt->pivot : Vec2{0.5f, 0.5f}, rect, firstVertex);
}

void UiDrawList::ApplyLocalTransform(const GameObject& object, Vec2 pivot, const Rect& canvasRect,
                                     std::size_t firstVertex) {
    // A widget's transform moves (in canvas pixels), turns and scales it with its children,
    // about its pivot: that is how tweened panels and buttons move.
    const Transform& t = object.transform();
    const Vec3 offset = t.localPosition(), scale = t.localScale();
    const Quat rotation = t.localRotation();
    // An identity transform would leave every vertex in place, so the loop is skipped.
    if (offset == Vec3{0, 0, 0} && scale == Vec3{1, 1, 1} && rotation == Quat{1, 0, 0, 0}) return;
    const Rect px = scaler->CanvasToWindow(canvasRect);
    // The pivot is a fraction of the rectangle, so 0.5, 0.5 is its middle.
    const Vec2 centre{px.x + pivot.x * px.width, px.y + pivot.y * px.height};
    const Vec2 shift = Vec2{offset.x, offset.y} * scaler->scale;
    // Only positions change, so the indices and runs already recorded stay valid.
    for (std::size_t i = firstVertex; i < verts.size(); ++i) {
        UiVertex& v = verts[i];
        // Scale is applied first, then rotation, then the shift. A vertex 10 to the right of the
        // pivot, at scale 2 and a quarter turn anticlockwise, ends 20 above it before the shift.
        // The resulting z is dropped.
        Vec3 d = rotation * (scale * Vec3{v.x - centre.x, v.y - centre.y, 0});
        v.x = centre.x + shift.x + d.x;
        v.y = centre.y + shift.y + d.y;
    }
}

// Objects without a Selectable keep their colour. Being not interactable is tested first, so it
// wins over being pressed.
Vec4 UiDrawList::Tint(const GameObject& object, Vec4 color) const {
    const Selectable* s = object.GetComponent<Selectable>();
    if (!s) return color;
    if (!s->IsInteractable()) return Vec4{Vec3{color} * 0.78f, color.w * 0.5f};
    // A world without a UiSystem simply has no pressed look. Either of the two pointers is enough
    // to darken the widget.
    if (const UiSystem* ui = world->Get<UiSystem>())
        if (ui->Pressed(0) == &object || ui->Pressed(UiSystem::RUNNER_POINTER) == &object)
            return Vec4{Vec3{color} * 0.78f, color.w};
    return color;
}

// A video takes the place of the sprite and fills the whole rectangle, so the image's fill
// settings have no effect on it.
void UiDrawList::DrawImage(const Image& image, const Rect& canvasRect, Vec4 color) {
    for (const VideoTarget& v : videos)
        if (v.image == &image) {
            Quad(scaler->CanvasToWindow(canvasRect), Vec4{0, 1, 1, 0}, color, v.texture);
            return;
        }
    DrawSprite(image.sprite, canvasRect, color, static_cast<int>(image.fillMethod), image.fillAmount());
}

// Without a sprite, the rectangle is a plain area of colour using WHITE_TEXTURE and no slice
// borders. fillMethod carries a FillMethod value as an int, and fill counts only when a method is
// set.
void UiDrawList::DrawSprite(const std::shared_ptr<const Sprite>& sprite, const Rect& canvasRect, Vec4 color,
                            int fillMethod, float fill) {
    Rect px = scaler->CanvasToWindow(canvasRect);
    if (px.width <= 0 || px.height <= 0) return;
    const FillMethod method = static_cast<FillMethod>(fillMethod);
    if (method != FillMethod::None && fill <= 0) return;
    std::uint32_t texture = WHITE_TEXTURE;
    Vec2 spriteSize{0, 0};
    Vec4 slice{0};
    if (sprite) {
        const SpriteTextures::Entry& e = sprites->Get(sprite, world->log);
        texture = e.id;
        spriteSize = e.picture.size;
        slice = e.picture.slice;
    } else {
        px = scaler->Bleed(canvasRect, px);
    }

    // A full circle needs no fan and goes on to the single quad further down.
    if (method == FillMethod::Radial360 && fill < 1) {
        // A fan from the centre, clockwise from the top, through the corners it passes.
        Vec2 c = px.center();
        Vec2 half{px.width * 0.5f, px.height * 0.5f};
        // Texture coordinates follow the position in the rectangle, so the fan cuts the picture
        // instead of bending it.
        auto vertexAt = [&](Vec2 p) {
            float u = (p.x - px.x) / px.width, v = (p.y - px.y) / px.height;
            return UiVertex{p.x, p.y, u, v, color.x, color.y, color.z, color.w};
        };
        // Sends a ray from the centre at an angle measured clockwise from the top and stops it at
        // the nearer side. In a 100 x 50 box, angle 0 has no x part, so that side counts as 1e30
        // away and the ray stops 25 up, at the middle of the top. The test also avoids dividing by
        // zero.
        auto edgePoint = [&](float angle) {
            Vec2 d{std::sin(angle), std::cos(angle)};
            float t = std::min(std::abs(d.x) > 1e-6f ? half.x / std::abs(d.x) : 1e30f,
                               std::abs(d.y) > 1e-6f ? half.y / std::abs(d.y) : 1e30f);
            return c + d * t;
        };
        const float end = fill * TWO_PI;
        const float corner = std::atan2(half.x, half.y);
        // These are the angles of the four corners, in rising order; a square gives 45, 135, 225
        // and 315 degrees.
        const float stops[] = {corner, TWO_PI * 0.5f - corner, TWO_PI * 0.5f + corner, TWO_PI - corner};
        UiVertex centre = vertexAt(c);
        float from = 0;
        // The fan needs a vertex at each corner it passes, or its outer edge would cut the corner
        // off. For a half-filled square, the loop adds 0 to 45 and 45 to 135 degrees, and the
        // triangle after it adds 135 to 180.
        for (float stop : stops) {
            if (stop >= end) break;
            Triangle(centre, vertexAt(edgePoint(from)), vertexAt(edgePoint(stop)), texture);
            from = stop;
        }
        Triangle(centre, vertexAt(edgePoint(from)), vertexAt(edgePoint(end)), texture);
        return;
    }

    // A horizontal fill is only a limit on x. Quad trims or drops what lies beyond it, so sliced
    // sprites are cut the same way as plain ones.
    const float clipX = method == FillMethod::Horizontal ? px.x + px.width * std::min(fill, 1.0f) : 1e30f;
    bool sliced = slice != Vec4{0} && method != FillMethod::Radial360;
    if (!sliced) {
        Quad(px, Vec4{0, 0, 1, 1}, color, texture, clipX);
        return;
    }
    // 9-slice: the borders keep their size (scaled with the canvas, shrunk when the rectangle
    // is smaller than both borders together), the middle stretches.
    float l = slice.x * scaler->scale, b = slice.y * scaler->scale, r = slice.z * scaler->scale,
          t = slice.w * scaler->scale;
    // Borders of 10 + 10 in a width of 15 shrink by 0.75 to 7.5 each, which leaves no middle. The
    // 1e-3 avoids a division by zero when an axis has no borders.
    float fx = std::min(1.0f, px.width / std::max(l + r, 1e-3f)),
          fy = std::min(1.0f, px.height / std::max(b + t, 1e-3f));
    l *= fx, r *= fx, b *= fy, t *= fy;
    const float xs[4] = {px.x, px.x + l, px.x + px.width - r, px.x + px.width};
    const float ys[4] = {px.y, px.y + b, px.y + px.height - t, px.y + px.height};
    // Texture cuts use the unscaled slice, so a shrunken border still shows its whole strip: 10 of
    // 32 pixels gives 0.3125.
    const float us[4] = {0, slice.x / spriteSize.x, 1 - slice.z / spriteSize.x, 1};
    const float vs[4] = {0, slice.y / spriteSize.y, 1 - slice.w / spriteSize.y, 1};
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 3; ++col) {
            Rect cell{xs[col], ys[row], xs[col + 1] - xs[col], ys[row + 1] - ys[row]};
            // The middle cells vanish when the borders fill the rectangle, and a slice side of 0
            // gives an empty row or column.
            if (cell.width <= 0 || cell.height <= 0) continue;
            Quad(cell, Vec4{us[col], vs[row], us[col + 1], vs[row + 1]}, color, texture, clipX);
        }
}

void UiDrawList::DrawWidgets(GameObject& object, const Rect& rect, float alpha) {
    auto withAlpha = [&](Vec4 c) { return Vec4{Vec3{c}, c.w * alpha}; };
    if (const Slider* s = object.GetComponent<Slider>(); s && s->enabled()) {
        float v = std::clamp(s->normalizedValue(), 0.0f, 1.0f);
        if (s->showHandle) {
            Rect track{rect.x, rect.y + rect.height * 0.35f, rect.width, rect.height * 0.3f};
            DrawSprite(nullptr, track, withAlpha(Tint(object, {0.25f, 0.25f, 0.28f, 0.9f})), 1, 1);
            DrawSprite(nullptr, Rect{track.x, track.y, track.width * v, track.height},
                       withAlpha(Tint(object, ToVec(s->fillColor))), 0, 1);
            float d = rect.height;
            DrawSprite(circle, Rect{rect.x + rect.width * v - d * 0.5f, rect.y, d, d},
                       withAlpha(Tint(object, {1, 1, 1, 1})), 0, 1);
        } else {
            // A gauge: the filled share inset in a dark track the height of the widget.
            float m = std::min(2.0f, rect.height * 0.2f);
            DrawSprite(nullptr, rect, withAlpha({0.05f, 0.05f, 0.06f, 0.85f}), 0, 1);
            DrawSprite(nullptr, Rect{rect.x + m, rect.y + m, (rect.width - 2 * m) * v, rect.height - 2 * m},
                       withAlpha(ToVec(s->fillColor)), 0, 1);
        }
        order.push_back(s);
    } else if (const Toggle* t = object.GetComponent<Toggle>(); t && t->enabled()) {
        float side = std::min(rect.width, rect.height);
        Rect box{rect.x, rect.y + (rect.height - side) * 0.5f, side, side};
        DrawSprite(frame, box, withAlpha(Tint(object, {1, 1, 1, 1})), 0, 1);
        if (t->isOn()) {
            float m = side * 0.25f;
            DrawSprite(nullptr, Rect{box.x + m, box.y + m, side - 2 * m, side - 2 * m},
                       withAlpha(Tint(object, {0.9f, 0.9f, 0.9f, 1})), 0, 1);
        }
        order.push_back(t);
    } else if (const Dropdown* d = object.GetComponent<Dropdown>(); d && d->enabled()) {
        DrawSprite(frame, rect, withAlpha(Tint(object, {1, 1, 1, 1})), 0, 1);
        if (font) {
            int pixelSize = static_cast<int>(std::lround(rect.height * 0.5f * scaler->scale));
            Rect label{rect.x + 10, rect.y, rect.width - 20 - rect.height * 0.5f, rect.height};
            if (!d->options().empty())
                DrawText(d->options()[static_cast<std::size_t>(d->value())], scaler->CanvasToWindow(label), pixelSize,
                         TextAnchor::MiddleLeft, withAlpha({1, 1, 1, 1}));
            DrawText("\u25BC", scaler->CanvasToWindow(Rect{rect.x, rect.y, rect.width - 8, rect.height}),
                     pixelSize * 2 / 3, TextAnchor::MiddleRight, withAlpha({1, 1, 1, 1}));
        }
        order.push_back(d);
    }
}

// Fills laid with one entry per code point, newlines included, so BreakLines can work on indices
// alone. The font must be set, since glyphs are looked up here.
void UiDrawList::LayOut(std::string_view text, int pixelSize, Vec4 color, bool rich) {
    laid.clear();
    const float scale = scaler && scaler->scale > 0 ? scaler->scale : 1.0f;
    if (rich) {
        // The base size is handed over in canvas units, and the loop below scales every span's
        // size back to window pixels. Alpha goes in as 1 because the inherited alpha is multiplied
        // in later; passing it here would count it twice.
        ParseRichText(text, Color{color.x, color.y, color.z, 1}, static_cast<float>(pixelSize) / scale, spans);
    } else {
        spans.clear();
        spans.push_back(RichSpan{0, text.size(), RICH_PLAIN, Color{1, 1, 1, 1}, static_cast<float>(pixelSize) / scale});
    }
    for (const RichSpan& span : spans) {
        const int size = rich ? std::clamp(static_cast<int>(std::lround(span.size * scale)), GlyphAtlas::MIN_PIXEL_SIZE,
                                           GlyphAtlas::MAX_PIXEL_SIZE)
                              : pixelSize;
        const Vec4 tint = rich ? Vec4{span.color.r, span.color.g, span.color.b, span.color.a * color.w} : color;
        // Span bounds are byte offsets. NextCodePoint moves i, so the loop has no step of its own.
        for (std::size_t i = span.begin; i < span.end;) {
            const char32_t cp = NextCodePoint(text, i);
            // A newline or a character the font lacks gets a null glyph and no advance, so it
            // takes up no width.
            const GlyphAtlas::Glyph* g = cp == '\n' ? nullptr : font->Find(cp, size, span.fontStyle);
            laid.push_back(LaidGlyph{cp, g, size, tint, g ? static_cast<float>(g->advance) : 0.0f});
        }
    }
}

// Lines: break at newlines, and at the last space before a word that would cross the right edge.
void UiDrawList::BreakLines(float maxWidth, int pixelSize) {
    lines.clear();
    // SIZE_MAX means that the current line has no space to break at yet.
    std::size_t lineStart = 0, lastSpace = SIZE_MAX;
    float width = 0, widthAtSpace = 0, widthAfterSpace = 0;
    for (std::size_t k = 0; k < laid.size(); ++k) {
        const LaidGlyph& g = laid[k];
        if (g.codePoint == '\n') {
            // The newline itself belongs to neither line. Two in a row give an empty line, which
            // still takes up height.
            lines.push_back(LineSpan{lineStart, k, width, 0, 0});
            lineStart = k + 1;
            width = 0;
            lastSpace = SIZE_MAX;
            continue;
        }
        if (g.codePoint == ' ') {
            // Both widths are needed: the line ends before the space, and the next one starts
            // after it.
            lastSpace = k;
            widthAtSpace = width;
            widthAfterSpace = width + g.advance;
        } else if (width + g.advance > maxWidth && lastSpace != SIZE_MAX) {
            // With advances of 10 and a limit of 50, "aa bbb" breaks at the third b: "aa" gets
            // width 20, the rest keeps 50 - 30 = 20, and adding that b makes 30. A word with no
            // space before it on the line is not split and runs past the edge.
            lines.push_back(LineSpan{lineStart, lastSpace, widthAtSpace, 0, 0});
            lineStart = lastSpace + 1;
            width -= widthAfterSpace;
            lastSpace = SIZE_MAX;
        }
        width += g.advance;
    }
    // The last line is always added, so even an empty text has one line.
    lines.push_back(LineSpan{lineStart, laid.size(), width, 0, 0});
    // Each line is as tall as its tallest size (the text's own size when it is empty).
    for (LineSpan& line : lines) {
        // A line with characters starts from 0, so smaller markup sizes can make it lower than the
        // base size.
        int tallest = line.begin < line.end ? 0 : pixelSize;
        for (std::size_t k = line.begin; k < line.end; ++k)
            tallest = std::max(tallest, laid[k].pixelSize);
        line.skip = static_cast<float>(font->LineSkip(tallest));
        // DrawText uses this ascent to lower smaller glyphs: a line ascent of 30 puts a glyph with
        // ascent 20 ten pixels further down.
        line.ascent = static_cast<float>(font->Ascent(tallest));
    }
}

// Expects a box in window pixels and a set font; the callers check for the font. The steps must
// run in this order, because each reads the vectors filled by the one before.
void UiDrawList::DrawText(std::string_view text, const Rect& box, int pixelSize, TextAnchor alignment, Vec4 color,
                          bool rich) {
    pixelSize = std::clamp(pixelSize, GlyphAtlas::MIN_PIXEL_SIZE, GlyphAtlas::MAX_PIXEL_SIZE);
    LayOut(text, pixelSize, color, rich);
    BreakLines(box.width, pixelSize);

    float total = 0;
    for (const LineSpan& line : lines)
        total += line.skip;
    // This relies on TextAnchor values running in rows of three: 5 gives column 2, row 1, which is
    // middle right.
    const int a = static_cast<int>(alignment);
    const int column = a % 3, row = a / 3; // 0 left / upper, 1 centre / middle, 2 right / lower
    // top is the upper edge of the whole block. For a box at 100 with height 50 and lines
    // totalling 20, the middle row gives 135, so the text spans 115 to 135.
    float top = row == 0 ? box.y + box.height : row == 1 ? box.y + (box.height + total) * 0.5f : box.y + total;
    // Starting each line on a whole pixel keeps glyphs from being smeared between neighbouring
    // pixels.
    top = std::round(top);
    for (const LineSpan& line : lines) {
        float x = column == 0   ? box.x
                  : column == 1 ? box.x + (box.width - line.width) * 0.5f
                                : box.x + box.width - line.width;
        x = std::round(x);
        for (std::size_t k = line.begin; k < line.end; ++k) {
            const LaidGlyph& lg = laid[k];
            const auto* g = static_cast<const GlyphAtlas::Glyph*>(lg.glyph);
            if (!g) continue;
            // Glyphs of a smaller size sit on the line's baseline.
            const float cellTop = top - (line.ascent - static_cast<float>(font->Ascent(lg.pixelSize)));
            // Spaces add no quad but still move x forward below.
            if (g->width > 0 && lg.codePoint != ' ')
                Quad(Rect{x, cellTop - static_cast<float>(g->height), static_cast<float>(g->width),
                          static_cast<float>(g->height)},
                     Vec4{g->u0, g->v1, g->u1, g->v0}, lg.color, FONT_TEXTURE);
            x += static_cast<float>(g->advance);
        }
        top -= line.skip;
    }
}

// Only neighbouring draws with the same texture are merged. Sorting by texture would save runs but
// change what covers what. It must be called before new indices are added, because a new run
// starts at the current end of idx.
void UiDrawList::Use(std::uint32_t texture) {
    if (runs.empty() || runs.back().texture != texture)
        runs.push_back(UiBatch{texture, static_cast<std::uint32_t>(idx.size()), 0});
}

void UiDrawList::Quad(Rect px, Vec4 uv, Vec4 color, std::uint32_t texture, float clipMaxX) {
    if (px.x >= clipMaxX) return;
    if (px.x + px.width > clipMaxX) {
        // The texture is cut by the same share as the width: 100 wide and clipped at 25 keeps 0.25
        // of the u range. The checks above make sure the width is positive here.
        float keep = (clipMaxX - px.x) / px.width;
        uv.z = uv.x + (uv.z - uv.x) * keep;
        px.width = clipMaxX - px.x;
    }
    Use(texture);
    auto base = static_cast<std::uint32_t>(verts.size());
    float x1 = px.x + px.width, y1 = px.y + px.height;
    // Corners go anticlockwise from the bottom left, and the two triangles below share the
    // diagonal from corner 0 to corner 2.
    verts.push_back(UiVertex{px.x, px.y, uv.x, uv.y, color.x, color.y, color.z, color.w});
    verts.push_back(UiVertex{x1, px.y, uv.z, uv.y, color.x, color.y, color.z, color.w});
    verts.push_back(UiVertex{x1, y1, uv.z, uv.w, color.x, color.y, color.z, color.w});
    verts.push_back(UiVertex{px.x, y1, uv.x, uv.w, color.x, color.y, color.z, color.w});
    for (std::uint32_t k : {0u, 1u, 2u, 0u, 2u, 3u})
        idx.push_back(base + k);
    // Use has made sure that a run exists and that it has this texture.
    runs.back().indexCount += 6;
}

// Takes finished vertices and applies no clip limit. Vertices are not shared between calls, so
// each triangle of a fan stores its own copy of the centre.
void UiDrawList::Triangle(const UiVertex& a, const UiVertex& b, const UiVertex& c, std::uint32_t texture) {
    Use(texture);
    auto base = static_cast<std::uint32_t>(verts.size());
    verts.push_back(a);
    verts.push_back(b);
    verts.push_back(c);
    for (std::uint32_t k : {0u, 1u, 2u})
        idx.push_back(base + k);
    runs.back().indexCount += 3;
}

} // namespace platform
