/*
 * Checks the sound synthesiser on two kinds of input: the sound files found in the asset folder,
 * and small recipes written inline as JSON text. AudioClip::FromRecipe turns a recipe into a clip
 * or refuses it with a reason, and Synth::Render turns a recipe into float samples. The tests
 * measure those samples by peak, step, level and zero crossings instead of comparing them with
 * stored audio. Some tests hand parsed JSON straight to Render, so FromRecipe takes no part in
 * them. The last test covers refusal, where the result must be null and the error must give the
 * cause.
 */
#include "platform/audio/audio_clip.h"
#include "platform/audio/registration.h"
#include "platform/audio/synth.h"
#include "platform/core/world.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

namespace platform::test {

namespace {

// Takes absolute values, so a deep negative swing counts as much as a positive one. An empty
// vector gives 0.
float Peak(const std::vector<float>& s) {
    float peak = 0;
    for (float v : s)
        peak = std::max(peak, std::fabs(v));
    return peak;
}

// The largest jump between neighbouring samples inside the clip.
float LargestStep(const std::vector<float>& s) {
    // The loop starts at the second sample, so a clip of zero or one sample has no neighbours to
    // compare and gives 0.
    float step = 0;
    for (std::size_t i = 1; i < s.size(); ++i)
        step = std::max(step, std::fabs(s[i] - s[i - 1]));
    return step;
}

// Mean level (RMS) of samples [from, to).
float Rms(const std::vector<float>& s, std::size_t from, std::size_t to) {
    // Summed in double so that thousands of small squares do not lose precision. The divisor is at
    // least 1, which keeps an empty range from dividing by zero; the caller must keep "to" within
    // the vector.
    double sum = 0;
    for (std::size_t i = from; i < to; ++i)
        sum += static_cast<double>(s[i]) * s[i];
    return static_cast<float>(std::sqrt(sum / static_cast<double>(std::max<std::size_t>(1, to - from))));
}

// Converts a time to a sample index, cutting off any fraction: at 44100 samples a second, 0.01 s
// is index 441.
std::size_t At(double seconds) {
    return static_cast<std::size_t>(seconds * Synth::SAMPLE_RATE);
}

std::shared_ptr<const AudioClip> Clip(const char* text) {
    std::string error;
    auto clip = AudioClip::FromRecipe("Test", Json::parse(text), error);
    // The ASSERT macros cannot be used in a function that returns a value, so a refused recipe is
    // recorded as a failure with its reason and the function still returns.
    EXPECT_NE(clip, nullptr) << error;
    return clip;
}

std::vector<std::shared_ptr<const AudioClip>> ShippedClips(World& world) {
    world.log.SetConsole(false);
    RegisterAudioAssets(world.assets);
    std::vector<std::shared_ptr<const AudioClip>> clips;
    // Going through the folder, not a fixed list, means a newly added sound file is tested without
    // a change here.
    for (const auto& entry : std::filesystem::directory_iterator(world.assets.root() / "sounds")) {
        std::string file = entry.path().filename().string();
        const std::string suffix = ".sound.json";
        // The size test also drops a file named exactly like the suffix, whose clip name would be
        // empty. "Gem.sound.json" has 14 characters, and taking off the 11 of the suffix leaves
        // "Gem".
        if (file.size() <= suffix.size() || !file.ends_with(suffix)) continue;
        std::string error;
        // The cast is unchecked: it relies on the "clip" kind giving AudioClip objects.
        auto clip = std::static_pointer_cast<const AudioClip>(
            world.assets.Find("clip", file.substr(0, file.size() - suffix.size()), &error));
        EXPECT_NE(clip, nullptr) << file << ": " << error;
        // A clip that failed to load has already been reported; leaving it out lets callers
        // dereference every entry.
        if (clip) clips.push_back(clip);
    }
    // Directory iteration has no fixed order, so sorting by name makes the order of any failures
    // repeatable.
    std::sort(clips.begin(), clips.end(), [](const auto& a, const auto& b) { return a->name < b->name; });
    return clips;
}

} // namespace

TEST(Synth, EveryShippedRecipeHasItsLengthAndAnAudibleUnclippedPeak) {
    World world;
    auto clips = ShippedClips(world);
    // The loop further down sees just the files that exist, so a missing sound, or an empty
    // folder, would pass it unnoticed. This list catches that.
    for (const char* name :
         {"Footstep", "ZadizuSteps", "Grab", "Drop", "Break", "DoorOpen", "DoorClose", "DoorLocked", "Key", "Gem",
          "Soup", "Laser", "BombFuse", "BombBlast", "ChaseLoop", "Ambience", "ZadizuHit", "LevelUp", "Click"})
        EXPECT_TRUE(std::any_of(clips.begin(), clips.end(), [&](const auto& c) { return c->name == name; })) << name;
    for (const auto& clip : clips) {
        SCOPED_TRACE(clip->name);
        std::vector<float> s = Synth::Render(clip->recipe);
        // Rounded, not truncated: a length such as 0.3 has no exact binary form, and its product
        // with the rate could land just below the whole count.
        EXPECT_EQ(s.size(), static_cast<std::size_t>(std::lround(clip->length * Synth::SAMPLE_RATE)));
        // Needed besides the peak test, because std::max in Peak keeps the old value when compared
        // with NaN, so a NaN sample would not show there.
        EXPECT_TRUE(std::all_of(s.begin(), s.end(), [](float v) { return std::isfinite(v); }));
        float peak = Peak(s);
        EXPECT_GT(peak, 0.1f);
        EXPECT_LE(peak, 0.98f + 1e-6f);
        if (clip->loopable) {
            // The seam is a step of the same size as the sound takes inside itself (a click would
            // be a jump of the order of the whole level).
            EXPECT_LE(std::fabs(s.front() - s.back()), 1.5f * LargestStep(s));
        } else {
            EXPECT_LT(std::fabs(s.back()), 1e-3f) << "a one-shot ends in silence";
        }
    }
}

TEST(Synth, SameRecipeGivesTheSameSamplesAndTheSeedPicksTheNoise) {
    const char* recipe = R"({"duration": 0.3, "seed": 9, "layers": [{"wave": "noise", "decay": 0.2, "lowpass": 3000},
                             {"wave": "saw", "freq": 200, "freqEnd": 90, "repeat": 3, "interval": 0.1, "vary": 1,
                              "decay": 0.05}]})";
    auto a = Synth::Render(Json::parse(recipe));
    auto b = Synth::Render(Json::parse(recipe));
    // Compared exactly, with no tolerance: the same recipe and seed must repeat every sample,
    // including the noise and the varied notes.
    EXPECT_EQ(a, b);
    Json other = Json::parse(recipe);
    other["seed"] = 10;
    EXPECT_NE(Synth::Render(other), a);

    // Clip hands out a pointer to const, so the test copies the clip to get one that Fill can
    // write its samples into.
    AudioClip clip = *Clip(recipe);
    Synth::Fill(clip);
    EXPECT_EQ(clip.samples, a);
    EXPECT_EQ(clip.sampleRate, 44100);
}

