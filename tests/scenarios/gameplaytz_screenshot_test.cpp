// The supermarket in a real window, on a virtual X display (xvfb-run), with the torch off: the
// views up the front lane, the west lane and the back corridor read at a mean brightness of at
// least 30 of 255; the HUD's goal line leads at 16:9, 19.5:9 and 4:3; the storage door, tried
// while locked, says what it needs; the exit sign says EXIT; the basement's goal line leads at the
// same three shapes. Skipped where xvfb-run is missing; the pictures stay in the build tree's
// artifacts directory. Played from the splash through the menu, the goal line keeps clear of both
// banners at the three shapes.

#include "tests/support/picture.h"
#include "tests/support/shell.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

namespace fs = std::filesystem;

namespace {

using Shot = test_support::Picture;

// The goal line's amber type.
bool Amber(int r, int g, int b) {
    return r > 200 && g > 160 && g < 235 && b > 90 && b < 180;
}

class GamePlayTZWindow : public ::testing::Test {
protected:
    void SetUp() override {
        if (!test_support::HaveCommands({"xvfb-run"})) GTEST_SKIP() << "xvfb-run is not installed";
        setenv("ZADIZU_ASSETS", ZADIZU_ASSETS_DIR, 1);
        fs::create_directories(artifacts);
    }
    // The level with the player placed at a spot, then the script's own actions, in a window of
    // the given size; the picture at `at` seconds. An empty scene starts on the splash.
    void Take(const std::string& name, const std::string& place, const std::string& actions, double at, Shot& shot,
              int width = 1280, int height = 720, const std::string& scene = "GamePlayTZ") {
        test_support::TempDir temp("gameplaytz-shot");
        const fs::path script = temp.Path() / "script.json";
        std::ofstream(script) << "[" << place << (actions.empty() ? "" : ", ") << actions << "]";
        const fs::path png = artifacts / (name + ".png");
        fs::remove(png);
        const std::string size = std::to_string(width) + "x" + std::to_string(height);
        const std::string command = "xvfb-run -a -s '-screen 0 " + size + "x24' '" + std::string(ZADIZU_BIN) +
                                    "' play " + (scene.empty() ? std::string() : "--scene '" + scene + "' ") +
                                    "--size " + size + " --data-dir '" + (temp.Path() / "data").string() +
                                    "' --script '" + script.string() + "' --screenshot '" + png.string() +
                                    "' --screenshot-at " + std::to_string(at) + " >/dev/null 2>&1";
        const int rc = std::system(command.c_str());
        ASSERT_TRUE(WIFEXITED(rc) && WEXITSTATUS(rc) == 0) << command;
        ASSERT_TRUE(shot.Read(png)) << png;
        ASSERT_EQ(shot.width, width);
        ASSERT_EQ(shot.height, height);
    }
    static std::string Place(float x, float z, float yaw, float pitch = 5) {
        return R"({"at": 0.05, "teleport": "/Player", "position": [)" + std::to_string(x) + ", 0.02, " +
               std::to_string(z) + R"(], "rotation": [0, )" + std::to_string(yaw) + R"(, 0]}, {"at": 0.1, "look": [)" +
               std::to_string(pitch) + ", " + std::to_string(yaw) + "]}";
    }
    const fs::path artifacts = fs::path(ZADIZU_ARTIFACTS) / "screenshots";
};

TEST_F(GamePlayTZWindow, WithoutTheTorchTheWalkedViewsReadAndTheGoalLineLeadsAtEveryShape) {
    // The front lane from the entrance, the dark west lane, and the back corridor looking west
    // (the darkest of them), the torch off in all.
    struct View {
        const char* name;
        float x, z, yaw;
    } views[] = {{"gameplaytz-view-front", 0, -9.5f, 0},
                 {"gameplaytz-view-west-lane", -12.5f, -9, 0},
                 {"gameplaytz-view-back-corridor", 0, 7.5f, -90}};
    double total = 0;
    for (const View& v : views) {
        SCOPED_TRACE(v.name);
        Shot shot;
        ASSERT_NO_FATAL_FAILURE(Take(v.name, Place(v.x, v.z, v.yaw), "", 0.6, shot));
        const double mean = shot.Mean(0, 0, shot.width, shot.height);
        EXPECT_GT(mean, 22) << "a view too dark to read";
        total += mean;
    }
    EXPECT_GE(total / 3, 30.0) << "mean brightness of the walked views without the torch";

    // The goal line, amber at the top centre, whatever the screen's shape.
    struct Shape {
        const char* name;
        int width, height;
    } shapes[] = {
        {"gameplaytz-goal-16x9", 1280, 720}, {"gameplaytz-goal-19.5x9", 1560, 720}, {"gameplaytz-goal-4x3", 960, 720}};
    for (const Shape& s : shapes) {
        SCOPED_TRACE(s.name);
        Shot shot;
        ASSERT_NO_FATAL_FAILURE(Take(s.name, Place(0, -9.5f, 0), "", 0.6, shot, s.width, s.height));
        const int cx = s.width / 2;
        EXPECT_GT(shot.Count(cx - 250, 0, cx + 250, s.height / 4, Amber), 300) << "no goal line at the top centre";
    }
}

TEST_F(GamePlayTZWindow, TheLockedStorageDoorSaysItNeedsTheKeyAndTheExitSignSaysExit) {
    Shot door;
    ASSERT_NO_FATAL_FAILURE(Take("gameplaytz-locked-door", Place(-4, 7.6f, 0, 0),
                                 R"({"at": 0.4, "click": "/Canvas/DoorButton"})", 0.9, door));
    // The message in its orange type under the crosshair.
    EXPECT_GT(
        door.Count(340, 400, 940, 460, [](int r, int g, int b) { return r > 200 && g > 130 && g < 220 && b < 150; }),
        300)
        << "no locked-door message";

    Shot sign;
    ASSERT_NO_FATAL_FAILURE(Take("gameplaytz-exit-sign", Place(0, -7, 180, -12), "", 0.6, sign));
    // Bright letters on the green board above the door.
    const int white = sign.Count(540, 300, 740, 400, [](int r, int g, int b) { return r > 200 && g > 200 && b > 190; });
    const int green = sign.Count(540, 300, 740, 400, [](int r, int g, int b) { return g > 150 && r < 120 && b < 160; });
    EXPECT_GT(white, 150) << "no letters on the exit sign";
    EXPECT_GT(green, 300) << "no green board";
}

TEST_F(GamePlayTZWindow, ThroughTheMenuBothBannersAreUpAndTheGoalLineKeepsClearOfThemAtEveryShape) {
    // From the splash (its ad closed) through the menu's play, cat and supermarket buttons and the
    // skipped intro into the level, as a player comes: the banners are up there.
    const std::string menu = R"({"at": 5, "ad": "on_screen", "outcome": "close"},
        {"at": 13, "click": "/Canvas/MainPanel/PlayButton"}, {"at": 14, "click": "/Canvas/CatPanel/SelectButton"},
        {"at": 15, "click": "/Canvas/ModePanel/SupermarketButton"}, {"at": 46, "click": "/Canvas/SkipBtn"},
        {"at": 63, "teleport": "/Player", "position": [0, 0.02, -9.5], "rotation": [0, 0, 0]},
        {"at": 63.05, "look": [5, 0]})";
    const auto blue = [](int r, int g, int b) { return r < 40 && g > 45 && g < 85 && b > 120 && b < 160; };
    struct Shape {
        const char* name;
        int width, height;
    } shapes[] = {{"gameplaytz-banners-goal-16x9", 1280, 720},
                  {"gameplaytz-banners-goal-19.5x9", 1560, 720},
                  {"gameplaytz-banners-goal-4x3", 960, 720}};
    for (const Shape& s : shapes) {
        SCOPED_TRACE(s.name);
        Shot shot;
        ASSERT_NO_FATAL_FAILURE(Take(s.name, menu, "", 63.9, shot, s.width, s.height, ""));
        const int cx = s.width / 2, top = s.height / 4;
        EXPECT_GT(shot.Count(cx - 250, 0, cx + 250, top, Amber), 300) << "no goal line at the top centre";
        // Each banner's box, from its blue; no amber of the goal line inside either.
        for (const bool left : {true, false}) {
            int x0 = s.width, x1 = 0, y0 = top, y1 = 0;
            for (int y = 0; y < top; ++y)
                for (int x = left ? 0 : cx; x < (left ? cx : s.width); ++x) {
                    const std::uint8_t* p = &shot.rgba[(static_cast<std::size_t>(y) * s.width + x) * 4];
                    if (!blue(p[0], p[1], p[2])) continue;
                    x0 = std::min(x0, x);
                    x1 = std::max(x1, x + 1);
                    y0 = std::min(y0, y);
                    y1 = std::max(y1, y + 1);
                }
            ASSERT_GT((x1 - x0) * (y1 - y0), 200 * 30) << (left ? "no left banner" : "no right banner");
            EXPECT_EQ(shot.Count(x0, y0, x1, y1, Amber), 0) << "the goal line runs into a banner";
        }
    }
}

TEST_F(GamePlayTZWindow, TheBasementsGoalLineLeadsAtEveryShape) {
    struct Shape {
        const char* name;
        int width, height;
    } shapes[] = {
        {"gameplay1-goal-16x9", 1280, 720}, {"gameplay1-goal-19.5x9", 1560, 720}, {"gameplay1-goal-4x3", 960, 720}};
    for (const Shape& s : shapes) {
        SCOPED_TRACE(s.name);
        Shot shot;
        ASSERT_NO_FATAL_FAILURE(
            Take(s.name, Place(0, -9.5f, 0), "", 0.6, shot, s.width, s.height, "Cat Main GamePlay1"));
        const int cx = s.width / 2;
        EXPECT_GT(shot.Count(cx - 250, 0, cx + 250, s.height / 4, Amber), 300) << "no goal line at the top centre";
    }
}

} // namespace
