#pragma once

#include "platform/core/component.h"

namespace game {

// Keeps both MAX banners wanted while its panel is shown; hiding them leaves an AdMob fallback banner that is up where
// it is. Without an ad manager it does nothing.
class BannerAdz : public platform::Component {
public:
    static void Describe(platform::TypeRegistry& registry);

    void OnEnable() override;
    void OnDisable() override;
};

} // namespace game
