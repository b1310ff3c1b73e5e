#include "interaction/GoalLine.h"

#include "gameplay/GameManager.h"
#include "interaction/DoorInteractable.h"
#include "platform/core/world.h"
#include "platform/ui/text.h"

void platform::RecordTraits<game::GoalStep>::Describe(platform::RecordBuilder<game::GoalStep>& b) {
    b.Field("title", &game::GoalStep::title)
        .Field("untilGone", &game::GoalStep::untilGone)
        .Field("untilShown", &game::GoalStep::untilShown)
        .Field("untilOpen", &game::GoalStep::untilOpen)
        .Field("untilKey", &game::GoalStep::untilKey)
        .Field("untilRemote", &game::GoalStep::untilRemote)
        .Field("seconds", &game::GoalStep::seconds);
}

namespace game {

void GoalLine::Start() {
    currentStep = 0;
    watchesGone.clear();
    for (const GoalStep& step : steps)
        watchesGone.push_back(static_cast<bool>(step.untilGone));
    Update();
    Show();
}

bool GoalLine::IsDone(std::size_t index) const {
    const GoalStep& step = steps[index];
    if (step.seconds > 0 && static_cast<int>(index) == currentStep &&
        world().time().time() - stepShownAt >= step.seconds)
        return true;
    bool any = false;
    if (index < watchesGone.size() && watchesGone[index]) {
        any = true;
        const platform::GameObject* o = step.untilGone.Get();
        if (o && o->activeInHierarchy()) return false;
    }
    if (step.untilShown) {
        any = true;
        const platform::GameObject* o = step.untilShown.Get();
        if (!o || !o->activeInHierarchy()) return false;
    }
    if (step.untilOpen) {
        any = true;
        const DoorInteractable* door = step.untilOpen.Get();
        if (!door || !door->isOpen) return false;
    }
    if (step.untilKey || step.untilRemote) {
        any = true;
        const GameManager* gm = GameManager::Instance(world());
        if (!gm || (step.untilKey && !gm->hasKey) || (step.untilRemote && !gm->hasRemote)) return false;
    }
    return any;
}

void GoalLine::Update() {
    const int before = currentStep;
    while (currentStep < static_cast<int>(steps.size()) && IsDone(static_cast<std::size_t>(currentStep)))
        ++currentStep;
    if (currentStep != before) Show();
}

void GoalLine::Show() {
    stepShownAt = world().time().time();
    platform::Text* text = label.Get();
    if (!text) return;
    const bool any = currentStep < static_cast<int>(steps.size());
    text->SetText(any ? steps[static_cast<std::size_t>(currentStep)].title : "");
}

void GoalLine::Describe(platform::TypeRegistry& registry) {
    registry.Register<GoalLine>("GoalLine")
        .Field("label", &GoalLine::label)
        .Field("steps", &GoalLine::steps)
        .Field("currentStep", &GoalLine::currentStep);
}

} // namespace game
