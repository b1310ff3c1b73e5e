#include "platform/audio/audio_clip.h"

#include "platform/audio/synth.h"
#include "platform/core/asset_files.h"
#include "platform/core/assets.h"
#include "platform/core/json_input.h"

#include <array>
#include <fstream>

namespace platform {

namespace {

// The accepted "wave" values. CheckLayer's error message spells the same list out by hand, so the
// two must change together.
constexpr std::array<std::string_view, 5> WAVES{"noise", "sine", "square", "saw", "triangle"};

// Stands first in the || chains below, so a string or object is refused before get<double>() tries
// to convert it.
bool IsNumber(const Json& j) {
    return j.is_number();
}

// A clip name is a plain file name: it comes from scene files and must not leave sounds/.
bool IsPlainName(std::string_view name) {
    // An empty name would otherwise turn into the file name ".sound.json".
    if (name.empty() || name == "." || name == "..") return false;
    // The cast matters where char is signed: bytes of 0x80 and above (UTF-8 letters) would be
    // negative there and count as control characters.
    for (char c : name)
        if (c == '/' || c == '\\' || static_cast<unsigned char>(c) < 0x20) return false;
    return true;
}

// Returns an empty string for a good layer, else the first problem met. The clip's duration is
// needed to judge "start".
std::string CheckLayer(const Json& layer, double duration) {
    if (!layer.is_object()) return "expected an object";
    for (auto it = layer.begin(); it != layer.end(); ++it) {
        const std::string& key = it.key();
        const Json& v = it.value();
        if (key == "wave") {
            if (!v.is_string()) return "\"wave\" must be a string";
            bool known = false;
            for (auto w : WAVES)
                known = known || v.get<std::string>() == w;
            if (!known) return "unknown wave \"" + v.get<std::string>() + "\" (noise, sine, square, saw or triangle)";
        } else if (key == "freq" || key == "freqEnd" || key == "lowpass" || key == "highpass") {
            // Written as !(value > 0) so that NaN fails along with zero and negatives. The top,
            // 22050, is half the 44.1 kHz sample rate and is itself accepted.
            if (!IsNumber(v) || !(v.get<double>() > 0) || v.get<double>() > 22050)
                return "\"" + key + "\" must be a number of hertz above 0 and at most 22050";
        } else if (key == "volume" || key == "tremoloDepth" || key == "vary") {
            if (!IsNumber(v) || v.get<double>() < 0 || v.get<double>() > 1) return "\"" + key + "\" must be 0..1";
        } else if (key == "attack" || key == "decay" || key == "hold" || key == "tremolo") {
            // "tremolo" shares this branch with the times but is a rate, so the limit depends on
            // the key: 500 passes for "tremolo" and fails for "attack", which stops at 60.
            if (!IsNumber(v) || v.get<double>() < 0 ||
                v.get<double>() > (key == "tremolo" ? 1000.0 : AudioClip::MAX_SECONDS))
                return "\"" + key + "\" must be " +
                       (key == "tremolo" ? "hertz, 0 or more (at most 1000)" : "seconds, 0 or more (at most 60)");
        } else if (key == "start") {
            // The end itself is excluded: in a clip of 0.35 s, a start of 0.34 passes and 0.35 is
            // refused.
            if (!IsNumber(v) || v.get<double>() < 0 || v.get<double>() >= duration)
                return "\"start\" must be seconds from 0 to before the end of the clip";
        } else if (key == "interval") {
            if (!IsNumber(v) || !(v.get<double>() > 0) || v.get<double>() > AudioClip::MAX_SECONDS)
                return "\"interval\" must be seconds above 0, at most 60";
        } else if (key == "repeat") {
            // A value written as 2.0 is refused too, since it is not stored as an integer.
            if (!v.is_number_integer() || v.get<long long>() < 1 || v.get<long long>() > 1000)
                return "\"repeat\" must be a whole number from 1 to 1000";
        } else {
            return "unknown key \"" + key + "\"";
        }
    }
    // Rules that span keys wait until the loop is done, because keys may come in any order. By now
    // "repeat", if present, is known to be an integer.
    if (!layer.contains("wave")) return "needs a \"wave\"";
    // A repeat of 1 is a single note and needs no spacing.
    if (layer.contains("repeat") && layer["repeat"].get<long long>() > 1 && !layer.contains("interval"))
        return "\"repeat\" needs an \"interval\"";
    return {};
}

} // namespace

// Nothing is allocated until all checks pass, so a caller sees either a complete clip or null. The
// samples stay empty here, and error is left untouched on success.
std::shared_ptr<const AudioClip> AudioClip::FromRecipe(std::string_view clipName, const Json& recipe,
                                                       std::string& error) {
    std::string where = "clip \"" + std::string(clipName) + "\": ";
    if (!recipe.is_object()) {
        error = where + "recipe must be a JSON object";
        return nullptr;
    }
    for (auto it = recipe.begin(); it != recipe.end(); ++it) {
        const std::string& key = it.key();
        if (key != "duration" && key != "loop" && key != "layers" && key != "seed" && key != "gain") {
            error = where + "unknown key \"" + key + "\"";
            return nullptr;
        }
    }
    // The one required key: a missing entry is a failure here, while for the optional keys below
    // it simply skips the check.
    auto duration = recipe.find("duration");
    if (duration == recipe.end() || !duration->is_number() || !(duration->get<double>() > 0)) {
        error = where + "needs \"duration\": seconds above 0";
        return nullptr;
    }
    if (!(duration->get<double>() <= MAX_SECONDS)) {
        // The cast makes the message read "60" rather than "60.000000".
        error = where + "\"duration\" must be at most " + std::to_string(static_cast<int>(MAX_SECONDS)) +
                " seconds (the samples of a clip are kept in memory)";
        return nullptr;
    }
    auto loop = recipe.find("loop");
    if (loop != recipe.end() && !loop->is_boolean()) {
        error = where + "\"loop\" must be true or false";
        return nullptr;
    }
    auto seed = recipe.find("seed");
    if (seed != recipe.end() && (!seed->is_number_integer() || seed->get<long long>() < 0)) {
        error = where + "\"seed\" must be a whole number, 0 or more";
        return nullptr;
    }
    auto gain = recipe.find("gain");
    if (gain != recipe.end() && (!gain->is_number() || gain->get<double>() < 0 || gain->get<double>() > 4)) {
        error = where + "\"gain\" must be 0..4";
        return nullptr;
    }
    // A recipe without layers, or with an empty array, is accepted.
    auto layers = recipe.find("layers");
    if (layers != recipe.end()) {
        if (!layers->is_array()) {
            error = where + "\"layers\" must be an array";
            return nullptr;
        }
        // Tested before the loop, so an oversized array is refused without walking it.
        if (layers->size() > MAX_LAYERS) {
            error = where + "at most " + std::to_string(MAX_LAYERS) + " layers";
            return nullptr;
        }
        // Layers are counted from 0 in the message: "layer 0" is the first.
        for (std::size_t i = 0; i < layers->size(); ++i) {
            if (std::string why = CheckLayer((*layers)[i], duration->get<double>()); !why.empty()) {
                error = where + "layer " + std::to_string(i) + ": " + why;
                return nullptr;
            }
        }
    }
    auto clip = std::make_shared<AudioClip>();
    clip->name = std::string(clipName);
    clip->length = duration->get<float>();
    clip->loopable = loop != recipe.end() && loop->get<bool>();
    // The whole recipe is kept because layers, seed and gain have no members of their own;
    // synthesis reads them from here.
    clip->recipe = recipe;
    return clip;
}

std::shared_ptr<const AudioClip> AudioClip::Load(const AssetCatalog& catalog, std::string_view clipName,
                                                 std::string& error) {
    if (!IsPlainName(clipName)) {
        error = "bad clip name \"" + std::string(clipName) + "\"";
        return nullptr;
    }
    auto path = catalog.root() / "sounds" / (std::string(clipName) + ".sound.json");
    if (!AssetFiles::Exists(path)) {
        error = "unknown clip \"" + std::string(clipName) + "\" (no " + path.string() + ")";
        return nullptr;
    }
    Json recipe;
    std::string pointer, why;
    if (!ReadInputJson(path, recipe, pointer, why)) {
        error = "clip \"" + std::string(clipName) + "\": " + path.string() + ": " + pointer + ": " + why;
        return nullptr;
    }
    auto clip = FromRecipe(clipName, recipe, error);
    // Synthesised now, while the scene loads, instead of in the frame that first plays it (the
    // recipe's caps bound the cost). Made by FromRecipe just now, so not const yet.
    if (clip) Synth::Fill(*std::const_pointer_cast<AudioClip>(clip));
    return clip;
}

} // namespace platform
