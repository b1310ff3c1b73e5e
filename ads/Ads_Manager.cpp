// The ad manager's start-up: the one manager of a world, both networks initialised (MAX first,
// then AdMob behind its adapter check), and what every concern shares. The concerns live in
// their own files, each with its reflection: banners, medium rectangle, interstitials, rewarded
// videos, app-open ads and revenue.

#include "ads/Ads_Manager.h"

#include "ads/AdGameHooks.h"
#include "ads/Qor_FirebaseHandler.h"
#include "platform/audio/audio_system.h"
#include "platform/core/game_object.h"
#include "platform/core/reflection.h"
#include "platform/core/world.h"
#include "platform/services/device.h"

#include <algorithm>
#include <cmath>

namespace game {

namespace {
// Devices with this much memory or less run at the lowest quality level.
constexpr int LOW_MEMORY_MB = 1024;
} // namespace

// ---- lifecycle ----------------------------------------------------------------

void Ads_Manager::Awake() {
    world().SetTimeScale(1);
    auto* device = world().Get<platform::Device>();
    if (device) device->SetSleepTimeout(platform::Device::SLEEP_NEVER);
    // A later scene may bring its own manager: the first one stays, the newcomer goes.
    AdsContext& launch = ctx();
    if (Ads_Manager* live = launch.manager.Get(); live && live != this) {
        world().Destroy(gameObject());
        return;
    }
    // The first manager of a launch starts from the launch's state.
    launch.OppenApp_Not_Shown = false;
    launch.NotifyReward = nullptr;
    launch.TimeForAppOpenAds = AdsContext::NEVER;
    launch.TimeForInterAds = AdsContext::NEVER;
    launch.firstOpen = true;
    launch.interReward = false;
    launch.manager = this;
    if (gameObject().parent() == nullptr) world().DontDestroyOnLoad(gameObject());
    if (device && device->systemMemorySize() <= LOW_MEMORY_MB) device->SetQualityLevel(0);
    ApplyAdmobBannerSettings();
    max = world().Get<platform::MaxClient>();
    admob = world().Get<platform::AdmobClient>();
}

void Ads_Manager::OnDestroy() {
    AdsContext& launch = ctx();
    if (launch.manager.Get() != this) return;
    launch.manager = nullptr;
    // The networks must not call a manager that is gone.
    if (max) max->onSdkInitialized = nullptr;
}

void Ads_Manager::Start() {
    randomPercentage = world().random.Range(1, 100);
    Invoke("SendPercentageEvent", 4, [this] { SendPercentageEvent(); });
    ctx().OppenApp_Not_Shown = false;
    ctx().interReward = false;
    InitializeMaxlovin();
}

void Ads_Manager::SendPercentageEvent() {
    SendDesignEvent("first_app_open_called_times_" + std::to_string(ids().App_open_count) + "_dw");
}

void Ads_Manager::InitializeMaxlovin() {
    if (!max) return;
    max->SetHasUserConsent(true);
    world().log.Info("Initial Max AppLovin");
    // The callbacks hold a Ref and look the manager up each time, because the client can outlive
    // it; a null result means it is gone and the event is dropped.
    platform::Ref<Ads_Manager> self(this);
    // The callback has to be in place before InitializeSdk, or a quick completion would find
    // nobody listening and no MAX format would be set up.
    max->onSdkInitialized = [self] {
        Ads_Manager* m = self.Get();
        if (!m) return;
        m->world().log.Info("InitSuccess");
        m->InitializeSmallBanner();
        // With isAdmobAppOpen set, MAX gets neither app-open handlers nor an app-open load,
        // leaving that format to AdMob.
        if (!m->isAdmobAppOpen) m->InitializeAppOppen();
        m->InitializeMediumBanner();
        m->InitializeInterstitialAds();
        if (!m->isAdmobAppOpen) m->LoadAppOpen();
        m->LoadMediumBanner();
        m->LoadInterstitial();
        m->InitializeRewardedAds();
    };
    max->SetSdkKey(MaxSdkKey);
    max->InitializeSdk();
    // Stands outside the callback, so it runs whether or not MAX ever reports that it has
    // initialised.
    LoadAllAds();
}

// ---- AdMob start-up ----------------------------------------------------------------------

void Ads_Manager::LoadAllAds() {
    world().log.Info("KV >> Admob:LoadAllAds");
    world().log.Info("KV >> Admob:InitializeAdmob");
    if (!admob) return;
    platform::Ref<Ads_Manager> self(this);
    admob->Initialize([self](const std::vector<platform::AdmobAdapterStatus>& adapters) {
        Ads_Manager* m = self.Get();
        if (!m) return;
        m->world().log.Info("KV >> Admob:Initialized");
        for (const auto& a : adapters) {
            if (!a.ready) {
                m->world().log.Info("KV >> Adapter: " + a.description + " not ready.Name=" + a.className);
            } else {
                m->world().log.Info("KV >> Adapter: " + a.className + " is initialized.");
                m->MediationAdapterConsent(a.className);
            }
        }
    });
}

void Ads_Manager::MediationAdapterConsent(std::string AdapterClassname) {
    world().log.Info("KV >> AdapterClassname = " + AdapterClassname);
    if (AdapterClassname.find("MobileAds") == std::string::npos) return;
    world().log.Info("KV >> Matched MobileAds");
    world().log.Info("KV >> Admob consent is send");
    isAdmobInitialized = true;
    isAdmobBannerInitialized = true;
    world().log.Info("KV >> Admob:BannerLoading2");
    LoadAdmobSmallBanner();
    LoadAdmobSmallBanner2();
    if (admobLoadTriggered) return;
    admobLoadTriggered = true;
    if (isAdmobAppOpen) {
        LoadAdmobAppOpenAd();
        if (ids().App_open_count >= 2) LoadAdmobAppOpenAd2();
        if (ids().App_open_count > 2) LoadAdmobAppOpenAd3();
    }
    LoadAdmobInterstitial();
}

// ---- shared by the concerns ----------------------------------------------------------------

float Ads_Manager::RetryDelay(int attempt) {
    // 2, 4, 8, 16, 32, then 64 seconds for every further failure.
    return static_cast<float>(std::pow(2.0, std::min(6, std::max(0, attempt))));
}

AdsContext& Ads_Manager::ctx() const {
    return AdsContext::Of(world());
}

Qor_AdIDs& Ads_Manager::ids() const {
    return ctx().switches;
}

void Ads_Manager::RestoreAudioAndTime() {
    platform::AudioSystem::SetListenerPause(world(), false);
    world().SetTimeScale(1);
}

void Ads_Manager::ResetGameplayAdTimer() {
    if (const auto* hooks = world().Get<AdGameHooks>(); hooks && hooks->resetGameplayAdTimer)
        hooks->resetGameplayAdTimer();
}

void Ads_Manager::SendDesignEvent(const std::string& name) {
    if (Qor_FirebaseHandler* h = AdsContext::Of(world()).firebase.Get()) h->DesignEvent(name);
}

bool Ads_Manager::Online() const {
    const auto* device = world().Get<platform::Device>();
    // A missing device service counts as offline, which stops the MAX loads and shows that ask
    // here. A positive answer means only that a network is reachable, not that an ad server
    // responds.
    return device && device->internetReachability() != platform::NetworkReachability::NotReachable;
}

double Ads_Manager::Now() const {
    // Unscaled time keeps running while the game is paused with a time scale of 0, so the resume
    // gate measures real seconds.
    return world().time().unscaledTimeExact();
}

std::string Ads_Manager::Masked(const std::string& unitId) const {
    return platform::MaskIdentifier(unitId);
}

void Ads_Manager::Describe(platform::TypeRegistry& registry) {
    using M = Ads_Manager;
    using platform::Ref;
    registry.Register<Ads_Manager>("Ads_Manager")
        .Property<Ref<Ads_Manager>>(
            "Instance", [](const M& m) { return m.ctx().manager; }, nullptr)
        .Field("MaxSdkKey", &M::MaxSdkKey)
        .Field("ADMOB_ID", &M::ADMOB_ID)
        .Field("isAdmobInitialized", &M::isAdmobInitialized)
        .Field("isAdmobBannerInitialized", &M::isAdmobBannerInitialized)
        .Field("admobLoadTriggered", &M::admobLoadTriggered)
        .Field("randomPercentage", &M::randomPercentage)
        .Method("LoadAllAds", &M::LoadAllAds)
        .Method("InitializeMaxlovin", &M::InitializeMaxlovin)
        .Method("SendPercentageEvent", &M::SendPercentageEvent)
        .Method("MediationAdapterConsent", &M::MediationAdapterConsent);
    DescribeBanners(registry);
    DescribeMediumRectangle(registry);
    DescribeInterstitials(registry);
    DescribeRewarded(registry);
    DescribeAppOpen(registry);
}

} // namespace game
