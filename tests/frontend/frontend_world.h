#pragma once

#include "ads/Ads_Manager.h"
#include "platform/core/world.h"
#include "platform/ui/text.h"
#include "tests/support/game_world.h"

#include <string>
#include <string_view>
#include <vector>

namespace game::test {

// An ad manager that notes which requests reached it, in order: "max" (MAX interstitial),
// "admob" (AdMob interstitial), "rewarded", and the banners ("show 1", "hide 2", ...). The paying
// requests put an ad up only while `ready`; their reward waits in `reward` until the test reports
// it, as a network would.
class RecordingAds : public Ads_Manager {
public:
    std::vector<std::string> requests;
    bool ready = true;
    RewardUserDelegate reward;
    void ShowSmallBanner() override { requests.emplace_back("show 1"); }
    void ShowSmallBanner2() override { requests.emplace_back("show 2"); }
    void HideSmallBanner() override { requests.emplace_back("hide 1"); }
    void HideSmallBanner2() override { requests.emplace_back("hide 2"); }
    void ShowInterstitial() override { requests.emplace_back("max"); }
    void ShowAdmobInterstitial() override { requests.emplace_back("admob"); }
    bool ShowRewardedVideo() override {
        requests.emplace_back("rewarded");
        return true;
    }
    bool ShowRewardedVideoForReward(RewardUserDelegate d) override { return Put("rewarded", std::move(d)); }
    bool ShowInterstitialForReward(RewardUserDelegate d) override { return Put("max", std::move(d)); }
    // The network reports the reward of the ad that is up (once).
    void Reward() {
        RewardUserDelegate d = std::move(reward);
        reward = nullptr;
        if (d) d();
    }

private:
    bool Put(const char* what, RewardUserDelegate d) {
        requests.emplace_back(what);
        if (ready) reward = std::move(d);
        return ready;
    }
};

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
