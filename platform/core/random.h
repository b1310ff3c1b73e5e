#pragma once

#include "platform/core/math.h"

#include <cstdint>

namespace platform {

// The world's seeded random numbers (xoshiro128**): the same seed gives the same run.
class Random {
public:
    explicit Random(std::uint64_t seed = 1) { Seed(seed); }
    void Seed(std::uint64_t seed);
    std::uint32_t NextU32();
    // Uniform in [0, 1].
    float value();
    // Uniform float in [min, max].
    float Range(float min, float max);
    // Uniform int in [min, max) like the usual engine convention; min when max <= min.
    int Range(int min, int max);
    Vec3 insideUnitSphere();
    Vec2 insideUnitCircle();

private:
    std::uint32_t s[4];
};

} // namespace platform
