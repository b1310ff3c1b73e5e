#pragma once

namespace platform {
class TypeRegistry;
}

namespace game {

// Lists the story components (the intro, the typewriter label, the video intro and the capture
// cutscene) for scene files and the runner.
void RegisterStoryTypes(platform::TypeRegistry& registry);

} // namespace game
