#pragma once

#include "platform/audio/audio_source.h"
#include "platform/core/world_observer.h"
#include "platform/ui/text.h"
#include "tests/support/game_world.h"

#include <fstream>
#include <string>
#include <string_view>

namespace game::test {

// The game's world stepped with a fixed 0.02 s frame. The scene list holds only a small stand-in
// "GamePlayTZ", so a story scene's final load can be seen without building the real level.
class StoryWorld : public test_support::GameWorld, public platform::WorldObserver {
protected:
    static constexpr float DT = 0.02f;

    StoryWorld() : GameWorld(DT) {
        OpenWorld(this);
        scenes().SetSceneList({});
        const auto stub = dir.Path() / "gameplay-stand-in.scene.json";
        std::ofstream(stub) << R"({ "name": "GamePlayTZ", "objects": [ { "name": "Level" } ] })";
        (void)scenes().AddSceneFile(stub);
    }

    bool InGameplay() { return scenes().activeSceneName() == "GamePlayTZ"; }
    std::string Label(std::string_view path) { return Component<platform::Text>(path).text(); }

    // Sounds started with Play, by the source's object name.
    void OnAudio(platform::Component& source, std::string_view op, std::string_view) override {
        if (op == "play") played += source.gameObject().name() + ";";
    }
    std::string played;
};

} // namespace game::test
