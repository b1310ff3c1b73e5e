// The app sent to the background in the middle of a night of "GamePlayTZ" (a phone's home
// button, the desktop window losing focus): nothing in the level moves until it comes back.

#include "tests/support/scenario_runner.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using Json = nlohmann::json;

TEST(AppLifecycleScenario, SheAndThePlayerStandStillWhileTheAppIsInTheBackgroundAndGoOnAfter) {
    test_support::TempDir dir;
    test_support::Trace trace;
    ASSERT_EQ(
        test_support::RunHeadless(test_support::SceneByName("GamePlayTZ"), 10, dir.Path(), "app_pause.json", 1, trace),
        0);
    EXPECT_TRUE(trace.All("script_error").empty());
    const auto her = trace.ValuesOf("/Zadizu#Transform.position");
    const auto player = trace.ValuesOf("/Player#Transform.position");
    ASSERT_EQ(her.size(), 4u);
    ASSERT_EQ(player.size(), 4u);
    // Paused at 2 s: where they were at 2.5 s they still are at 7 s, though she was walking and
    // the player's move was held all along.
    EXPECT_EQ(her[1], her[2]);
    EXPECT_EQ(player[1], player[2]);
    // Back at 7 s, both go on.
    EXPECT_NE(her[2], her[3]);
    EXPECT_NE(player[2], player[3]);
    EXPECT_NE(her[0], her[3]);

    // Progress is flushed on the way out and again when the system runs short of memory.
    auto savedAt = [&](double t) {
        return !trace
                    .All("store",
                         [t](const Json& e) { return e["op"] == "save" && std::abs(e["t"].get<double>() - t) < 0.01; })
                    .empty();
    };
    EXPECT_TRUE(savedAt(2.0));
    EXPECT_TRUE(savedAt(6.0));
    EXPECT_EQ(trace.Problems(), std::vector<std::string>{"the system is low on memory: progress saved"});
}

} // namespace
