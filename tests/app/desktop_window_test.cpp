// The desktop game in a real window, on a virtual X display (xvfb-run): a screenshot of a
// scene, and a session driven by a script and recorded, whose recording the headless runner
// replays to the same trace. Skipped where xvfb-run is missing.

#include "tests/support/picture.h"
#include "tests/support/saved_settings.h"
#include "tests/support/shell.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>
#include <unistd.h>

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

class DesktopWindow : public ::testing::Test {
protected:
    void SetUp() override {
        // Pictures and the recording stay behind for a look after the run.
        artifacts = test_support::WindowArtifactsDir(ZADIZU_ARTIFACTS);
        if (artifacts.empty()) GTEST_SKIP() << "xvfb-run is not installed";
        zadizu = ZADIZU_BIN;
        setenv("ZADIZU_ASSETS", ZADIZU_ASSETS_DIR, 1);
        root = temp.Path();
        fs::create_directories(root / "base");
    }
    // The same path each run, so log lines naming it agree.
    fs::path FreshDataDir() {
        fs::remove_all(root / "data");
        fs::copy(root / "base", root / "data", fs::copy_options::recursive);
        return root / "data";
    }
    int Zadizu(const std::string& args, bool window) {
        std::string command = (window ? "xvfb-run -a -s '-screen 0 1280x720x24' " : "") + Quote(zadizu) + " " + args +
                              " 2>" + Quote((root / "stderr.txt").string());
        int rc = std::system(command.c_str());
        lastErrors = Read(root / "stderr.txt");
        return WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
    }
    std::string zadizu;
    test_support::TempDir temp{"window"};
    fs::path artifacts, root;
    std::string lastErrors;
};

TEST_F(DesktopWindow, ScreenshotOfASceneIsSavedAndShowsSomething) {
    fs::path shot = artifacts / "engine-test.png";
    fs::remove(shot);
    ASSERT_EQ(Zadizu("play --scene 'Engine Test' --data-dir " + Quote(FreshDataDir().string()) + " --screenshot " +
                         Quote(shot.string()) + " --screenshot-at 1",
                     true),
              0)
        << lastErrors;
    test_support::Picture picture;
    ASSERT_TRUE(picture.Read(shot)) << shot;
    EXPECT_EQ(picture.width, 1280);
    EXPECT_EQ(picture.height, 720);
    EXPECT_GT(picture.Colours(), 8u) << "a blank picture";
    EXPECT_GT(picture.Count(0, 0, picture.width, picture.height, [](int r, int g, int b) { return r + g + b > 600; }),
              200)
        << "no light text on the picture";
}

TEST_F(DesktopWindow, ARecordedSessionReplaysHeadlessToTheSameTrace) {
    // Runs on "base" itself, so that the window session and its replay both start from copies of
    // the same saved state.
    ASSERT_EQ(Zadizu("headless --scene 'Interaction Test' --seconds 0.2 --data-dir " + Quote((root / "base").string()),
                     false),
              0)
        << lastErrors;
    std::ofstream(root / "script.json") << R"([
      {"at": 0.2, "move": [0, 1], "for": 0.6, "sprint": true},
      {"at": 0.5, "look": [10, 45]},
      {"at": 0.8, "jump": true},
      {"at": 1.0, "crouch": true},
      {"at": 1.2, "click": "/Canvas/PickButton"},
      {"at": 1.3, "press": "/Canvas/ThrowButton"},
      {"at": 1.4, "release": "/Canvas/ThrowButton"},
      {"at": 1.5, "inspect": ["/Player#Transform.position"]}
    ])";
    fs::path window = root / "window.jsonl", replay = root / "replay.jsonl", recorded = artifacts / "recorded.json";
    ASSERT_EQ(Zadizu("play --scene 'Interaction Test' --data-dir " + Quote(FreshDataDir().string()) + " --script " +
                         Quote((root / "script.json").string()) + " --record " + Quote(recorded.string()) +
                         " --trace " + Quote(window.string()) + " --screenshot " +
                         Quote((artifacts / "interaction-test.png").string()) + " --screenshot-at 2",
                     true),
              0)
        << lastErrors;
    // The recording now serves as the script. FreshDataDir throws away what the window session
    // saved, which could otherwise change the trace.
    ASSERT_EQ(Zadizu("headless --scene 'Interaction Test' --data-dir " + Quote(FreshDataDir().string()) + " --script " +
                         Quote(recorded.string()) + " --trace " + Quote(replay.string()),
                     false),
              0)
        << lastErrors;
    std::string a = Read(window), b = Read(replay);
    // These two checks come before the comparison because two empty traces would also be equal.
    EXPECT_NE(a.find("\"ev\":\"value\""), std::string::npos) << a;
    EXPECT_NE(a.find("\"ev\":\"quit\""), std::string::npos) << a;
    EXPECT_EQ(a, b);
}

