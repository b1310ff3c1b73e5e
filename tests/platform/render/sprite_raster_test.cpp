/*
 * Checks that JSON sprite recipes turn into the right pixels. Most tests draw the recipes from the
 * shipped sprites.json and probe single pixels or count opaque ones; the others use small recipes
 * written in place. Rasterize takes a recipe and a scale, fills a SpriteImage and reports failure
 * through its result and an error text.
 */
#include "platform/render/sprite_raster.h"

#include <gtest/gtest.h>

#include <fstream>

using namespace platform;

namespace {

Json ShippedSprites() {
    // An environment variable can point to another asset directory; otherwise the one in the
    // source tree is used.
    const char* assets = std::getenv("ZADIZU_ASSETS");
    std::ifstream in(std::string(assets ? assets : ZADIZU_SOURCE_DIR "/assets") + "/sprites.json");
    return Json::parse(in);
}

int Alpha(const SpriteImage& s, int x, int y) {
    return s.image.At(x, y)[3];
}

TEST(SpriteRaster, EveryShippedSpriteRasterisesAtItsSize) {
    Json all = ShippedSprites();
    ASSERT_FALSE(all.empty());
    for (auto& [name, recipe] : all.items()) {
        SpriteImage s;
        std::string error;
        ASSERT_TRUE(SpriteRaster::Rasterize(recipe, 1, s, error)) << name << ": " << error;
        EXPECT_EQ(s.image.width, recipe["size"][0].get<int>()) << name;
        EXPECT_EQ(s.image.height, recipe["size"][1].get<int>()) << name;
        int opaque = 0;
        // Starts at byte 3 and steps by 4, so it visits only the alpha of each RGBA pixel.
        for (std::size_t i = 3; i < s.image.rgba.size(); i += 4)
            opaque += s.image.rgba[i] > 64; // some fills are half transparent
        EXPECT_GT(opaque, 0) << name << " is empty";
    }
}

TEST(SpriteRaster, ShapesCoverTheRightPixels) {
    Json all = ShippedSprites();
    // One pixel and whether it must be covered. In Ring the band runs from 54 to 64 px off the
    // centre, so 59 is covered and 45 lies in the hole. In Crosshair 3 px off the centre is still
    // inside the gap of 6, while 10 is on an arm.
    struct Probe {
        const char* sprite;
        int x, y;
        bool opaque;
    };
    // Sizes: Crosshair 32 (gap 6, thickness 2), Ring 128 (thickness 10), Circle 64, Button 64
    // (radius 12), HealthBar 256 x 24.
    const Probe probes[] = {
        {"Crosshair", 16, 16, false}, {"Crosshair", 16 + 10, 16, true}, {"Crosshair", 16, 16 - 10, true},
        {"Crosshair", 2, 2, false},   {"Crosshair", 16 + 3, 16, false}, {"Ring", 64, 64, false},
        {"Ring", 64 + 59, 64, true},  {"Ring", 64 + 45, 64, false},     {"Ring", 1, 1, false},
        {"Circle", 32, 32, true},     {"Circle", 1, 1, false},          {"Circle", 62, 32, true},
        {"Button", 0, 0, false},      {"Button", 0, 32, true},          {"Button", 32, 32, true},
        {"HealthBar", 0, 0, true},    {"HealthBar", 128, 12, true},
    };
    for (const Probe& p : probes) {
        SpriteImage s;
        std::string error;
        ASSERT_TRUE(SpriteRaster::Rasterize(all[p.sprite], 1, s, error)) << error;
        // Soft edge pixels fall between 30 and 200, so probes must sit clearly inside or outside a
        // shape.
        if (p.opaque)
            EXPECT_GT(Alpha(s, p.x, p.y), 200) << p.sprite << " at " << p.x << "," << p.y;
        else
            EXPECT_LT(Alpha(s, p.x, p.y), 30) << p.sprite << " at " << p.x << "," << p.y;
    }
}

TEST(SpriteRaster, BorderSurroundsTheFillAndSliceIsRead) {
    Json all = ShippedSprites();
    SpriteImage bar;
    std::string error;
    ASSERT_TRUE(SpriteRaster::Rasterize(all["HealthBar"], 1, bar, error));
    // Both samples lie at half height, one on the left edge and one in the centre.
    const std::uint8_t* edge = bar.image.At(0, 12);
    const std::uint8_t* inside = bar.image.At(128, 12);
    EXPECT_LT(edge[0], 20);    // black border
    EXPECT_GT(inside[0], 160); // red fill
    EXPECT_LT(inside[1], 40);

    SpriteImage button;
    ASSERT_TRUE(SpriteRaster::Rasterize(all["Button"], 2, button, error));
    // The scale enlarges only the pixels. The size and the slice borders stay in the recipe's own
    // units, so layout does not depend on the resolution drawn.
    EXPECT_EQ(button.image.width, 128); // drawn at twice the size
    EXPECT_EQ(button.size, Vec2(64, 64));
    EXPECT_EQ(button.slice, Vec4(16, 16, 16, 16));
    // Transparent corner pixels keep the border colour so filtering does not darken edges.
    EXPECT_GT(button.image.At(0, 0)[0], 150);
}

TEST(SpriteRaster, TriangleIconPointsRight) {
    SpriteImage s;
    std::string error;
    ASSERT_TRUE(SpriteRaster::Rasterize(Json{{"size", {32, 32}}, {"shape", "triangle"}}, 1, s, error)) << error;
    // Near the left side and near the tip the middle row is covered, but at x = 28 the rows close
    // to top and bottom are already empty. A triangle pointing left would fail these checks.
    EXPECT_GT(Alpha(s, 2, 16), 200);
    EXPECT_GT(Alpha(s, 28, 16), 200);
    EXPECT_LT(Alpha(s, 28, 30), 30);
    EXPECT_LT(Alpha(s, 28, 1), 30);
}

TEST(SpriteRaster, BadRecipesFailWithAReasonAndAWhiteFallback) {
    struct Case {
        Json recipe;
        // Text that the error must contain, so that a recipe cannot pass by failing for some other
        // reason.
        const char* mentions;
    };
    const Case cases[] = {
        {Json{{"size", {16, 8}}, {"shape", "star"}}, "star"},
        {Json{{"shape", "rect"}}, "size"},
        {Json{{"size", {0, 8}}}, "size"},
        {Json{{"size", {16, 8}}, {"fill", "red"}}, "fill"},
        {Json{{"size", {16, 8}}, {"border", {{"width", 2}}}}, "border"},
        {Json{{"size", {16, 8}}, {"slice", {1, 2}}}, "slice"},
        {Json::array(), "object"},
        {Json{{"size", {16, 8}}, {"shape", 1}}, "\"shape\" must be"},
        {Json{{"size", {16, 8}}, {"shape", nullptr}}, "\"shape\" must be"},
        {Json{{"size", {16, 8}}, {"radius", "round"}}, "radius"},
        {Json{{"size", {16, 8}}, {"fill", {1, 0, 5}}}, "fill"},
        {Json{{"size", {16, 8}}, {"glow", 1}}, "unknown key"},
    };
    for (const Case& c : cases) {
        SpriteImage s;
        std::string error;
        EXPECT_FALSE(SpriteRaster::Rasterize(c.recipe, 1, s, error)) << c.recipe.dump();
        EXPECT_NE(error.find(c.mentions), std::string::npos) << error;
        // Even a failed call must leave a usable opaque picture. The width is asserted first
        // because the next line reads pixel (0, 0).
        ASSERT_GT(s.image.width, 0);
        EXPECT_EQ(s.image.At(0, 0)[3], 255);
    }
}

} // namespace
