#pragma once

// Math types and helpers shared by the whole engine. Units: metres, degrees for Euler angles.
// Frame: Y up, +Z forward, +X right (left-handed). Euler angles (x pitch, y yaw, z roll) are
// applied z, then x, then y; positive yaw turns +Z towards +X, positive pitch looks down.

#define GLM_FORCE_XYZW_ONLY
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <climits>
#include <cmath>
#include <string>

namespace platform {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
using Mat4 = glm::mat4;

// RGBA colour, each channel 0..1.
struct Color {
    float r = 1, g = 1, b = 1, a = 1;
    bool operator==(const Color&) const = default;
};

inline constexpr float DEG2RAD = 0.017453292519943295f;
inline constexpr float RAD2DEG = 57.29577951308232f;

inline const Vec3 VEC3_FORWARD{0, 0, 1};
inline const Vec3 VEC3_RIGHT{1, 0, 0};
inline const Vec3 VEC3_UP{0, 1, 0};

// Quaternion from Euler degrees, applied z, then x, then y.
Quat EulerToQuat(const Vec3& degrees);
// Euler degrees in [0, 360) of a rotation (the inverse of EulerToQuat).
Vec3 QuatToEuler(const Quat& q);
// Rotation whose +Z points along forward and whose +Y is as close to up as possible.
// A zero forward gives the identity.
Quat LookRotation(const Vec3& forward, const Vec3& up = Vec3{0, 1, 0});
// Angle in degrees between two rotations.
float QuatAngle(const Quat& a, const Quat& b);
// Rotates from towards to by at most maxDegrees.
Quat RotateTowards(const Quat& from, const Quat& to, float maxDegrees);

float MoveTowards(float current, float target, float maxDelta);
Vec3 MoveTowards(const Vec3& current, const Vec3& target, float maxDelta);
float Clamp01(float v);
// a + b and a - b that stop at the int limits instead of wrapping (counters, health).
constexpr int SaturatingAdd(int a, int b) {
    const long long sum = static_cast<long long>(a) + b;
    return sum > INT_MAX ? INT_MAX : sum < INT_MIN ? INT_MIN : static_cast<int>(sum);
}
constexpr int SaturatingSub(int a, int b) {
    const long long difference = static_cast<long long>(a) - b;
    return difference > INT_MAX ? INT_MAX : difference < INT_MIN ? INT_MIN : static_cast<int>(difference);
}
float Lerp(float a, float b, float t);
float InverseLerp(float a, float b, float v);

// Shortest decimal text that reads back as the same float ("2", "0.1", "2.5").
std::string FormatFloat(float value);

} // namespace platform
