#include "gameplay/LevelGoal.h"

#include "gameplay/Hunter.h"
#include "platform/audio/audio_source.h"
#include "platform/core/game_object.h"
#include "platform/ui/text.h"

#include <algorithm>

namespace game {

namespace {

void Show(const platform::Ref<platform::GameObject>& object, bool visible) {
    if (platform::GameObject* o = object.Get()) o->SetActive(visible);
}

void Clear(const platform::Ref<platform::Text>& label) {
    if (platform::Text* t = label.Get()) {
        t->gameObject().SetActive(true);
        t->SetText("");
    }
}

platform::Routine TypeInto(platform::Ref<platform::Text> label, std::string description) {
    Clear(label);
    std::size_t start = 0;
    while (true) {
        const std::size_t space = description.find(' ', start);
        const std::size_t end = space == std::string::npos ? description.size() : space;
        if (platform::Text* t = label.Get()) t->SetText(t->text() + description.substr(start, end - start) + " ");
        co_await platform::WaitSeconds(LevelGoal::WORD_INTERVAL);
        if (space == std::string::npos) break;
        start = space + 1;
    }
}

platform::Routine CelebrateWith(platform::World& world, platform::Ref<platform::AudioSource> sound,
                                platform::Ref<platform::GameObject> banner, platform::Ref<platform::GameObject> panel) {
    // The night is won: no catch may land after it, so she gives up the hunt for good.
    if (Hunter* zadizu = Hunter::Of(world)) zadizu->StandDown();
    if (platform::AudioSource* s = sound.Get()) s->Play();
    Show(banner, true);
    co_await platform::WaitSeconds(LevelGoal::CELEBRATION);
    if (platform::AudioSource* s = sound.Get()) s->Stop();
    Show(banner, false);
    Show(panel, true);
}

} // namespace

void LevelGoal::ClearDescription() {
    Clear(levelDescriptionText);
}

platform::Routine LevelGoal::TypeDescription() {
    return TypeInto(levelDescriptionText, levelDescription);
}

void LevelGoal::ShowCount(const platform::Ref<platform::Text>& label, int done, int needed) {
    if (platform::Text* t = label.Get())
        t->SetText(std::to_string(std::clamp(done, 0, std::max(needed, 0))) + " / " + std::to_string(needed));
}

void LevelGoal::HideSuccessPanel() {
    Show(successPanel, false);
}

platform::Routine LevelGoal::Celebrate() {
    return CelebrateWith(world(), LevelUpSound, LevelUp, successPanel);
}

} // namespace game
