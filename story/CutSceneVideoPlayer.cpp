#include "story/CutSceneVideoPlayer.h"

#include "ads/AdRequests.h"
#include "ads/Qor_AdIDs.h"
#include "frontend/FrontendState.h"
#include "platform/core/game_object.h"
#include "platform/core/reflection.h"
#include "platform/core/world.h"
#include "platform/scene/scene_manager.h"

namespace game {

using platform::SetShown;

namespace {

constexpr float VIDEO_SECONDS = 35.0f;
constexpr float LOADING_SECONDS = 5.0f;

} // namespace

void CutSceneVideoPlayer::Start() {
    FrontendState::Of(world()).cutSceneShow = false;
    SetShown(Video, true);
    SetShown(loadingPanel, false);
    StartRoutine(VideoOff());
}

void CutSceneVideoPlayer::SkipButton() {
    RequestSlotInterstitial(world(), AdSlots::Skip);
    // The video timer keeps running: the first of the two loads to finish leaves the scene.
    StartRoutine(LoadGameplay());
}

platform::Routine CutSceneVideoPlayer::VideoOff() {
    co_await platform::WaitSeconds(VIDEO_SECONDS);
    SetShown(Video, false);
    StartRoutine(LoadGameplay());
}

platform::Routine CutSceneVideoPlayer::LoadGameplay() {
    SetShown(loadingPanel, true);
    SetShown(Video, false);
    co_await platform::WaitSeconds(LOADING_SECONDS);
    // Without a scene manager nothing loads and the panel stays up.
    if (auto* scenes = world().Get<platform::SceneManager>()) scenes->LoadScene("GamePlayTZ");
}

void CutSceneVideoPlayer::Describe(platform::TypeRegistry& registry) {
    using V = CutSceneVideoPlayer;
    registry.Register<V>("CutSceneVideoPlayer")
        .Field("Video", &V::Video)
        .Field("loadingPanel", &V::loadingPanel)
        .Method("SkipButton", &V::SkipButton);
}

} // namespace game
