#pragma once

#include "platform/core/component.h"

namespace game {

// Keeps the medium rectangle up while its panel is shown. Without an ad manager it does nothing.
// Registered under two names, "ShowMediumRectangle" and "MrecShowandhide", which scenes use alike.
class ShowMediumRectangle : public platform::Component {
public:
    static void Describe(platform::TypeRegistry& registry);

    void OnEnable() override;
    void OnDisable() override;
};

} // namespace game