// A modder's scene file from anywhere plays in the window; it joins the scene list after the
// listed scenes.
TEST_F(DesktopWindow, ASceneFileFromAnywherePlays) {
    std::ifstream in(fs::path(ZADIZU_ASSETS_DIR) / "scenes" / "Engine Test.scene.json");
    std::string scene((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::string name = "\"name\": \"Engine Test\"";
    ASSERT_NE(scene.find(name), std::string::npos);
    scene.replace(scene.find(name), name.size(), "\"name\": \"My Mod\"");
    fs::create_directories(root / "mods");
    std::ofstream(root / "mods" / "mine.scene.json") << scene;
    ASSERT_EQ(Zadizu("play --scene-file " + Quote((root / "mods" / "mine.scene.json").string()) + " --data-dir " +
                         Quote(FreshDataDir().string()) + " --trace " + Quote((root / "mod.jsonl").string()) +
                         " --screenshot " + Quote((root / "mod.png").string()) + " --screenshot-at 0.5",
                     true),
              0)
        << lastErrors;
    EXPECT_NE(Read(root / "mod.jsonl").find(R"("ev":"scene","name":"My Mod")"), std::string::npos);
    EXPECT_EQ(Zadizu("play --scene-file " + Quote((root / "mods" / "none.scene.json").string()) + " --data-dir " +
                         Quote(FreshDataDir().string()) + " --screenshot " + Quote((root / "none.png").string()) +
                         " --screenshot-at 0.5",
                     true),
              3)
        << lastErrors;
}

// Progress that cannot be saved is said once to the player (on the console in a screenshot
// run, where no dialog may wait for a click) and the game ends with code 1.
TEST_F(DesktopWindow, AFailedSaveIsToldOnceAndEndsWithCodeOne) {
    ASSERT_EQ(Zadizu("headless --scene GamePlayTZ --seconds 0.1 --data-dir " + Quote((root / "base").string()), false),
              0)
        << lastErrors;
    ASSERT_TRUE(test_support::RefuseSaves(root / "base"));
    std::ofstream(root / "gems.json") << R"([{"at": 0.1, "call": "/Gems#GemsManager.AddGems", "arg": 1},
                                            {"at": 0.2, "call": "/Gems#GemsManager.AddGems", "arg": 1}])";
    EXPECT_EQ(Zadizu("play --scene GamePlayTZ --data-dir " + Quote(FreshDataDir().string()) + " --script " +
                         Quote((root / "gems.json").string()) + " --screenshot " + Quote((root / "shot.png").string()) +
                         " --screenshot-at 0.5",
                     true),
              1)
        << lastErrors;
    const std::string told = "Your progress cannot be saved";
    const auto first = lastErrors.find(told);
    ASSERT_NE(first, std::string::npos) << lastErrors;
    EXPECT_EQ(lastErrors.find(told, first + 1), std::string::npos) << "told more than once:\n" << lastErrors;
}

} // namespace