TEST(Synth, LoopJoinsWithoutAClickWhereAPlainCutWould) {
    // 61.3 Hz does not fit a whole number of times into one second: cut plainly, the end would
    // jump back to the start.
    auto clip = Clip(R"({"duration": 1, "loop": true, "layers": [{"wave": "sine", "freq": 61.3, "volume": 0.8}]})");
    auto s = Synth::Render(clip->recipe);
    float seam = std::fabs(s.front() - s.back());
    // The sine's value after one second. 61.3 cycles leave 0.3 of a cycle, so it is 0.8 * sin(108
    // degrees), about 0.76, against a start of 0.
    float plainCut = std::fabs(0.8f * std::sin(2 * 3.14159265f * 61.3f));
    EXPECT_GT(plainCut, 0.3f);
    EXPECT_LE(seam, LargestStep(s) * 1.01f);
    // A 61.3 Hz sine at 0.8 moves at most about 0.007 per sample. This fixed bound is needed too,
    // because a click inside the clip would raise LargestStep and loosen the check above.
    EXPECT_LT(seam, 0.02f);
}

TEST(Synth, NotesRepeatAtTheirIntervalAndFadeBetween) {
    auto clip = Clip(R"({"duration": 0.5, "layers": [{"wave": "square", "freq": 300, "attack": 0.002,
                                                       "decay": 0.03, "repeat": 4, "interval": 0.1}]})");
    auto s = Synth::Render(clip->recipe);
    // The fifth round looks at 0.4 s, one interval after the last of the four notes, and expects
    // silence there.
    for (int k = 0; k < 5; ++k) {
        float note = Rms(s, At(0.1 * k), At(0.1 * k + 0.01));
        // Attack and decay together last 0.032 s, so a window from 0.05 to 0.09 s after each start
        // lies past the note and before the next one.
        float gap = Rms(s, At(0.1 * k + 0.05), At(0.1 * k + 0.09));
        if (k < 4)
            EXPECT_GT(note, 0.3f) << "note " << k;
        else
            EXPECT_LT(note, 1e-6f) << "only four notes";
        EXPECT_LT(gap, 1e-6f) << "after note " << k;
    }
}

