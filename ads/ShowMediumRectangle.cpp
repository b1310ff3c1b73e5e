#include "ads/ShowMediumRectangle.h"

#include "ads/Ads_Manager.h"
#include "platform/core/reflection.h"

namespace game {

void ShowMediumRectangle::OnEnable() {
    if (Ads_Manager* ads = Ads_Manager::Of(world())) ads->ShowMediumBanner();
}

void ShowMediumRectangle::OnDisable() {
    if (Ads_Manager* ads = Ads_Manager::Of(world())) ads->HideMediumBanner();
}

void ShowMediumRectangle::Describe(platform::TypeRegistry& registry) {
    registry.Register<ShowMediumRectangle>("ShowMediumRectangle").EnabledProperty();
    // The older name of the same component; a lookup by C++ type finds the first.
    registry.Register<ShowMediumRectangle>("MrecShowandhide").EnabledProperty();
}

} // namespace game
