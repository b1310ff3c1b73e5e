// The UI motion gallery played headless with a runner script: it loads without a problem, the
// Replay button starts the panel openings over, the Close button slides the drawers away and
// hides every panel, and the loading bar counts to 100.

#include "tests/support/scenario_runner.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include <unistd.h>

namespace {

using test_support::Trace;

TEST(UiMotionGallery, ReplayStartsTheOpeningsOverAndCloseSlidesTheDrawersAway) {
    test_support::TempDir temp("ui-motion-gallery");
    const std::filesystem::path& dir = temp.Path();
    Trace trace;
    ASSERT_EQ(test_support::RunHeadless(test_support::SceneByName("UI Motion Test"), 7, dir, "ui_motion_gallery.json",
                                        1, trace),
              0);
    EXPECT_TRUE(trace.Problems().empty()) << trace.Problems().front();
    const auto scale = trace.ValuesOf("/Canvas/Openings/ZoomIn/Panel#Transform.localScale");
    ASSERT_EQ(scale.size(), 2u);
    EXPECT_FLOAT_EQ(scale[0][0].get<float>(), 1); // opened at scene start
    EXPECT_LT(scale[1][0].get<float>(), 1);       // replayed: growing again
    const auto drawer = trace.ValuesOf("/Canvas/Openings/DrawerLeft/Panel#Transform.localPosition");
    ASSERT_EQ(drawer.size(), 3u);
    EXPECT_NEAR(drawer[0][0].get<float>(), 0, 1e-3);
    EXPECT_LT(drawer[1][0].get<float>(), -100); // sliding in again from the left
    EXPECT_NEAR(drawer[2][0].get<float>(), -600, 1e-3);
    EXPECT_NEAR(trace.ValuesOf("/Canvas/Openings/DrawerRight/Panel#Transform.localPosition").at(0)[0].get<float>(), 600,
                1e-3);
    EXPECT_NEAR(trace.ValuesOf("/Canvas/Openings/ZoomIn/Panel#Transform.localPosition").at(0)[0].get<float>(), 0, 1e-3);
    EXPECT_EQ(trace.ValuesOf("/Canvas/Openings/DrawerLeft/Panel#GameObject.activeSelf").at(0), false);
    EXPECT_EQ(trace.ValuesOf("/Canvas/Openings/ZoomIn/Panel#GameObject.activeSelf").at(0), false);
    const auto percent = trace.ValuesOf("/Canvas/Loading/Percent#Text.text");
    ASSERT_EQ(percent.size(), 2u);
    EXPECT_EQ(percent[1], "100%  LOADING  ");
    EXPECT_EQ(trace.ValuesOf("/Canvas/Loading/Loader#ButtonAnimator.isLoading").at(0), false);
}

} // namespace
