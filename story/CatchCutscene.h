#pragma once

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/core/routine.h"

#include <vector>

namespace platform {
class Animator;
class AudioSource;
class GameObject;
} // namespace platform

namespace game {

// The capture scene in the level, driven only by its object being switched on and off. On: the
// live Zadizu and player are hidden, her cutscene model attacks for 2 s (the animator's "Attack"
// bool and "MeleAttack" trigger, the hit sound), the dead cat lies there for 2 s with its sound,
// then the gameplay controller's fail panel shows. The HUD objects in HideWhilePlaying are
// switched off for the scene, so nothing of play (buttons, joystick, labels) is drawn over it.
// Off, at any point: the staged models go, and the live Zadizu, the player and the HUD objects
// it hid come back. It leaves the time scale and the day count alone.
class CatchCutscene : public platform::Component {
public:
    // Lists its fields and operations for scene files and the runner.
    static void Describe(platform::TypeRegistry& registry);

    platform::Ref<platform::GameObject> DeadCat;
    platform::Ref<platform::GameObject> ZadizuCutScene;
    platform::Ref<platform::Animator> animator;
    platform::Ref<platform::GameObject> Zadizu;
    platform::Ref<platform::GameObject> Player;
    platform::Ref<platform::AudioSource> ZadizuHitSound;
    platform::Ref<platform::AudioSource> CatDeadSound;
    std::vector<platform::Ref<platform::GameObject>> HideWhilePlaying;

    void OnEnable() override;
    void OnDisable() override;

    platform::Routine DeadCutScene();

private:
    std::vector<platform::Ref<platform::GameObject>> hidden; // what this scene switched off
};

} // namespace game
