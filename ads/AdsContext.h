#pragma once

#include "ads/Qor_AdIDs.h"
#include "platform/core/ref.h"
#include "platform/core/world.h"

#include <functional>
#include <limits>

namespace game {

class Ads_Manager;
class Qor_FirebaseHandler;

// What the ads keep for the whole run of one world (`World::Context<AdsContext>()`): the ad
// switches, the one ad manager and the one remote-config handler (the first of each a scene
// brings; later ones destroy themselves), and the app-open policy's launch state. Each world
// has its own, so two worlds in one process never see each other's ads.
struct AdsContext {
    static AdsContext& Of(platform::World& world) { return world.Context<AdsContext>(); }

    static constexpr double NEVER = -std::numeric_limits<double>::infinity();

    Qor_AdIDs switches;

    platform::Ref<Ads_Manager> manager;
    platform::Ref<Qor_FirebaseHandler> firebase;
    bool fetchDataComplete = false; // the remote values were fetched and activated

    // The ad manager's launch state, back to these values when the first manager wakes.
    bool OppenApp_Not_Shown = false; // set by an ad the player left the game through
    std::function<void()> NotifyReward;
    double TimeForAppOpenAds = NEVER; // when the last resume app-open was allowed
    double TimeForInterAds = NEVER;   // stamped by setTime1ForInterAds, for the runner to read
    bool firstOpen = true;
    bool interReward = false;
};

} // namespace game
