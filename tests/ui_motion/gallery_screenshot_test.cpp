// The UI motion gallery in a real window, on a virtual X display (xvfb-run): a picture at 0.2 s
// and one at 0.6 s. Both must show the gallery (many colours, its white title and labels), and
// they must differ: things move. Skipped where xvfb-run is missing; the pictures stay in the
// build tree's artifacts directory.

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

#include <unistd.h>

namespace fs = std::filesystem;

namespace {

using Shot = test_support::Picture;

// Takes a picture of the gallery at `seconds`; false when the game or the picture failed.
bool TakeShot(double seconds, const fs::path& png, Shot& shot) {
    test_support::TempDir temp("ui-motion-shot");
    const fs::path data = temp.Path() / "data";
    fs::remove(png);
    const std::string command = "xvfb-run -a -s '-screen 0 1280x720x24' '" + std::string(ZADIZU_BIN) +
                                "' play --scene 'UI Motion Test' --data-dir '" + data.string() + "' --screenshot '" +
                                png.string() + "' --screenshot-at " + std::to_string(seconds) + " 2>/dev/null";
    const int rc = std::system(command.c_str());
    return WIFEXITED(rc) && WEXITSTATUS(rc) == 0 && shot.Read(png);
}

TEST(UiMotionGalleryWindow, IsDrawnAndMovesBetweenTwoMoments) {
    if (!test_support::HaveCommands({"xvfb-run"})) GTEST_SKIP() << "xvfb-run is not installed";
    setenv("ZADIZU_ASSETS", ZADIZU_ASSETS_DIR, 1);
    const fs::path artifacts = ZADIZU_ARTIFACTS;
    fs::create_directories(artifacts);
    Shot early, late;
    ASSERT_TRUE(TakeShot(0.2, artifacts / "ui-motion-0.2s.png", early));
    ASSERT_TRUE(TakeShot(0.6, artifacts / "ui-motion-0.6s.png", late));
    ASSERT_EQ(early.width, 1280);
    ASSERT_EQ(early.height, 720);
    ASSERT_EQ(late.rgba.size(), early.rgba.size());

    for (const Shot* s : {&early, &late}) {
        std::set<std::uint32_t> colours;
        int white = 0;
        for (std::size_t i = 0; i + 3 < s->rgba.size(); i += 4) {
            colours.insert(std::uint32_t(s->rgba[i]) << 16 | std::uint32_t(s->rgba[i + 1]) << 8 | s->rgba[i + 2]);
            white += s->rgba[i] > 220 && s->rgba[i + 1] > 220 && s->rgba[i + 2] > 220;
        }
        EXPECT_GT(colours.size(), 200u) << "the gallery's tiles are missing";
        EXPECT_GT(white, 1000) << "no title or labels";
    }
    int changed = 0;
    for (std::size_t i = 0; i + 3 < early.rgba.size(); i += 4)
        changed += std::abs(early.rgba[i] - late.rgba[i]) + std::abs(early.rgba[i + 1] - late.rgba[i + 1]) +
                       std::abs(early.rgba[i + 2] - late.rgba[i + 2]) >
                   30;
    EXPECT_GT(changed, 5000) << "the two moments look the same: nothing moved";
}

} // namespace
