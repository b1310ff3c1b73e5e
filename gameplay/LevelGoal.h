#pragma once

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/core/routine.h"

#include <string>

namespace platform {
class AudioSource;
class GameObject;
class Text;
} // namespace platform

namespace game {

// What a level's goal (LevelManager: break items; ZadizuHitManager: hit Zadizu) shows around its
// count: the level description typed into its label word by word, the counter "done / needed",
// and on success Zadizu's chase stopped for good, the fanfare with the banner for 2 s, then the
// success panel. Nothing is saved. Each goal registers these fields under its own type name.
class LevelGoal : public platform::Component {
public:
    static constexpr float WORD_INTERVAL = 0.3f; // s
    static constexpr float CELEBRATION = 2.0f;   // s

    platform::Ref<platform::Text> levelDescriptionText;
    std::string levelDescription;
    platform::Ref<platform::GameObject> successPanel;
    platform::Ref<platform::GameObject> LevelUp;
    platform::Ref<platform::AudioSource> LevelUpSound;

protected:
    // Activates the description's label and clears it.
    void ClearDescription();
    // Types the description one piece (split at every single space) every 0.3 s, each followed by
    // a space. Label and text are taken when it starts: a label destroyed meanwhile only ends the
    // typing.
    platform::Routine TypeDescription();
    // "done / needed" on label. The count shown stops at the goal: one blast can take out more
    // than is left to do.
    static void ShowCount(const platform::Ref<platform::Text>& label, int done, int needed);
    void HideSuccessPanel();
    // Stops a running chase, plays the fanfare with the banner for 2 s, then shows the panel (the
    // sound, banner and panel set when it starts).
    platform::Routine Celebrate();
};

} // namespace game
