#pragma once

#include "enemies/Zadizu.h"
#include "interaction/PlayerDetection.h"
#include "platform/audio/audio_source.h"
#include "platform/navigation/nav_mesh_agent.h"
#include "platform/ui/text.h"
#include "tests/support/game_world.h"

#include <cmath>
#include <string>
#include <string_view>

namespace game::test {

// The game's world (see GameWorld) stepped with a fixed 0.02 s frame, with her, her agent and the
// player at hand.
class HuntWorld : public test_support::GameWorld {
protected:
    static constexpr float DT = 0.02f;

    HuntWorld() : GameWorld(DT) { OpenWorld(); }

    // The shipped hunt scene, one frame in (every Start has run).
    void LoadHuntScene() {
        ASSERT_TRUE(scenes().LoadSceneNow("Hunt Test")) << LogText();
        Frames(1);
    }
    // A scene given as text, one frame in when it loaded.
    bool LoadSceneText(const std::string& text) {
        const bool loaded = LoadInlineScene(text);
        if (loaded) Frames(1);
        return loaded;
    }

    template <class T> T& Get(std::string_view path) { return Component<T>(path); }
    Zadizu& zadizu() { return Get<Zadizu>("/Zadizu"); }
    platform::NavMeshAgent& agent() { return Get<platform::NavMeshAgent>("/Zadizu"); }
    PlayerDetection& detection() { return Get<PlayerDetection>("/Player"); }
    platform::GameObject& player() { return Object("/Player"); }

    void Place(std::string_view path, platform::Vec3 at) { world->Teleport(Object(path), at); }
    platform::Vec3 Where(std::string_view path) { return Object(path).transform().position(); }
    bool Playing(std::string_view path) { return Get<platform::AudioSource>(path).isPlaying(); }

    static float Flat(platform::Vec3 a, platform::Vec3 b) { return std::hypot(a.x - b.x, a.z - b.z); }

    int CountLog(std::string_view text) const { return LogCount(text); }
};

} // namespace game::test
