// The main menu in a real window, on a virtual X display (xvfb-run), reached the way a player
// reaches it: from the splash, after its eight seconds. The picture must show the red title and
// the white button labels on the left and the ginger first cat on its turntable on the right
// (online whatever the machine says, so a build machine without a network sees the menu).
// Skipped where xvfb-run is missing; the picture stays in the build tree's artifacts directory.

#include "tests/support/picture.h"
#include "tests/support/shell.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

using test_support::Picture;

TEST(MainMenuWindow, ShowsTheTitleTheButtonsAndTheFirstCatAfterTheSplash) {
    const fs::path artifacts = test_support::WindowArtifactsDir(ZADIZU_ARTIFACTS);
    if (artifacts.empty()) GTEST_SKIP() << "xvfb-run is not installed";
    setenv("ZADIZU_ASSETS", ZADIZU_ASSETS_DIR, 1);
    const fs::path png = artifacts / "main-menu.png";
    fs::remove(png);
    test_support::TempDir temp("main-menu-shot");
    const std::string command = "xvfb-run -a -s '-screen 0 1280x720x24' '" + std::string(ZADIZU_BIN) +
                                "' play --network online --ad-profile '" + ZADIZU_SOURCE_DIR +
                                "/tests/scenarios/no_full_screen_ads.profile.json' --data-dir '" +
                                (temp.Path() / "data").string() + "' --screenshot '" + png.string() +
                                "' --screenshot-at 9.5 2>/dev/null";
    const int rc = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(rc) && WEXITSTATUS(rc) == 0) << command;
    Picture shot;
    ASSERT_TRUE(shot.Read(png));
    ASSERT_EQ(shot.width, 1280);
    ASSERT_EQ(shot.height, 720);

    EXPECT_GT(shot.Colours(), 500u) << "a nearly blank picture";

    const int titleRed =
        shot.Count(60, 60, 440, 150, [](int r, int g, int b) { return r > 180 && g < 100 && b < 100; });
    EXPECT_GT(titleRed, 2000) << "no red title at the top left";
    const int labels = shot.Count(60, 230, 440, 700, [](int r, int g, int b) { return r > 220 && g > 220 && b > 220; });
    EXPECT_GT(labels, 1500) << "no button labels down the left";
    const int ginger =
        shot.Count(760, 250, 1080, 540, [](int r, int g, int b) { return r > 140 && r > g + 40 && g > b + 20; });
    EXPECT_GT(ginger, 3000) << "no ginger cat on the turntable";
}

} // namespace
