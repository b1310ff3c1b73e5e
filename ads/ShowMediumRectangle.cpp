/*
 * Ties the medium banner to this component's enabled state: enabling shows it, disabling hides it,
 * and both do nothing while no Ads_Manager instance exists.
 */
#include "ads/ShowMediumRectangle.h"

#include "ads/Ads_Manager.h"
#include "platform/core/reflection.h"

namespace game {

void ShowMediumRectangle::OnEnable() {
    if (Ads_Manager* ads = Ads_Manager::Instance.Get()) ads->ShowMediumBanner();
}

void ShowMediumRectangle::OnDisable() {
    if (Ads_Manager* ads = Ads_Manager::Instance.Get()) ads->HideMediumBanner();
}

void ShowMediumRectangle::Describe(platform::TypeRegistry& registry) {
    registry.Register<ShowMediumRectangle>("ShowMediumRectangle").EnabledProperty();
}

} // namespace game
