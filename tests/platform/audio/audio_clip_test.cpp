/*
 * Checks the loader that turns .sound.json recipes into audio clips, from both sides. One test
 * walks the real assets folder and requires each recipe there to load with its samples ready. The
 * other writes faulty recipes into a scratch folder, points the world's assets at it, and compares
 * the reason given for each failure. Both go through the asset registry's Find, as the loader is
 * reached by kind and name.
 */
#include "platform/audio/audio_clip.h"
#include "platform/audio/registration.h"
#include "platform/audio/synth.h"
#include "platform/core/world.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace platform::test {

namespace {
// An assets folder of its own under the temp directory, removed afterwards.
class ScratchAssets {
public:
    ScratchAssets() : dir(temp.Path()) { std::filesystem::create_directories(dir / "sounds"); }
    void Write(const std::string& clip, const std::string& text) const {
        // The temporary stream is closed at the end of the statement, so the file is complete
        // before the loader opens it.
        std::ofstream(dir / "sounds" / (clip + ".sound.json")) << text;
    }
    // Must stay declared before dir: members are initialised in declaration order, and dir is
    // taken from this object's path.
    test_support::TempDir temp{"audio"};
    std::filesystem::path dir;
};
} // namespace

// Rendering each recipe a second time must give identical samples, so Synth::Render has to be
// deterministic, noise included.
TEST(AudioClipLoader, EveryShippedRecipeLoads) {
    World world;
    world.log.SetConsole(false);
    RegisterAudioAssets(world.assets);
    int count = 0;
    for (const auto& entry : std::filesystem::directory_iterator(world.assets.root() / "sounds")) {
        std::string file = entry.path().filename().string();
        const std::string suffix = ".sound.json";
        // The size check comes first because the subtraction is unsigned and would wrap for names
        // shorter than the suffix. Using <= also skips a file named just ".sound.json". For
        // "Key.sound.json", 14 characters less 11 leaves "Key".
        if (file.size() <= suffix.size() || file.compare(file.size() - suffix.size(), suffix.size(), suffix) != 0)
            continue;
        std::string name = file.substr(0, file.size() - suffix.size());
        std::string error;
        // The registry returns a general asset pointer; the cast relies on the kind "clip"
        // yielding AudioClip objects. A failed load stays null through it.
        auto clip = std::static_pointer_cast<const AudioClip>(world.assets.Find("clip", name, &error));
        ASSERT_NE(clip, nullptr) << name << ": " << error;
        EXPECT_EQ(clip->name, name);
        EXPECT_GT(clip->length, 0);
        // Synthesised as it loaded, not in the frame that first plays it.
        EXPECT_EQ(clip->samples, Synth::Render(clip->recipe)) << name;
        EXPECT_EQ(clip->sampleRate, Synth::SAMPLE_RATE) << name;
        ++count;
    }
    for (const char* name : {"Click", "Grab", "Drop", "Footstep", "Key", "Gem", "LevelUp"})
        EXPECT_NE(world.assets.Find("clip", name), nullptr) << name;
    // Keeps the loop above from passing on a folder with too few recipes; seven is the number of
    // names just looked up.
    EXPECT_GE(count, 7);
}

TEST(AudioClipLoader, BadOrMissingRecipesFailWithAReason) {
    struct Case {
        const char* clip;
        const char* file; // null: no file
        const char* reason;
    };
    // Each reason is searched for as part of the message, so it may be shorter than the full text.
    // Layers are counted from 0, which is why the fault in LoudLayer's second layer is reported as
    // layer 1.
    const Case cases[] = {
        {"Missing", nullptr, "unknown clip \"Missing\""},
        {"../sprites", nullptr, "invalid asset name \"../sprites\""},
        {"Broken", "{\"duration\": 0.2,", "invalid JSON at line 1"},
        {"NotObject", "[1, 2]", "recipe must be a JSON object"},
        {"NoDuration", "{\"layers\": []}", "needs \"duration\": seconds above 0"},
        {"ZeroDuration", "{\"duration\": 0}", "needs \"duration\": seconds above 0"},
        {"TextDuration", "{\"duration\": \"long\"}", "needs \"duration\""},
        {"Typo", "{\"duration\": 1, \"lop\": true}", "unknown key \"lop\""},
        {"BadLoop", "{\"duration\": 1, \"loop\": 1}", "\"loop\" must be true or false"},
        {"BadWave", "{\"duration\": 1, \"layers\": [{\"wave\": \"organ\"}]}", "layer 0: unknown wave \"organ\""},
        {"NoWave", "{\"duration\": 1, \"layers\": [{\"freq\": 440}]}", "layer 0: needs a \"wave\""},
        {"LoudLayer", "{\"duration\": 1, \"layers\": [{\"wave\": \"sine\"}, {\"wave\": \"saw\", \"volume\": 2}]}",
         "layer 1: \"volume\" must be 0..1"},
        {"NegativeDecay", "{\"duration\": 1, \"layers\": [{\"wave\": \"noise\", \"decay\": -1}]}",
         "\"decay\" must be seconds"},
    };
    ScratchAssets scratch;
    World world;
    world.log.SetConsole(false);
    world.assets.SetRoot(scratch.dir);
    RegisterAudioAssets(world.assets);
    for (const auto& c : cases) {
        // Cases without a file write nothing, so "../sprites" is only ever used as a name to look
        // up and never as a path to write to.
        if (c.file) scratch.Write(c.clip, c.file);
        std::string error;
        EXPECT_EQ(world.assets.Find("clip", c.clip, &error), nullptr) << c.clip;
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.clip << ": " << error;
    }

    // A valid recipe in the same folder shows that the failures came from the recipes and not from
    // the scratch setup.
    scratch.Write("Fine", R"({"duration": 2.5, "loop": true, "layers": [{"wave": "sine", "freq": 60}]})");
    auto fine = std::static_pointer_cast<const AudioClip>(world.assets.Find("clip", "Fine"));
    ASSERT_NE(fine, nullptr);
    EXPECT_FLOAT_EQ(fine->length, 2.5f);
    EXPECT_TRUE(fine->loopable);
}

} // namespace platform::test
