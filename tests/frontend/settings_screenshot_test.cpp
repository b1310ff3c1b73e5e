// The settings panel in a real window under Xvfb, opened and used with the runner's clicks: each
// drop-down's open list drawn over the panel at 16:9, 19.5:9 and 4:3, and the brightness setting
// lifting the 3D picture. The pictures stay in the build tree's artifacts/screenshots directory.
// Skipped where xvfb-run is missing.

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

namespace fs = std::filesystem;

namespace {

class SettingsWindow : public ::testing::Test {
protected:
    void SetUp() override {
        shots = test_support::WindowScreenshotsDir(ZADIZU_ARTIFACTS);
        if (shots.empty()) GTEST_SKIP() << "xvfb-run is not installed";
        setenv("ZADIZU_ASSETS", ZADIZU_ASSETS_DIR, 1);
    }
    // The menu scene at that size, the script's clicks, and a picture at `at` seconds.
    void Shoot(const std::string& script, int width, int height, const fs::path& png, const fs::path& data,
               double at = 2.5) {
        const fs::path file = temp.Path() / "script.json";
        std::ofstream(file) << script;
        fs::remove(png);
        const std::string command = "xvfb-run -a -s '-screen 0 1600x900x24' '" + std::string(ZADIZU_BIN) +
                                    "' play --scene MainMenu --size " + std::to_string(width) + "x" +
                                    std::to_string(height) + " --data-dir '" + data.string() + "' --script '" +
                                    file.string() + "' --screenshot '" + png.string() + "' --screenshot-at " +
                                    std::to_string(at) + " 2>/dev/null";
        const int rc = std::system(command.c_str());
        ASSERT_TRUE(WIFEXITED(rc) && WEXITSTATUS(rc) == 0) << command;
        ASSERT_TRUE(shot.Read(png)) << png;
        ASSERT_EQ(shot.width, width);
        ASSERT_EQ(shot.height, height);
    }
    test_support::TempDir temp{"settings-shot"};
    fs::path shots;
    test_support::Picture shot;
};

TEST_F(SettingsWindow, EachListOpensOverThePanelAtEveryScreenShape) {
    struct Shape {
        const char* name;
        int width, height;
    };
    struct List {
        const char* name;
        const char* control; // null: the panel with no list open
        int rows;
    };
    const Shape shapes[] = {{"16x9", 1280, 720}, {"19.5x9", 1560, 720}, {"4x3", 960, 720}};
    const List lists[] = {{"closed", nullptr, 0}, {"graphics", "Quality", 6}, {"difficulty", "Difficulty", 3}};
    for (const Shape& shape : shapes)
        for (const List& list : lists) {
            SCOPED_TRACE(std::string(shape.name) + " " + list.name);
            std::string script = R"([{ "at": 0.5, "click": "/Canvas/MainPanel/SettingsButton" })";
            if (list.control)
                script += std::string(R"(, { "at": 1.5, "click": "/Canvas/SettingsPanel/Box/)") + list.control +
                          R"(/Control" })";
            script += "]";
            const fs::path png = shots / (std::string("settings-") + list.name + "-" + shape.name + ".png");
            Shoot(script, shape.width, shape.height, png, temp.Path() / "data");
            // The open list marks the chosen option with a lighter row of its own colour, drawn
            // whole over the panel and the dimmed screen (a row is 360 x 56 canvas pixels).
            const double scale = std::min(shot.width / 1280.0, shot.height / 720.0);
            const int chosenRow = shot.Count(shot.width / 2, 0, shot.width, shot.height, [](int r, int g, int b) {
                return std::abs(r - 82) <= 4 && std::abs(g - 82) <= 4 && std::abs(b - 97) <= 4;
            });
            if (list.rows == 0)
                EXPECT_EQ(chosenRow, 0) << png;
            else
                EXPECT_GT(chosenRow, 360 * 56 * scale * scale * 0.6) << "no open list in " << png;
        }
}

TEST_F(SettingsWindow, TheBrightnessSliderLiftsTheDarksOfThePicture) {
    const std::string drag = R"([{ "at": 0.5, "click": "/Canvas/MainPanel/SettingsButton" },
        { "at": 1.0, "press": "/Canvas/SettingsPanel/Box/Brightness/Control", "point": [0.4, 0.5] },
        { "at": 1.1, "drag": "/Canvas/SettingsPanel/Box/Brightness/Control", "point": [1, 0.5] },
        { "at": 1.2, "release": "/Canvas/SettingsPanel/Box/Brightness/Control", "point": [1, 0.5] }])";
    const std::string open = R"([{ "at": 0.5, "click": "/Canvas/MainPanel/SettingsButton" }])";
    Shoot(open, 1280, 720, shots / "settings-brightness-default.png", temp.Path() / "plain");
    // The floor and the shop to the right of the panel, where no widget is.
    const double plain = shot.Brightness(1060, 150, 1270, 700);
    Shoot(drag, 1280, 720, shots / "settings-brightness-full.png", temp.Path() / "bright");
    const double bright = shot.Brightness(1060, 150, 1270, 700);
    EXPECT_GT(bright, plain * 1.5 + 5) << "brightness " << plain << " -> " << bright;
}

} // namespace
