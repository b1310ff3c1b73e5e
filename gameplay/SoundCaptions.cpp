#include "gameplay/SoundCaptions.h"

#include "gameplay/GameplayState.h"
#include "platform/core/game_object.h"
#include "platform/core/reflection.h"
#include "platform/core/world.h"
#include "platform/render/camera.h"
#include "platform/store/settings_store.h"
#include "platform/ui/text.h"

#include <cmath>

namespace game {

SoundCaptions* SoundCaptions::Instance(platform::World& world) {
    return GameplayState::Of(world).captions.Get();
}

void SoundCaptions::Awake() {
    GameplayState::Of(world()).captions = this;
}

void SoundCaptions::Start() {
    const auto* store = world().Get<platform::SettingsStore>();
    captionsOn = store && store->GetInt(SETTING_KEY, 0) == 1;
    Refresh();
}

void SoundCaptions::Report(platform::World& world, std::string_view what, platform::Vec3 from) {
    SoundCaptions* captions = Instance(world);
    if (!captions || !captions->captionsOn || !captions->isActiveAndEnabled()) return;
    captions->Add(what, from);
}

std::string_view SoundCaptions::Side(platform::Vec3 from) const {
    const platform::Camera* camera = platform::Camera::main(world());
    if (!camera) return "nearby";
    const platform::Vec3 eye = camera->transform().position();
    const platform::Vec3 forward = camera->transform().forward();
    const float toX = from.x - eye.x, toZ = from.z - eye.z;
    if (toX * toX + toZ * toZ < 1.0f) return "right by you";
    // Angle from the view to the sound around the vertical axis; positive turns towards +X (right).
    const float angle = std::atan2(forward.z * toX - forward.x * toZ, forward.x * toX + forward.z * toZ);
    const float degrees = angle * platform::RAD2DEG;
    if (std::abs(degrees) <= 45) return "ahead";
    if (std::abs(degrees) >= 135) return "behind you";
    return degrees > 0 ? "to your right" : "to your left";
}

void SoundCaptions::Add(std::string_view what, platform::Vec3 from) {
    std::string text(what);
    text += ", ";
    text += Side(from);
    const float until = world().time().time() + holdSeconds;
    // The same sound from the same side only keeps its line longer.
    for (Line& line : lines)
        if (line.what == text) {
            line.until = until;
            return;
        }
    lines.push_back({std::move(text), until});
    while (static_cast<int>(lines.size()) > std::max(1, maxLines))
        lines.erase(lines.begin());
    Refresh();
}

void SoundCaptions::Update() {
    if (lines.empty()) return;
    const float now = world().time().time();
    const auto before = lines.size();
    std::erase_if(lines, [now](const Line& line) { return line.until <= now; });
    if (lines.size() != before) Refresh();
}

void SoundCaptions::Refresh() {
    platform::Text* text = label.Get();
    if (!text) return;
    std::string shown;
    for (const Line& line : lines) {
        if (!shown.empty()) shown += '\n';
        shown += "[" + line.what + "]";
    }
    if (text->text() != shown) text->SetText(std::move(shown));
    text->gameObject().SetActive(captionsOn && !lines.empty());
}

void SoundCaptions::Describe(platform::TypeRegistry& registry) {
    using C = SoundCaptions;
    registry.Register<C>("SoundCaptions")
        .Property<platform::Ref<C>>(
            "instance", [](const C& c) { return GameplayState::Of(c.world()).captions; }, nullptr)
        .Field("label", &C::label)
        .Field("holdSeconds", &C::holdSeconds)
        .Field("maxLines", &C::maxLines)
        .Field("captionsOn", &C::captionsOn);
}

} // namespace game
