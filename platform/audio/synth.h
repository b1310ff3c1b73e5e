#pragma once

#include "platform/audio/audio_clip.h"

#include <cstdint>
#include <vector>

namespace platform {

// Turns a clip's recipe (see AudioClip) into samples: 44.1 kHz mono floats in -1..1. Layers
// are rendered one by one (oscillator or seeded noise, pitch sweep, note envelope, repeats,
// tremolo, one-pole filters), mixed by volume and scaled by gain; a mix that would clip is
// scaled down to just under full scale. A looping clip is rendered a little longer and its
// tail is cross-faded into its head, so the last sample runs into the first without a click;
// a one-shot fades out over its last few milliseconds. The same recipe always gives the same
// samples. The recipe is expected to have passed AudioClip::FromRecipe.
class Synth {
public:
    static constexpr int SAMPLE_RATE = 44100;

    // The samples of a checked recipe.
    static std::vector<float> Render(const Json& recipe);
    // The clip's samples (rendered from its recipe) and sample rate.
    static void Fill(AudioClip& clip);
    // The same samples as 16-bit integers (full scale 32767).
    static std::vector<std::int16_t> ToInt16(const std::vector<float>& samples);
};

} // namespace platform
