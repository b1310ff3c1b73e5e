// App-open ads: the policy (the first-launch burst, a return from the background at most every
// five seconds and not from an ad the player left through, the bursts after interstitials and
// rewarded videos), MAX's app-open placement and AdMob's three slots with their four-hour expiry.

#include "ads/Ads_Manager.h"
#include "platform/core/reflection.h"
#include "platform/core/world.h"
#include "platform/scene/scene_manager.h"

namespace game {

namespace {
constexpr double RESUME_GATE_SECONDS = 5;

std::string AppOpenWord(int index) {
    return index == 1 ? "AppOpen" : "AppOpen" + std::to_string(index);
}
std::string AppOpenLower(int index) {
    return index == 1 ? "App open" : "App open" + std::to_string(index);
}
} // namespace

// ---- the return from the background ----------------------------------------------------

void Ads_Manager::OnApplicationPause(bool paused) {
    if (paused) return;
    RestoreAudioAndTime();
    if (ctx().firstOpen) return;
    if (ctx().OppenApp_Not_Shown) {
        // Back from an ad the player left through: no app-open on top of it.
        ctx().OppenApp_Not_Shown = false;
        return;
    }
    if (!isDealayCompleteForAppOpenAds()) return;
    if (isAdmobAppOpen) {
        world().log.Info(">>>>>show addmob app oppen");
        ShowAdmobAppOpenAd();
    } else {
        ShowAppOpen();
    }
}

bool Ads_Manager::isDealayCompleteForAppOpenAds() {
    if (!(Now() - ctx().TimeForAppOpenAds > RESUME_GATE_SECONDS)) return false;
    setTime1ForAds();
    return true;
}

void Ads_Manager::setTime1ForAds() {
    ctx().TimeForAppOpenAds = Now();
}
void Ads_Manager::setTime1ForInterAds() {
    ctx().TimeForInterAds = Now();
}

// ---- MAX app-open -------------------------------------------------------------------

void Ads_Manager::InitializeAppOppen() {
    world().log.Info("Initial AppOpen AppLovin");
    if (!max) return;
    platform::Ref<Ads_Manager> self(this);
    max->appOpen.onHidden = [self](const std::string&, const platform::MaxAdInfo&) {
        if (Ads_Manager* m = self.Get()) m->OnAppOpenDismissedEvent();
    };
    max->appOpen.onClicked = [self](const std::string&, const platform::MaxAdInfo&) {
        if (Ads_Manager* m = self.Get()) m->OnAppOpenClickedEvent();
    };
    max->appOpen.onRevenuePaid = [self](const std::string&, const platform::MaxAdInfo& info) {
        if (Ads_Manager* m = self.Get()) m->ReportMaxRevenue(info, true, false);
    };
    max->appOpen.onLoaded = [self](const std::string&, const platform::MaxAdInfo&) {
        Ads_Manager* m = self.Get();
        if (!m || !m->ctx().firstOpen) return;
        m->ctx().firstOpen = false;
        m->world().log.Info("FirstOpen AppOpen Ad");
        m->ShowAppOpen();
    };
}

void Ads_Manager::LoadAppOpen() {
    if (!Online() || !max) return;
    world().log.Info("Load AppOpen AppLovin");
    max->LoadAppOpenAd(LovinAppOpen);
}

void Ads_Manager::ShowAppOpen() {
    if (!ids().IfUseAppOpen || !Online() || !max) return;
    world().log.Info("AppOpen AppLovin Show Call");
    if (max->IsAppOpenAdReady(LovinAppOpen)) {
        world().log.Info("Ready To Show AppOpen AppLovin");
        max->ShowAppOpenAd(LovinAppOpen);
    } else {
        auto* scenes = world().Get<platform::SceneManager>();
        if (scenes && scenes->activeSceneName() == "Splash") ShowInterstitial();
    }
    LoadAppOpen();
}

void Ads_Manager::OnAppOpenDismissedEvent() {
    RestoreAudioAndTime();
    ctx().OppenApp_Not_Shown = true;
    LoadAppOpen();
}

void Ads_Manager::OnAppOpenClickedEvent() {
    world().log.Info("AppOpen AD is Clicked");
}

// ---- app-open bursts -------------------------------------------------------------------

void Ads_Manager::AppOpenBurst(std::int64_t percent, std::int64_t count) {
    if (percent < randomPercentage) {
        ShowAdmobAppOpenAd();
        return;
    }
    if (count <= 0) return;
    ShowAdmobAppOpenAd();
    if (count >= 2) Invoke("ShowAdmobAppOpenAd2", 0.25f, [this] { ShowAdmobAppOpenAd2(); });
    if (count >= 3) Invoke("ShowAdmobAppOpenAd3", 0.5f, [this] { ShowAdmobAppOpenAd3(); });
}

void Ads_Manager::ShowAppOpenWithCount() {
    AppOpenBurst(ids().App_open_percent, ids().App_open_count);
}

void Ads_Manager::ShowAppOpenWithCountForInter() {
    AppOpenBurst(ids().App_open_percent_For_Inter, ids().App_open_count_For_InterCross);
}

// ---- AdMob app-open slots ----------------------------------------------------------------

std::shared_ptr<platform::AdmobFullScreenAd>& Ads_Manager::AppOpenSlot(int index) {
    return index == 3 ? appOpenAd3 : index == 2 ? appOpenAd2 : appOpenAd;
}

const std::string& Ads_Manager::AppOpenUnit(int index) const {
    return index == 3   ? ADMOB_ID.ADMOB_AppOpen_AD_ID3
           : index == 2 ? ADMOB_ID.ADMOB_AppOpen_AD_ID2
                        : ADMOB_ID.ADMOB_AppOpen_AD_ID;
}

bool Ads_Manager::AppOpenAvailable(const std::shared_ptr<platform::AdmobFullScreenAd>& ad) const {
    return ad && ad->CanShowAd() && Now() < appOpenExpireTime;
}

void Ads_Manager::LoadAdmobAppOpenSlot(int index) {
    if (!isAdmobInitialized || AppOpenAvailable(AppOpenSlot(index)) || !ids().IfUseAppOpen || !Online()) return;
    world().log.Info("KV >> Admob: " + AppOpenWord(index) + " Ad : LoadRequest");
    LoadAdmobOpenSlot(index, AppOpenUnit(index));
}
void Ads_Manager::LoadAdmobAppOpenAd() {
    LoadAdmobAppOpenSlot(1);
}
void Ads_Manager::LoadAdmobAppOpenAd2() {
    LoadAdmobAppOpenSlot(2);
}
void Ads_Manager::LoadAdmobAppOpenAd3() {
    LoadAdmobAppOpenSlot(3);
}

void Ads_Manager::DestroyAppOpenSlot(int index) {
    auto& ad = AppOpenSlot(index);
    if (ad) {
        ad->Destroy();
        ad.reset();
    }
    if (index == 1) ResetGameplayAdTimer();
}
void Ads_Manager::DestroyAppOpenAd() {
    DestroyAppOpenSlot(1);
}

void Ads_Manager::LoadAdmobOpenSlot(int index, const std::string& unitId) {
    if (!admob) return;
    DestroyAppOpenSlot(index);
    platform::Ref<Ads_Manager> self(this);
    const std::string word = AppOpenWord(index), lower = AppOpenLower(index);
    admob->LoadAppOpen(unitId, [self, index, unitId, word, lower](std::shared_ptr<platform::AdmobFullScreenAd> ad,
                                                                  std::optional<platform::AdmobError> error) {
        Ads_Manager* m = self.Get();
        if (!m) return;
        auto& log = m->world().log;
        if (error) {
            log.Info("KV >> Admob: " + word + " Ad : failed to load with error: " + error->message);
            return;
        }
        if (!ad) {
            log.Info("KV >> Admob: " + word + " Ad : failed to load : ");
            return;
        }
        log.Info("KV >> Admob: " + word + " Ad : loaded. Please background the app and return.");
        m->AppOpenSlot(index) = ad;
        m->appOpenExpireTime = m->Now() + APPOPEN_TIMEOUT;
        ad->onOpened = [self, word] {
            if (Ads_Manager* mm = self.Get()) mm->world().log.Info("KV >> Admob: " + word + " Ad : opened : ");
        };
        ad->onClosed = [self, index, word] {
            Ads_Manager* mm = self.Get();
            if (!mm) return;
            mm->world().log.Info("KV >> Admob: " + word + " Ad : closed : ");
            mm->ctx().OppenApp_Not_Shown = true;
            mm->DestroyAppOpenSlot(index);
            mm->LoadAdmobAppOpenSlot(index);
        };
        ad->onImpression = [self, lower] {
            if (Ads_Manager* mm = self.Get())
                mm->world().log.Info("KV >> Admob: " + lower + " ad recorded an impression : ");
        };
        ad->onClicked = [self, lower] {
            if (Ads_Manager* mm = self.Get()) mm->world().log.Info("KV >> Admob: " + lower + " ad recorded a click : ");
        };
        ad->onFailedToShow = [self, lower](const platform::AdmobError& e) {
            if (Ads_Manager* mm = self.Get())
                mm->world().log.Info("KV >> Admob: " + lower + " ad failed to show with error: " + e.message);
        };
        std::weak_ptr<platform::AdmobFullScreenAd> weak = ad;
        ad->onPaid = [self, weak, unitId, lower](const platform::AdmobAdValue& v) {
            Ads_Manager* mm = self.Get();
            if (!mm) return;
            mm->world().log.Info(lower + " ad received a paid event. (currency: " + v.currencyCode +
                                 ", value: " + std::to_string(v.valueMicros));
            auto a = weak.lock();
            auto info = a ? a->GetResponseInfo() : std::nullopt;
            mm->OnAdmobAdRevenuePaidEvent(&v, info ? &*info : nullptr, unitId, "AppOpen");
        };
        // The first slot to load in a launch opens the first-launch burst 3 s later.
        if (m->ctx().firstOpen && m->AppOpenAvailable(m->AppOpenSlot(index))) {
            m->ctx().firstOpen = false;
            log.Info("FirstOpen AppOpen Ad");
            m->Invoke("ShowAppOpenWithCount", 3, [m] { m->ShowAppOpenWithCount(); });
        }
    });
}
void Ads_Manager::LoadAdmobOpenAd(std::string ID) {
    LoadAdmobOpenSlot(1, ID);
}
void Ads_Manager::LoadAdmobOpenAd2(std::string ID) {
    LoadAdmobOpenSlot(2, ID);
}
void Ads_Manager::LoadAdmobOpenAd3(std::string ID) {
    LoadAdmobOpenSlot(3, ID);
}

void Ads_Manager::ShowAdmobAppOpenSlot(int index) {
    if (!ids().IfUseAppOpen || !isAdmobInitialized || !Online()) return;
    world().log.Info("KV >> Admob: AppOpen Ad:ShowCall");
    auto& ad = AppOpenSlot(index);
    if (AppOpenAvailable(ad)) {
        world().log.Info("KV >> Admob: AppOpen Ad:WillDisplay");
        SendDesignEvent("appOpen_shown_admob_dw");
        ad->Show();
        return;
    }
    world().log.Info("KV >> Admob: AppOpen Ad: No Ad Loaded");
    LoadAdmobAppOpenSlot(index);
}
void Ads_Manager::ShowAdmobAppOpenAd() {
    ShowAdmobAppOpenSlot(1);
}
void Ads_Manager::ShowAdmobAppOpenAd2() {
    ShowAdmobAppOpenSlot(2);
}
void Ads_Manager::ShowAdmobAppOpenAd3() {
    ShowAdmobAppOpenSlot(3);
}

void Ads_Manager::DescribeAppOpen(platform::TypeRegistry& registry) {
    using M = Ads_Manager;
    registry.Register<Ads_Manager>("Ads_Manager")
        .Property<bool>(
            "OppenApp_Not_Shown", [](const M& m) { return m.ctx().OppenApp_Not_Shown; },
            [](M& m, bool v) { m.ctx().OppenApp_Not_Shown = v; })
        .Property<bool>(
            "firstOpen", [](const M& m) { return m.ctx().firstOpen; }, [](M& m, bool v) { m.ctx().firstOpen = v; })
        .Property<double>(
            "TimeForAppOpenAds", [](const M& m) { return m.ctx().TimeForAppOpenAds; },
            [](M& m, double v) { m.ctx().TimeForAppOpenAds = v; })
        .Property<double>(
            "TimeForInterAds", [](const M& m) { return m.ctx().TimeForInterAds; },
            [](M& m, double v) { m.ctx().TimeForInterAds = v; })
        .Field("LovinAppOpen", &M::LovinAppOpen)
        .Field("isAdmobAppOpen", &M::isAdmobAppOpen)
        .Property<double>(
            "APPOPEN_TIMEOUT", [](const M&) { return M::APPOPEN_TIMEOUT; }, nullptr)
        .Property<double>(
            "appOpenExpireTime", [](const M& m) { return m.appOpenExpireTime; },
            [](M& m, double v) { m.appOpenExpireTime = v; })
        .Property<bool>(
            "IsAppOpenAdAvailable", [](const M& m) { return m.IsAppOpenAdAvailable(); }, nullptr)
        .Property<bool>(
            "IsAppOpenAdAvailable2", [](const M& m) { return m.IsAppOpenAdAvailable2(); }, nullptr)
        .Property<bool>(
            "IsAppOpenAdAvailable3", [](const M& m) { return m.IsAppOpenAdAvailable3(); }, nullptr)
        .Method("InitializeAppOppen", &M::InitializeAppOppen)
        .Method("LoadAppOpen", &M::LoadAppOpen)
        .Method("ShowAppOpen", &M::ShowAppOpen)
        .Method("OnAppOpenDismissedEvent", &M::OnAppOpenDismissedEvent)
        .Method("OnAppOpenClickedEvent", &M::OnAppOpenClickedEvent)
        .Method("isDealayCompleteForAppOpenAds", &M::isDealayCompleteForAppOpenAds)
        .Method("setTime1ForAds", &M::setTime1ForAds)
        .Method("ShowAppOpenWithCount", &M::ShowAppOpenWithCount)
        .Method("ShowAppOpenWithCountForInter", &M::ShowAppOpenWithCountForInter)
        .Method("LoadAdmobAppOpenAd", &M::LoadAdmobAppOpenAd)
        .Method("LoadAdmobAppOpenAd2", &M::LoadAdmobAppOpenAd2)
        .Method("LoadAdmobAppOpenAd3", &M::LoadAdmobAppOpenAd3)
        .Method("LoadAdmobOpenAd", &M::LoadAdmobOpenAd)
        .Method("LoadAdmobOpenAd2", &M::LoadAdmobOpenAd2)
        .Method("LoadAdmobOpenAd3", &M::LoadAdmobOpenAd3)
        .Method("ShowAdmobAppOpenAd", &M::ShowAdmobAppOpenAd)
        .Method("ShowAdmobAppOpenAd2", &M::ShowAdmobAppOpenAd2)
        .Method("ShowAdmobAppOpenAd3", &M::ShowAdmobAppOpenAd3)
        .Method("DestroyAppOpenAd", &M::DestroyAppOpenAd);
}

} // namespace game
