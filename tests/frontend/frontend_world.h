#pragma once

#include "ads/Ads_Manager.h"
#include "platform/core/world.h"
#include "platform/ui/text.h"
#include "tests/support/game_world.h"
#include "tests/support/recording_ads.h"

#include <string>
#include <string_view>
#include <vector>

namespace game::test {

using test_support::RecordingAds;

// What a world reported: scene activations and text changes, in order.
struct FrontendRecorder : platform::WorldObserver {
    std::vector<std::string> scenes;
    std::vector<std::pair<std::string, std::string>> texts;
    void OnSceneActivated(std::string_view name, int) override { scenes.emplace_back(name); }
    void OnTextChanged(platform::Component& text, std::string_view value) override {
        texts.emplace_back(text.gameObject().Path(), std::string(value));
    }
    std::vector<std::string> TextsOf(std::string_view path) const {
        std::vector<std::string> out;
        for (const auto& [p, v] : texts)
            if (p == path) out.push_back(v);
        return out;
    }
};

// The game's world stepped at 60 frames a second, for the front end's components.
class FrontendWorld : public test_support::GameWorld {
protected:
    static constexpr float DT = 1.0f / 60.0f;

    FrontendWorld() : GameWorld(DT) { OpenWorld(&recorder); }
    ~FrontendWorld() override { CloseWorld(); }

    void LoadSceneText(const std::string& text) { ASSERT_TRUE(LoadInlineScene(text)) << LogText(); }
    RecordingAds& AddAds() { return world->CreateObject("Ads").AddComponent<RecordingAds>(); }
    std::string Label(std::string_view path) { return Component<platform::Text>(path).text(); }
    std::string ActiveScene() { return scenes().activeSceneName(); }

    FrontendRecorder recorder;
};

} // namespace game::test
