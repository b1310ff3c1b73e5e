// The AdMob side of the ad manager: initialisation behind the adapter check, the two fallback
// banners, the interstitial with its fallback to MAX, and the three app-open slots. Every line
// it logs begins with "KV >> ".

#include "ads/Ads_Manager.h"
#include "ads/Qor_AdIDs.h"
#include "platform/core/world.h"

namespace game {

namespace {
// Gives the slot name used in the banner log lines. Anything other than 1 reads as the second
// banner, while AdmobSlot treats anything other than 2 as the first, so the two agree only for 1
// and 2, the values the callers here pass.
const char* SlotWord(int index) {
    return index == 1 ? "smallBanner" : "smallBanner2";
}
// Slot 1 carries no number, so index 1 gives "AppOpen" and index 3 gives "AppOpen3".
std::string AppOpenWord(int index) {
    return index == 1 ? "AppOpen" : "AppOpen" + std::to_string(index);
}
std::string AppOpenLower(int index) {
    return index == 1 ? "App open" : "App open" + std::to_string(index);
}
} // namespace

// Starts the AdMob chain. No ad is requested here: the Initialize callback passes each ready
// adapter to MediationAdapterConsent, and that is where the flags are set and the first loads go
// out. Without an admob object the method ends after its two log lines.
void Ads_Manager::LoadAllAds() {
    world().log.Info("KV >> Admob:LoadAllAds");
    world().log.Info("KV >> Admob:InitializeAdmob");
    if (!admob) return;
    // The callback may run after the manager is gone, so it holds a Ref and asks it for the
    // pointer again instead of keeping this. The other AdMob callbacks below follow the same
    // pattern.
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

// Opens the AdMob side once a ready adapter has "MobileAds" somewhere in its class name; other
// adapters are logged and ignored. It runs once for each ready adapter, so it can be entered
// several times during a single initialisation.
void Ads_Manager::MediationAdapterConsent(std::string AdapterClassname) {
    world().log.Info("KV >> AdapterClassname = " + AdapterClassname);
    if (AdapterClassname.find("MobileAds") == std::string::npos) return;
    world().log.Info("KV >> Matched MobileAds");
    world().log.Info("KV >> Admob consent is send");
    // Both flags have to be set before the loads below, because LoadAdmobBanner,
    // LoadAdmobAppOpenSlot and LoadAdmobInterstitial all refuse to work while isAdmobInitialized
    // is false.
    isAdmobInitialized = true;
    isAdmobBannerInitialized = true;
    world().log.Info("KV >> Admob:BannerLoading2");
    LoadAdmobSmallBanner();
    LoadAdmobSmallBanner2();
    // If a second adapter also matches, it stops here, so the app-open and interstitial requests
    // are not started again. The banner calls above run for every match and are governed only by
    // the tests in LoadAdmobBanner.
    if (admobLoadTriggered) return;
    admobLoadTriggered = true;
    if (isAdmobAppOpen) {
        LoadAdmobAppOpenAd();
        // Slot 1 does not depend on the count. A count of 1 loads slot 1 only, 2 adds the second
        // slot and 3 or more adds the third.
        if (Qor_AdIDs::App_open_count >= 2) LoadAdmobAppOpenAd2();
        if (Qor_AdIDs::App_open_count > 2) LoadAdmobAppOpenAd3();
    }
    LoadAdmobInterstitial();
}

// Only stores the position. A banner already on screen stays where it is until ShowAdmobBanner
// passes the stored value to the view, or until a new view is created with it.
void Ads_Manager::SetBannerPos(BannerPos Pos) {
    using P = platform::AdmobAdPosition;
    // Indexed by the numeric value of Pos, so the entries must stay in the order of the BannerPos
    // enumerators: value 0 gives Top and value 3 gives Bottom.
    static constexpr P MAP[] = {P::Top, P::TopLeft, P::TopRight, P::Bottom, P::BottomLeft, P::BottomRight};
    const auto i = static_cast<std::size_t>(Pos);
    // A value outside the table leaves the old position in place. A negative value is covered too,
    // since the cast to size_t turns it into a very large number.
    if (i < std::size(MAP)) AdmobBannerPos = MAP[i];
}

void Ads_Manager::SetBanner2Pos(BannerPos Pos) {
    using P = platform::AdmobAdPosition;
    // The second slot has its own copy of the table, so a new BannerPos value has to be added in
    // both places.
    static constexpr P MAP[] = {P::Top, P::TopLeft, P::TopRight, P::Bottom, P::BottomLeft, P::BottomRight};
    const auto i = static_cast<std::size_t>(Pos);
    if (i < std::size(MAP)) AdmobBanner2Pos = MAP[i];
}

// ---- banners ------------------------------------------------------------------------------

Ads_Manager::AdmobBannerSlot Ads_Manager::AdmobSlot(int index) {
    // Gathers everything that belongs to one banner so that the shared code below needs no
    // branches per slot. The initialisers are positional and must follow the member order of
    // AdmobBannerSlot. Slots are passed by value, yet writes to view, status and loaded must reach
    // the manager, so those members have to refer to the originals. Any index other than 2 yields
    // the first banner.
    if (index == 2)
        return {2,           banner2,         smallBanner_2Status, isSmallBanner_2Loaded, ADMOB_ID.ADMOB_BANNER2_AD_ID,
                banner2Size, AdmobBanner2Pos, maxBanner2Ready,     shouldShowAdmobBanner2};
    return {1,          banner,         smallBannerStatus, isSmallBannerLoaded,   ADMOB_ID.ADMOB_BANNER_AD_ID,
            bannerSize, AdmobBannerPos, maxBanner1Ready,   shouldShowAdmobBanner1};
}

// Needs both the flag and the view: a view exists from the moment of the request, well before
// onLoaded sets the flag.
bool Ads_Manager::IsAdmobSmallBannerReady() const {
    return isSmallBannerLoaded && banner != nullptr;
}
bool Ads_Manager::IsAdmobSmallBanner2Ready() const {
    return isSmallBanner_2Loaded && banner2 != nullptr;
}

// The checked way to request a banner. It needs an initialised AdMob, a slot that is not ready and
// the small-banner switch on; otherwise it only logs that no request was made.
void Ads_Manager::LoadAdmobBanner(AdmobBannerSlot s) {
    const bool ready = s.index == 1 ? IsAdmobSmallBannerReady() : IsAdmobSmallBanner2Ready();
    const std::string word = SlotWord(s.index);
    if (isAdmobInitialized && !ready && s.status != AdLoadingStatus::Loading && Qor_AdIDs::IfUseSmallBanner) {
        // Being offline ends the call before the status is touched, so a later call is free to try
        // again.
        if (!Online()) return;
        world().log.Info("KV >> Admob:" + word + ":LoadRequest");
        s.status = AdLoadingStatus::Loading;
        CreateAdmobBanner(s, s.unit);
        return;
    }
    world().log.Info("KV >> Admob:" + word + ": No Request Generated");
}
void Ads_Manager::LoadAdmobSmallBanner() {
    LoadAdmobBanner(AdmobSlot(1));
}
void Ads_Manager::LoadAdmobSmallBanner2() {
    LoadAdmobBanner(AdmobSlot(2));
}

void Ads_Manager::CreateAdmobBanner(AdmobBannerSlot s, const std::string& unitId) {
    if (!admob) return;
    DestroyAdmobBanner(s);
    // Destroying the old view reads NotLoaded; the slot is Loading again until the new view
    // answers, so no second request goes out meanwhile.
    s.status = AdLoadingStatus::Loading;
    s.view = admob->CreateBannerView(unitId, s.size, s.position);
    const int index = s.index;
    const std::string word = SlotWord(index);
    platform::Ref<Ads_Manager> self(this);
    platform::AdmobBannerView* view = s.view.get();
    view->onLoaded = [self, index, word] {
        Ads_Manager* m = self.Get();
        if (!m) return;
        AdmobBannerSlot slot = m->AdmobSlot(index);
        m->world().log.Info("KV >> Admob:" + word + ":Loaded.");
        slot.status = AdLoadingStatus::Loaded;
        slot.loaded = true;
        // AdMob banners wait hidden and appear only while the MAX banner of the slot is down.
        if (!slot.view) return;
        if (slot.shouldShow && !slot.maxReady)
            slot.view->Show();
        else
            slot.view->Hide();
    };
    view->onLoadFailed = [self, index, word](const platform::AdmobError& e) {
        Ads_Manager* m = self.Get();
        if (!m) return;
        AdmobBannerSlot slot = m->AdmobSlot(index);
        m->world().log.Info("KV >> Admob:" + word + ":NoInventory :: " + e.message);
        slot.status = AdLoadingStatus::NoInventory;
        slot.loaded = false;
    };
    view->onImpression = [self, word] {
        Ads_Manager* m = self.Get();
        if (!m) return;
        m->world().log.Info("KV >> Admob:" + word + ":Displayed");
        m->world().log.Info("KV >> Admob:" + word + ":Displayed recorded an impression");
    };
    view->onClicked = [self, word] {
        if (Ads_Manager* m = self.Get()) m->world().log.Info("KV >> Admob:" + word + " : Click.");
    };
    view->onOpened = [self, word] {
        if (Ads_Manager* m = self.Get()) m->world().log.Info("KV >> Admob:" + word + " : Opening.");
    };
    view->onClosed = [self, word] {
        if (Ads_Manager* m = self.Get()) m->world().log.Info("KV >> Admob:" + word + " : Closed.");
    };
    view->onPaid = [self, index, unitId](const platform::AdmobAdValue& v) {
        Ads_Manager* m = self.Get();
        if (!m) return;
        m->world().log.Info(
            std::string(index == 1 ? "Banner ad received a paid event." : "Banner2 ad received a paid event.") +
            " (currency: " + v.currencyCode + ", value: " + std::to_string(v.valueMicros));
        AdmobBannerSlot slot = m->AdmobSlot(index);
        auto info = slot.view ? slot.view->GetResponseInfo() : std::nullopt;
        m->OnAdmobAdRevenuePaidEvent(&v, info ? &*info : nullptr, unitId, "Banner");
    };
    view->Load();
}
void Ads_Manager::LoadAdmobBannerAd(std::string ID) {
    CreateAdmobBanner(AdmobSlot(1), ID);
}
void Ads_Manager::LoadAdmobBanner_2Ad(std::string ID) {
    CreateAdmobBanner(AdmobSlot(2), ID);
}

// Shows the slot's view if there is one and otherwise asks for a new one. Nothing happens while
// MAX holds the slot, AdMob is not initialised, small banners are switched off or the device is
// offline.
void Ads_Manager::ShowAdmobBanner(AdmobBannerSlot s) {
    if (s.maxReady) return; // the MAX banner owns the slot
    if (!Qor_AdIDs::IfUseSmallBanner || !isAdmobBannerInitialized || !isAdmobInitialized || !Online()) return;
    const std::string word = SlotWord(s.index);
    world().log.Info("KV >> Admob:" + word + ":ShowCall");
    if (s.view) {
        world().log.Info("KV >> Admob:" + word + ":Hide Previous");
        s.view->Hide();
        world().log.Info("KV >> Admob:" + word + ":WillDisplay");
        s.view->Show();
        // Applies a position chosen through SetBannerPos or SetBanner2Pos after the view was
        // created.
        s.view->SetPosition(s.position);
    } else {
        world().log.Info("KV >> Admob:" + word + ": No Ad Loaded");
        // This call only starts the request. Whether the new view appears is decided in onLoaded,
        // from shouldShow and maxReady at that time.
        LoadAdmobBanner(s);
    }
}
void Ads_Manager::ShowAdmobSmallBanner() {
    ShowAdmobBanner(AdmobSlot(1));
}
void Ads_Manager::ShowAdmobSmallBanner2() {
    ShowAdmobBanner(AdmobSlot(2));
}

// Hiding keeps the view and its loaded ad, so a later show needs no new request.
void Ads_Manager::HideAdmobBanner(AdmobBannerSlot s) {
    if (!s.view) return;
    world().log.Info(std::string("KV >> Admob:") + SlotWord(s.index) + ":Hide");
    s.view->Hide();
}
void Ads_Manager::HideAdmobSmallBanner() {
    HideAdmobBanner(AdmobSlot(1));
}
void Ads_Manager::HideAdmobSmallBanner2() {
    HideAdmobBanner(AdmobSlot(2));
}

// Destroy goes to the view before the pointer is dropped, since no view is left to call
// afterwards. The flag and status are reset even if the slot was already empty.
void Ads_Manager::DestroyAdmobBanner(AdmobBannerSlot s) {
    if (s.view) {
        world().log.Info(std::string("KV >> Admob:") + SlotWord(s.index) + " : Destroyed");
        s.view->Destroy();
        s.view.reset();
    }
    s.loaded = false;
    s.status = AdLoadingStatus::NotLoaded;
}
void Ads_Manager::DestroyBannerAd() {
    DestroyAdmobBanner(AdmobSlot(1));
}
void Ads_Manager::DestroyBannerAd2() {
    DestroyAdmobBanner(AdmobSlot(2));
}

// ---- interstitial ------------------------------------------------------------------------

void Ads_Manager::LoadAdmobInterstitial() {
    // Any one of these ends the call without a log line. iAdStatus is static, so a load in
    // progress holds back further requests from every instance; NoInventory and NotLoaded let the
    // next call through.
    if (!isAdmobInitialized || IsInterstitialAdAvailable() || iAdStatus == AdLoadingStatus::Loading || !Online())
        return;
    world().log.Info("KV >> Admob: inter ad :LoadRequest");
    iAdStatus = AdLoadingStatus::Loading;
    LoadInterAd(ADMOB_ID.ADMOB_INTERTITIAL_AD_ID);
}

// Drops the old ad before asking for the new one. If an ad was held, that step also runs the
// app-open follow-up and the timer reset in DestroyInterstitialAd; on the first load nothing is
// held and neither happens.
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
                iAdStatus = AdLoadingStatus::NoInventory;
                log.Info("KV >> Admob:Interstitial Ad failed to load with error: " + error->message);
                return;
            }
            // An answer with neither error nor ad counts as a failure too, so the code below can
            // rely on ad being set.
            if (!ad) {
                iAdStatus = AdLoadingStatus::NoInventory;
                log.Info("KV >> Admob:Interstitial Ad failed to load.");
                return;
            }
            iAdStatus = AdLoadingStatus::Loaded;
            log.Info("KV >> Admob:Interstitial Ad loaded.");
            m->interstitialAd = ad;
            ad->onOpened = [self] {
                Ads_Manager* mm = self.Get();
                if (!mm) return;
                // An interstitial can be shown only once, so the status stops saying Loaded as
                // soon as it opens.
                iAdStatus = AdLoadingStatus::NotLoaded;
                mm->world().log.Info("KV >> Admob:Interstitial Ad open.");
            };
            ad->onClosed = [self] {
                Ads_Manager* mm = self.Get();
                if (!mm) return;
                iAdStatus = AdLoadingStatus::NotLoaded;
                // Requests the next interstitial. The shown ad is still held at this point, so if
                // the request goes ahead, LoadInterAd destroys it and thereby triggers
                // ShowAppOpenWithCountForInter and the timer reset.
                mm->LoadAdmobInterstitial();
                mm->world().log.Info("KV >> Admob: Interstitial Ad closed.");
                OppenApp_Not_Shown = true;
            };
            ad->onImpression = [self] {
                if (Ads_Manager* mm = self.Get())
                    mm->world().log.Info("KV >> Admob:Interstitial Ad recorded an impression.");
            };
            ad->onClicked = [self] {
                Ads_Manager* mm = self.Get();
                if (!mm) return;
                mm->world().log.Info("KV >> Admob:Interstitial Ad recorded a click.");
                OppenApp_Not_Shown = true;
            };
            ad->onFailedToShow = [self](const platform::AdmobError& e) {
                if (Ads_Manager* mm = self.Get())
                    mm->world().log.Info("KV >> Admob:Interstitial Ad failed to show with error: " + e.message);
            };
            // The handler is stored inside the ad itself. Capturing the shared_ptr would make the
            // ad own itself and never be freed; the weak pointer avoids that, and the response
            // info is simply null if the ad has gone.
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

// More than a cleanup: when an ad was held, it also calls ShowAppOpenWithCountForInter and
// restarts the gameplay ad timer. With no ad held, none of this runs.
void Ads_Manager::DestroyInterstitialAd() {
    if (!interstitialAd) return;
    world().log.Info("KV >> Admob:Interstitial Ad Destroyed.");
    ShowAppOpenWithCountForInter();
    interstitialAd->Destroy();
    interstitialAd.reset();
    ResetGameplayAdTimer();
}

// Being offline changes only the log text; a loaded interstitial is still shown. Without one the
// request passes to ShowInterstitial, the MAX side, and the closing log line is written whatever
// comes of that.
void Ads_Manager::ShowAdmobInterstitial() {
    if (!Qor_AdIDs::IfUseInetstitial || !isAdmobInitialized) return;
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

// ---- app-open slots ------------------------------------------------------------------------

std::shared_ptr<platform::AdmobFullScreenAd>& Ads_Manager::AppOpenSlot(int index) {
    // Returned by reference so that callers can fill or reset the slot itself. Any index other
    // than 2 or 3 means the first slot, and AppOpenUnit uses the same mapping so that ad and unit
    // ID stay paired.
    return index == 3 ? appOpenAd3 : index == 2 ? appOpenAd2 : appOpenAd;
}

const std::string& Ads_Manager::AppOpenUnit(int index) const {
    return index == 3   ? ADMOB_ID.ADMOB_AppOpen_AD_ID3
           : index == 2 ? ADMOB_ID.ADMOB_AppOpen_AD_ID2
                        : ADMOB_ID.ADMOB_AppOpen_AD_ID;
}

// The time test is strict: at exactly appOpenExpireTime the ad already counts as expired, and
// LoadAdmobAppOpenSlot may then replace it.
bool Ads_Manager::AppOpenAvailable(const std::shared_ptr<platform::AdmobFullScreenAd>& ad) const {
    return ad && ad->CanShowAd() && Now() < appOpenExpireTime;
}

// The checked way to fill a slot: an ad that can still be shown is kept, and an expired or used
// one is replaced.
void Ads_Manager::LoadAdmobAppOpenSlot(int index) {
    if (!isAdmobInitialized || AppOpenAvailable(AppOpenSlot(index)) || !Qor_AdIDs::IfUseAppOpen || !Online()) return;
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
    // Only the first slot restarts the gameplay ad timer, and it does so even if no ad was held,
    // so every load through LoadAdmobOpenSlot for slot 1 restarts it as well.
    if (index == 1) ResetGameplayAdTimer();
}
void Ads_Manager::DestroyAppOpenAd() {
    DestroyAppOpenSlot(1);
}

// Empties the slot, then requests an ad for unitId. The slot stays empty until the answer arrives,
// and after a failure it remains so until another load is asked for.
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
        // Must be set before the first-launch test below, because AppOpenAvailable compares the
        // present time with it.
        m->appOpenExpireTime = m->Now() + APPOPEN_TIMEOUT;
        ad->onOpened = [self, word] {
            if (Ads_Manager* mm = self.Get()) mm->world().log.Info("KV >> Admob: " + word + " Ad : opened : ");
        };
        ad->onClosed = [self, index, word] {
            Ads_Manager* mm = self.Get();
            if (!mm) return;
            mm->world().log.Info("KV >> Admob: " + word + " Ad : closed : ");
            OppenApp_Not_Shown = true;
            // The used ad leaves the slot first, so the availability test in LoadAdmobAppOpenSlot
            // cannot hold back the request for its successor.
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
        // Weak for the same reason as in LoadInterAd: the ad owns this handler and must not own
        // itself through it.
        std::weak_ptr<platform::AdmobFullScreenAd> weak = ad;
        ad->onPaid = [self, weak, unitId, lower](const platform::AdmobAdValue& v) {
            Ads_Manager* mm = self.Get();
            if (!mm) return;
            mm->world().log.Info(lower + " ad received a paid event. (currency: " + v.currencyCode +
                                 ", value: " + std::to_string(v.valueMicros));
            auto a = weak.lock();
            auto info = a ? a->GetResponseInfo() : std::nullopt;
            // All three slots report as "AppOpen"; the unit ID tells them apart.
            mm->OnAdmobAdRevenuePaidEvent(&v, info ? &*info : nullptr, unitId, "AppOpen");
        };
        // The first slot to load in a launch opens the first-launch burst 3 s later.
        if (firstOpen && m->AppOpenAvailable(m->AppOpenSlot(index))) {
            // Cleared before the call is scheduled. The flag is static, so when slots 2 and 3
            // finish loading they find it false and do not schedule a second burst.
            firstOpen = false;
            log.Info("FirstOpen AppOpen Ad");
            m->Invoke("ShowAppOpenWithCount", 3, [m] { m->ShowAppOpenWithCount(); });
        }
    });
}
// Takes the caller's own unit ID and skips the checks in LoadAdmobAppOpenSlot, so a usable ad in
// the slot is dropped as well.
void Ads_Manager::LoadAdmobOpenAd(std::string ID) {
    LoadAdmobOpenSlot(1, ID);
}
void Ads_Manager::LoadAdmobOpenAd2(std::string ID) {
    LoadAdmobOpenSlot(2, ID);
}
void Ads_Manager::LoadAdmobOpenAd3(std::string ID) {
    LoadAdmobOpenSlot(3, ID);
}

// Shows the slot's ad if it is loaded and not expired. Otherwise it only requests one, and that ad
// waits for a later show call, apart from the first-launch burst that LoadAdmobOpenSlot may
// schedule.
void Ads_Manager::ShowAdmobAppOpenSlot(int index) {
    if (!Qor_AdIDs::IfUseAppOpen || !isAdmobInitialized || !Online()) return;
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

} // namespace game
