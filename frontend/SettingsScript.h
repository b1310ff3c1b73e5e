#pragma once

#include "platform/core/component.h"
#include "platform/core/ref.h"

#include <string>
#include <vector>

namespace platform {
class Dropdown;
class GameObject;
class Slider;
class Toggle;
} // namespace platform

namespace game {

// The settings panel: graphics quality, difficulty, look sensitivity, brightness and music. At
// start it fills the drop-downs and shows the stored choices; each change goes to the store at
// once (flushed with the store's next save). Quality, brightness (while the slider moves) and
// music take effect at once; the player's look and Zadizu read sensitivity and difficulty when a
// level starts. KeyHelp is the panel of controls that ToggleKeyHelp shows over the settings.
class SettingsScript : public platform::Component {
public:
    // Lists its fields and operations for scene files and the runner.
    static void Describe(platform::TypeRegistry& registry);

    std::vector<std::string> Difficulties;
    platform::Ref<platform::Slider> Slider_Mouse;
    platform::Ref<platform::Dropdown> DropDown_Difficulty;
    platform::Ref<platform::Dropdown> DropDown_Quality;
    platform::Ref<platform::Toggle> Toggle_SoundFX;
    platform::Ref<platform::Slider> Slider_Brightness;
    platform::Ref<platform::GameObject> KeyHelp;
    // Captions of the game's sound cues ("Captions", off by default).
    platform::Ref<platform::Toggle> Toggle_Captions;

    void Start() override;

    void AddQualityOptions();
    void AddDifficultyOptions();
    void GetMouseSlider();
    void GetMusicToggle();
    void GetCaptionsToggle();
    void SelectQualityLevel(platform::Ref<platform::Dropdown> dropdown);
    void SelectDifficulty(platform::Ref<platform::Dropdown> dropdown);
    void ChangeMouse(platform::Ref<platform::Slider> slider);
    void ChangeMusic(platform::Ref<platform::Toggle> toggle);
    void GetBrightnessSlider();
    void ChangeBrightness(platform::Ref<platform::Slider> slider);
    void ToggleKeyHelp();
    void ChangeCaptions(platform::Ref<platform::Toggle> toggle);
};

} // namespace game
