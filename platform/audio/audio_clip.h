#pragma once

#include "platform/core/reflection.h"

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class AssetCatalog;

// A sound, named in scene files as "clip:Name". Sounds are synthesised from a recipe in
// <assets>/sounds/<Name>.sound.json:
//   {"duration": 0.35, "loop": false, "seed": 1, "gain": 1,
//    "layers": [{"wave": "noise"|"sine"|"square"|"saw"|"triangle", "freq": 440, "freqEnd": 220,
//                "volume": 0.5, "start": 0, "attack": 0.01, "hold": 0, "decay": 0.2,
//                "repeat": 1, "interval": 0.25, "vary": 0, "lowpass": 4000, "highpass": 80,
//                "tremolo": 0, "tremoloDepth": 0.5}]}
// duration (seconds, > 0) is required; loop (whether the sound is made to repeat seamlessly)
// defaults to false; seed picks the noise (default 1); gain scales the mix (0..4, default 1).
// Each layer needs a wave, the rest have defaults (freq 440 Hz, no sweep, volume 1, start 0 s,
// attack/hold/decay 0 s, one note, no filters, no tremolo). A note rises over attack, stays
// for hold and falls to silence over decay; with neither hold nor decay it lasts to the end.
// repeat plays the note that many times, interval seconds apart (footsteps, rattles); vary
// (0..1) makes each repeat a little different in level and pitch. freqEnd sweeps the pitch
// over each note. lowpass/highpass are one-pole filters (cut-off in Hz); tremolo is a level
// wobble in Hz. Unknown keys are refused so a typo does not go unnoticed.
// The samples are filled in by the synthesiser (platform/audio/synth.h) when the clip loads from
// its file; a clip made in code is its length only until synthesised.
class AudioClip {
public:
    // Caps on a recipe: its samples (44.1 kHz floats, 10.6 MB at the longest) and the work of
    // synthesising them stay bounded whatever a file asks for.
    static constexpr double MAX_SECONDS = 60.0;
    static constexpr std::size_t MAX_LAYERS = 32;

    std::string name;
    float length = 0; // seconds
    bool loopable = false;
    Json recipe;
    std::vector<float> samples; // mono, -1..1; empty until synthesised
    int sampleRate = 0;         // samples per second

    // The clip from its recipe file, or null with the reason in error.
    static std::shared_ptr<const AudioClip> Load(const AssetCatalog& catalog, std::string_view clipName,
                                                 std::string& error);
    // Checks a parsed recipe; returns the clip, or null with the reason in error.
    static std::shared_ptr<const AudioClip> FromRecipe(std::string_view clipName, const Json& recipe,
                                                       std::string& error);
};

template <> struct AssetKind<AudioClip> { static constexpr const char* kind = "clip"; };

} // namespace platform
