#include "story/CutsceneManager.h"

#include "ads/AdRequests.h"
#include "ads/Qor_AdIDs.h"
#include "frontend/FrontendState.h"
#include "platform/animation/animator.h"
#include "platform/audio/audio_source.h"
#include "platform/core/game_object.h"
#include "platform/core/reflection.h"
#include "platform/core/world.h"
#include "platform/scene/scene_manager.h"
#include "platform/ui/text.h"
#include "story/TextSteps.h"

#include <string>

namespace game {

using platform::SetShown;

namespace {

constexpr float SKIP_BUTTON_DELAY = 30.0f;
constexpr float LOADING_SECONDS = 5.0f;
constexpr float LINE_CLOSING_PAUSE = 1.0f;

void PlaySound(const platform::Ref<platform::AudioSource>& source) {
    if (platform::AudioSource* s = source.Get()) s->Play();
}

void PlayDoor(const platform::Ref<platform::Animator>& door, const char* state) {
    if (platform::Animator* a = door.Get()) a->Play(state);
}

} // namespace

void CutsceneManager::Start() {
    FrontendState::Of(world()).cutSceneShow = false;
    StartRoutine(PlayCutscene());
    StartRoutine(SkipBtnDelay());
}

void CutsceneManager::OnTapNextButton1() {
    // Hiding the button first keeps a second tap from starting the same dialogue twice, which
    // would have two routines typing at once.
    SetShown(tapNextBtn1, false);
    StartRoutine(NextGhostDialogueSet());
}

void CutsceneManager::OnTapNextButton2() {
    SetShown(tapNextBtn2, false);
    StartRoutine(FinalGhostDialogueSet());
}

void CutsceneManager::OnLetsStartButton() {
    SetShown(letsStartBtn, false);
    StartRoutine(LoadGameplay());
}

void CutsceneManager::SkipButton() {
    RequestSlotInterstitial(world(), AdSlots::Skip);
    // Everything this object runs ends here, a half-typed line and a load under way included.
    StopAllRoutines();
    StartRoutine(LoadGameplay());
}

// Each co_await on ShowText holds the script until the line is fully typed, so the order here is
// the order on screen. The steps between two waits happen together.
platform::Routine CutsceneManager::PlayCutscene() {
    using platform::WaitSeconds;
    // Outside the shop at night.
    SetShown(DirectionalLight2, false);
    PlaySound(bg1);
    SetShown(zira, true);
    co_await WaitSeconds(5);

    SetShown(conversationPanel, true);
    co_await ShowText(0);
    // Adds to the pause of 1 s that ShowText makes after its last character, so the next line
    // starts 1.5 s after this one is complete.
    co_await WaitSeconds(0.5f);
    co_await ShowText(1);
    co_await WaitSeconds(0.5f);
    co_await ShowText(2);
    co_await WaitSeconds(1);

    SetShown(conversationPanel, false);
    SetShown(zira, false);
    SetShown(camera1, true);
    co_await WaitSeconds(3);

    SetShown(conversationPanel, true);
    co_await ShowText(3);
    co_await WaitSeconds(0.5f);
    co_await ShowText(4);
    co_await WaitSeconds(1);

    // At the door.
    SetShown(camera1, false);
    SetShown(doorCamera, true);
    co_await ShowText(5);
    co_await WaitSeconds(0.5f);
    co_await ShowText(6);
    co_await WaitSeconds(1);

    SetShown(conversationPanel, false);
    PlayDoor(doorAnimator, "Door Open");
    co_await WaitSeconds(1);

    SetShown(DirectionalLight2, true);
    SetShown(conversationPanel, true);
    co_await ShowText(7);
    co_await WaitSeconds(1);

    // Following the cat in; the panel stays up.
    SetShown(doorCamera, false);
    SetShown(goInsideCam, true);
    co_await ShowText(8);
    co_await WaitSeconds(0.5f);

    SetShown(goInsideCam, false);
    SetShown(innerCam, true);
    PlayDoor(doorAnimator, "Door Close");
    PlaySound(doorCloseSFX);
    SetShown(DirectionalLight1, false);
    co_await ShowText(9);
    co_await WaitSeconds(0.5f);

    // The room with the ghosts.
    if (platform::AudioSource* s = bg1.Get()) s->Stop();
    PlaySound(bg2);
    SetShown(innerCam, false);
    SetShown(DirectionalLight1, true);
    SetShown(roomCam, true);
    SetShown(ghostPanel, true);
    co_await WaitSeconds(1);

    SetShown(conversationPanel, true);
    co_await ShowText(10);
    co_await WaitSeconds(0.5f);
    co_await ShowText(11);
    co_await WaitSeconds(0.5f);
    co_await ShowText(12);

    // The routine ends here. Nothing more happens until OnTapNextButton1 starts the next part.
    SetShown(tapNextBtn1, true);
}

platform::Routine CutsceneManager::NextGhostDialogueSet() {
    co_await ShowText(13);
    co_await platform::WaitSeconds(0.5f);
    co_await ShowText(14);
    SetShown(tapNextBtn2, true);
}

platform::Routine CutsceneManager::FinalGhostDialogueSet() {
    using platform::WaitSeconds;
    co_await ShowText(15);
    co_await WaitSeconds(0.5f);

    // The three ghosts, one after another.
    SetShown(ghostPanel, false);
    // Each ghost shows for 1.5 s and goes in the same step in which the next appears, so the panel
    // is away for 4.5 s.
    SetShown(Ghost1, true);
    co_await WaitSeconds(1.5f);
    SetShown(Ghost1, false);
    SetShown(Ghost2, true);
    co_await WaitSeconds(1.5f);
    SetShown(Ghost2, false);
    SetShown(Ghost3, true);
    co_await WaitSeconds(1.5f);
    SetShown(Ghost3, false);
    SetShown(ghostPanel, true);
    co_await WaitSeconds(0.5f);

    co_await ShowText(16);
    co_await WaitSeconds(0.5f);
    co_await ShowText(17);
    co_await WaitSeconds(0.5f);
    co_await ShowText(18);
    co_await WaitSeconds(0.5f);
    co_await ShowText(19);

    PlaySound(ghostLaugh);
    co_await WaitSeconds(3);

    co_await ShowText(20);
    co_await WaitSeconds(1);
    SetShown(letsStartBtn, true);
}

// Hides the line shown before, shows the given one and types its text character by character. The
// text comes from the label itself, so it must be read before the label is cleared.
platform::Routine CutsceneManager::ShowText(int index) {
    const auto count = static_cast<int>(textObjects.size());
    // currentTextIndex is also a registered field and may hold a value outside the list, so it is
    // checked before use.
    if (currentTextIndex >= 0 && currentTextIndex < count) SetShown(textObjects[currentTextIndex], false);
    currentTextIndex = index;
    platform::GameObject* line = index >= 0 && index < count ? textObjects[index].Get() : nullptr;
    if (line) line->SetActive(true);

    platform::Text* label = line ? line->GetComponent<platform::Text>() : nullptr;
    // A bad index, an empty entry or an object without a label all end up here. The line is
    // skipped at once, without the closing pause, and the cutscene goes on.
    if (!label) {
        world().log.Warning("Missing Text component on textObjects[" + std::to_string(index) + "]");
        co_return;
    }
    // The label may be destroyed during a wait, so it is looked up through the reference at each
    // step and not kept as a pointer. If it is gone, the typing still takes its time.
    platform::Ref<platform::Text> labelRef = label;
    const std::string fullLine = label->text();
    label->SetText("");

    std::size_t at = 0;
    while (at < fullLine.size()) {
        if (fullLine[at] == '<') {
            // A tag shows whole and costs no time; an unclosed "<" takes the rest of the line.
            const std::size_t close = fullLine.find('>', at);
            // In "<b>Hi</b>" the first tag has its ">" at 2, so end is 3 and "<b>" is added whole.
            // Only H and i then cost a wait.
            const std::size_t end = close == std::string::npos ? fullLine.size() : close + 1;
            if (platform::Text* t = labelRef.Get()) t->SetText(t->text() + fullLine.substr(at, end - at));
            at = end;
            continue;
        }
        // Used both as the number of bytes to copy and as the step forward, so it must be above 0
        // or the loop would not end.
        const std::size_t length = story_text::CharacterLength(fullLine, at);
        if (platform::Text* t = labelRef.Get()) t->SetText(t->text() + fullLine.substr(at, length));
        at += length;
        KeyClick();
        // typingSpeed is seconds per character, so a larger value types more slowly: at 0.05 a
        // line of 40 characters takes about 2 s.
        co_await platform::WaitSeconds(typingSpeed);
    }
    co_await platform::WaitSeconds(LINE_CLOSING_PAUSE);
}

void CutsceneManager::KeyClick() {
    platform::AudioSource* s = typingSound.Get();
    // A click that is still sounding is left to finish, so fast typing gives fewer clicks than
    // characters.
    if (s && s->clip && !s->isPlaying()) s->Play();
}

// Reached from the last button and from SkipButton. The panel covers the wait, and without a scene
// manager it simply stays up.
platform::Routine CutsceneManager::LoadGameplay() {
    SetShown(loadingPanel, true);
    co_await platform::WaitSeconds(LOADING_SECONDS);
    if (auto* scenes = world().Get<platform::SceneManager>()) scenes->LoadScene("GamePlayTZ");
}

platform::Routine CutsceneManager::SkipBtnDelay() {
    co_await platform::WaitSeconds(SKIP_BUTTON_DELAY);
    SetShown(SkipBtn, true);
}

// Only the button handlers are registered as methods; the routines are started by them or by
// Start.
void CutsceneManager::Describe(platform::TypeRegistry& registry) {
    using C = CutsceneManager;
    registry.Register<C>("CutsceneManager")
        .Field("zira", &C::zira)
        .Field("conversationPanel", &C::conversationPanel)
        .Field("textObjects", &C::textObjects)
        .Field("camera1", &C::camera1)
        .Field("doorCamera", &C::doorCamera)
        .Field("goInsideCam", &C::goInsideCam)
        .Field("innerCam", &C::innerCam)
        .Field("roomCam", &C::roomCam)
        .Field("ghostPanel", &C::ghostPanel)
        .Field("tapNextBtn1", &C::tapNextBtn1)
        .Field("tapNextBtn2", &C::tapNextBtn2)
        .Field("letsStartBtn", &C::letsStartBtn)
        .Field("loadingPanel", &C::loadingPanel)
        .Field("SkipBtn", &C::SkipBtn)
        .Field("Ghost1", &C::Ghost1)
        .Field("Ghost2", &C::Ghost2)
        .Field("Ghost3", &C::Ghost3)
        .Field("DirectionalLight1", &C::DirectionalLight1)
        .Field("DirectionalLight2", &C::DirectionalLight2)
        .Field("bg1", &C::bg1)
        .Field("bg2", &C::bg2)
        .Field("doorCloseSFX", &C::doorCloseSFX)
        .Field("ghostLaugh", &C::ghostLaugh)
        .Field("typingSound", &C::typingSound)
        .Field("doorAnimator", &C::doorAnimator)
        .Field("typingSpeed", &C::typingSpeed, 0.0, 10.0)
        .Field("currentTextIndex", &C::currentTextIndex)
        .Method("OnTapNextButton1", &C::OnTapNextButton1)
        .Method("OnTapNextButton2", &C::OnTapNextButton2)
        .Method("OnLetsStartButton", &C::OnLetsStartButton)
        .Method("SkipButton", &C::SkipButton);
}

} // namespace game
