// The supermarket level in a real window, on a virtual X display (xvfb-run): a screenshot of
// the first seconds of play with the flashlight on and one with it off. The picture must show
// the scene, the HUD labels and the flashlight's beam down the aisle. Skipped where xvfb-run is
// missing. Both pictures stay in the build tree's artifacts directory.

#include "tests/support/png_reader.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

std::string Quote(const std::string& s) {
    std::string out = "'";
    for (char c : s)
        out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

std::string Read(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

struct Picture {
    int width = 0, height = 0;
    std::vector<std::uint8_t> rgba; // top row first

    const std::uint8_t* At(int x, int y) const {
        return rgba.data() + (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + x) * 4;
    }
    // Mean of r + g + b over [x0, x1) x [y0, y1).
    double Brightness(int x0, int y0, int x1, int y1) const {
        double sum = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) {
                const std::uint8_t* p = At(x, y);
                sum += p[0] + p[1] + p[2];
            }
        return sum / (static_cast<double>(x1 - x0) * (y1 - y0));
    }
    // Pixels in the box whose every channel is above 200: white text.
    int NearWhite(int x0, int y0, int x1, int y1) const {
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) {
                const std::uint8_t* p = At(x, y);
                if (p[0] > 200 && p[1] > 200 && p[2] > 200) ++n;
            }
        return n;
    }
};

// Share of the box's pixels that are brighter (r + g + b up by 15 or more) in a than in b.
double BrightenedShare(const Picture& a, const Picture& b, const int box[4]) {
    int n = 0;
    for (int y = box[1]; y < box[3]; ++y)
        for (int x = box[0]; x < box[2]; ++x) {
            const std::uint8_t *p = a.At(x, y), *q = b.At(x, y);
            if ((p[0] + p[1] + p[2]) - (q[0] + q[1] + q[2]) >= 15) ++n;
        }
    return static_cast<double>(n) / (static_cast<double>(box[2] - box[0]) * (box[3] - box[1]));
}

class GameplayView : public ::testing::Test {
protected:
    void SetUp() override {
        if (std::system("command -v xvfb-run >/dev/null 2>&1") != 0) GTEST_SKIP() << "xvfb-run is not installed";
        setenv("ZADIZU_ASSETS", ZADIZU_ASSETS_DIR, 1);
        artifacts = ZADIZU_ARTIFACTS;
        fs::create_directories(artifacts);
        root = fs::temp_directory_path() / "zadizu-gameplay-view";
        fs::remove_all(root);
        fs::create_directories(root);
    }
    void TearDown() override {
        if (!root.empty()) fs::remove_all(root);
    }
    // The level at 3 s in a 1280x720 window, the flashlight switched on or off at the start.
    void Shot(const fs::path& png, bool flashlight, Picture& picture) {
        fs::remove(png);
        fs::path script = root / "script.json";
        std::ofstream(script) << R"([{"at": 0, "call": "/GameManager#GameManager.)"
                              << (flashlight ? "FlashOn" : "FlashOff") << R"("}])";
        fs::remove_all(root / "data");
        std::string command = "xvfb-run -a -s '-screen 0 1280x720x24' " + Quote(ZADIZU_BIN) +
                              " play --scene GamePlayTZ --data-dir " + Quote((root / "data").string()) + " --script " +
                              Quote(script.string()) + " --screenshot " + Quote(png.string()) +
                              " --screenshot-at 3 2>" + Quote((root / "stderr.txt").string());
        int rc = std::system(command.c_str());
        ASSERT_TRUE(WIFEXITED(rc) && WEXITSTATUS(rc) == 0) << Read(root / "stderr.txt");
        ASSERT_TRUE(test_support::ReadPng(png, picture.width, picture.height, picture.rgba)) << png;
        ASSERT_EQ(picture.width, 1280);
        ASSERT_EQ(picture.height, 720);
    }
    fs::path artifacts, root;
};

TEST_F(GameplayView, TheAisleShowsTheHudAndTheFlashlightBeam) {
    Picture lit, dark;
    ASSERT_NO_FATAL_FAILURE(Shot(artifacts / "gameplaytz.png", true, lit));
    ASSERT_NO_FATAL_FAILURE(Shot(artifacts / "gameplaytz-flashlight-off.png", false, dark));

    // Not blank: a rendered scene has many shades, and no single colour covers nearly all of it.
    std::set<std::uint32_t> colours;
    for (std::size_t i = 0; i + 3 < lit.rgba.size(); i += 4)
        colours.insert(std::uint32_t(lit.rgba[i]) << 16 | std::uint32_t(lit.rgba[i + 1]) << 8 | lit.rgba[i + 2]);
    EXPECT_GT(colours.size(), 200u) << "a nearly blank picture";

    // The day, keys and gems labels sit at the top left: x 20..340, y 14..124 on the 1280x720
    // canvas: white text there.
    int hud = lit.NearWhite(20, 14, 340, 124);
    EXPECT_GT(hud, 300) << "no HUD text at the top left";

    // The beam: a spot from the camera lights the shelves and floor in the middle of the view,
    // not the sides. Compared with the same moment without the flashlight, the middle is
    // brighter on average and in a good share of its pixels, the side strips stay as they were.
    const int centre[4] = {320, 180, 960, 540}, left[4] = {0, 180, 200, 540}, right[4] = {1080, 180, 1280, 540};
    double centreLit = lit.Brightness(centre[0], centre[1], centre[2], centre[3]);
    double centreDark = dark.Brightness(centre[0], centre[1], centre[2], centre[3]);
    EXPECT_GT(centreLit, 1.3 * centreDark + 3)
        << "the middle with the flashlight " << centreLit << ", without " << centreDark;
    double litShare = BrightenedShare(lit, dark, centre);
    EXPECT_GT(litShare, 0.1) << "share of the middle the flashlight lights";
    EXPECT_LT(BrightenedShare(lit, dark, left), litShare / 10) << "the flashlight lights the left edge";
    EXPECT_LT(BrightenedShare(lit, dark, right), litShare / 10) << "the flashlight lights the right edge";
}

} // namespace
