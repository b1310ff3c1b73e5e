// The screens a player meets where ads, HUD and panels share the picture, each in a real window
// under Xvfb at 16:9, 19.5:9 and 4:3: the cat shop after the banners' refresh, the intro with its
// Skip button, and the capture scene. The pictures stay in the build tree's
// artifacts/screenshots directory for a look; the checks are on what must and must not be there.
// Skipped where xvfb-run is missing.

#include "tests/support/picture.h"
#include "tests/support/shell.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

struct Shape {
    const char* name;
    int width, height;
};
const Shape SHAPES[] = {{"16x9", 1280, 720}, {"19.5x9", 1560, 720}, {"4x3", 960, 720}};

class Screens : public ::testing::Test {
protected:
    void SetUp() override {
        shots = test_support::WindowScreenshotsDir(ZADIZU_ARTIFACTS);
        if (shots.empty()) GTEST_SKIP() << "xvfb-run is not installed";
        setenv("ZADIZU_ASSETS", ZADIZU_ASSETS_DIR, 1);
    }
    // `args` (scene, profile) with the script, a picture at `at` seconds of the given shape.
    void Shoot(const std::string& args, const nlohmann::json& script, const Shape& shape, double at,
               const std::string& name) {
        const fs::path file = temp.Path() / "script.json", data = temp.Path() / name;
        std::ofstream(file) << script.dump();
        png = shots / (name + "-" + shape.name + ".png");
        fs::remove(png);
        const std::string command = "xvfb-run -a -s '-screen 0 1600x900x24' '" + std::string(ZADIZU_BIN) + "' play " +
                                    args + " --network online --size " + std::to_string(shape.width) + "x" +
                                    std::to_string(shape.height) + " --data-dir '" + data.string() + "' --script '" +
                                    file.string() + "' --screenshot '" + png.string() + "' --screenshot-at " +
                                    std::to_string(at) + " 2>/dev/null";
        const int rc = std::system(command.c_str());
        ASSERT_TRUE(WIFEXITED(rc) && WEXITSTATUS(rc) == 0) << command;
        ASSERT_TRUE(shot.Read(png)) << png;
        ASSERT_EQ(shot.width, shape.width);
        ASSERT_EQ(shot.height, shape.height);
    }
    // Pixels matching in a rectangle of the reference canvas (x, y from its top left), mapped onto
    // the picture as the game fits the canvas into the window.
    int Count(float x0, float y0, float x1, float y1, const std::function<bool(int, int, int)>& match) const {
        const double scale = std::min(shot.width / 1280.0, shot.height / 720.0);
        const double ox = (shot.width - 1280 * scale) / 2, oy = (shot.height - 720 * scale) / 2;
        return shot.Count(static_cast<int>(ox + x0 * scale), static_cast<int>(oy + y0 * scale),
                          static_cast<int>(ox + x1 * scale), static_cast<int>(oy + y1 * scale), match);
    }
    static bool White(int r, int g, int b) { return r > 200 && g > 200 && b > 200; }

    test_support::TempDir temp{"screens-shot"};
    fs::path shots, png;
    test_support::Picture shot;
};

TEST_F(Screens, TheCatShopsBackAndGemsStayClearOfTheBannersAfterTheirRefresh) {
    // From the splash (which brings the ad manager) into the shop; the banners refresh at 30 s.
    // No full-screen ad fills, so none stands over the shop at the picture's time.
    const nlohmann::json script = nlohmann::json::parse(R"([{ "at": 9.5, "click": "/Canvas/MainPanel/PlayButton" }])");
    const std::string profile =
        std::string("--ad-profile '") + ZADIZU_SOURCE_DIR + "/tests/scenarios/no_full_screen_ads.profile.json'";
    for (const Shape& shape : SHAPES) {
        SCOPED_TRACE(shape.name);
        Shoot(profile, script, shape, 40, "cat-shop-after-banner-refresh");
        // The Back label and the gem count, each just below a banner's bottom edge (y 50).
        EXPECT_GT(Count(20, 60, 200, 120, White), 150) << "no Back label in " << png;
        EXPECT_GT(Count(1075, 65, 1225, 115, White), 60) << "no gem count in " << png;
    }
}

TEST_F(Screens, TheIntrosSkipButtonShowsBelowTheBanner) {
    const nlohmann::json none = nlohmann::json::array();
    for (const Shape& shape : SHAPES) {
        SCOPED_TRACE(shape.name);
        Shoot("--scene CutScene", none, shape, 31, "intro-with-skip");
        EXPECT_GT(Count(1120, 60, 1260, 120, White), 100) << "no Skip label in " << png;
    }
}

TEST_F(Screens, TheCaptureSceneShowsNoHud) {
    // The walked catch of the last night; the scene runs 2 s in at 17.5 s.
    std::ifstream in(std::string(ZADIZU_SOURCE_DIR) + "/tests/scenarios/gameplaytz_walk_caught_walking.json");
    nlohmann::json script =
        nlohmann::json::array({{{"at", 0.1}, {"set", "/GameManager#GameManager.currentDay"}, {"value", 5}}});
    for (auto& a : nlohmann::json::parse(in))
        script.push_back(a);
    for (const Shape& shape : SHAPES) {
        SCOPED_TRACE(shape.name);
        Shoot("--scene GamePlayTZ", script, shape, 17.5, "capture-cutscene");
        // Where the day, the pause button and the joystick's ring were: nothing white.
        EXPECT_LT(Count(20, 70, 200, 110, White), 20) << "the day label shows in " << png;
        EXPECT_LT(Count(1140, 72, 1260, 136, White), 20) << "the pause button shows in " << png;
        EXPECT_LT(Count(90, 430, 290, 630, [](int r, int g, int b) { return r > 90 && g > 90 && b > 90; }), 200)
            << "the joystick shows in " << png;
    }
}

} // namespace
