/*
 * Turns Euler degrees into quaternions and back, and supplies the stepping, interpolation and
 * number-to-text helpers built on plain values. EulerToQuat and QuatToEuler share one rotation
 * order and must change together. RotateTowards takes its step from the angle QuatAngle measures,
 * and both interpolation helpers clamp through Clamp01. No state is kept between calls.
 */
#include "platform/core/math.h"

#include <algorithm>
#include <charconv>

namespace platform {

Quat EulerToQuat(const Vec3& degrees) {
    Quat qx = glm::angleAxis(degrees.x * DEG2RAD, Vec3{1, 0, 0});
    Quat qy = glm::angleAxis(degrees.y * DEG2RAD, Vec3{0, 1, 0});
    Quat qz = glm::angleAxis(degrees.z * DEG2RAD, Vec3{0, 0, 1});
    // A quaternion product applies its rightmost factor first, so this is z, then x, then y.
    // QuatToEuler's formulas hold for this order only.
    return qy * qx * qz;
}

namespace {
float Wrap360(float deg) {
    // fmod keeps the sign of its input: -90 stays -90 and becomes 270 on the next line.
    float d = std::fmod(deg, 360.0f);
    if (d < 0) d += 360.0f;
    // A tiny negative angle plus 360 can round to exactly 360, so values this close to a full turn
    // become 0.
    if (d >= 360.0f - 1e-4f) d = 0.0f;
    return d;
}
} // namespace

Vec3 QuatToEuler(const Quat& qIn) {
    // In double: near +-90 pitch, yaw and roll come from entries of the size of cos(pitch),
    // which float rounding would drown.
    const double len =
        std::sqrt(double(qIn.w) * qIn.w + double(qIn.x) * qIn.x + double(qIn.y) * qIn.y + double(qIn.z) * qIn.z);
    if (len == 0.0) return {0, 0, 0};
    const double w = qIn.w / len, x = qIn.x / len, y = qIn.y / len, z = qIn.z / len;
    const double sinX = 2.0 * (w * x - y * z);
    const double m10 = 2.0 * (w * z + x * y), m11 = 1.0 - 2.0 * (x * x + z * z);
    // m10 and m11 are sin(roll) and cos(roll), each times cos(pitch), so the root is cos(pitch)
    // without its sign. Pitch therefore lands in -90..90 before wrapping, and -30 is returned as
    // 330.
    const double cosX = std::sqrt(m10 * m10 + m11 * m11);
    double pitch = std::atan2(sinX, cosX), yaw, roll;
    if (cosX < 1e-9) {
        // Gimbal lock: yaw and roll turn about the same axis; fold roll into yaw.
        yaw = std::atan2(-2.0 * (x * z - w * y), 1.0 - 2.0 * (y * y + z * z));
        roll = 0.0;
    } else {
        yaw = std::atan2(2.0 * (w * y + x * z), 1.0 - 2.0 * (x * x + y * y));
        roll = std::atan2(m10, m11);
    }
    constexpr double toDeg = 57.29577951308232;
    return {Wrap360(static_cast<float>(pitch * toDeg)), Wrap360(static_cast<float>(yaw * toDeg)),
            Wrap360(static_cast<float>(roll * toDeg))};
}

Quat LookRotation(const Vec3& forward, const Vec3& up) {
    float len = glm::length(forward);
    if (len < 1e-6f) return Quat{1, 0, 0, 0};
    Vec3 f = forward / len;
    Vec3 r = glm::cross(up, f);
    if (glm::length(r) < 1e-6f) {
        // Forward parallel to up: pick any perpendicular right.
        r = glm::cross(std::abs(f.y) < 0.9f ? Vec3{0, 1, 0} : Vec3{1, 0, 0}, f);
    }
    // The cross product's length depends on the angle between its inputs, so it needs scaling
    // before it can be a matrix column.
    r = glm::normalize(r);
    Vec3 u = glm::cross(f, r);
    glm::mat3 m(r, u, f);
    return glm::normalize(glm::quat_cast(m));
}

float QuatAngle(const Quat& a, const Quat& b) {
    // q and -q are the same rotation, hence abs. Rounding can push the dot product just above 1,
    // where acos gives NaN, hence min.
    float d = std::min(std::abs(glm::dot(glm::normalize(a), glm::normalize(b))), 1.0f);
    return 2.0f * std::acos(d) * RAD2DEG;
}

Quat RotateTowards(const Quat& from, const Quat& to, float maxDegrees) {
    float angle = QuatAngle(from, to);
    if (angle < 1e-4f) return to;
    // With 90 degrees to go and maxDegrees 30, t is 1/3; a larger allowance stops at the target.
    float t = std::min(1.0f, maxDegrees / angle);
    return glm::slerp(from, to, t);
}

float MoveTowards(float current, float target, float maxDelta) {
    // Landing on the target prevents overshoot: from 9 towards 10 with maxDelta 3 gives 10, not
    // 12.
    if (std::abs(target - current) <= maxDelta) return target;
    return current + (target > current ? maxDelta : -maxDelta);
}

Vec3 MoveTowards(const Vec3& current, const Vec3& target, float maxDelta) {
    Vec3 d = target - current;
    float dist = glm::length(d);
    if (dist <= maxDelta || dist < 1e-9f) return target;
    return current + d / dist * maxDelta;
}

float Clamp01(float v) {
    return std::clamp(v, 0.0f, 1.0f);
}
float Lerp(float a, float b, float t) {
    return a + (b - a) * Clamp01(t);
}
float InverseLerp(float a, float b, float v) {
    // Equal ends would divide by zero. A falling range works too: a 20, b 10, v 15 gives -5 / -10
    // = 0.5.
    return a == b ? 0.0f : Clamp01((v - a) / (b - a));
}

std::string FormatFloat(float value) {
    char buf[32];
    auto res = std::to_chars(buf, buf + sizeof(buf), value);
    // to_chars writes no terminating zero, so res.ptr marks the end of the text.
    return std::string(buf, res.ptr);
}

} // namespace platform
