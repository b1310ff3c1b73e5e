/*
 * Shows the medium rectangle when the component is enabled and hides it when disabled, looking up
 * the ad manager on each call instead of keeping a pointer.
 */
#include "ads/MrecShowandhide.h"

#include "ads/Ads_Manager.h"
#include "platform/core/reflection.h"

namespace game {

void MrecShowandhide::OnEnable() {
    if (Ads_Manager* ads = Ads_Manager::Instance.Get()) ads->ShowMediumBanner();
}

void MrecShowandhide::OnDisable() {
    if (Ads_Manager* ads = Ads_Manager::Instance.Get()) ads->HideMediumBanner();
}

void MrecShowandhide::Describe(platform::TypeRegistry& registry) {
    registry.Register<MrecShowandhide>("MrecShowandhide").EnabledProperty();
}

} // namespace game
