#pragma once

#include "interaction/GoalStep.h"
#include "platform/core/component.h"
#include "platform/core/ref.h"

#include <vector>

namespace platform {
class Text;
} // namespace platform

namespace game {

// The HUD's goal line: the title of the next step toward the level's way out ("Find the
// storage key"), one step at a time and in order, so a first-time player always knows what to do
// next; the task chain's line sits beneath it as a side goal. A step once done stays done (a door
// shut again does not undo it). Checked every frame; the label changes only with the step.
class GoalLine : public platform::Component {
public:
    // Lists its fields and operations for scene files and the runner.
    static void Describe(platform::TypeRegistry& registry);

    platform::Ref<platform::Text> label;
    std::vector<GoalStep> steps;
    int currentStep = 0; // index into steps; steps.size() once all are done

    void Start() override;
    void Update() override;
    // Whether the conditions of step `index` hold now.
    bool IsDone(std::size_t index) const;

private:
    void Show();
    // Per step: it watches an object going away (taken at start, since a destroyed object's
    // reference reads as unset afterwards).
    std::vector<bool> watchesGone;
    float stepShownAt = 0; // game time the current step came up, s
};

} // namespace game
