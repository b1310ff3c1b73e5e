/*
 * Passes the registry to the Describe of the story components in turn, with TypingText as the
 * marker: once that type is found, a repeated call changes nothing.
 */
#include "story/registration.h"

#include "platform/core/reflection.h"
#include "story/CatchCutscene.h"
#include "story/CutSceneVideoPlayer.h"
#include "story/CutsceneManager.h"
#include "story/StoryLauncher.h"
#include "story/TypingText.h"

namespace game {

void RegisterStoryTypes(platform::TypeRegistry& registry) {
    // Registering twice would list every field twice.
    if (registry.Find<TypingText>()) return;
    TypingText::Describe(registry);
    CutsceneManager::Describe(registry);
    CutSceneVideoPlayer::Describe(registry);
    CatchCutscene::Describe(registry);
    StoryLauncher::Describe(registry);
}

} // namespace game
