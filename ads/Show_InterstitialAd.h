#pragma once

#include "platform/core/component.h"

namespace game {

// Asks for the gameplay slot's interstitial each time its panel is shown (routed by the second slot's network flag, as
// the gameplay slot always is). Without an ad manager it does nothing.
class Show_InterstitialAd : public platform::Component {
public:
    static void Describe(platform::TypeRegistry& registry);

    void OnEnable() override;
};

} // namespace game
