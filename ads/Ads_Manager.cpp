#include "ads/Ads_Manager.h"

#include "platform/core/game_object.h"
#include "platform/core/reflection.h"
#include "platform/core/world.h"

namespace game {

platform::Ref<Ads_Manager> Ads_Manager::Instance;

void Ads_Manager::Awake() {
    // A later scene may bring its own manager: the first one stays, the newcomer goes.
    if (Ads_Manager* live = Instance.Get(); live && live != this) {
        world().Destroy(gameObject());
        return;
    }
    Instance = this;
    if (gameObject().parent() == nullptr) world().DontDestroyOnLoad(gameObject());
}

// The networks come with the ad manager's placements; until then a request shows nothing.
void Ads_Manager::ShowInterstitial() {}

void Ads_Manager::ShowAdmobInterstitial() {}

void Ads_Manager::ShowRewardedVideo() {}

void Ads_Manager::Describe(platform::TypeRegistry& registry) {
    registry.Register<Ads_Manager>("Ads_Manager")
        .Property<platform::Ref<Ads_Manager>>(
            "Instance", [](const Ads_Manager&) { return Ads_Manager::Instance; }, nullptr)
        .Method("ShowInterstitial", &Ads_Manager::ShowInterstitial)
        .Method("ShowAdmobInterstitial", &Ads_Manager::ShowAdmobInterstitial);
}

} // namespace game
