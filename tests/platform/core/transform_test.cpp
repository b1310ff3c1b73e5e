// Rotations, axes and the transform hierarchy. Frame: Y up, +Z forward, +X right; Euler
// angles (x pitch, y yaw, z roll) applied z, then x, then y.

#include "platform/core/world.h"

#include <gtest/gtest.h>

#include <cmath>

namespace platform {
namespace {

constexpr float EPS = 1e-4f;

void ExpectNear(const Vec3& actual, const Vec3& expected, float eps = EPS) {
    EXPECT_NEAR(actual.x, expected.x, eps) << "x";
    EXPECT_NEAR(actual.y, expected.y, eps) << "y";
    EXPECT_NEAR(actual.z, expected.z, eps) << "z";
}

// Difference of two angles in degrees, ignoring whole turns.
float AngleDelta(float a, float b) {
    return std::abs(std::remainder(a - b, 360.0f));
}

// Angle in degrees between two rotations, from the chord between the quaternions (precise
// for tiny angles, unlike the arc cosine of their dot product).
double RotationGap(Quat a, Quat b) {
    a = glm::normalize(a);
    b = glm::normalize(b);
    double sign = glm::dot(a, b) < 0 ? -1.0 : 1.0;
    double dw = a.w - sign * b.w, dx = a.x - sign * b.x, dy = a.y - sign * b.y, dz = a.z - sign * b.z;
    return 4.0 * std::asin(std::sqrt(dw * dw + dx * dx + dy * dy + dz * dz) / 2.0) * 57.29577951308232;
}

struct EulerCase {
    Vec3 degrees;
    bool anglesComeBack; // false at exactly ±90 pitch, where roll folds into yaw and only the rotation survives
};

TEST(Rotations, EulerAnglesRoundTripThroughQuaternions) {
    const EulerCase cases[] = {
        {{0, 0, 0}, true},       {{30, 0, 0}, true},       {{0, 90, 0}, true},         {{0, 0, 45}, true},
        {{10, 20, 30}, true},    {{-30, 200, -10}, true},  {{80, 120, 60}, true},      {{-80, 300, 170}, true},
        {{89, 45, 30}, true},    {{-89, 45, 30}, true},    {{89.74f, 260, 179}, true}, {{-89.8f, 100, 250}, true},
        {{89.9f, 45, 30}, true}, {{-89.9f, 45, 30}, true}, {{89.99f, 10, 300}, true},  {{90, 45, 30}, false},
        {{-90, 45, 30}, false},  {{90, 0, 0}, true},       {{270, 10, 0}, true},       {{0, 359.5f, 0}, true},
        {{45, -135, 20}, true},
    };
    for (const EulerCase& c : cases) {
        SCOPED_TRACE(::testing::Message() << "euler " << c.degrees.x << ", " << c.degrees.y << ", " << c.degrees.z);
        Quat q = EulerToQuat(c.degrees);
        Vec3 back = QuatToEuler(q);
        for (int axis = 0; axis < 3; ++axis) {
            EXPECT_GE(back[axis], 0.0f);
            EXPECT_LT(back[axis], 360.0f);
        }
        EXPECT_LT(RotationGap(EulerToQuat(back), q), 0.005) << "back " << back.x << ", " << back.y << ", " << back.z;
        if (c.anglesComeBack) {
            EXPECT_LT(AngleDelta(back.x, c.degrees.x), 0.01f);
            EXPECT_LT(AngleDelta(back.y, c.degrees.y), 0.01f);
            EXPECT_LT(AngleDelta(back.z, c.degrees.z), 0.01f);
        } else {
            EXPECT_LT(AngleDelta(std::abs(std::remainder(back.x, 360.0f)), 90.0f), 0.01f);
        }
    }
}

TEST(Rotations, PositiveYawTurnsForwardTowardsRight) {
    Quat q = EulerToQuat({0, 90, 0});
    ExpectNear(q * VEC3_FORWARD, {1, 0, 0});
    ExpectNear(q * VEC3_RIGHT, {0, 0, -1});
    ExpectNear(q * VEC3_UP, {0, 1, 0});
}

TEST(Rotations, PositivePitchLooksDown) {
    Quat q = EulerToQuat({30, 0, 0});
    ExpectNear(q * VEC3_FORWARD, {0, -0.5f, std::sqrt(3.0f) / 2});
    ExpectNear(q * VEC3_UP, {0, std::sqrt(3.0f) / 2, 0.5f});
}

TEST(Rotations, EulerAnglesApplyRollThenPitchThenYaw) {
    // Pitch before yaw: looking down, then turned to the right.
    ExpectNear(EulerToQuat({30, 90, 0}) * VEC3_FORWARD, {std::sqrt(3.0f) / 2, -0.5f, 0});
    // Roll before yaw: the right axis rolls up, and yaw about Y leaves it there.
    ExpectNear(EulerToQuat({0, 90, 90}) * VEC3_RIGHT, {0, 1, 0});
    // Roll before pitch: the rolled right axis (now up) is then tipped by the pitch.
    ExpectNear(EulerToQuat({30, 0, 90}) * VEC3_RIGHT, {0, std::sqrt(3.0f) / 2, 0.5f});
}

TEST(Rotations, LookRotationPointsForwardAndKeepsUpUpright) {
    Quat east = LookRotation({1, 0, 0});
    ExpectNear(east * VEC3_FORWARD, {1, 0, 0});
    ExpectNear(east * VEC3_UP, {0, 1, 0});
    ExpectNear(QuatToEuler(east), {0, 90, 0}, 1e-3f);

    ExpectNear(QuatToEuler(LookRotation({0, -1, 1})), {45, 0, 0}, 1e-3f);

    Vec3 dir = glm::normalize(Vec3{1, 2, -3});
    Quat q = LookRotation(dir * 5.0f);
    ExpectNear(q * VEC3_FORWARD, dir);
    EXPECT_NEAR((q * VEC3_RIGHT).y, 0.0f, EPS) << "no roll";
    EXPECT_GT((q * VEC3_UP).y, 0.0f);

    // Straight up (parallel to the up hint) still gives a rotation that looks there.
    ExpectNear(LookRotation({0, 3, 0}) * VEC3_FORWARD, {0, 1, 0});
    EXPECT_LT(QuatAngle(LookRotation({0, 0, 0}), Quat{1, 0, 0, 0}), 1e-3f);
}

struct TransformScene {
    TransformScene() { world.log.SetConsole(false); }
    World world;
};

TEST(Transforms, AChildsWorldPoseComposesItsParentsPositionRotationAndScale) {
    TransformScene s;
    GameObject& parent = s.world.CreateObject("Parent");
    Transform& p = parent.transform();
    p.SetPosition({1, 2, 3});
    p.SetEulerAngles({0, 90, 0});
    p.SetLocalScale({2, 2, 2});
    Transform& c = s.world.CreateObject("Child", &parent).transform();
    c.SetLocalPosition({0, 0, 1});
    c.SetLocalEulerAngles({30, 0, 0});
    c.SetLocalScale({1, 0.5f, 1});

    ExpectNear(c.position(), {3, 2, 3});
    ExpectNear(c.forward(), {std::sqrt(3.0f) / 2, -0.5f, 0});
    ExpectNear(c.eulerAngles(), {30, 90, 0}, 1e-3f);
    ExpectNear(c.lossyScale(), {2, 1, 2});
    ExpectNear(c.TransformPoint({0, 0, 1}), Vec3{3, 2, 3} + 2.0f * c.forward());
    ExpectNear(c.InverseTransformPoint(c.TransformPoint({0.5f, -1, 2})), {0.5f, -1, 2});
    ExpectNear(c.InverseTransformDirection(c.TransformDirection({0, 1, 0})), {0, 1, 0});

    // The child's cached pose follows when the parent moves.
    unsigned before = c.version();
    p.SetPosition({0, 0, 0});
    EXPECT_NE(c.version(), before);
    ExpectNear(c.position(), {2, 0, 0});
    p.SetEulerAngles({0, 0, 0});
    ExpectNear(c.position(), {0, 0, 2});
    ExpectNear(c.eulerAngles(), {30, 0, 0}, 1e-3f);
}

TEST(Transforms, SetParentKeepsTheWorldPoseUnlessToldOtherwise) {
    TransformScene s;
    GameObject& parent = s.world.CreateObject("Parent");
    parent.transform().SetPosition({1, 2, 3});
    parent.transform().SetEulerAngles({0, 90, 0});
    parent.transform().SetLocalScale({2, 2, 2});

    GameObject& o = s.world.CreateObject("Crate");
    Transform& t = o.transform();
    t.SetPosition({5, 0, 0});
    t.SetEulerAngles({0, 45, 0});
    const Quat worldRot = t.rotation();

    o.SetParent(&parent);
    ExpectNear(t.position(), {5, 0, 0});
    EXPECT_LT(QuatAngle(t.rotation(), worldRot), 0.01f);
    ExpectNear(t.lossyScale(), {1, 1, 1});
    ExpectNear(t.localPosition(), {1.5f, -1, 2});
    ExpectNear(t.localEulerAngles(), {0, 315, 0}, 1e-3f);
    ExpectNear(t.localScale(), {0.5f, 0.5f, 0.5f});

    o.SetParent(nullptr);
    ExpectNear(t.localPosition(), {5, 0, 0});
    ExpectNear(t.localScale(), {1, 1, 1});
    EXPECT_LT(QuatAngle(t.localRotation(), worldRot), 0.01f);

    // Without keeping the world pose, the local values stay and the world pose moves with the parent.
    t.SetLocalPosition({0, 0, 1});
    o.SetParent(&parent, false);
    ExpectNear(t.localPosition(), {0, 0, 1});
    ExpectNear(t.position(), {3, 2, 3});

    // A parent cannot go under its own child.
    s.world.log.StartCapture();
    parent.SetParent(&o);
    EXPECT_EQ(parent.parent(), nullptr);
    EXPECT_EQ(o.parent(), &parent);
    EXPECT_TRUE(s.world.log.Contains(LogLevel::Warning, "cannot parent \"Parent\" under its own descendant"));
}

TEST(Transforms, LookAtTurnsForwardTowardsTheTarget) {
    TransformScene s;
    Transform& t = s.world.CreateObject("Eye").transform();
    t.SetPosition({1, 1, 1});
    t.LookAt({1, 1, -4});
    ExpectNear(t.forward(), {0, 0, -1});
    ExpectNear(t.eulerAngles(), {0, 180, 0}, 1e-3f);
    t.LookAt({1, 0, 2});
    ExpectNear(t.forward(), glm::normalize(Vec3{0, -1, 1}));
    ExpectNear(t.eulerAngles(), {45, 0, 0}, 1e-3f);
}

} // namespace
} // namespace platform
