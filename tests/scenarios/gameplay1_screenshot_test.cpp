// The basement level in a real window, on a virtual X display (xvfb-run): one picture of each
// night, three seconds in, looking up the bay. Each must show a lit basement (not a black frame),
// the HUD and the night's own briefing in its amber type, and the three nights must look
// different. Skipped where xvfb-run is missing; the pictures stay in the build tree's artifacts
// directory.

#include "tests/support/picture.h"
#include "tests/support/shell.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include <unistd.h>

namespace fs = std::filesystem;

namespace {

using Shot = test_support::Picture;

bool RunCommand(const std::string& command) {
    const int rc = std::system(command.c_str());
    return WIFEXITED(rc) && WEXITSTATUS(rc) == 0;
}

// Moves the saved level sequence on to `night` (from 0) in a data directory, as finishing the
// nights before it does.
bool SeedNight(const fs::path& data, const fs::path& temp, int night) {
    const fs::path script = temp / "next.json";
    std::ofstream(script) << R"([{"at": 0.1, "call": "/LevelSequence#LevelParentManager.NextLevel"},)"
                          << R"( {"at": 0.2, "app": "quit"}])";
    for (int i = 0; i < night; ++i)
        if (!RunCommand("'" + std::string(ZADIZU_BIN) +
                        "' headless --scene 'Cat Main GamePlay1' --seconds 1 --data-dir '" + data.string() +
                        "' --script '" + script.string() + "' >/dev/null 2>&1"))
            return false;
    return true;
}

bool TakeShot(int night, const fs::path& png, Shot& shot) {
    test_support::TempDir temp("gameplay1-shot");
    const fs::path data = temp.Path() / "data";
    if (!SeedNight(data, temp.Path(), night)) return false;
    const fs::path look = temp.Path() / "look.json";
    std::ofstream(look) << R"([{"at": 0.1, "look": [5, 0]}])";
    fs::remove(png);
    return RunCommand("xvfb-run -a -s '-screen 0 1280x720x24' '" + std::string(ZADIZU_BIN) +
                      "' play --scene 'Cat Main GamePlay1' --data-dir '" + data.string() + "' --script '" +
                      look.string() + "' --screenshot '" + png.string() + "' --screenshot-at 3 2>/dev/null") &&
           shot.Read(png);
}

TEST(Gameplay1Window, EachNightIsLitShowsItsBriefingAndLooksItsOwn) {
    if (!test_support::HaveCommands({"xvfb-run"})) GTEST_SKIP() << "xvfb-run is not installed";
    setenv("ZADIZU_ASSETS", ZADIZU_ASSETS_DIR, 1);
    const fs::path artifacts = ZADIZU_ARTIFACTS;
    fs::create_directories(artifacts);
    Shot shots[3];
    for (int night = 0; night < 3; ++night) {
        Shot& s = shots[night];
        ASSERT_TRUE(TakeShot(night, artifacts / ("gameplay1-night" + std::to_string(night + 1) + ".png"), s));
        ASSERT_EQ(s.width, 1280);
        ASSERT_EQ(s.height, 720);
        std::set<std::uint32_t> colours;
        int lit = 0, band = 0, amber = 0;
        for (int y = 0; y < s.height; ++y)
            for (int x = 0; x < s.width; ++x) {
                const std::size_t i = (static_cast<std::size_t>(y) * s.width + x) * 4;
                const int r = s.rgba[i], g = s.rgba[i + 1], b = s.rgba[i + 2];
                colours.insert(std::uint32_t(r) << 16 | std::uint32_t(g) << 8 | std::uint32_t(b));
                amber += r > 200 && g > 150 && g < 235 && b > 80 && b < 170 && r - b > 70;
                // The middle of the view, clear of the HUD: the bay, the racks and the pallets.
                if (y >= 250 && y < 450 && x >= 300 && x < 1000) {
                    ++band;
                    lit += r + g + b > 60;
                }
            }
        EXPECT_GT(colours.size(), 500u) << "night " << night + 1 << ": a flat picture";
        // A dark basement: a few per cent of the view stands out in the lamps' light.
        EXPECT_GT(lit, band / 50) << "night " << night + 1 << ": the basement is not lit";
        EXPECT_GT(amber, 400) << "night " << night + 1 << ": no briefing";
    }
    for (int a = 0; a < 3; ++a)
        for (int b = a + 1; b < 3; ++b) {
            int changed = 0;
            for (std::size_t i = 0; i + 3 < shots[a].rgba.size(); i += 4)
                changed += std::abs(shots[a].rgba[i] - shots[b].rgba[i]) +
                               std::abs(shots[a].rgba[i + 1] - shots[b].rgba[i + 1]) +
                               std::abs(shots[a].rgba[i + 2] - shots[b].rgba[i + 2]) >
                           30;
            EXPECT_GT(changed, 2000) << "nights " << a + 1 << " and " << b + 1 << " look the same";
        }
}

// Each night's level-up banner, as its goal shows it (switched on here): the night's own mark on
// its dark tile beside "Night cleared!", never a plain square.
TEST(Gameplay1Window, EachNightsLevelUpBannerShowsItsPicture) {
    if (!test_support::HaveCommands({"xvfb-run"})) GTEST_SKIP() << "xvfb-run is not installed";
    setenv("ZADIZU_ASSETS", ZADIZU_ASSETS_DIR, 1);
    const fs::path shots = fs::path(ZADIZU_ARTIFACTS) / "screenshots";
    fs::create_directories(shots);
    struct Mark {
        int r, g, b; // the sprite's fill
    };
    const Mark marks[] = {{255, 140, 25}, {191, 25, 20}, {115, 242, 255}};
    for (int night = 0; night < 3; ++night) {
        SCOPED_TRACE("night " + std::to_string(night + 1));
        test_support::TempDir temp("gameplay1-levelup");
        const fs::path data = temp.Path() / "data";
        ASSERT_TRUE(SeedNight(data, temp.Path(), night));
        const fs::path script = temp.Path() / "levelup.json";
        std::ofstream(script) << R"([{"at": 0.5, "set": "/Canvas/LevelUp#GameObject.activeSelf", "value": true}])";
        const fs::path png = shots / ("gameplay1-levelup-night" + std::to_string(night + 1) + ".png");
        fs::remove(png);
        Shot s;
        ASSERT_TRUE(RunCommand("xvfb-run -a -s '-screen 0 1280x720x24' '" + std::string(ZADIZU_BIN) +
                               "' play --scene 'Cat Main GamePlay1' --data-dir '" + data.string() + "' --script '" +
                               script.string() + "' --screenshot '" + png.string() +
                               "' --screenshot-at 1.5 2>/dev/null") &&
                    s.Read(png));
        // The tile: 92 x 92 canvas pixels at the banner's left end (window pixels from the top left).
        int mark = 0, tile = 0;
        for (int y = 114; y < 206; ++y)
            for (int x = 354; x < 446; ++x) {
                const std::size_t i = (static_cast<std::size_t>(y) * s.width + x) * 4;
                const int r = s.rgba[i], g = s.rgba[i + 1], b = s.rgba[i + 2];
                mark += std::abs(r - marks[night].r) + std::abs(g - marks[night].g) + std::abs(b - marks[night].b) < 60;
                tile += r + g + b < 60;
            }
        EXPECT_GT(mark, 600) << "the night's mark is missing in " << png;
        EXPECT_GT(tile, 1500) << "no dark tile behind the mark in " << png;
    }
}

} // namespace
