/*
 * Asks the world's scene manager to load the scene named in sceneName, and does nothing when the
 * world has no scene manager.
 */
#include "story/StoryLauncher.h"

#include "platform/core/reflection.h"
#include "platform/core/world.h"
#include "platform/scene/scene_manager.h"

namespace game {

void StoryLauncher::OpenStory() {
    if (auto* scenes = world().Get<platform::SceneManager>()) scenes->LoadScene(sceneName);
}

void StoryLauncher::Describe(platform::TypeRegistry& registry) {
    registry.Register<StoryLauncher>("StoryLauncher")
        .Field("sceneName", &StoryLauncher::sceneName)
        .Method("OpenStory", &StoryLauncher::OpenStory);
}

} // namespace game