TEST(Synth, SweepsAndFiltersShapeTheSound) {
    // An upward sweep crosses zero more often at its end than at its start.
    auto sweep = Synth::Render(
        Json::parse(R"({"duration": 1, "layers": [{"wave": "sine", "freq": 200, "freqEnd": 800, "hold": 1}]})"));
    // Counts sign changes. Zero counts as positive, so a sample that is exactly 0 on the way up
    // makes one crossing, not two.
    auto crossings = [&](std::size_t from, std::size_t to) {
        int n = 0;
        for (std::size_t i = from + 1; i < to; ++i)
            n += (sweep[i - 1] < 0) != (sweep[i] < 0);
        return n;
    };
    // Steady tones of 200 and 800 Hz would cross 40 and 160 times in 0.1 s, a ratio of 4. The
    // pitch is still moving inside both windows, hence the bound of 3. The last 200 samples are
    // left out because a one-shot ends in silence.
    EXPECT_GT(crossings(At(0.9), At(1.0) - 200), 3 * crossings(0, At(0.1)));

    // A low-pass takes the fizz out of noise: far smaller steps between samples at similar level.
    auto raw = Synth::Render(Json::parse(R"({"duration": 0.5, "layers": [{"wave": "noise"}]})"));
    auto low = Synth::Render(Json::parse(R"({"duration": 0.5, "layers": [{"wave": "noise", "lowpass": 300}]})"));
    auto high = Synth::Render(Json::parse(R"({"duration": 0.5, "layers": [{"wave": "noise", "highpass": 8000}]})"));
    // Each step is divided by its own peak, so a filter that merely made the noise quieter would
    // not pass.
    EXPECT_LT(LargestStep(low) / Peak(low), 0.2f * LargestStep(raw) / Peak(raw));
    // A high-pass takes out the slow part: its running mean stays near zero.
    double mean = 0;
    for (std::size_t i = 0; i < At(0.1); ++i)
        mean += high[i];
    EXPECT_LT(std::fabs(mean / static_cast<double>(At(0.1))), 0.01);
}

TEST(Synth, ToInt16MapsFullScaleAndClampsOverflow) {
    auto pcm = Synth::ToInt16({0.0f, 1.0f, -1.0f, 0.5f, 2.0f, -3.0f});
    // The scale is 32767 on both sides, so -1 gives -32767 and not -32768. 0.5 gives 16383.5,
    // which rounds to 16384; 2 and -3 are held at the ends of the range.
    EXPECT_EQ(pcm, (std::vector<std::int16_t>{0, 32767, -32767, 16384, 32767, -32767}));
}

