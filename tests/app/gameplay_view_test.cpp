// The supermarket level in a real window, on a virtual X display (xvfb-run): screenshots of the
// first seconds of play with the torch on and off (the scene, the HUD labels, the beam down the
// aisle to its far end), of the storage room and the office (lit so their contents read, and
// the office tube flickering), and of the view from inside a locker (the room between its
// slats) and of a box held in paw (low and to the side). Skipped where xvfb-run is missing. The pictures stay in the
// build tree's artifacts directory.
//
// The rooms are pictures of their lighting, not of the hunt: the player is put in them with
// teleport, which the walked scenarios never use.

#include "tests/support/picture.h"
#include "tests/support/shell.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

using test_support::Quote;
using test_support::Read;

using test_support::Picture;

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
        artifacts = test_support::WindowArtifactsDir(ZADIZU_ARTIFACTS);
        if (artifacts.empty()) GTEST_SKIP() << "xvfb-run is not installed";
        setenv("ZADIZU_ASSETS", ZADIZU_ASSETS_DIR, 1);
        root = temp.Path();
    }
    // The level at `at` simulated seconds in a 1280x720 window, after a runner script.
    void Shot(const fs::path& png, const std::string& script, double at, Picture& picture) {
        fs::remove(png);
        fs::path file = root / "script.json";
        std::ofstream(file) << script;
        fs::remove_all(root / "data");
        std::string command = "xvfb-run -a -s '-screen 0 1280x720x24' " + Quote(ZADIZU_BIN) +
                              " play --scene GamePlayTZ --data-dir " + Quote((root / "data").string()) + " --script " +
                              Quote(file.string()) + " --screenshot " + Quote(png.string()) + " --screenshot-at " +
                              std::to_string(at) + " 2>" + Quote((root / "stderr.txt").string());
        int rc = std::system(command.c_str());
        ASSERT_TRUE(WIFEXITED(rc) && WEXITSTATUS(rc) == 0) << Read(root / "stderr.txt");
        ASSERT_TRUE(picture.Read(png)) << png;
        ASSERT_EQ(picture.width, 1280);
        ASSERT_EQ(picture.height, 720);
    }
    // The level at 3 s, the flashlight switched on or off at the start.
    void Shot(const fs::path& png, bool flashlight, Picture& picture) {
        Shot(png,
             std::string(R"([{"at": 0, "call": "/GameManager#GameManager.)") + (flashlight ? "FlashOn" : "FlashOff") +
                 R"("}])",
             3, picture);
    }
    test_support::TempDir temp{"gameplay-view"};
    fs::path artifacts, root;
};

TEST_F(GameplayView, TheAisleShowsTheHudAndTheFlashlightBeam) {
    Picture lit, dark;
    ASSERT_NO_FATAL_FAILURE(Shot(artifacts / "gameplaytz.png", true, lit));
    ASSERT_NO_FATAL_FAILURE(Shot(artifacts / "gameplaytz-flashlight-off.png", false, dark));

    // Not blank: a rendered scene has many shades, and no single colour covers nearly all of it.
    EXPECT_GT(lit.Colours(), 200u) << "a nearly blank picture";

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

    // The beam reaches the far end of the aisle: the back wall and the last shelves around the
    // vanishing point are clearly brighter with it.
    const int far[4] = {560, 300, 720, 420};
    double farLit = lit.Brightness(far[0], far[1], far[2], far[3]);
    double farDark = dark.Brightness(far[0], far[1], far[2], far[3]);
    EXPECT_GT(farLit, 1.5 * farDark + 10) << "the far end with the torch " << farLit << ", without " << farDark;
    EXPECT_GT(BrightenedShare(lit, dark, far), 0.5) << "share of the far end the torch lights";

    // The buttons say what they do: "Torch off" while it shines. Its label is white text in the
    // button at the top right, below the banner ad's corner.
    EXPECT_GT(lit.NearWhite(1140, 148, 1260, 212), 150) << "no label on the torch button";
}

// The view of the 3D scene: right of the joystick, below the HUD's top rows.
constexpr int VIEW[4] = {300, 150, 1120, 700};

TEST_F(GameplayView, TheStorageRoomReadsInTheLightOfItsBulb) {
    Picture room;
    ASSERT_NO_FATAL_FAILURE(Shot(
        artifacts / "gameplaytz-storage.png",
        R"([{"at": 0.2, "teleport": "/Player", "position": [-5.6, 0.02, 10.0], "rotation": [0, 25, 0]}])", 1.5, room));
    // Not black and not flooded: the crates and walls show in a dim, warm light.
    double mean = room.Brightness(VIEW[0], VIEW[1], VIEW[2], VIEW[3]);
    EXPECT_GT(mean, 75) << "the storage room is too dark to read";
    EXPECT_LT(mean, 300) << "the storage room is lit like a shop floor";
    auto rgb = room.Channels(VIEW[0], VIEW[1], VIEW[2], VIEW[3]);
    EXPECT_GT(rgb[0], 1.3 * rgb[2]) << "the bulb's light is not warm";
}

