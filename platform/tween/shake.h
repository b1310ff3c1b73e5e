#pragma once

#include "platform/core/math.h"

#include <array>
#include <cstdint>

namespace platform {

class Random;

// Full: every new direction may turn up to `randomness` degrees away from the reversal of the
// previous one. Harmonic: at most half of that, for a more regular back-and-forth.
enum class ShakeRandomness : std::uint8_t { Full, Harmonic };

// A shake: offsets around the value the shake starts from. Strength is the largest offset per
// axis (pixels, metres or degrees, by what is shaken); vibrato the number of turns per second;
// randomness in degrees (0..180).
struct ShakeSettings {
    float duration = 1;
    Vec3 strength{1, 1, 1};
    int vibrato = 10;
    float randomness = 90;
    bool fadeOut = true;
    ShakeRandomness mode = ShakeRandomness::Full;
};

// The path of one shake, drawn once when the shake is created, from the world's seeded effect random
// numbers, so a run with the same seed shakes the same way. The algorithm:
//   n = vibrato × duration turning points (1 to MAX_POINTS), evenly spaced in time between a
//   rest point at each end. Point i heads at angle a(i) = a(i−1) + 180° + r·randomness
//   (r uniform in −1..1, or −0.5..0.5 for Harmonic; a(1) uniform), and a second angle b(i)
//   follows the same rule. Its offset is f(i) × (strength.x cos a, strength.y sin a,
//   strength.z cos b), where f(i) falls linearly from 1 at the first point to 1/n at the last
//   with fade-out, and stays 1 without. Between points the offset moves in a straight line,
//   and the shake ends at rest (offset zero) either way.
struct ShakePath {
    static constexpr int MAX_POINTS = 32;
    std::array<Vec3, MAX_POINTS> points{};
    int count = 0;

    void Build(const ShakeSettings& settings, Random& random);
    // The offset at progress t (0..1).
    Vec3 Offset(float t) const;
};

} // namespace platform
