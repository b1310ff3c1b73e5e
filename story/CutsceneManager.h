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

// The scripted story intro: camera cuts, lights, music, the shop door and 21 dialogue lines
// typed letter by letter (typingSpeed seconds each; a rich-text tag appears whole and costs no
// time; every line closes with a 1 s pause). The player goes on at three continue buttons and
// may skip once the skip button shows, 30 s after the scene starts. It ends by loading
// "GamePlayTZ" 5 s after the loading panel shows. It clears the once-per-run intro switch when
// the scene starts. All waits are scaled game time.
class CutsceneManager : public platform::Component {
public:
    // Lists its fields and operations for scene files and the runner.
    static void Describe(platform::TypeRegistry& registry);

    using ObjectRef = platform::Ref<platform::GameObject>;
    ObjectRef zira;
    ObjectRef conversationPanel;
    std::vector<ObjectRef> textObjects;
    ObjectRef camera1;
    ObjectRef doorCamera;
    ObjectRef goInsideCam;
    ObjectRef innerCam;
    ObjectRef roomCam;
    ObjectRef ghostPanel;
    ObjectRef tapNextBtn1;
    ObjectRef tapNextBtn2;
    ObjectRef letsStartBtn;
    ObjectRef loadingPanel;
    ObjectRef SkipBtn;
    ObjectRef Ghost1;
    ObjectRef Ghost2;
    ObjectRef Ghost3;
    ObjectRef DirectionalLight1;
    ObjectRef DirectionalLight2;
    platform::Ref<platform::AudioSource> bg1;
    platform::Ref<platform::AudioSource> bg2;
    platform::Ref<platform::AudioSource> doorCloseSFX;
    platform::Ref<platform::AudioSource> ghostLaugh;
    platform::Ref<platform::AudioSource> typingSound;
    platform::Ref<platform::Animator> doorAnimator;
    float typingSpeed = 0.05f; // seconds per typed character
    int currentTextIndex = 0;

    void Start() override;

    void OnTapNextButton1();
    void OnTapNextButton2();
    void OnLetsStartButton();
    void SkipButton();

    platform::Routine PlayCutscene();
    platform::Routine NextGhostDialogueSet();
    platform::Routine FinalGhostDialogueSet();
    platform::Routine ShowText(int index);
    platform::Routine LoadGameplay();
    platform::Routine SkipBtnDelay();

private:
    void KeyClick();
};

} // namespace game
