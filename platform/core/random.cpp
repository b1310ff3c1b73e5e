/*
 * Expands one 64-bit seed into four words of state and derives each random value from them.
 * NextU32 is the single step that advances the state, and the other draws go through it. Repeating
 * a run therefore needs the same seed and the same sequence of calls.
 */
#include "platform/core/random.h"

namespace platform {

namespace {
std::uint64_t SplitMix(std::uint64_t& x) {
    std::uint64_t z = (x += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}
// k must be 1 to 31, since shifting a 32-bit value by 32 is undefined.
std::uint32_t Rotl(std::uint32_t x, int k) {
    return (x << k) | (x >> (32 - k));
}
} // namespace

void Random::Seed(std::uint64_t seed) {
    std::uint64_t x = seed;
    std::uint64_t a = SplitMix(x), b = SplitMix(x);
    s[0] = static_cast<std::uint32_t>(a);
    s[1] = static_cast<std::uint32_t>(a >> 32);
    s[2] = static_cast<std::uint32_t>(b);
    s[3] = static_cast<std::uint32_t>(b >> 32);
}

std::uint32_t Random::NextU32() {
    const std::uint32_t result = Rotl(s[1] * 5, 7) * 9;
    // Saved before s[1] is mixed; the order of the updates below is part of the generator.
    const std::uint32_t t = s[1] << 9;
    s[2] ^= s[0];
    s[3] ^= s[1];
    s[1] ^= s[2];
    s[0] ^= s[3];
    s[2] ^= t;
    s[3] = Rotl(s[3], 11);
    return result;
}

float Random::value() {
    // Keeps 24 bits, which a float holds exactly. The largest, 2^24 - 1, divides to 1, so both
    // ends are reachable.
    return static_cast<float>(NextU32() >> 8) / static_cast<float>((1u << 24) - 1);
}

float Random::Range(float min, float max) {
    return min + (max - min) * value();
}

int Random::Range(int min, int max) {
    if (max <= min) return min;
    std::uint32_t span = static_cast<std::uint32_t>(max - min);
    // Range(3, 7) has span 4 and remainders 0..3, giving 3 to 6. The difference max - min must fit
    // in an int.
    return min + static_cast<int>(NextU32() % span);
}

Vec3 Random::insideUnitSphere() {
    for (;;) {
        // Points outside the sphere are redrawn, which keeps the density even but makes the number
        // of draws vary.
        Vec3 p{Range(-1.f, 1.f), Range(-1.f, 1.f), Range(-1.f, 1.f)};
        if (glm::dot(p, p) <= 1.0f) return p;
    }
}

Vec2 Random::insideUnitCircle() {
    for (;;) {
        Vec2 p{Range(-1.f, 1.f), Range(-1.f, 1.f)};
        if (glm::dot(p, p) <= 1.0f) return p;
    }
}

} // namespace platform
