#pragma once

#include "platform/core/component.h"

#include <string>

namespace game {

// The menu's Story button: opens the video intro scene (sceneName). The intro clears the
// once-per-run switch itself when it starts, like the scripted one.
class StoryLauncher : public platform::Component {
public:
    // Lists its fields and operations for scene files and the runner.
    static void Describe(platform::TypeRegistry& registry);

    std::string sceneName = "VideoCutScene";

    void OpenStory();
};

} // namespace game