TEST(Synth, BadRecipeValuesAreRefusedWithTheReason) {
    // Builds 33 layers, one over the limit. The string must outlive the table below, which keeps
    // just its c_str() pointer.
    const std::string manyLayers = [] {
        std::string layers;
        for (int i = 0; i < 33; ++i)
            layers += std::string(i ? ", " : "") + R"({"wave": "sine"})";
        return R"({"duration": 1, "layers": [)" + layers + "]}";
    }();
    struct Case {
        const char* recipe;
        const char* reason;
    };
    // 1e308 is still a finite double, but multiplied by the sample rate it overflows to infinity,
    // so the limit has to be applied to the seconds and not to a sample count.
    const Case cases[] = {
        {R"({"duration": 1, "seed": -1})", "\"seed\" must be a whole number"},
        {R"({"duration": 1, "seed": 1.5})", "\"seed\" must be a whole number"},
        {R"({"duration": 1, "gain": 9})", "\"gain\" must be 0..4"},
        {R"({"duration": 1, "layers": [{"wave": "sine", "freqEnd": 0}]})",
         "layer 0: \"freqEnd\" must be a number of hertz"},
        {R"({"duration": 1, "layers": [{"wave": "noise", "lowpass": 30000}]})",
         "\"lowpass\" must be a number of hertz"},
        {R"({"duration": 1, "layers": [{"wave": "noise", "highpass": "high"}]})", "\"highpass\" must be"},
        {R"({"duration": 1, "layers": [{"wave": "sine", "start": 1}]})",
         "\"start\" must be seconds from 0 to before the end"},
        {R"({"duration": 1, "layers": [{"wave": "sine", "repeat": 0}]})", "\"repeat\" must be a whole number from 1"},
        {R"({"duration": 1, "layers": [{"wave": "sine", "repeat": 3}]})", "\"repeat\" needs an \"interval\""},
        {R"({"duration": 1, "layers": [{"wave": "sine", "repeat": 2, "interval": 0}]})",
         "\"interval\" must be seconds above 0"},
        {R"({"duration": 1, "layers": [{"wave": "sine", "vary": 1.5}]})", "\"vary\" must be 0..1"},
        {R"({"duration": 1, "layers": [{"wave": "sine", "hold": -0.1}]})", "\"hold\" must be seconds, 0 or more"},
        {R"({"duration": 1, "layers": [{"wave": "sine", "tremolo": -2}]})", "\"tremolo\" must be hertz"},
        {R"({"duration": 1, "layers": [{"wave": "sine"}, {"wave": "sine", "sweep": 2}]})",
         "layer 1: unknown key \"sweep\""},
        {R"({"duration": 1, "layers": [{"wave": "pulse"}]})", "saw or triangle"},
        // Recipes that would ask for gigabytes of samples or minutes of synthesis.
        {R"({"duration": 1e5, "layers": [{"wave": "sine"}]})", "\"duration\" must be at most 60"},
        {R"({"duration": 1e308, "layers": [{"wave": "sine"}]})", "\"duration\" must be at most 60"},
        {R"({"duration": 1, "layers": [{"wave": "sine", "decay": 1e30}]})", "\"decay\" must be seconds"},
        {R"({"duration": 1, "layers": [{"wave": "sine", "repeat": 2, "interval": 1e300}]})", "\"interval\" must be"},
        {R"({"duration": 1, "layers": [{"wave": "sine", "tremolo": 1e9}]})", "\"tremolo\" must be hertz"},
        {manyLayers.c_str(), "at most 32 layers"},
    };
    for (const auto& c : cases) {
        std::string error;
        EXPECT_EQ(AudioClip::FromRecipe("Bad", Json::parse(c.recipe), error), nullptr) << c.recipe;
        // Looks for a fragment, so the text around the reason may change without breaking the
        // case.
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.recipe << " -> " << error;
        // Searching backwards from position 0 can match at the very start alone, so this tests
        // that the message begins with the clip's name.
        EXPECT_EQ(error.rfind("clip \"Bad\": ", 0), 0u) << error;
    }
}

} // namespace platform::test
