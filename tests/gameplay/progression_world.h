#pragma once

#include "platform/core/world.h"
#include "platform/ui/text.h"
#include "tests/support/game_world.h"

#include <string>
#include <string_view>
#include <vector>

namespace game::test {

// What a world reported: sounds and activation changes, in order, with the scaled time.
struct Recorder : platform::WorldObserver {
    struct Sound {
        std::string path, op, clip;
    };
    struct Activation {
        std::string path;
        bool value;
        double time;
    };
    const platform::World* world = nullptr;
    std::vector<Sound> sounds;
    std::vector<Activation> activations;

    void OnAudio(platform::Component& source, std::string_view op, std::string_view clip) override {
        sounds.push_back({source.gameObject().Path(), std::string(op), std::string(clip)});
    }
    void OnActiveChanged(platform::GameObject& o, bool value) override {
        activations.push_back({o.Path(), value, world ? world->time().scaledTimeExact() : 0});
    }
    int TimesShown(std::string_view path) const {
        int n = 0;
        for (const auto& a : activations)
            n += a.path == path && a.value;
        return n;
    }
};

// The game's world (see GameWorld) stepped at 60 frames a second, with what it reports recorded.
class ProgressionWorld : public test_support::GameWorld {
protected:
    static constexpr float DT = 1.0f / 60.0f;

    ProgressionWorld() : GameWorld(DT) { Open(); }
    // The world goes before the recorder it reports to.
    ~ProgressionWorld() override { CloseWorld(); }

    void Open() {
        OpenWorld(&recorder);
        recorder.world = world.get();
    }
    void Reopen() {
        CloseWorld();
        recorder = Recorder{};
        Open();
    }

    // The shipped test scene of the progression components.
    void LoadProgressionScene() { ASSERT_TRUE(scenes().LoadSceneNow("Progression Test")) << LogText(); }
    // A scene given as text.
    void LoadSceneText(const std::string& text) { ASSERT_TRUE(LoadInlineScene(text)) << LogText(); }

    std::string Label(std::string_view path) { return Component<platform::Text>(path).text(); }

    Recorder recorder;
};

} // namespace game::test
