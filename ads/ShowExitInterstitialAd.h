#pragma once

#include "platform/core/component.h"

namespace game {

// Asks for the exit slot's interstitial each time its panel is shown. Without an ad manager it does nothing.
class ShowExitInterstitialAd : public platform::Component {
public:
    static void Describe(platform::TypeRegistry& registry);

    void OnEnable() override;
};

} // namespace game
