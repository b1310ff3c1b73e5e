#include "frontend/SettingsScript.h"

#include "platform/audio/audio_system.h"
#include "platform/core/game_object.h"
#include "platform/core/reflection.h"
#include "platform/core/world.h"
#include "platform/services/device.h"
#include "platform/store/settings_store.h"
#include "platform/ui/dropdown.h"
#include "platform/ui/slider.h"
#include "platform/ui/toggle.h"

namespace game {

namespace {
constexpr const char* QUALITY_KEY = "QualitySetting";
constexpr const char* DIFFICULTY_KEY = "Difficulty";
constexpr const char* SENSITIVITY_KEY = "MouseSensivity";
constexpr const char* MUSIC_KEY = "Music";
constexpr const char* BRIGHTNESS_KEY = "Brightness";
constexpr const char* CAPTIONS_KEY = "Captions";
} // namespace

void SettingsScript::Start() {
    AddQualityOptions();
    AddDifficultyOptions();
    GetMouseSlider();
    GetMusicToggle();
    GetBrightnessSlider();
    if (platform::GameObject* help = KeyHelp.Get()) help->SetActive(false);
    GetCaptionsToggle();
}

void SettingsScript::AddQualityOptions() {
    platform::Dropdown* dropdown = DropDown_Quality.Get();
    auto* device = world().Get<platform::Device>();
    if (!dropdown || !device) return;
    dropdown->SetOptions({});
    // Added before the value is set below, unlike in the other three controls, which restore their
    // value without notifying and listen afterwards.
    dropdown->onValueChanged.AddListener([this](int) { SelectQualityLevel(DropDown_Quality); });
    std::vector<std::string> names;
    for (std::string_view name : platform::Device::QUALITY_NAMES)
        names.emplace_back(name);
    dropdown->SetOptions(std::move(names));
    auto* store = world().Get<platform::SettingsStore>();
    // Here -1 means that nothing is stored.
    const int stored = store ? store->GetInt(QUALITY_KEY, -1) : -1;
    const int levels = static_cast<int>(platform::Device::qualityLevelCount());
    // -1 is an ordinary first run and stays silent. With three levels, a stored 3 or -2 would log
    // the warning, and 0 to 2 would be accepted.
    if (stored >= levels || stored < -1) {
        world().log.Warning("Stored quality level " + std::to_string(stored) + " is not one of the " +
                            std::to_string(levels) + " levels; keeping " + std::string(device->qualityName()) + ".");
    }
    if (stored < 0 || stored >= levels) {
        // Shows the level the device already uses, so the dropdown and the real quality agree.
        dropdown->SetValue(device->qualityLevel());
    } else {
        device->SetQualityLevel(stored);
        dropdown->SetValue(stored);
    }
}

void SettingsScript::AddDifficultyOptions() {
    platform::Dropdown* dropdown = DropDown_Difficulty.Get();
    if (!dropdown) return;
    std::vector<std::string> options = dropdown->options();
    // Appends to the entries already in the dropdown, where the quality list replaces them. The
    // stored number is a position in the combined list: with one entry already present, the first
    // difficulty is number 1. A second call would append the names and the listener again.
    options.insert(options.end(), Difficulties.begin(), Difficulties.end());
    dropdown->SetOptions(std::move(options));
    auto* store = world().Get<platform::SettingsStore>();
    // With nothing stored, the second entry is selected.
    dropdown->SetValueWithoutNotify(store ? store->GetInt(DIFFICULTY_KEY, 1) : 1);
    dropdown->onValueChanged.AddListener([this](int) { SelectDifficulty(DropDown_Difficulty); });
}

void SettingsScript::GetMouseSlider() {
    platform::Slider* slider = Slider_Mouse.Get();
    if (!slider) return;
    auto* store = world().Get<platform::SettingsStore>();
    slider->SetValueWithoutNotify(store ? store->GetFloat(SENSITIVITY_KEY, 1.0f) : 1.0f);
    slider->onValueChanged.AddListener([this](float) { ChangeMouse(Slider_Mouse); });
}

void SettingsScript::GetMusicToggle() {
    platform::Toggle* toggle = Toggle_SoundFX.Get();
    if (!toggle) return;
    auto* store = world().Get<platform::SettingsStore>();
    // Only a stored 1 counts as on, and it is also the default.
    toggle->SetIsOnWithoutNotify((store ? store->GetInt(MUSIC_KEY, 1) : 1) == 1);
    toggle->onValueChanged.AddListener([this](bool) { ChangeMusic(Toggle_SoundFX); });
}

void SettingsScript::GetCaptionsToggle() {
    platform::Toggle* toggle = Toggle_Captions.Get();
    if (!toggle) return;
    auto* store = world().Get<platform::SettingsStore>();
    toggle->SetIsOnWithoutNotify((store ? store->GetInt(CAPTIONS_KEY, 0) : 0) == 1);
    toggle->onValueChanged.AddListener([this](bool) { ChangeCaptions(Toggle_Captions); });
}

void SettingsScript::SelectQualityLevel(platform::Ref<platform::Dropdown> dropdown) {
    platform::Dropdown* d = dropdown.Get();
    if (!d) return;
    // The choice is saved even when there is no device to apply it to.
    if (auto* store = world().Get<platform::SettingsStore>()) store->SetInt(QUALITY_KEY, d->value());
    if (auto* device = world().Get<platform::Device>()) device->SetQualityLevel(d->value());
}

void SettingsScript::SelectDifficulty(platform::Ref<platform::Dropdown> dropdown) {
    platform::Dropdown* d = dropdown.Get();
    if (!d) return;
    world().log.Info(std::to_string(d->value()));
    if (auto* store = world().Get<platform::SettingsStore>()) store->SetInt(DIFFICULTY_KEY, d->value());
}

void SettingsScript::ChangeMouse(platform::Ref<platform::Slider> slider) {
    platform::Slider* s = slider.Get();
    if (!s) return;
    if (auto* store = world().Get<platform::SettingsStore>()) store->SetFloat(SENSITIVITY_KEY, s->value());
}

void SettingsScript::ChangeMusic(platform::Ref<platform::Toggle> toggle) {
    platform::Toggle* t = toggle.Get();
    if (!t) return;
    if (auto* store = world().Get<platform::SettingsStore>()) store->SetInt(MUSIC_KEY, t->isOn() ? 1 : 0);
    // Acts on the listener's volume, not on a single music source, and is either full or silent.
    platform::AudioSystem::SetListenerVolume(world(), t->isOn() ? 1.0f : 0.0f);
}

void SettingsScript::GetBrightnessSlider() {
    platform::Slider* slider = Slider_Brightness.Get();
    if (!slider) return;
    slider->SetMinValue(platform::Device::MIN_BRIGHTNESS);
    slider->SetMaxValue(platform::Device::MAX_BRIGHTNESS);
    auto* device = world().Get<platform::Device>();
    slider->SetValueWithoutNotify(device ? device->brightness() : 1.0f);
    slider->onValueChanged.AddListener([this](float) { ChangeBrightness(Slider_Brightness); });
}

void SettingsScript::ChangeBrightness(platform::Ref<platform::Slider> slider) {
    platform::Slider* s = slider.Get();
    if (!s) return;
    if (auto* store = world().Get<platform::SettingsStore>()) store->SetFloat(BRIGHTNESS_KEY, s->value());
    if (auto* device = world().Get<platform::Device>()) device->SetBrightness(s->value());
}

void SettingsScript::ToggleKeyHelp() {
    if (platform::GameObject* help = KeyHelp.Get()) help->SetActive(!help->activeSelf());
}

void SettingsScript::ChangeCaptions(platform::Ref<platform::Toggle> toggle) {
    platform::Toggle* t = toggle.Get();
    if (!t) return;
    if (auto* store = world().Get<platform::SettingsStore>()) store->SetInt(CAPTIONS_KEY, t->isOn() ? 1 : 0);
}

void SettingsScript::Describe(platform::TypeRegistry& registry) {
    registry.Register<SettingsScript>("SettingsScript")
        .Field("Difficulties", &SettingsScript::Difficulties)
        .Field("Slider_Mouse", &SettingsScript::Slider_Mouse)
        .Field("DropDown_Difficulty", &SettingsScript::DropDown_Difficulty)
        .Field("DropDown_Quality", &SettingsScript::DropDown_Quality)
        .Field("Toggle_SoundFX", &SettingsScript::Toggle_SoundFX)
        .Field("Slider_Brightness", &SettingsScript::Slider_Brightness)
        .Field("KeyHelp", &SettingsScript::KeyHelp)
        .Field("Toggle_Captions", &SettingsScript::Toggle_Captions)
        .Method("AddQualityOptions", &SettingsScript::AddQualityOptions)
        .Method("AddDifficultyOptions", &SettingsScript::AddDifficultyOptions)
        .Method("GetMouseSlider", &SettingsScript::GetMouseSlider)
        .Method("GetMusicToggle", &SettingsScript::GetMusicToggle)
        .Method("GetCaptionsToggle", &SettingsScript::GetCaptionsToggle)
        .Method("SelectQualityLevel", &SettingsScript::SelectQualityLevel)
        .Method("SelectDifficulty", &SettingsScript::SelectDifficulty)
        .Method("ChangeMouse", &SettingsScript::ChangeMouse)
        .Method("ChangeMusic", &SettingsScript::ChangeMusic)
        .Method("GetBrightnessSlider", &SettingsScript::GetBrightnessSlider)
        .Method("ChangeBrightness", &SettingsScript::ChangeBrightness)
        .Method("ToggleKeyHelp", &SettingsScript::ToggleKeyHelp)
        .Method("ChangeCaptions", &SettingsScript::ChangeCaptions);
}

} // namespace game
