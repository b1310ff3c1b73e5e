#pragma once

#include "enemies/Zadizu.h"
#include "gameplay/GameManager.h"
#include "platform/core/world.h"
#include "platform/scene/scene_manager.h"
#include "platform/store/settings_store.h"
#include "tests/support/quiet_world.h"
#include "tests/support/temp_dir.h"

#include <filesystem>
#include <memory>
#include <string>

namespace bench_level {

// A shipped level in a world set up as the game sets it up (quiet log), stepped at 60 frames a
// second, for the benchmarks that time its live play.
class LiveLevel {
public:
    static constexpr float FRAME = 1.0f / 60.0f;

    explicit LiveLevel(std::string sceneName) : scene(std::move(sceneName)) {}

    test_support::TempDir data;
    std::unique_ptr<platform::World> world;

    // The level with its data in dataDir (its own temporary directory by default); night, when
    // given, is the saved "CurrentLevel" it starts on.
    bool Open(std::string& error, const std::filesystem::path* dataDir = nullptr, int night = 0) {
        world = test_support::OpenQuietWorld(dataDir ? *dataDir : data.Path(), error);
        if (!world) return false;
        if (night) world->Require<platform::SettingsStore>().SetInt("CurrentLevel", night);
        if (!world->Require<platform::SceneManager>().LoadSceneNow(scene)) {
            error = scene + " did not load";
            return false;
        }
        return true;
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            world->Step(FRAME);
    }

    // The player at spot, Zadizu sent after the player, settleFrames run. The first frames come
    // first: a level sequence switches the night's root (and its Zadizu) on at the first frame.
    bool StartChase(const platform::Vec3& spot, int settleFrames) {
        Frames(2);
        platform::GameObject* player = world->Find("/Player");
        game::Zadizu* zadizu = game::Zadizu::Instance(*world);
        if (!player || !zadizu) return false;
        world->Teleport(*player, spot);
        zadizu->StartChaseToPlayer(true);
        Frames(settleFrames);
        return zadizu->currentState == game::AIState::Chase;
    }

    // Empty when the frames just run were live play: time scale 1, no ad break up, the chase on.
    std::string NotLive() const {
        if (world->timeScale() != 1.0f) return "the time scale is " + std::to_string(world->timeScale()) + ", not 1";
        if (game::GameManager* manager = game::GameManager::Instance(*world))
            if (platform::GameObject* popup = manager->AdPopupPanel.Get(); popup && popup->activeSelf())
                return "the ad break is up";
        if (game::Zadizu* her = game::Zadizu::Instance(*world); her && her->currentState != game::AIState::Chase)
            return "the chase ended during the run";
        return {};
    }

private:
    std::string scene;
};

} // namespace bench_level
