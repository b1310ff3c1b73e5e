#pragma once

#include "platform/core/ref.h"
#include "platform/core/routine.h"

#include <string>

namespace platform {
class AudioSource;
class GameObject;
class Text;
} // namespace platform

// Steps the two level goals share: the word-by-word description and the success sequence.
namespace game::level_goal {

// Activates the label's object and clears it.
void ClearDescription(const platform::Ref<platform::Text>& label);
// Types the description one piece (split at every single space) every 0.3 s, each followed by
// a space. The label is held by handle, so a label destroyed meanwhile only ends the typing.
platform::Routine TypeDescription(platform::Ref<platform::Text> label, std::string description);
// Stops a running chase, plays the fanfare with the banner for 2 s, then shows the panel.
platform::Routine Celebrate(platform::World& world, platform::Ref<platform::AudioSource> sound,
                            platform::Ref<platform::GameObject> banner, platform::Ref<platform::GameObject> panel);
void Show(const platform::Ref<platform::GameObject>& object, bool visible);

} // namespace game::level_goal