TEST_F(GameplayView, TheOfficeReadsUnderItsFlickeringTube) {
    const std::string script =
        R"([{"at": 0.2, "teleport": "/Player", "position": [1.4, 0.02, 10.0], "rotation": [0, 30, 0]}])";
    Picture on, off;
    ASSERT_NO_FATAL_FAILURE(Shot(artifacts / "gameplaytz-office.png", script, 1.5, on));
    // 3.6 s into the tube's loop it is in one of its dark spells.
    ASSERT_NO_FATAL_FAILURE(Shot(artifacts / "gameplaytz-office-flicker.png", script, 3.6, off));
    double lit = on.Brightness(VIEW[0], VIEW[1], VIEW[2], VIEW[3]);
    double dim = off.Brightness(VIEW[0], VIEW[1], VIEW[2], VIEW[3]);
    EXPECT_GT(lit, 75) << "the office is too dark to read";
    EXPECT_LT(lit, 300) << "the office is lit like a shop floor";
    EXPECT_LT(dim, 0.8 * lit) << "the tube does not flicker: lit " << lit << ", in its dark spell " << dim;
    EXPECT_GT(dim, 20) << "the desk lamp and the monitor keep some light when the tube fails";
}

TEST_F(GameplayView, FromInsideALockerTheRoomShowsBetweenTheSlats) {
    // Into the office locker, and Zadizu where she stands to search it.
    Picture view;
    ASSERT_NO_FATAL_FAILURE(
        Shot(artifacts / "gameplaytz-locker.png",
             R"([{"at": 0.2, "teleport": "/Player", "position": [6.7, 0.02, 11.0], "rotation": [0, -90, 0]},
                 {"at": 0.6, "click": "/Canvas/HideButton"},
                 {"at": 0.7, "teleport": "/Zadizu", "position": [5.8, 0, 11.3], "rotation": [0, 90, 0]}])",
             1.5, view));
    // Hidden: the Leave button is up (white text on the right).
    EXPECT_GT(view.NearWhite(900, 490, 1060, 550), 100) << "not hidden in the locker";
    // Down the middle of the view, rows alternate between dark slats and the lit room behind,
    // measured from the darkest row (the slats), since the room's ambient light reaches them too.
    std::vector<double> rows;
    for (int y = 150; y < 640; y += 2)
        rows.push_back(view.Brightness(420, y, 880, y + 2));
    const double darkest = *std::min_element(rows.begin(), rows.end());
    const double brightest = *std::max_element(rows.begin(), rows.end());
    int gaps = 0;
    bool inGap = false;
    for (double row : rows) {
        if (!inGap && row > darkest + 36) ++gaps;
        inGap = inGap ? row > darkest + 18 : row > darkest + 36;
    }
    EXPECT_GE(gaps, 4) << "no room to be seen between slats";
    EXPECT_GT(brightest, 60) << "the room behind the slats is black";
}

} // namespace

namespace {

TEST_F(GameplayView, AHeldBoxSitsLowAndToTheSide) {
    // At a shelf, looking down at a cereal box, picking it (or not), then looking ahead.
    auto script = [](bool pick) {
        return std::string(
                   R"([{"at": 0.2, "teleport": "/Player", "position": [-8.9, 0.02, 2.5], "rotation": [0, -90, 0]},
                               {"at": 0.3, "look": [34, -90]},)") +
               (pick ? R"({"at": 0.8, "click": "/Canvas/PickButton"},)" : "") + R"({"at": 0.9, "look": [0, -90]}])";
    };
    Picture held, empty;
    ASSERT_NO_FATAL_FAILURE(Shot(artifacts / "gameplaytz-held.png", script(true), 1.5, held));
    ASSERT_NO_FATAL_FAILURE(Shot(root / "empty-handed.png", script(false), 1.5, empty));
    // Where the pictures differ in the 3D view (the throw button aside) is the box.
    const int view[4] = {0, 150, 1080, 720};
    double n = 0, sx = 0, sy = 0;
    for (int y = view[1]; y < view[3]; ++y)
        for (int x = view[0]; x < view[2]; ++x) {
            const std::uint8_t *p = held.At(x, y), *q = empty.At(x, y);
            if (std::abs((p[0] + p[1] + p[2]) - (q[0] + q[1] + q[2])) >= 30) ++n, sx += x, sy += y;
        }
    const double share = n / (static_cast<double>(view[2] - view[0]) * (view[3] - view[1]));
    ASSERT_GT(share, 0.005) << "the held box is not in view";
    EXPECT_LT(share, 0.03) << "the held box covers too much of the view";
    EXPECT_GT(sx / n, 760) << "the held box is not to the side";
    EXPECT_GT(sy / n, 520) << "the held box is not low in the view";
}

} // namespace
