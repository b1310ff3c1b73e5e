#include "gameplay/LevelGoalSteps.h"

#include "gameplay/Hunter.h"
#include "platform/audio/audio_source.h"
#include "platform/core/game_object.h"
#include "platform/ui/text.h"

namespace game::level_goal {

void Show(const platform::Ref<platform::GameObject>& object, bool visible) {
    if (platform::GameObject* o = object.Get()) o->SetActive(visible);
}

void ClearDescription(const platform::Ref<platform::Text>& label) {
    if (platform::Text* t = label.Get()) {
        t->gameObject().SetActive(true);
        t->SetText("");
    }
}

// Parameters are taken by value, since references could dangle while the routine is suspended.
// "Hit it" shows "Hit " and then "Hit it "; an empty description adds a single space.
platform::Routine TypeDescription(platform::Ref<platform::Text> label, std::string description) {
    ClearDescription(label);
    std::size_t start = 0;
    while (true) {
        const std::size_t space = description.find(' ', start);
        const std::size_t end = space == std::string::npos ? description.size() : space;
        // Appends to whatever the label shows now, which is why it is cleared first.
        if (platform::Text* t = label.Get()) t->SetText(t->text() + description.substr(start, end - start) + " ");
        co_await platform::WaitSeconds(0.3f);
        if (space == std::string::npos) break;
        start = space + 1;
    }
}

platform::Routine Celebrate(platform::World& world, platform::Ref<platform::AudioSource> sound,
                            platform::Ref<platform::GameObject> banner, platform::Ref<platform::GameObject> panel) {
    // The night is won: no catch may land after it, so she gives up the hunt for good.
    if (Hunter* zadizu = Hunter::Of(world)) zadizu->StandDown();
    if (platform::AudioSource* s = sound.Get()) s->Play();
    Show(banner, true);
    co_await platform::WaitSeconds(2.0f);
    if (platform::AudioSource* s = sound.Get()) s->Stop();
    Show(banner, false);
    Show(panel, true);
}

} // namespace game::level_goal
