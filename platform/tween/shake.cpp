/*
 * Draws a random zigzag of offsets once and then plays it back by progress. Build fills points and
 * count, and Offset only reads them, so it gives zero until Build has run.
 */
#include "platform/tween/shake.h"

#include "platform/core/random.h"

#include <algorithm>
#include <cmath>

namespace platform {

void ShakePath::Build(const ShakeSettings& settings, Random& random) {
    float turns = std::max(0.0f, static_cast<float>(settings.vibrato) * settings.duration);
    // At least one point keeps the fade division valid, and the upper limit keeps the loop inside
    // the array. Vibrato 10 over 0.25 s gives 2.5, rounded to 3 points, which fade as 1, 2/3, 1/3.
    count = std::clamp(static_cast<int>(std::lround(turns)), 1, MAX_POINTS);
    float spread = std::clamp(settings.randomness, 0.0f, 180.0f);
    if (settings.mode == ShakeRandomness::Harmonic) spread *= 0.5f;
    float a = random.Range(0.0f, 360.0f);
    float b = random.Range(0.0f, 360.0f);
    for (int i = 0; i < count; ++i) {
        if (i > 0) {
            a += 180.0f + random.Range(-1.0f, 1.0f) * spread;
            b += 180.0f + random.Range(-1.0f, 1.0f) * spread;
        }
        float f = settings.fadeOut ? 1.0f - static_cast<float>(i) / static_cast<float>(count) : 1.0f;
        points[static_cast<std::size_t>(i)] =
            f * Vec3{settings.strength.x * std::cos(a * DEG2RAD), settings.strength.y * std::sin(a * DEG2RAD),
                     settings.strength.z * std::cos(b * DEG2RAD)};
    }
}

Vec3 ShakePath::Offset(float t) const {
    if (count <= 0 || !(t > 0) || t >= 1) return Vec3{0, 0, 0};
    // Knots: rest, the count points, rest.
    float x = t * static_cast<float>(count + 1);
    int k = static_cast<int>(x);
    float frac = x - static_cast<float>(k);
    // Rounding can lift x to count + 1 when t is just below 1, so indices past the last point must
    // also read as rest.
    auto knot = [&](int i) { return i <= 0 || i > count ? Vec3{0, 0, 0} : points[static_cast<std::size_t>(i - 1)]; };
    return knot(k) + (knot(k + 1) - knot(k)) * frac;
}

} // namespace platform
