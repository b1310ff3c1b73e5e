#pragma once

#include "platform/audio/audio_clip.h"
#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/core/routine.h"

#include <memory>
#include <string>
#include <vector>

namespace platform {
class AudioSource;
class GameObject;
class Image;
} // namespace platform

namespace game {

class PlayerCatSkin;

// The menu scene's own actions: the player model's skin, button sounds, the external pages,
// quitting, the slot interstitial buttons, and Play, which loads the intro ("CutScene") on the
// first play of a run and the supermarket ("GamePlayTZ") after that, with a bar that follows
// the real background load (the load's 0.9 counts as full; the bar moves at most 2 per second,
// so it takes at least half a second).
//
// The player model is painted by its PlayerCatSkin (ZiraMat); ZiraTextures lists the cat skins
// by skin index.
class GameManagerMainMenu : public platform::Component {
public:
    static constexpr float BAR_SPEED = 2.0f; // fill per second
    static constexpr const char* INTRO_SCENE = "CutScene";
    static constexpr const char* GAMEPLAY_SCENE = "GamePlayTZ";

    // Lists its fields and operations for scene files and the runner.
    static void Describe(platform::TypeRegistry& registry);

    // The world's GameManagerMainMenu (the last one woken), or null.
    static GameManagerMainMenu* Instance(platform::World& world);

    platform::Ref<platform::GameObject> Loading;
    platform::Ref<PlayerCatSkin> ZiraMat;
    int SelectedTex = 0;
    std::vector<int> ZiraTextures{0, 1, 2, 3, 4};
    platform::Ref<platform::Image> loadingFillImage;
    platform::Ref<platform::AudioSource> BtnAudioSource;
    std::string gameLink;
    // The scene the running Play loads (empty before Play).
    std::string loadingScene;

    void Awake() override;
    void Start() override;

    void SelectSkin(int skin);
    void ChangeSkin();
    void PlayBtnSound(std::shared_ptr<const platform::AudioClip> clip);
    void RateUS();
    void MoreGames();
    void Privacy();
    void MenuPlay();
    void ExitYes();
    void ShareGameLink();
    void ShowInterstitial();
    void ShowFirstInterstitial();
    void ShowSecondInterstitial();
    void ShowThirdInterstitial();
    void ShowFourthInterstitial();
    void ShowFifthInterstitial();
    void ShowSixthInterstitial();

    // The text ShareGameLink composes.
    std::string ShareText() const;

private:
    platform::Routine LoadSceneAsync(std::string sceneName);
};

} // namespace game
