// The shipped levels played from the build's assets.zip, as a phone plays them from its package:
// the same night gives the same trace, byte for byte, as from the assets folder (the ad
// profile, the links, sounds and sprites all come from it).

#include "tests/support/scenario_runner.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

namespace {

std::string Read(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

struct Level {
    const char* name;
    const char* scene;
    const char* script;
    double seconds;
};

void PrintTo(const Level& level, std::ostream* out) {
    *out << level.scene;
}

class AssetArchiveScenario : public ::testing::TestWithParam<Level> {};

TEST_P(AssetArchiveScenario, ALevelPlaysFromTheArchiveAsFromTheFolder) {
    const Level level = GetParam();
    test_support::TempDir dir;
    const auto data = dir.Path() / "data";
    auto run = [&](const char* assets, int n) {
        std::filesystem::remove_all(data); // both runs start fresh from the same place
        std::filesystem::create_directories(data);
        setenv("ZADIZU_ASSETS", assets, 1);
        test_support::Trace trace;
        EXPECT_EQ(test_support::RunHeadless(test_support::SceneByName(level.scene), level.seconds, data, level.script,
                                            n, trace),
                  0);
        EXPECT_TRUE(trace.All("script_error").empty());
        EXPECT_GT(trace.Count("scene"), 0);
        std::filesystem::copy_file(data / ("trace-" + std::to_string(n) + ".jsonl"),
                                   dir.Path() / ("trace-" + std::to_string(n) + ".jsonl"));
    };
    run(ZADIZU_SOURCE_DIR "/assets", 1);
    run(ZADIZU_ASSET_ARCHIVE, 2);
    const std::string folder = Read(dir.Path() / "trace-1.jsonl"), archive = Read(dir.Path() / "trace-2.jsonl");
    EXPECT_FALSE(folder.empty());
    EXPECT_EQ(folder, archive);
}

INSTANTIATE_TEST_SUITE_P(ShippedLevels, AssetArchiveScenario,
                         ::testing::Values(Level{"Supermarket", "GamePlayTZ", "gameplaytz_playthrough.json", 113},
                                           Level{"Basement", "Cat Main GamePlay1", "gameplay1_walk_night1_bombs.json",
                                                 59.5},
                                           // From the splash through the menus into a night with ads.
                                           Level{"AdsNight", "Splash", "ads_night.json", 290}),
                         [](const auto& param) { return std::string(param.param.name); });

} // namespace
