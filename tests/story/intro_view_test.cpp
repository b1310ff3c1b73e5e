// The intro "CutScene" in a real window on a virtual X display (xvfb-run): the first line typed
// over the shot of the cat outside the shop, the speaker's name in its colour. Skipped where
// xvfb-run is missing; the pictures stay in the build tree's artifacts directory.
#include "tests/support/picture.h"
#include "tests/support/shell.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

using test_support::Quote;
using test_support::Read;

using test_support::Picture;

bool White(const std::uint8_t* p) {
    return p[0] > 200 && p[1] > 200 && p[2] > 200;
}
// The speaker's name colour, a warm orange.
bool Orange(const std::uint8_t* p) {
    return p[0] > 180 && p[1] > 120 && p[1] < 220 && p[2] < 140;
}

class IntroView : public ::testing::Test {
protected:
    void SetUp() override {
        if (test_support::WindowArtifactsDir(ZADIZU_ARTIFACTS).empty()) GTEST_SKIP() << "xvfb-run is not installed";
        setenv("ZADIZU_ASSETS", ZADIZU_ASSETS_DIR, 1);
    }
    void Shot(const std::string& name, double at, Picture& picture, const std::string& scene = "CutScene") {
        const fs::path png = fs::path(ZADIZU_ARTIFACTS) / name;
        fs::remove(png);
        fs::remove_all(temp.Path() / "data");
        const std::string command = "xvfb-run -a -s '-screen 0 1280x720x24' " + Quote(ZADIZU_BIN) + " play --scene " +
                                    scene + " --data-dir " + Quote((temp.Path() / "data").string()) + " --screenshot " +
                                    Quote(png.string()) + " --screenshot-at " + std::to_string(at) + " 2>" +
                                    Quote((temp.Path() / "stderr.txt").string());
        const int rc = std::system(command.c_str());
        ASSERT_TRUE(WIFEXITED(rc) && WEXITSTATUS(rc) == 0) << Read(temp.Path() / "stderr.txt");
        ASSERT_TRUE(picture.Read(png)) << png;
        ASSERT_EQ(picture.width, 1280);
        ASSERT_EQ(picture.height, 720);
    }
    test_support::TempDir temp{"intro-view"};
};

TEST_F(IntroView, TheFirstLineIsTypedOverTheCatOutsideTheShop) {
    Picture typing, typed;
    ASSERT_NO_FATAL_FAILURE(Shot("cutscene-typing.png", 5.6, typing));
    ASSERT_NO_FATAL_FAILURE(Shot("cutscene-typed.png", 8, typed));

    // The dialogue panel runs along the bottom: y 535..685 of the picture, the line at its left.
    const int lineTop = 585, lineBottom = 640;
    EXPECT_GT(typed.Count(95, lineTop, 170, lineBottom, Orange), 150) << "the bold name in its colour";
    const int typedWhite = typed.Count(175, lineTop, 1200, lineBottom, White);
    EXPECT_GT(typedWhite, 800) << "the line's words";
    EXPECT_EQ(typed.Count(760, lineTop, 1200, lineBottom, White), 0) << "a short line: nothing past its end";
    // Half a second into the line, only its first letters.
    const int typingWhite = typing.Count(175, lineTop, 1200, lineBottom, White);
    EXPECT_GT(typing.Count(95, lineTop, 170, lineBottom, Orange), 50);
    EXPECT_LT(typingWhite, typedWhite / 2);
    // No markup shows: the "<" and "=" of a tag would be white glyphs before the name.
    EXPECT_EQ(typed.Count(60, lineTop, 95, lineBottom, White), 0);

    // Over the scene, not a blank screen: the cat and the shop front in many shades above the panel.
    std::set<std::uint32_t> colours;
    for (int y = 0; y < 520; y += 2)
        for (int x = 0; x < 1280; x += 2) {
            const std::uint8_t* p = typed.rgba.data() + (static_cast<std::size_t>(y) * 1280 + x) * 4;
            colours.insert(std::uint32_t(p[0]) << 16 | std::uint32_t(p[1]) << 8 | p[2]);
        }
    EXPECT_GT(colours.size(), 150u) << "a nearly blank picture";
}

TEST_F(IntroView, TheVideoIntroFillsTheScreenUnderItsSkipButton) {
    Picture picture;
    ASSERT_NO_FATAL_FAILURE(Shot("videocutscene.png", 9, picture, "VideoCutScene"));
    // The shop's red sign in the middle of the upper half, the night sky above it.
    EXPECT_GT(picture.Count(400, 215, 880, 255, [](const std::uint8_t* p) { return p[0] > 150 && p[1] < 90; }), 8000);
    EXPECT_GT(
        picture.Count(0, 0, 1280, 100, [](const std::uint8_t* p) { return p[2] > p[0] && p[0] + p[1] + p[2] < 150; }),
        50000)
        << "a dark blue sky";
    EXPECT_GT(picture.Count(1140, 30, 1240, 70, White), 50) << "the skip button's label over the video";
}

} // namespace
