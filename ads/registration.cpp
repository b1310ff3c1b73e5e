#include "ads/registration.h"

#include "ads/Ads_Manager.h"
#include "platform/core/reflection.h"

namespace game {

void RegisterAdsTypes(platform::TypeRegistry& registry) {
    // Registering twice would list every field twice.
    if (registry.Find<Ads_Manager>()) return;
    Ads_Manager::Describe(registry);
}

} // namespace game
