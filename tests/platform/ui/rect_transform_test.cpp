/*
 * Checks how widget rectangles come out of anchors, pivot, position and size, first against an
 * explicit parent rectangle and then through a chain of objects under a canvas. The last test
 * covers the pass that adds missing transforms to a whole tree. The objects live in the fixture's
 * world, and y grows upwards throughout.
 */
#include "ui_test_world.h"

namespace platform::test {

namespace {
struct RectCase {
    const char* what;
    Vec2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
    // Origin plus size, not two corners. The width is the anchor span times the parent's width
    // plus sizeDelta.x: with the 10 px margin, 1 * 400 - 20 = 380.
    Rect expected; // within a parent at (100, 50) of 400 x 200
};
} // namespace

class RectTransformTest : public UiWorld {};

TEST_F(RectTransformTest, PlacesWidgetByAnchorsPivotAndSize) {
    // The pivot point sits between the anchors by the pivot's share, shifted by anchoredPosition.
    // For the top-right corner that is (500, 250) + (-10, -10) = (490, 240), and taking off the
    // whole 50 x 30 size gives (440, 210).
    const RectCase cases[] = {
        {"centred", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 40}, {250, 130, 100, 40}},
        {"centred and moved", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {10, -20}, {100, 40}, {260, 110, 100, 40}},
        {"top-right corner, pivot top-right", {1, 1}, {1, 1}, {1, 1}, {-10, -10}, {50, 30}, {440, 210, 50, 30}},
        {"bottom-left, pivot centre", {0, 0}, {0, 0}, {0.5f, 0.5f}, {0, 0}, {20, 20}, {90, 40, 20, 20}},
        {"stretched with 10 px margin", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-20, -20}, {110, 60, 380, 180}},
        {"stretched across the top strip", {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 30}, {100, 220, 400, 30}},
        {"stretched, pivot corner, moved", {0, 0}, {1, 1}, {0, 0}, {5, 5}, {-10, -10}, {105, 55, 390, 190}},
    };
    Rect parent{100, 50, 400, 200};
    GameObject& o = world.CreateObject("W");
    // One component serves every case, so each round must set all five inputs or it would inherit
    // the last case's values.
    auto& rt = o.AddComponent<RectTransform>();
    for (const auto& c : cases) {
        rt.anchorMin = c.anchorMin;
        rt.anchorMax = c.anchorMax;
        rt.pivot = c.pivot;
        rt.anchoredPosition = c.anchoredPosition;
        rt.sizeDelta = c.sizeDelta;
        EXPECT_EQ(rt.ComputeRect(parent), c.expected) << c.what;
    }
}

TEST_F(RectTransformTest, NestedWidgetsUseTheirParentsRectangleAndRootCanvasCoversTheScreen) {
    GameObject& canvas = MakeCanvas("Canvas");
    // The root canvas's own values do not matter: it is the whole reference canvas.
    canvas.GetComponent<RectTransform>()->sizeDelta = Vec2{3, 3};
    EXPECT_EQ(canvas.GetComponent<RectTransform>()->ComputeRect(), (Rect{0, 0, 1280, 720}));

    GameObject& panel = world.CreateObject("Panel", &canvas);
    auto& prt = panel.AddComponent<RectTransform>();
    prt.sizeDelta = Vec2{400, 200}; // centred: (440, 260)
    // An object without a RectTransform in between passes its parent's rectangle on.
    GameObject& group = world.CreateObject("Group", &panel);
    GameObject& bar = world.CreateObject("Bar", &group);
    auto& brt = bar.AddComponent<RectTransform>();
    brt.anchorMin = Vec2{0, 0};
    brt.anchorMax = Vec2{1, 0};
    brt.pivot = Vec2{0.5f, 0};
    brt.sizeDelta = Vec2{0, 20};
    // The width comes from the panel two levels up: 1 * 400 + 0.
    EXPECT_EQ(brt.ComputeRect(), (Rect{440, 260, 400, 20}));
}

TEST_F(RectTransformTest, EnsureRectTransformsGivesDefaultsOnlyWhereMissing) {
    GameObject& canvas = world.CreateObject("Canvas");
    canvas.AddComponent<Canvas>();
    GameObject& a = world.CreateObject("A", &canvas);
    GameObject& b = world.CreateObject("B", &a);
    auto& own = b.AddComponent<RectTransform>();
    own.sizeDelta = Vec2{7, 7};
    EnsureRectTransforms(canvas);
    ASSERT_NE(canvas.GetComponent<RectTransform>(), nullptr);
    ASSERT_NE(a.GetComponent<RectTransform>(), nullptr);
    EXPECT_EQ(a.GetComponent<RectTransform>()->sizeDelta, (Vec2{100, 100}));
    std::vector<RectTransform*> onB;
    b.GetComponents(onB);
    // Exactly one component shows that the existing transform was kept, not doubled.
    ASSERT_EQ(onB.size(), 1u);
    EXPECT_EQ(onB[0]->sizeDelta, (Vec2{7, 7}));
}

} // namespace platform::test
