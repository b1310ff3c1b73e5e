#pragma once

#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace game {

// The one ad component of the game: created in the first scene, kept across scene loads, and
// reached by every other component through Instance (callers skip the ad when it is absent).
// The ad networks are not wired in yet: for now it only keeps its single instance and takes the
// interstitial requests of the gameplay controller, which show nothing.
class Ads_Manager : public platform::Component {
public:
    // Lists its fields and operations for scene files and the runner.
    static void Describe(platform::TypeRegistry& registry);

    static platform::Ref<Ads_Manager> Instance;

    void Awake() override;

    // Interstitial with AppLovin MAX first (AdMob as fallback).
    virtual void ShowInterstitial();
    // Interstitial with AdMob first (MAX as fallback).
    virtual void ShowAdmobInterstitial();
    // Rewarded video (the form without a reward callback: callers grant their reward themselves).
    virtual void ShowRewardedVideo();
};

} // namespace game
