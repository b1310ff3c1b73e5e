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
//   {"duration": 0.35, "loop": false,
//    "layers": [{"wave": "noise"|"sine"|"square"|"saw", "freq": 440, "volume": 0.5,
//                "attack": 0.01, "decay": 0.2}]}
// duration (seconds, > 0) is required; loop (whether the sound is made to repeat seamlessly)
// defaults to false; each layer needs a wave, the rest have defaults (freq 440 Hz, volume 1,
// attack 0 s, decay 0 s). Unknown keys are refused so a typo does not go unnoticed.
// The samples are filled in by the synthesiser; until then a clip is its length only.
class AudioClip {
public:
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
