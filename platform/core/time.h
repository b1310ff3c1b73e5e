#pragma once

#include <cstdint>

namespace platform {

// The clock of one world. Scaled time stops while timeScale is 0; unscaled time always runs.
// In the engine every clock is simulated (advanced by frame), so runs are reproducible.
// Seconds.
class Time {
public:
    float time() const { return static_cast<float>(scaledTime); }
    float deltaTime() const { return delta; }
    float unscaledTime() const { return static_cast<float>(realTime); }
    float unscaledDeltaTime() const { return unscaledDelta; }
    float realtimeSinceStartup() const { return static_cast<float>(realTime); }
    float timeScale() const { return scale; }
    float fixedDeltaTime() const { return FIXED_STEP; }
    std::uint64_t frameCount() const { return frame; }
    // True while the world runs its fixed steps (deltaTime then reads the fixed step).
    bool inFixedStep() const { return fixed; }

    double scaledTimeExact() const { return scaledTime; }
    double unscaledTimeExact() const { return realTime; }

    static constexpr float FIXED_STEP = 0.02f;

private:
    friend class World;
    double scaledTime = 0;
    double realTime = 0;
    float delta = 0;
    float unscaledDelta = 0;
    float scale = 1;
    std::uint64_t frame = 0;
    bool fixed = false;
};

} // namespace platform
