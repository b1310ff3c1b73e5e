// Interstitials: MAX first with AdMob as fallback (ShowInterstitial) or AdMob first with MAX as
// fallback (ShowAdmobInterstitial), the paying form for a reward, and what follows a closed one
// (audio and time back, the app-open burst, the gameplay's ad countdown restarted).

#include "ads/Ads_Manager.h"
#include "platform/core/reflection.h"
#include "platform/core/world.h"

namespace game {

// ---- MAX interstitial --------------------------------------------------------------

void Ads_Manager::InitializeInterstitialAds() {
    world().log.Info("Initial Inters AppLovin");
    if (!max) return;
    platform::Ref<Ads_Manager> self(this);
    max->interstitial.onLoaded = [self](const std::string&, const platform::MaxAdInfo&) {
        Ads_Manager* m = self.Get();
        if (!m) return;
        m->world().log.Info("Interstitial loaded");
        m->interstitialRetryAttempt = 0;
    };
    max->interstitial.onLoadFailed = [self](const std::string&, const platform::MaxErrorInfo& e) {
        Ads_Manager* m = self.Get();
        if (!m) return;
        ++m->interstitialRetryAttempt;
        m->world().log.Info("Interstitial failed to load with error code: " + e.codeName);
        m->Invoke("LoadInterstitial", RetryDelay(m->interstitialRetryAttempt), [m] { m->LoadInterstitial(); });
    };
    max->interstitial.onDisplayFailed = [self](const std::string&, const platform::MaxErrorInfo& e,
                                               const platform::MaxAdInfo&) {
        Ads_Manager* m = self.Get();
        if (!m) return;
        m->world().log.Info("Interstitial failed to display with error code: " + e.codeName);
        m->LoadInterstitial();
    };
    max->interstitial.onHidden = [self](const std::string&, const platform::MaxAdInfo&) {
        if (Ads_Manager* m = self.Get()) m->OnInterstitialHidden();
    };
    max->interstitial.onRevenuePaid = [self](const std::string&, const platform::MaxAdInfo& info) {
        if (Ads_Manager* m = self.Get()) m->ReportMaxRevenue(info, false, true);
    };
    max->interstitial.onClicked = [self](const std::string&, const platform::MaxAdInfo&) {
        if (Ads_Manager* m = self.Get()) m->world().log.Info("Interstitial Ad is Clicked");
    };
}

void Ads_Manager::LoadInterstitial() {
    if (!Online() || !max) return;
    world().log.Info("Load Inters AppLovin");
    max->LoadInterstitial(LovinInterstitial);
}

void Ads_Manager::ShowInterstitial() {
    if (!ids().IfUseInetstitial || !Online() || !max) return;
    world().log.Info("Inters AppLovin Show Call");
    if (max->IsInterstitialReady(LovinInterstitial)) {
        world().log.Info("Inters AppLovin Will Display");
        max->ShowInterstitial(LovinInterstitial);
        return;
    }
    if (isAdmobInitialized && IsInterstitialAdAvailable())
        ShowAdmobInterstitial();
    else
        LoadAdmobInterstitial();
    world().log.Info("Inters AppLovin Not Loaded");
    LoadInterstitial();
}

void Ads_Manager::OnInterstitialHidden() {
    SendDesignEvent("interstitial_shown_max_dw");
    if (ctx().interReward) {
        ctx().interReward = false;
        world().log.Info("Give Reward On Inter Dismissed");
        if (ctx().NotifyReward) ctx().NotifyReward();
    }
    world().log.Info("Interstitial dismissed");
    RestoreAudioAndTime();
    LoadInterstitial();
    ctx().OppenApp_Not_Shown = true;
    ShowAppOpenWithCountForInter();
    ++currentOccurrance;
    ResetGameplayAdTimer();
}

// ---- AdMob interstitial ------------------------------------------------------------------

void Ads_Manager::LoadAdmobInterstitial() {
    if (!isAdmobInitialized || IsInterstitialAdAvailable() || iAdStatus == AdLoadingStatus::Loading || !Online())
        return;
    world().log.Info("KV >> Admob: inter ad :LoadRequest");
    iAdStatus = AdLoadingStatus::Loading;
    LoadInterAd(ADMOB_ID.ADMOB_INTERTITIAL_AD_ID);
}

void Ads_Manager::LoadInterAd(std::string ID) {
    if (!admob) return;
    DestroyInterstitialAd();
    platform::Ref<Ads_Manager> self(this);
    admob->LoadInterstitial(
        ID, [self, ID](std::shared_ptr<platform::AdmobFullScreenAd> ad, std::optional<platform::AdmobError> error) {
            Ads_Manager* m = self.Get();
            if (!m) return;
            auto& log = m->world().log;
            if (error) {
                m->iAdStatus = AdLoadingStatus::NoInventory;
                log.Info("KV >> Admob:Interstitial Ad failed to load with error: " + error->message);
                return;
            }
            if (!ad) {
                m->iAdStatus = AdLoadingStatus::NoInventory;
                log.Info("KV >> Admob:Interstitial Ad failed to load.");
                return;
            }
            m->iAdStatus = AdLoadingStatus::Loaded;
            log.Info("KV >> Admob:Interstitial Ad loaded.");
            m->interstitialAd = ad;
            ad->onOpened = [self] {
                Ads_Manager* mm = self.Get();
                if (!mm) return;
                mm->iAdStatus = AdLoadingStatus::NotLoaded;
                mm->world().log.Info("KV >> Admob:Interstitial Ad open.");
            };
            ad->onClosed = [self] {
                Ads_Manager* mm = self.Get();
                if (!mm) return;
                mm->iAdStatus = AdLoadingStatus::NotLoaded;
                mm->LoadAdmobInterstitial();
                mm->world().log.Info("KV >> Admob: Interstitial Ad closed.");
                mm->ctx().OppenApp_Not_Shown = true;
            };
            ad->onImpression = [self] {
                if (Ads_Manager* mm = self.Get())
                    mm->world().log.Info("KV >> Admob:Interstitial Ad recorded an impression.");
            };
            ad->onClicked = [self] {
                Ads_Manager* mm = self.Get();
                if (!mm) return;
                mm->world().log.Info("KV >> Admob:Interstitial Ad recorded a click.");
                mm->ctx().OppenApp_Not_Shown = true;
            };
            ad->onFailedToShow = [self](const platform::AdmobError& e) {
                if (Ads_Manager* mm = self.Get())
                    mm->world().log.Info("KV >> Admob:Interstitial Ad failed to show with error: " + e.message);
            };
            std::weak_ptr<platform::AdmobFullScreenAd> weak = ad;
            ad->onPaid = [self, weak, ID](const platform::AdmobAdValue& v) {
                Ads_Manager* mm = self.Get();
                if (!mm) return;
                mm->world().log.Info("Interstitial ad received a paid event. (currency: " + v.currencyCode +
                                     ", value: " + std::to_string(v.valueMicros));
                auto a = weak.lock();
                auto info = a ? a->GetResponseInfo() : std::nullopt;
                mm->OnAdmobAdRevenuePaidEvent(&v, info ? &*info : nullptr, ID, "Interstitial");
            };
        });
}

void Ads_Manager::DestroyInterstitialAd() {
    if (!interstitialAd) return;
    world().log.Info("KV >> Admob:Interstitial Ad Destroyed.");
    ShowAppOpenWithCountForInter();
    interstitialAd->Destroy();
    interstitialAd.reset();
    ResetGameplayAdTimer();
}

void Ads_Manager::ShowAdmobInterstitial() {
    if (!ids().IfUseInetstitial || !isAdmobInitialized) return;
    world().log.Info(Online() ? "KV >> Admob:iad:ShowCall" : "KV >> Admob:iad:ShowCall:Offline");
    if (IsInterstitialAdAvailable()) {
        world().log.Info("KV >> Admob:iad:WillDisplay");
        SendDesignEvent("interstitial_shown_admob_dw");
        interstitialAd->Show();
        return;
    }
    // MAX hands back only when AdMob can show, so the two never call each other in a loop.
    ShowInterstitial();
    world().log.Info("KV >> Admob:Interstitial Ad No Inventory.");
}

void Ads_Manager::DescribeInterstitials(platform::TypeRegistry& registry) {
    using M = Ads_Manager;
    registry.Register<Ads_Manager>("Ads_Manager")
        .Property<bool>(
            "interReward", [](const M& m) { return m.ctx().interReward; },
            [](M& m, bool v) { m.ctx().interReward = v; })
        .Field("LovinInterstitial", &M::LovinInterstitial)
        .Field("interstitialRetryAttempt", &M::interstitialRetryAttempt)
        .Property<AdLoadingStatus>(
            "iAdStatus", [](const M& m) { return m.iAdStatus; }, nullptr)
        .Property<bool>(
            "IsInterstitialAdAvailable", [](const M& m) { return m.IsInterstitialAdAvailable(); }, nullptr)
        .Property<bool>(
            "IsInterstitialAdReady", [](const M& m) { return m.IsInterstitialAdReady(); }, nullptr)
        .Method("ShowInterstitial", &M::ShowInterstitial)
        .Method("ShowAdmobInterstitial", &M::ShowAdmobInterstitial)
        .Method("InitializeInterstitialAds", &M::InitializeInterstitialAds)
        .Method("LoadInterstitial", &M::LoadInterstitial)
        .Method("isDealayCompleteForInterAds", &M::isDealayCompleteForInterAds)
        .Method("setTime1ForInterAds", &M::setTime1ForInterAds)
        .Method("LoadAdmobInterstitial", &M::LoadAdmobInterstitial)
        .Method("LoadInterAd", &M::LoadInterAd)
        .Method("DestroyInterstitialAd", &M::DestroyInterstitialAd);
}

} // namespace game
