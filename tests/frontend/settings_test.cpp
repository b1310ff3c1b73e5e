// The settings panel: how it fills and shows its controls at start, and what each change stores
// and applies.

#include "frontend/SettingsScript.h"
#include "platform/audio/audio_system.h"
#include "platform/services/device.h"
#include "platform/ui/dropdown.h"
#include "platform/ui/slider.h"
#include "platform/ui/toggle.h"
#include "tests/frontend/frontend_world.h"

#include <cmath>

namespace game::test {
namespace {

const char* SETTINGS_SCENE = R"({
  "name": "Settings Test",
  "objects": [
    { "name": "Canvas", "components": [ { "type": "Canvas" } ], "children": [
      { "name": "Settings", "components": [ { "type": "SettingsScript", "Difficulties": ["Easy", "Normal", "Hard"],
          "Slider_Mouse": "./Mouse#Slider", "DropDown_Difficulty": "./Difficulty#Dropdown",
          "DropDown_Quality": "./Quality#Dropdown", "Toggle_SoundFX": "./Music#Toggle",
          "Slider_Brightness": "./Brightness#Slider", "KeyHelp": "./Keys",
          "Toggle_Captions": "./Captions#Toggle" } ],
        "children": [
          { "name": "Mouse", "components": [ { "type": "Slider", "minValue": 0.1, "maxValue": 3, "value": 0.5 } ] },
          { "name": "Difficulty", "components": [ { "type": "Dropdown" } ] },
          { "name": "Quality", "components": [ { "type": "Dropdown", "options": ["old"], "value": 0 } ] },
          { "name": "Music", "components": [ { "type": "Toggle", "isOn": false } ] },
          { "name": "Brightness", "components": [ { "type": "Slider" } ] },
          { "name": "Keys" },
          { "name": "Captions", "components": [ { "type": "Toggle", "isOn": true } ] } ] } ] }
  ]
})";

class SettingsTest : public FrontendWorld {
protected:
    void Start() {
        LoadSceneText(SETTINGS_SCENE);
        Frames(1);
    }
    platform::Device& device() { return world->Require<platform::Device>(); }
    platform::Dropdown& quality() { return Component<platform::Dropdown>("/Canvas/Settings/Quality"); }
    platform::Dropdown& difficulty() { return Component<platform::Dropdown>("/Canvas/Settings/Difficulty"); }
};

TEST_F(SettingsTest, FirstStartShowsTheCurrentQualityAndStoresItOnlyWhenTheDropDownMoved) {
    struct Case {
        int current;
        bool stored;
    };
    // The drop-down starts at 0 in the scene. Showing level 2 moves it, and that change stores 2;
    // showing level 0 moves nothing, so no key is written.
    for (const Case& c : {Case{2, true}, Case{0, false}}) {
        SCOPED_TRACE(c.current);
        CloseWorld();
        OpenWorld(&recorder);
        // Clears what the case before stored, so that each case is a first start.
        store().DeleteAll();
        device().SetQualityLevel(c.current);
        Start();
        // The scene's single option "old" must be replaced by the device's levels, not kept in
        // front of them.
        EXPECT_EQ(quality().options().size(), platform::Device::qualityLevelCount());
        EXPECT_EQ(quality().options()[0], "Very Low");
        EXPECT_EQ(quality().value(), c.current);
        EXPECT_EQ(store().Has("QualitySetting"), c.stored);
        if (c.stored) {
            EXPECT_EQ(store().GetInt("QualitySetting", -1), 2);
        }
        EXPECT_EQ(device().qualityLevel(), c.current);
    }
}

TEST_F(SettingsTest, AStoredQualityIsAppliedAtStartAndOneOutOfRangeKeepsTheCurrentLevel) {
    store().SetInt("QualitySetting", 0);
    // Unlike the stored 0, so the check below can tell that the stored level was applied.
    device().SetQualityLevel(4);
    Start();
    EXPECT_EQ(device().qualityLevel(), 0);
    EXPECT_EQ(quality().value(), 0);

    CloseWorld();
    OpenWorld(&recorder);
    // The six levels are 0 to 5; a stored value beyond them leaves the device at 3 and the
    // drop-down follows the device.
    store().SetInt("QualitySetting", 17);
    device().SetQualityLevel(3);
    Start();
    EXPECT_EQ(device().qualityLevel(), 3);
    EXPECT_EQ(quality().value(), 3);
    EXPECT_EQ(LogCount("Stored quality level 17 is not one of the 6 levels"), 1);

    // The bad stored value does not block later changes: choosing the highest level overwrites the
    // 17.
    quality().SetValue(5);
    EXPECT_EQ(store().GetInt("QualitySetting", -1), 5);
    EXPECT_EQ(device().qualityLevel(), 5);
}

