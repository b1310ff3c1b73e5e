// The performance overlay in a real window on a virtual X display: F3 pressed as a player does
// (xdotool), then F12; the overlay's frame graph is on the second picture and not the first.
// Skipped where xvfb-run or xdotool is missing.

#include "tests/support/picture.h"
#include "tests/support/shell.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Pixels of the graph's colours (green, yellow or red bars) in the graph's corner of the window:
// the left, from the middle down (at 1280x720, where the canvas is drawn 1:1).
int GraphPixels(const fs::path& png) {
    test_support::Picture shot;
    if (!shot.Read(png)) return -1;
    return shot.Count(20, 320, std::min(505, shot.width), std::min(430, shot.height), [](int r, int g, int b) {
        const bool red = r > 200 && g < 110 && b < 100;
        const bool green = g > 200 && r < 110 && b < 130;
        const bool yellow = r > 230 && g > 180 && b < 80;
        return red || green || yellow;
    });
}

TEST(PerfOverlayWindow, F3ShowsTheFrameGraphInTheWindow) {
    if (!test_support::HaveCommands({"xvfb-run", "xdotool"})) GTEST_SKIP() << "xvfb-run or xdotool is not installed";
    setenv("ZADIZU_ASSETS", ZADIZU_ASSETS_DIR, 1);
    test_support::TempDir temp("perf-window");
    const fs::path data = temp.Path() / "data";
    fs::create_directories(data);
    const std::string command = "xvfb-run -a -s '-screen 0 1280x720x24' sh " +
                                test_support::Quote(ZADIZU_SOURCE_DIR "/tests/app/perf_overlay_window.sh") + " " +
                                test_support::Quote(ZADIZU_BIN) + " " + test_support::Quote(data.string()) + " 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0) << test_support::Read(data / "stderr.txt");
    std::vector<fs::path> shots;
    for (const auto& e : fs::directory_iterator(data))
        if (e.path().filename().string().rfind("screenshot-", 0) == 0) shots.push_back(e.path());
    std::sort(shots.begin(), shots.end());
    ASSERT_EQ(shots.size(), 2u);
    const fs::path artifacts = ZADIZU_ARTIFACTS;
    fs::create_directories(artifacts);
    fs::copy_file(shots[1], artifacts / "performance-overlay.png", fs::copy_options::overwrite_existing);
    EXPECT_LT(GraphPixels(shots[0]), 200) << shots[0];
    EXPECT_GT(GraphPixels(shots[1]), 2000) << shots[1];
}

} // namespace
