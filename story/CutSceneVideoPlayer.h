#pragma once

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/core/routine.h"

namespace platform {
class GameObject;
}

namespace game {

// The video intro: shows the Video object for 35 s of game time, then the loading panel for
// 5 s, then loads "GamePlayTZ". Skipping starts the load at once but leaves the 35 s timer
// running, so a timer that runs out during the loading wait starts a second load and whichever
// load comes first leaves the scene. Clears the once-per-run intro switch when the scene starts.
class CutSceneVideoPlayer : public platform::Component {
public:
    // Lists its fields and operations for scene files and the runner.
    static void Describe(platform::TypeRegistry& registry);

    platform::Ref<platform::GameObject> Video;
    platform::Ref<platform::GameObject> loadingPanel;

    void Start() override;
    void SkipButton();

    platform::Routine VideoOff();
    platform::Routine LoadGameplay();
};

} // namespace game
