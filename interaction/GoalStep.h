#pragma once

#include "platform/core/game_object.h"
#include "platform/core/ref.h"
#include "platform/core/reflection.h"

#include <string>
#include <string_view>

namespace game {

class DoorInteractable;

// One step toward a level's way out, edited in the scene: the short title the HUD shows while it
// is the next step, and what marks it done. Each condition that is set must hold: an object gone
// (picked up, broken or switched off), the key or the remote collected, a door opened, an object
// shown (a success panel). A hint may also give way by itself: with seconds set, the step is done
// once it has been the current step that long, whatever else it waits for. A step with no
// condition is never done (the last words of a level).
struct GoalStep {
    std::string title;
    platform::Ref<platform::GameObject> untilGone;
    platform::Ref<platform::GameObject> untilShown;
    platform::Ref<DoorInteractable> untilOpen;
    bool untilKey = false;
    bool untilRemote = false;
    float seconds = 0; // of game time as the current step; 0: no limit
};

} // namespace game

template <> struct platform::RecordTraits<game::GoalStep> {
    static constexpr std::string_view typeName = "GoalStep";
    static void Describe(platform::RecordBuilder<game::GoalStep>& b);
};