TEST_F(SettingsTest, OpeningThePanelShowsTheStoredChoicesAndStoresNothing) {
    Start();
    EXPECT_EQ(difficulty().options(), (std::vector<std::string>{"Easy", "Normal", "Hard"}));
    EXPECT_EQ(difficulty().value(), 1);
    EXPECT_FLOAT_EQ(Component<platform::Slider>("/Canvas/Settings/Mouse").value(), 1.0f);
    EXPECT_TRUE(Component<platform::Toggle>("/Canvas/Settings/Music").isOn());
    EXPECT_FALSE(store().Has("Difficulty"));
    EXPECT_FALSE(store().Has("MouseSensivity"));
    EXPECT_FALSE(store().Has("Music"));
    EXPECT_FALSE(Component<platform::Toggle>("/Canvas/Settings/Captions").isOn()) << "captions are off by default";
    EXPECT_FALSE(store().Has("Captions"));
    EXPECT_EQ(platform::AudioSystem::ListenerVolume(*world), 1.0f);
}

TEST_F(SettingsTest, ChangesAreStoredAtOnceAndMusicMutesAndRestoresAllSound) {
    Start();
    difficulty().SetValue(2);
    EXPECT_EQ(store().GetInt("Difficulty", -1), 2);
    EXPECT_TRUE(world->log.Contains(platform::LogLevel::Info, "2"));

    auto& slider = Component<platform::Slider>("/Canvas/Settings/Mouse");
    slider.SetValue(1.7345f);
    EXPECT_EQ(store().GetFloat("MouseSensivity", 0), 1.7345f);

    auto& music = Component<platform::Toggle>("/Canvas/Settings/Music");
    music.SetIsOn(false);
    EXPECT_EQ(store().GetInt("Music", -1), 0);
    EXPECT_EQ(platform::AudioSystem::ListenerVolume(*world), 0.0f);
    music.SetIsOn(true);
    EXPECT_EQ(store().GetInt("Music", -1), 1);
    EXPECT_EQ(platform::AudioSystem::ListenerVolume(*world), 1.0f);

    auto& captions = Component<platform::Toggle>("/Canvas/Settings/Captions");
    captions.SetIsOn(true);
    EXPECT_EQ(store().GetInt("Captions", -1), 1);
    captions.SetIsOn(false);
    EXPECT_EQ(store().GetInt("Captions", -1), 0);
}

TEST_F(SettingsTest, BrightnessShowsTheStoredValueAndChangesThePictureWhileTheSliderMoves) {
    store().SetFloat("Brightness", 1.5f);
    device().SetBrightness(1.5f); // as the session applies it at start
    Start();
    auto& slider = Component<platform::Slider>("/Canvas/Settings/Brightness");
    EXPECT_EQ(slider.minValue(), platform::Device::MIN_BRIGHTNESS);
    EXPECT_EQ(slider.maxValue(), platform::Device::MAX_BRIGHTNESS);
    EXPECT_EQ(slider.value(), 1.5f);
    EXPECT_FALSE(Shown("/Canvas/Settings/Keys")) << "the controls wait for their button";
    for (float v : {1.8f, 0.6f, 2.0f}) {
        slider.SetValue(v);
        EXPECT_EQ(device().brightness(), v) << "each step of the drag shows at once";
        EXPECT_EQ(store().GetFloat("Brightness", 0), v);
    }
    device().SetBrightness(9);
    EXPECT_EQ(device().brightness(), platform::Device::MAX_BRIGHTNESS);
    device().SetBrightness(std::nanf(""));
    EXPECT_EQ(device().brightness(), 1.0f);
}

} // namespace
} // namespace game::test
