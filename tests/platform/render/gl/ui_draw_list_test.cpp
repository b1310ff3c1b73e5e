#include "platform/render/gl/ui_draw_list.h"

#include "platform/core/world.h"
#include "platform/render/canvas_scaler.h"
#include "platform/render/gl/glyph_atlas.h"
#include "platform/render/gl/renderer.h"
#include "platform/render/gl/sprite_textures.h"
#include "platform/ui/canvas.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/registration.h"
#include "platform/ui/slider.h"
#include "platform/ui/sprite.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_system.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace platform;

namespace {

TEST(CanvasScaler, KeepsTheReferenceAspectByMatchingTheTighterSide) {
    struct Case {
        int w, h;
        float scale;
        Vec2 offset;
        bool matchesHeight;
    };
    // The canvas is 1280 x 720 and the smaller of the two side ratios becomes the scale. For 2560
    // x 720 the ratios are 2 and 1, so the scale is 1 and the spare 1280 px split into 640 on each
    // side. For 720 x 1280 the width ratio 0.5625 wins, the canvas is 405 px tall and (1280 - 405)
    // / 2 = 437.5 px stay free above and below. Equal ratios count as matching the height.
    const Case cases[] = {
        {1280, 720, 1, {0, 0}, true},
        {1920, 1080, 1.5f, {0, 0}, true},
        {2560, 720, 1, {640, 0}, true},           // wide phone: full height, centred
        {720, 1280, 0.5625f, {0, 437.5f}, false}, // portrait: full width
        {640, 360, 0.5f, {0, 0}, true},
    };
    for (const Case& c : cases) {
        CanvasScaler s = CanvasScaler::Fit(c.w, c.h);
        EXPECT_FLOAT_EQ(s.scale, c.scale) << c.w << "x" << c.h;
        EXPECT_NEAR(s.offset.x, c.offset.x, 1e-3f) << c.w << "x" << c.h;
        EXPECT_NEAR(s.offset.y, c.offset.y, 1e-3f) << c.w << "x" << c.h;
        EXPECT_EQ(s.matchesHeight, c.matchesHeight);
        // The pointer maps back: the window's top-left pixel is the canvas's top-left corner
        // (shifted by the bars).
        Vec2 topLeft = s.WindowToCanvas({c.offset.x, c.offset.y});
        // Window y runs down while canvas y runs up, so the top edge maps to the full reference
        // height and not to 0.
        EXPECT_NEAR(topLeft.x, 0, 1e-3f);
        EXPECT_NEAR(topLeft.y, Canvas::REFERENCE_HEIGHT, 1e-3f);
    }
}

// With a notch or rounded corners the canvas fits the safe part of the window: on a 19.5:9
// phone and a 4:3 tablet, with the notch on either side, the whole canvas lies inside the safe
// area and fills it on the tighter side; insets that leave nothing are ignored.
TEST(CanvasScaler, FitsTheCanvasInsideTheSafeArea) {
    struct Case {
        int w, h;
        ScreenInsets safe;
        float scale;
        Vec2 offset;
    };
    const Case cases[] = {
        {2340, 1080, {120, 0, 0, 40}, 1040.0f / 720, {120 + (2220 - 1280 * 1040.0f / 720) / 2, 40}},
        {2340, 1080, {0, 0, 120, 40}, 1040.0f / 720, {(2220 - 1280 * 1040.0f / 720) / 2, 40}},
        {1440, 1080, {100, 0, 0, 0}, 1340.0f / 1280, {100, (1080 - 720 * 1340.0f / 1280) / 2}},
        {1440, 1080, {0, 0, 100, 0}, 1340.0f / 1280, {0, (1080 - 720 * 1340.0f / 1280) / 2}},
        {1280, 720, {0, 60, 0, 0}, 660.0f / 720, {(1280 - 1280 * 660.0f / 720) / 2, 0}}, // a status bar
        {1280, 720, {700, 0, 700, 0}, 1, {0, 0}},                                        // nothing left: ignored
    };
    for (const Case& c : cases) {
        const CanvasScaler s = CanvasScaler::Fit(c.w, c.h, c.safe);
        const std::string at = std::to_string(c.w) + "x" + std::to_string(c.h) + " L" +
                               std::to_string(int(c.safe.left)) + " R" + std::to_string(int(c.safe.right));
        EXPECT_NEAR(s.scale, c.scale, 1e-4f) << at;
        EXPECT_NEAR(s.offset.x, c.offset.x, 1e-2f) << at;
        EXPECT_NEAR(s.offset.y, c.offset.y, 1e-2f) << at;
        if (c.safe.left + c.safe.right < c.w) {
            const Rect r = s.CanvasToWindow(Rect{0, 0, Canvas::REFERENCE_WIDTH, Canvas::REFERENCE_HEIGHT});
            EXPECT_GE(r.x, c.safe.left - 1e-3f) << at;
            EXPECT_LE(r.x + r.width, c.w - c.safe.right + 1e-3f) << at;
            EXPECT_GE(r.y, c.safe.bottom - 1e-3f) << at;
            EXPECT_LE(r.y + r.height, c.h - c.safe.top + 1e-3f) << at;
        }
        // A tap on the canvas's top-left corner (top-left window pixels) finds that corner.
        const Vec2 corner = s.CanvasToWindow(Vec2{0, Canvas::REFERENCE_HEIGHT});
        const Vec2 back = s.WindowToCanvas({corner.x, static_cast<float>(c.h) - corner.y});
        EXPECT_NEAR(back.x, 0, 1e-2f) << at;
        EXPECT_NEAR(back.y, Canvas::REFERENCE_HEIGHT, 1e-2f) << at;
    }
}

// A world with the UI types and sprites, and the draw list built at a window size.
class UiDrawListTest : public ::testing::Test {
protected:
    UiDrawListTest() {
        world.log.SetConsole(false);
        world.log.StartCapture();
        RegisterUiTypes(world.types);
        RegisterUiAssets(world.assets);
        ui = &world.AddService<UiSystem>(world);
    }
    GameObject& MakeCanvas(const char* name, int sortingOrder = 0) {
        GameObject& o = world.CreateObject(name);
        o.AddComponent<Canvas>().sortingOrder = sortingOrder;
        o.AddComponent<RectTransform>();
        return o;
    }
    // Anchored and pivoted at the bottom-left corner of the parent.
    GameObject& MakeWidget(const char* name, GameObject& parent, Rect r) {
        GameObject& o = world.CreateObject(name, &parent);
        auto& rt = o.AddComponent<RectTransform>();
        rt.anchorMin = rt.anchorMax = rt.pivot = Vec2{0, 0};
        rt.anchoredPosition = r.min();
        rt.sizeDelta = Vec2{r.width, r.height};
        o.AddComponent<Image>();
        return o;
    }
    void Build(int w = 1280, int h = 720, bool withFont = false) {
        if (withFont && !font.isOpen()) {
            std::string error;
            ASSERT_TRUE(font.Open(Renderer::DefaultFont(), error)) << error;
        }
        list.Build(world, CanvasScaler::Fit(w, h), sprites, withFont ? &font : nullptr);
    }
    // Bounding box of the vertices of batch i (window pixels).
    Rect Bounds(std::size_t firstVertex, std::size_t count) const {
        Vec2 lo{1e9f}, hi{-1e9f};
        for (std::size_t i = firstVertex; i < firstVertex + count; ++i) {
            lo = glm::min(lo, Vec2{list.vertices()[i].x, list.vertices()[i].y});
            hi = glm::max(hi, Vec2{list.vertices()[i].x, list.vertices()[i].y});
        }
        return Rect{lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
    }
    Rect AllBounds() const { return Bounds(0, list.vertices().size()); }
    static void ExpectNear(const Rect& a, const Rect& b) {
        EXPECT_NEAR(a.x, b.x, 0.01f);
        EXPECT_NEAR(a.y, b.y, 0.01f);
        EXPECT_NEAR(a.width, b.width, 0.01f);
        EXPECT_NEAR(a.height, b.height, 0.01f);
    }
    std::vector<std::string> Order() const {
        std::vector<std::string> names;
        for (const Component* c : list.drawOrder())
            names.push_back(c->gameObject().name());
        return names;
    }
    std::shared_ptr<const Sprite> SpriteNamed(const char* name) { return world.assets.Get<Sprite>("sprite", name); }

    World world;
    UiSystem* ui = nullptr;
    UiDrawList list;
    // Lives as long as the fixture, so what it learns about a sprite in one Build still holds in
    // the next.
    SpriteTextures sprites;
    GlyphAtlas font;
};

TEST_F(UiDrawListTest, AnchoredRectanglesLandOnScaledWindowPixels) {
    GameObject& canvas = MakeCanvas("Canvas");
    MakeWidget("Health", canvas, Rect{20, 20, 256, 24});
    Build(1920, 1080);
    // At scale 1.5 the position 20 becomes 30 and the size 256 x 24 becomes 384 x 36.
    EXPECT_EQ(AllBounds(), (Rect{30, 30, 384, 36}));

    // Top-right anchoring on a wide window: the canvas is centred between bars.
    world.Find("/Canvas/Health")->GetComponent<RectTransform>()->anchorMin = Vec2{1, 1};
    world.Find("/Canvas/Health")->GetComponent<RectTransform>()->anchorMax = Vec2{1, 1};
    Build(2560, 720);
    // The pivot is still bottom-left, so the widget starts 20 px right of and above the canvas's
    // top-right corner. It lies outside the canvas and is neither clipped nor moved back.
    EXPECT_EQ(AllBounds(), (Rect{640 + 1280 + 20, 720 + 20, 256, 24}));
}

TEST_F(UiDrawListTest, AWidgetsTransformMovesTurnsAndScalesItWithItsChildrenAboutItsPivot) {
    GameObject& canvas = MakeCanvas("Canvas");
    GameObject& panel = MakeWidget("Panel", canvas, Rect{100, 100, 200, 100});
    MakeWidget("Button", panel, Rect{0, 0, 50, 20});
    // anchoredPosition places the pivot, so both must change together to leave the panel where it
    // was, at 100 to 300 by 100 to 200.
    panel.GetComponent<RectTransform>()->pivot = Vec2{0.5f, 0.5f}; // centre (200, 150)
    panel.GetComponent<RectTransform>()->anchoredPosition = Vec2{200, 150};
    Build();
    const Rect rest = AllBounds();
    ExpectNear(rest, Rect{100, 100, 200, 100});

    panel.transform().SetLocalPosition(Vec3{-30, 40, 0}); // canvas pixels, at window scale 1.5
    Build(1920, 1080);
    ExpectNear(AllBounds(), Rect{(100 - 30) * 1.5f, (100 + 40) * 1.5f, 300, 150});

    panel.transform().SetLocalPosition(Vec3{0, 0, 0});
    panel.transform().SetLocalScale(Vec3{0.5f, 2, 1});
    Build();
    // Scaling keeps the centre (200, 150): the width halves to 100 and starts at 200 - 50, the
    // height doubles to 200 and starts at 150 - 100.
    ExpectNear(AllBounds(), Rect{150, 50, 100, 200});

    panel.transform().SetLocalScale(Vec3{1, 1, 1});
    panel.transform().SetLocalEulerAngles(Vec3{0, 0, 90}); // a quarter turn about the centre
    Build();
    // The quarter turn swaps width and height and so gives the same box as the scaling above. Only
    // the child's corner below tells the two apart.
    ExpectNear(AllBounds(), Rect{150, 50, 100, 200});
    // The child's corner (100, 100) turns counter-clockwise to (250, 50).
    EXPECT_NEAR(list.vertices()[4].x, 250, 0.01f);
    // Vertex 4 opens the Button's quad, after the Panel's four. Its corner lies at (-100, -50)
    // from the pivot, which turns to (50, -100) and lands on (250, 50).
    EXPECT_NEAR(list.vertices()[4].y, 50, 0.01f);
}

TEST_F(UiDrawListTest, FullCanvasBackgroundsStretchOverTheBars) {
    GameObject& canvas = MakeCanvas("Canvas");
    GameObject& cover = MakeWidget("Cover", canvas, Rect{0, 0, 0, 0});
    auto* rt = cover.GetComponent<RectTransform>();
    // Anchors on opposite corners with a zero sizeDelta make the rectangle exactly as large as the
    // canvas.
    rt->anchorMin = Vec2{0, 0};
    rt->anchorMax = Vec2{1, 1};
    Build(2560, 720);
    // The canvas itself covers only x from 640 to 1920 here. A rectangle that fills it is widened
    // to the whole window, so the bars do not show bare.
    EXPECT_EQ(AllBounds(), (Rect{0, 0, 2560, 720}));
}

TEST_F(UiDrawListTest, DrawsCanvasesBySortingOrderThenTheTreeDepthFirst) {
    // Top is created first but has the higher sorting order, so it must still be drawn after Hud.
    GameObject& top = MakeCanvas("Top", 5);
    GameObject& hud = MakeCanvas("Hud", -1);
    GameObject& panel = MakeWidget("Panel", hud, Rect{0, 0, 400, 400});
    MakeWidget("Icon", panel, Rect{10, 10, 50, 50});
    // Two separate ways to be left out: an inactive object here, a disabled Image on an active
    // object next.
    MakeWidget("Hidden", panel, Rect{0, 0, 10, 10}).SetActive(false);
    MakeWidget("Off", panel, Rect{0, 0, 10, 10}).GetComponent<Image>()->SetEnabled(false);
    MakeWidget("Label", hud, Rect{0, 0, 100, 20});
    MakeWidget("Pause", top, Rect{100, 100, 60, 60});
    GameObject& nested = MakeCanvas("Nested", 100);
    // As a child of Panel the canvas is drawn at its place in the tree. Its order of 100 does not
    // lift Inner above Label.
    nested.SetParent(&panel, false);
    MakeWidget("Inner", nested, Rect{20, 20, 10, 10});
    Build();
    EXPECT_EQ(Order(), (std::vector<std::string>{"Panel", "Icon", "Inner", "Label", "Pause"}));

    // The last thing drawn at a point is what the pointer hits there.
    GameObject& cover = MakeWidget("Cover", hud, Rect{0, 0, 400, 400});
    Build();
    EXPECT_EQ(Order().back(), "Pause");
    // Panel, Icon, Inner and Cover all contain (25, 25), and Cover wins as the last child of Hud.
    // At (120, 120) Cover is beaten by Pause, whose canvas is drawn later.
    EXPECT_EQ(ui->Raycast({25, 25}), &cover);
    EXPECT_EQ(ui->Raycast({120, 120}), world.Find("/Top/Pause"));
}

TEST_F(UiDrawListTest, CanvasGroupAlphasMultiplyLikeEffectiveColor) {
    GameObject& canvas = MakeCanvas("Canvas");
    canvas.AddComponent<CanvasGroup>().alpha = 0.5f;
    GameObject& panel = MakeWidget("Panel", canvas, Rect{0, 0, 100, 100});
    panel.AddComponent<CanvasGroup>().alpha = 0.4f;
    GameObject& icon = MakeWidget("Icon", panel, Rect{0, 0, 10, 10});
    icon.GetComponent<Image>()->color = Color{1, 1, 1, 0.5f};
    GameObject& gone = MakeWidget("Gone", canvas, Rect{0, 0, 10, 10});
    auto& off = gone.AddComponent<CanvasGroup>();
    off.alpha = 0;
    Build();
    ASSERT_EQ(list.vertices().size(), 8u); // Panel and Icon; the invisible group draws nothing
    // Vertex 0 belongs to Panel, with 0.5 * 0.4 = 0.2, and vertex 4 to Icon, with 0.5 * 0.4 * 0.5
    // = 0.1. The list must agree with what the component itself reports.
    EXPECT_FLOAT_EQ(list.vertices()[0].a, panel.GetComponent<Image>()->EffectiveColor().a);
    EXPECT_FLOAT_EQ(list.vertices()[4].a, icon.GetComponent<Image>()->EffectiveColor().a);
    EXPECT_FLOAT_EQ(list.vertices()[4].a, 0.1f);
}

TEST_F(UiDrawListTest, FillAmountCutsHorizontallyAndRadially) {
    GameObject& canvas = MakeCanvas("Canvas");
    Image& bar = *MakeWidget("Bar", canvas, Rect{100, 100, 200, 20}).GetComponent<Image>();
    bar.fillMethod = FillMethod::Horizontal;
    bar.SetFillAmount(0.25f);
    Build();
    EXPECT_EQ(AllBounds(), (Rect{100, 100, 50, 20}));
    // The texture coordinate stops at 0.25 as well, so the picture is cut off and not squeezed
    // into the shorter bar.
    EXPECT_FLOAT_EQ(std::max_element(list.vertices().begin(), list.vertices().end(),
                                     [](const UiVertex& a, const UiVertex& b) { return a.u < b.u; })
                        ->u,
                    0.25f);

    // Radial, clockwise from the top: half is the right half, a quarter the top-right quarter.
    bar.fillMethod = FillMethod::Radial360;
    bar.SetFillAmount(0.5f);
    Build();
    ExpectNear(AllBounds(), Rect{200, 100, 100, 20});
    bar.SetFillAmount(0.25f);
    Build();
    // The quarter keeps only what lies right of the centre x = 200 and above the centre y = 110.
    ExpectNear(AllBounds(), Rect{200, 110, 100, 10});
    bar.SetFillAmount(0);
    Build();
    // An empty fill must emit no vertices at all, not a quad of zero size.
    EXPECT_TRUE(list.vertices().empty());
    bar.SetFillAmount(1);
    Build();
    EXPECT_EQ(AllBounds(), (Rect{100, 100, 200, 20}));
}

TEST_F(UiDrawListTest, ASliderWithoutItsHandleIsAGaugeOfItsValue) {
    GameObject& canvas = MakeCanvas("Canvas");
    GameObject& bar = world.CreateObject("Health", &canvas);
    auto& rt = bar.AddComponent<RectTransform>();
    rt.anchorMin = rt.anchorMax = rt.pivot = Vec2{0, 0};
    rt.anchoredPosition = Vec2{100, 100};
    rt.sizeDelta = Vec2{200, 20};
    Slider& health = bar.AddComponent<Slider>();
    health.SetMaxValue(100);
    health.SetValue(25);
    health.interactable = false;
    health.showHandle = false;
    health.fillColor = Color{0.8f, 0.1f, 0.1f, 1};
    Build();
    // The dark track over the whole widget, then a quarter filled inside its 2 px border, in
    // the fill colour undimmed although the player cannot drag it; no knob past its edges.
    ASSERT_EQ(list.vertices().size(), 8u);
    ExpectNear(Bounds(0, 4), Rect{100, 100, 200, 20});
    // Inside the border 196 x 16 px remain, and 25 of 100 fills 196 * 0.25 = 49 px of that width.
    ExpectNear(Bounds(4, 4), Rect{102, 102, 49, 16});
    EXPECT_FLOAT_EQ(list.vertices()[4].r, 0.8f);
    EXPECT_FLOAT_EQ(list.vertices()[4].a, 1);

    health.showHandle = true; // a settings slider keeps its knob at the value
    Build();
    ASSERT_EQ(list.vertices().size(), 12u);
    // The knob is a square as tall as the widget, centred at 100 + 200 * 0.25 = 150, so it spans
    // 140 to 160. It is drawn last, over track and fill.
    ExpectNear(Bounds(8, 4), Rect{140, 100, 20, 20});
}

TEST_F(UiDrawListTest, SlicedSpritesKeepTheirCornersAndBadSpritesFallBack) {
    GameObject& canvas = MakeCanvas("Canvas");
    Image& button = *MakeWidget("Button", canvas, Rect{0, 0, 200, 60}).GetComponent<Image>();
    button.sprite = SpriteNamed("Button");
    ASSERT_TRUE(button.sprite);
    Build();
    // A sliced sprite becomes a grid of nine quads, starting with the bottom row from left to
    // right. Only the middle column stretches: 200 - 2 * 16 = 168 px.
    ASSERT_EQ(list.vertices().size(), 9u * 4);
    EXPECT_EQ(Bounds(0, 4), (Rect{0, 0, 16, 16})); // bottom-left corner at its own size
    EXPECT_EQ(Bounds(4, 4), (Rect{16, 0, 168, 16}));
    EXPECT_GE(list.batches()[0].texture, SpriteTextures::FIRST_ID);

    auto broken = std::make_shared<Sprite>();
    broken->name = "Broken";
    broken->size = Vec2{8, 8};
    // The shape is not one the rasteriser knows, so no texture can be made and the image falls
    // back to a single quad.
    broken->recipe = Json{{"size", {8, 8}}, {"shape", "blob"}};
    button.sprite = broken;
    // Built twice on purpose: the failure must be reported once, not again on every frame that
    // draws the sprite.
    Build();
    Build();
    EXPECT_EQ(list.vertices().size(), 4u);
    int warnings = 0;
    for (const LogLine& l : world.log.Captured())
        warnings += l.msg.find("Broken") != std::string::npos;
    EXPECT_EQ(warnings, 1);
}

TEST_F(UiDrawListTest, TextFollowsAlignmentSizeAndWraps) {
    GameObject& canvas = MakeCanvas("Canvas");
    GameObject& label = world.CreateObject("Label", &canvas);
    auto& rt = label.AddComponent<RectTransform>();
    rt.anchorMin = rt.anchorMax = rt.pivot = Vec2{0, 0};
    rt.anchoredPosition = Vec2{100, 100};
    rt.sizeDelta = Vec2{400, 200};
    Text& text = label.AddComponent<Text>();
    text.SetText("Hello");
    text.fontSize = 30;

    struct Case {
        TextAnchor alignment;
        bool left, right, top, bottom; // which edge of the rectangle the text hugs
    };
    const Case cases[] = {{TextAnchor::UpperLeft, true, false, true, false},
                          {TextAnchor::LowerRight, false, true, false, true},
                          {TextAnchor::MiddleCenter, false, false, false, false}};
    for (const Case& c : cases) {
        text.alignment = c.alignment;
        Build(1280, 720, true);
        ASSERT_EQ(list.vertices().size(), 5u * 4) << "one quad per glyph";
        EXPECT_EQ(list.batches()[0].texture, UiDrawList::FONT_TEXTURE);
        Rect b = AllBounds();
        // The text must stay inside the label, which spans 100 to 500 across and 100 to 300 up.
        // The checks after this one treat a gap below 4 px as touching an edge, or 8 px at the
        // bottom.
        EXPECT_TRUE(b.x >= 100 && b.x + b.width <= 500 && b.y >= 100 && b.y + b.height <= 300);
        EXPECT_EQ(b.x < 104, c.left);
        EXPECT_EQ(b.x + b.width > 496, c.right);
        EXPECT_EQ(b.y + b.height > 296, c.top);
        EXPECT_EQ(b.y < 108, c.bottom);
    }
    // Twice the window, twice the glyphs.
    text.alignment = TextAnchor::MiddleCenter;
    Build(1280, 720, true);
    // The height of one line at scale 1, also used below as the measure for the wrapped text.
    float small = AllBounds().height;
    Build(2560, 1440, true);
    EXPECT_NEAR(AllBounds().height, small * 2, 3);

    // Words that do not fit wrap onto more lines; the text grows downwards from the top.
    text.alignment = TextAnchor::UpperLeft;
    text.SetText("one two three four five six seven eight nine ten");
    rt.sizeDelta = Vec2{150, 200};
    Build(1280, 720, true);
    Rect wrapped = AllBounds();
    // The label is now 150 px wide from x = 100, so no line may pass 250, and the ten words need
    // more than three lines.
    EXPECT_LE(wrapped.x + wrapped.width, 250);
    EXPECT_GT(wrapped.height, small * 3);
    EXPECT_EQ(world.log.Captured().size(), 0u);
}

TEST_F(UiDrawListTest, RichTextDrawsOnlyVisibleCharactersInTheirColourAndWrapsByThem) {
    GameObject& canvas = MakeCanvas("Canvas");
    GameObject& label = world.CreateObject("Label", &canvas);
    auto& rt = label.AddComponent<RectTransform>();
    rt.anchorMin = rt.anchorMax = rt.pivot = Vec2{0, 0};
    rt.sizeDelta = Vec2{1000, 200};
    Text& text = label.AddComponent<Text>();
    text.fontSize = 30;
    text.alignment = TextAnchor::UpperLeft;
    text.color = Color{1, 1, 1, 0.5f};

    text.SetText("Hi <color=#FF0000>red</color> <b>bold</b>");
    Build(1280, 720, true);
    // Hi, red and bold make 2 + 3 + 4 = 9 glyphs; spaces advance the text but emit no quad.
    ASSERT_EQ(list.vertices().size(), 9u * 4) << "one quad per visible glyph, none for the tags";
    EXPECT_FLOAT_EQ(list.vertices()[0].g, 1) << "untagged text keeps the label's colour";
    // Glyph 2 is the r, after H and i. The reference points into the list, so it must be read
    // before the next Build.
    const UiVertex& red = list.vertices()[2 * 4];
    EXPECT_FLOAT_EQ(red.r, 1);
    EXPECT_FLOAT_EQ(red.g, 0);
    EXPECT_FLOAT_EQ(red.a, 0.5f) << "the label's alpha fades tagged words too";
    // Bold glyphs are wider than the same letters plain.
    const float boldWidth = Bounds(5 * 4, 4 * 4).width;
    text.SetText("Hi red bold");
    Build(1280, 720, true);
    EXPECT_GT(boldWidth, Bounds(5 * 4, 4 * 4).width);

    // A box just wide enough for the visible words keeps them on one line, markup or not.
    text.SetText("alpha beta");
    Build(1280, 720, true);
    const Rect plain = AllBounds();
    // The 4 px of slack hold the visible words but not the markup, so counting the tags as width
    // would force a second line.
    rt.sizeDelta = Vec2{plain.width + 4, 200};
    // The size tag repeats the label's own 30, so the height can change only if the line wraps.
    text.SetText("<color=#00FF00>alpha</color> <size=30>beta</size>");
    Build(1280, 720, true);
    EXPECT_NEAR(AllBounds().height, plain.height, 0.5f) << "the tags take no room";
    // A broken tag shows as text, and takes room.
    text.SetText("<colr=#00FF00>alpha beta");
    Build(1280, 720, true);
    EXPECT_GT(AllBounds().height, plain.height * 1.5f);
    // With rich text off the markup is shown.
    text.richText = false;
    text.SetText("<b>x</b>");
    Build(1280, 720, true);
    // All eight characters of the markup are drawn, one quad each.
    EXPECT_EQ(list.vertices().size(), 8u * 4);
    EXPECT_EQ(world.log.Captured().size(), 0u);
}

TEST_F(UiDrawListTest, ASizeTagMakesItsGlyphsTallerOnTheSameBaseline) {
    GameObject& canvas = MakeCanvas("Canvas");
    GameObject& label = world.CreateObject("Label", &canvas);
    auto& rt = label.AddComponent<RectTransform>();
    rt.anchorMin = rt.anchorMax = rt.pivot = Vec2{0, 0};
    rt.sizeDelta = Vec2{1000, 200};
    Text& text = label.AddComponent<Text>();
    text.fontSize = 20;
    text.SetText("x<size=40>x</size>");
    Build(1280, 720, true);
    ASSERT_EQ(list.vertices().size(), 2u * 4);
    const Rect small = Bounds(0, 4), big = Bounds(4, 4);
    EXPECT_GT(big.height, small.height * 1.6f);
    // One baseline: the small cell sits inside the big one, its bottom raised only by the
    // difference in the two sizes' descents (about a quarter of the size).
    EXPECT_GE(small.y, big.y);
    // The sizes differ by 20, so the smaller glyph may sit at most 6 px higher.
    EXPECT_LT(small.y - big.y, 0.3f * 20);
    EXPECT_LE(small.y + small.height, big.y + big.height);
}

TEST_F(UiDrawListTest, VideosDrawIntoTheirImageOrOverTheWholeScreenUnderTheCanvases) {
    GameObject& canvas = MakeCanvas("Canvas");
    GameObject& screen = MakeWidget("Screen", canvas, Rect{100, 100, 320, 180});
    const Image* image = screen.GetComponent<Image>();
    constexpr std::uint32_t INTO_IMAGE = UiDrawList::FIRST_VIDEO_TEXTURE, FULL = UiDrawList::FIRST_VIDEO_TEXTURE + 1;
    // Each entry gives the target image, the texture and the aspect ratio; a null image means the
    // whole screen. The full-screen video is listed second, so being drawn first cannot come from
    // the list's order.
    list.videos = {{image, INTO_IMAGE, 16.0f / 9}, {nullptr, FULL, 4.0f / 3}};
    Build(1280, 720);
    ASSERT_EQ(list.batches().size(), 2u);
    EXPECT_EQ(list.batches()[0].texture, FULL) << "the full-screen video comes first, under every canvas";
    EXPECT_EQ(list.batches()[1].texture, INTO_IMAGE) << "the image shows the video instead of its sprite";
    // 4:3 in a 16:9 window: full height, bars left and right.
    ExpectNear(Bounds(0, 4), Rect{160, 0, 960, 720});
    ExpectNear(Bounds(4, 4), Rect{100, 100, 320, 180});
    // Build does not empty this list itself, so a video stays on its image until the entry is
    // removed.
    list.videos.clear();
    Build(1280, 720);
    EXPECT_EQ(list.batches()[0].texture, UiDrawList::WHITE_TEXTURE) << "without its video the image is itself again";
}

} // namespace
