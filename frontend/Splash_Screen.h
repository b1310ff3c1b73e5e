#pragma once

#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace platform {
class GameObject;
}

namespace game {

// The splash scene's controller, which opens every run of the app: it arms the once-per-run
// intro (the world's FrontendState::cutSceneShow, reflected as CutSceneShow; cleared by the
// cutscenes when they start), shows the splash picture for 8 s of game time and then loads the
// scene at build index 1, the menu. Its privacy screen, shown only when the scene wires it so,
// stores the consent and restarts the 8 s wait.
class Splash_Screen : public platform::Component {
public:
    static constexpr float SPLASH_SECONDS = 8.0f;
    static constexpr int NEXT_SCENE_INDEX = 1;

    // Lists its fields and operations for scene files and the runner.
    static void Describe(platform::TypeRegistry& registry);

    // The world's splash controller (the last one woken), or null.
    static Splash_Screen* Instance(platform::World& world);

    platform::Ref<platform::GameObject> Splaah_screen;
    platform::Ref<platform::GameObject> Privcy_Screen;

    void Awake() override;
    void Start() override;

    // Loads the scene at build index 1.
    void wait();
    // Privacy accepted: stores "privcy" = 1, back to the splash, the menu 8 s later.
    void ok();
    void privcy_link();
};

} // namespace game
