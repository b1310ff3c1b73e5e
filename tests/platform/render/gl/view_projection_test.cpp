#include "platform/render/gl/view_projection.h"

#include <gtest/gtest.h>

using namespace platform;

namespace {

Vec3 ToEye(const Mat4& view, Vec3 p) {
    return Vec3{view * Vec4{p, 1}};
}

TEST(ViewProjection, ViewMirrorsZSoTheEngineForwardLooksDownMinusZ) {
    struct Case {
        Vec3 position;
        Vec3 euler;
        Vec3 ahead, right, up; // world points 2 m in front of, right of and above the camera
    };
    const Case cases[] = {
        {{0, 0, 0}, {0, 0, 0}, {0, 0, 2}, {2, 0, 0}, {0, 2, 0}},
        {{1, 2, 3}, {0, 0, 0}, {1, 2, 5}, {3, 2, 3}, {1, 4, 3}},
        {{0, 0, 0}, {0, 90, 0}, {2, 0, 0}, {0, 0, -2}, {0, 2, 0}}, // yaw turns +Z towards +X
        {{0, 1, 0}, {90, 0, 0}, {0, -1, 0}, {2, 1, 0}, {0, 1, 2}}, // pitch 90 looks straight down
    };
    for (const Case& c : cases) {
        Mat4 view = ViewProjection::View(c.position, EulerToQuat(c.euler));
        Vec3 ahead = ToEye(view, c.ahead), right = ToEye(view, c.right), up = ToEye(view, c.up);
        EXPECT_NEAR(ahead.z, -2, 1e-4f) << c.euler.x << "," << c.euler.y;
        EXPECT_NEAR(ahead.x, 0, 1e-4f);
        EXPECT_NEAR(right.x, 2, 1e-4f);
        EXPECT_NEAR(up.y, 2, 1e-4f);
        // A mirror: triangle winding flips, which the renderer's front-face choice relies on.
        EXPECT_LT(glm::determinant(glm::mat3(view)), 0);
    }
}

TEST(ViewProjection, PerspectivePutsTheVisibleRangeInsideClipSpace) {
    Mat4 vp =
        ViewProjection::Perspective(60, 16.0f / 9, 0.05f, 100) * ViewProjection::View({0, 0, 0}, Quat{1, 0, 0, 0});
    auto ndc = [&](Vec3 p) {
        Vec4 c = vp * Vec4{p, 1};
        return Vec3{c} / c.w;
    };
    EXPECT_NEAR(ndc({0, 0, 10}).x, 0, 1e-5f);
    EXPECT_GT(ndc({0, 0, 10}).z, -1);
    EXPECT_LT(ndc({0, 0, 10}).z, 1);
    EXPECT_NEAR(ndc({0, 0, 0.05f}).z, -1, 1e-3f);
    EXPECT_NEAR(ndc({0, 0, 100}).z, 1, 1e-3f);
    // Right of the centre on screen is +X in the world; the top edge is half the field of view up.
    EXPECT_GT(ndc({1, 0, 10}).x, 0);
    EXPECT_NEAR(ndc({0, 10 * std::tan(30 * DEG2RAD), 10}).y, 1, 1e-4f);
    // Behind the camera is behind it (w < 0), not mirrored in front.
    EXPECT_LT((vp * Vec4{0, 0, -10, 1}).w, 0);
}

} // namespace
