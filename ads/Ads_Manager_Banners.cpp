// The small banners: two MAX banner slots, each handing over to an AdMob banner after failures
// (never shown: at once; shown before: after MaxFailsBeforeFallback), and retrying MAX after
// 2, 4, 8 ... 64 seconds.

#include "ads/Ads_Manager.h"
#include "platform/core/reflection.h"
#include "platform/core/world.h"

namespace game {

namespace {
platform::AdmobAdSize SizeOf(BannerSize s, const platform::AdmobAdSize& current) {
    switch (s) {
    case BannerSize::Small:
        return platform::AdmobAdSize::Banner();
    case BannerSize::Smart:
        return platform::AdmobAdSize::SmartBanner();
    case BannerSize::LeaderBoard:
        return platform::AdmobAdSize::Leaderboard();
    case BannerSize::Adaptive:
        return platform::AdmobAdSize::AnchoredAdaptive();
    }
    return current; // a value outside the enumeration leaves the size as it was
}

platform::AdmobAdPosition PositionOf(BannerPos p, platform::AdmobAdPosition current) {
    using P = platform::AdmobAdPosition;
    switch (p) {
    case BannerPos::Top:
        return P::Top;
    case BannerPos::TopLeft:
        return P::TopLeft;
    case BannerPos::TopRight:
        return P::TopRight;
    case BannerPos::Bottom:
        return P::Bottom;
    case BannerPos::BottomLeft:
        return P::BottomLeft;
    case BannerPos::BottomRight:
        return P::BottomRight;
    }
    return current;
}

const char* SlotWord(int index) {
    return index == 1 ? "smallBanner" : "smallBanner2";
}

// The AdMob client's own position and size values, by name, for inspection.
std::string PositionName(platform::AdmobAdPosition p) {
    static constexpr const char* NAMES[] = {"Top",        "Bottom",      "TopLeft", "TopRight",
                                            "BottomLeft", "BottomRight", "Center"};
    const auto i = static_cast<std::size_t>(p);
    return i < std::size(NAMES) ? NAMES[i] : "";
}
} // namespace

// The fields of one banner slot of each network, so both slots share one rule.
struct Ads_Manager::MaxBannerSlot {
    int index;
    std::string& unit;
    platform::MaxAdViewPosition& position;
    bool& isShowing;
    bool& ready;
    int& retryAttempt;
    bool& everShown;
    bool& shouldShowAdmob;
    bool& wantVisible;
};
struct Ads_Manager::AdmobBannerSlot {
    int index;
    std::shared_ptr<platform::AdmobBannerView>& view;
    AdLoadingStatus& status;
    bool& loaded;
    std::string& unit;
    platform::AdmobAdSize& size;
    platform::AdmobAdPosition& position;
    bool& maxReady;
    bool& shouldShow;
};

void Ads_Manager::ApplyAdmobBannerSettings() {
    bannerSize = SizeOf(_AdmobBannerSize, bannerSize);
    banner2Size = SizeOf(_AdmobBanner2Size, banner2Size);
    AdmobBannerPos = PositionOf(_AdmobBannerPos, AdmobBannerPos);
    AdmobBanner2Pos = PositionOf(_AdmobBanner2Pos, AdmobBanner2Pos);
}

// ---- MAX banners ----------------------------------------------------------------

Ads_Manager::MaxBannerSlot Ads_Manager::MaxSlot(int index) {
    if (index == 2)
        return {2,
                LovinBanner2,
                _BannerPosition2,
                isBanner2Showing,
                maxBanner2Ready,
                banner2RetryAttempt,
                maxBanner2EverShown,
                shouldShowAdmobBanner2,
                wantBanner2Visible};
    return {1,
            LovinBanner,
            _BannerPosition,
            isBannerShowing,
            maxBanner1Ready,
            banner1RetryAttempt,
            maxBanner1EverShown,
            shouldShowAdmobBanner1,
            wantBanner1Visible};
}

void Ads_Manager::InitializeSmallBanner() {
    if (max) {
        platform::Ref<Ads_Manager> self(this);
        max->banner.onLoaded = [self](const std::string& unit, const platform::MaxAdInfo&) {
            if (Ads_Manager* m = self.Get()) m->OnMaxBannerLoaded(unit);
        };
        max->banner.onLoadFailed = [self](const std::string& unit, const platform::MaxErrorInfo& e) {
            if (Ads_Manager* m = self.Get()) m->OnMaxBannerFailed(unit, e);
        };
        max->banner.onClicked = [self](const std::string&, const platform::MaxAdInfo&) {
            if (Ads_Manager* m = self.Get()) m->OnMaxBannerClicked();
        };
        max->banner.onRevenuePaid = [self](const std::string&, const platform::MaxAdInfo& info) {
            if (Ads_Manager* m = self.Get()) m->ReportMaxRevenue(info, false, false);
        };
    }
    LoadSmallBanner();
    LoadSmallBanner2();
}

void Ads_Manager::LoadMaxBanner(MaxBannerSlot s) {
    if (!ids().IfUseSmallBanner || !max) return;
    world().log.Info(s.index == 1 ? "Initialized Banner" : "Initialized Banner2");
    max->CreateBanner(s.unit, s.position);
    max->SetBannerBackgroundColor(s.unit, platform::Color{0, 0, 0, 1});
    max->ShowBanner(s.unit);
}
void Ads_Manager::LoadSmallBanner() {
    LoadMaxBanner(MaxSlot(1));
}
void Ads_Manager::LoadSmallBanner2() {
    LoadMaxBanner(MaxSlot(2));
}

void Ads_Manager::OnMaxBannerLoaded(const std::string& unit) {
    // The unit tells the slot; units of neither slot are not ours.
    const int index = unit == LovinBanner ? 1 : unit == LovinBanner2 ? 2 : 0;
    if (index == 0) return;
    MaxBannerSlot s = MaxSlot(index);
    world().log.Info(index == 1 ? "MaxBanner1 ad loaded" : "MaxBanner2 ad loaded");
    s.retryAttempt = 0;
    s.isShowing = true;
    s.ready = true;
    s.shouldShowAdmob = false;
    if (index == 1) {
        HideAdmobSmallBanner();
        ShowSmallBanner();
        SendDesignEvent("banner_shown_right_dw");
    } else {
        HideAdmobSmallBanner2();
        ShowSmallBanner2();
        SendDesignEvent("banner_shown_left_dw");
    }
}

void Ads_Manager::ShowMaxBanner(MaxBannerSlot s) {
    s.wantVisible = true;
    if (ids().IfUseSmallBanner && Online() && s.isShowing && max) {
        max->ShowBanner(s.unit);
        world().log.Info(s.index == 1 ? "Show Banner" : "Show Banner2");
        s.everShown = true;
    }
}
void Ads_Manager::ShowSmallBanner() {
    ShowMaxBanner(MaxSlot(1));
}
void Ads_Manager::ShowSmallBanner2() {
    ShowMaxBanner(MaxSlot(2));
}

void Ads_Manager::HideMaxBanner(MaxBannerSlot s) {
    s.wantVisible = false;
    if (max) max->HideBanner(s.unit);
    world().log.Info(s.index == 1 ? "Hide Banner" : "Hide Banner2");
}
void Ads_Manager::HideSmallBanner() {
    HideMaxBanner(MaxSlot(1));
}
void Ads_Manager::HideSmallBanner2() {
    HideMaxBanner(MaxSlot(2));
}

void Ads_Manager::OnMaxBannerFailed(const std::string& unit, const platform::MaxErrorInfo& error) {
    const int index = unit == LovinBanner ? 1 : unit == LovinBanner2 ? 2 : 0;
    if (index == 0) return;
    MaxBannerSlot s = MaxSlot(index);
    world().log.Info(std::string(index == 1 ? "MaxBanner1" : "MaxBanner2") +
                     " ad failed to load with error code: " + error.codeName);
    s.isShowing = false;
    s.ready = false;
    ++s.retryAttempt;
    // A banner never shown hands its slot to AdMob at once; a shown one keeps it through one failure.
    if (!s.everShown || s.retryAttempt >= MaxFailsBeforeFallback) s.shouldShowAdmob = true;
    if (s.shouldShowAdmob) {
        if (index == 1) {
            LoadAdmobSmallBanner();
            ShowAdmobSmallBanner();
        } else {
            LoadAdmobSmallBanner2();
            ShowAdmobSmallBanner2();
        }
    }
    const std::string retry = index == 1 ? "ForceRetryMaxBanner1" : "ForceRetryMaxBanner2";
    CancelInvoke(retry);
    Invoke(retry, RetryDelay(s.retryAttempt), [this, index] { ForceRetryMaxBanner(MaxSlot(index)); });
}

void Ads_Manager::ForceRetryMaxBanner(MaxBannerSlot s) {
    if (!ids().IfUseSmallBanner || !max) return;
    world().log.Info(s.index == 1 ? "Force retry MAX Banner1..." : "Force retry MAX Banner2...");
    max->HideBanner(s.unit);
    max->DestroyBanner(s.unit);
    LoadMaxBanner(s);
    if (!s.wantVisible) max->HideBanner(s.unit);
}
void Ads_Manager::ForceRetryMaxBanner1() {
    ForceRetryMaxBanner(MaxSlot(1));
}
void Ads_Manager::ForceRetryMaxBanner2() {
    ForceRetryMaxBanner(MaxSlot(2));
}

void Ads_Manager::OnMaxBannerClicked() {
    world().log.Info("Banner ad clicked");
    ctx().OppenApp_Not_Shown = true;
}

void Ads_Manager::ResetBannerPos(platform::MaxAdViewPosition) {
    // The banner comes back where it is configured; the position asked for is not used.
    if (max) {
        max->HideBanner(LovinBanner);
        max->DestroyBanner(LovinBanner);
    }
    LoadSmallBanner();
    world().log.Info("Show Banner on New Position");
}

void Ads_Manager::ResetBanner2Pos(platform::MaxAdViewPosition) {
    if (max) {
        max->HideBanner(LovinBanner2);
        max->DestroyBanner(LovinBanner2);
    }
    LoadSmallBanner2();
    world().log.Info("Show Banner2 on New Position");
}

// ---- AdMob banners ------------------------------------------------------------------------

void Ads_Manager::SetBannerPos(BannerPos Pos) {
    using P = platform::AdmobAdPosition;
    static constexpr P MAP[] = {P::Top, P::TopLeft, P::TopRight, P::Bottom, P::BottomLeft, P::BottomRight};
    const auto i = static_cast<std::size_t>(Pos);
    if (i < std::size(MAP)) AdmobBannerPos = MAP[i];
}

void Ads_Manager::SetBanner2Pos(BannerPos Pos) {
    using P = platform::AdmobAdPosition;
    static constexpr P MAP[] = {P::Top, P::TopLeft, P::TopRight, P::Bottom, P::BottomLeft, P::BottomRight};
    const auto i = static_cast<std::size_t>(Pos);
    if (i < std::size(MAP)) AdmobBanner2Pos = MAP[i];
}

Ads_Manager::AdmobBannerSlot Ads_Manager::AdmobSlot(int index) {
    if (index == 2)
        return {2,           banner2,         smallBanner_2Status, isSmallBanner_2Loaded, ADMOB_ID.ADMOB_BANNER2_AD_ID,
                banner2Size, AdmobBanner2Pos, maxBanner2Ready,     shouldShowAdmobBanner2};
    return {1,          banner,         smallBannerStatus, isSmallBannerLoaded,   ADMOB_ID.ADMOB_BANNER_AD_ID,
            bannerSize, AdmobBannerPos, maxBanner1Ready,   shouldShowAdmobBanner1};
}

bool Ads_Manager::IsAdmobSmallBannerReady() const {
    return isSmallBannerLoaded && banner != nullptr;
}
bool Ads_Manager::IsAdmobSmallBanner2Ready() const {
    return isSmallBanner_2Loaded && banner2 != nullptr;
}

void Ads_Manager::LoadAdmobBanner(AdmobBannerSlot s) {
    const bool ready = s.index == 1 ? IsAdmobSmallBannerReady() : IsAdmobSmallBanner2Ready();
    const std::string word = SlotWord(s.index);
    if (isAdmobInitialized && !ready && s.status != AdLoadingStatus::Loading && ids().IfUseSmallBanner) {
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

void Ads_Manager::ShowAdmobBanner(AdmobBannerSlot s) {
    if (s.maxReady) return; // the MAX banner owns the slot
    if (!ids().IfUseSmallBanner || !isAdmobBannerInitialized || !isAdmobInitialized || !Online()) return;
    const std::string word = SlotWord(s.index);
    world().log.Info("KV >> Admob:" + word + ":ShowCall");
    if (s.view) {
        world().log.Info("KV >> Admob:" + word + ":Hide Previous");
        s.view->Hide();
        world().log.Info("KV >> Admob:" + word + ":WillDisplay");
        s.view->Show();
        s.view->SetPosition(s.position);
    } else {
        world().log.Info("KV >> Admob:" + word + ": No Ad Loaded");
        LoadAdmobBanner(s);
    }
}
void Ads_Manager::ShowAdmobSmallBanner() {
    ShowAdmobBanner(AdmobSlot(1));
}
void Ads_Manager::ShowAdmobSmallBanner2() {
    ShowAdmobBanner(AdmobSlot(2));
}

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

void Ads_Manager::DescribeBanners(platform::TypeRegistry& registry) {
    using M = Ads_Manager;
    registry.Register<Ads_Manager>("Ads_Manager")
        .Field("LovinBanner", &M::LovinBanner)
        .Field("LovinBanner2", &M::LovinBanner2)
        .Field("_BannerPosition", &M::_BannerPosition)
        .Field("_BannerPosition2", &M::_BannerPosition2)
        .Field("isBannerShowing", &M::isBannerShowing)
        .Field("isBanner2Showing", &M::isBanner2Showing)
        .Field("maxBanner1Ready", &M::maxBanner1Ready)
        .Field("maxBanner2Ready", &M::maxBanner2Ready)
        .Field("banner1RetryAttempt", &M::banner1RetryAttempt)
        .Field("banner2RetryAttempt", &M::banner2RetryAttempt)
        .Field("maxBanner1EverShown", &M::maxBanner1EverShown)
        .Field("maxBanner2EverShown", &M::maxBanner2EverShown)
        .Field("shouldShowAdmobBanner1", &M::shouldShowAdmobBanner1)
        .Field("shouldShowAdmobBanner2", &M::shouldShowAdmobBanner2)
        .Property<int>(
            "MaxFailsBeforeFallback", [](const M&) { return M::MaxFailsBeforeFallback; }, nullptr)
        .Property<AdLoadingStatus>(
            "smallBannerStatus", [](const M& m) { return m.smallBannerStatus; }, nullptr)
        .Property<AdLoadingStatus>(
            "smallBanner_2Status", [](const M& m) { return m.smallBanner_2Status; }, nullptr)
        .Property<std::string>(
            "AdmobBannerPos", [](const M& m) { return PositionName(m.AdmobBannerPos); }, nullptr)
        .Property<std::string>(
            "AdmobBanner2Pos", [](const M& m) { return PositionName(m.AdmobBanner2Pos); }, nullptr)
        .Field("_AdmobBannerPos", &M::_AdmobBannerPos)
        .Field("_AdmobBannerSize", &M::_AdmobBannerSize)
        .Property<std::string>(
            "bannerSize", [](const M& m) { return m.bannerSize.name; }, nullptr)
        .Field("_AdmobBanner2Pos", &M::_AdmobBanner2Pos)
        .Field("_AdmobBanner2Size", &M::_AdmobBanner2Size)
        .Property<std::string>(
            "banner2Size", [](const M& m) { return m.banner2Size.name; }, nullptr)
        .Property<bool>(
            "isSmallBannerLoaded", [](const M& m) { return m.isSmallBannerLoaded; }, nullptr)
        .Property<bool>(
            "isSmallBanner_2Loaded", [](const M& m) { return m.isSmallBanner_2Loaded; }, nullptr)
        .Field("wantBanner1Visible", &M::wantBanner1Visible)
        .Field("wantBanner2Visible", &M::wantBanner2Visible)
        .Property<bool>(
            "IsBannerAdAvailable", [](const M& m) { return m.IsBannerAdAvailable(); }, nullptr)
        .Property<bool>(
            "IsBanner2AdAvailable", [](const M& m) { return m.IsBanner2AdAvailable(); }, nullptr)
        .Method("ShowSmallBanner", &M::ShowSmallBanner)
        .Method("ShowSmallBanner2", &M::ShowSmallBanner2)
        .Method("HideSmallBanner", &M::HideSmallBanner)
        .Method("HideSmallBanner2", &M::HideSmallBanner2)
        .Method("InitializeSmallBanner", &M::InitializeSmallBanner)
        .Method("LoadSmallBanner", &M::LoadSmallBanner)
        .Method("LoadSmallBanner2", &M::LoadSmallBanner2)
        .Method("ForceRetryMaxBanner1", &M::ForceRetryMaxBanner1)
        .Method("ForceRetryMaxBanner2", &M::ForceRetryMaxBanner2)
        .Method("ResetBannerPos", &M::ResetBannerPos)
        .Method("ResetBanner2Pos", &M::ResetBanner2Pos)
        .Method("IsMaxSmallBanner1Loaded", &M::IsMaxSmallBanner1Loaded)
        .Method("IsMaxSmallBanner_2Loaded", &M::IsMaxSmallBanner_2Loaded)
        .Method("SetBannerPos", &M::SetBannerPos)
        .Method("SetBanner2Pos", &M::SetBanner2Pos)
        .Method("LoadAdmobSmallBanner", &M::LoadAdmobSmallBanner)
        .Method("LoadAdmobSmallBanner2", &M::LoadAdmobSmallBanner2)
        .Method("LoadAdmobBannerAd", &M::LoadAdmobBannerAd)
        .Method("LoadAdmobBanner_2Ad", &M::LoadAdmobBanner_2Ad)
        .Method("ShowAdmobSmallBanner", &M::ShowAdmobSmallBanner)
        .Method("ShowAdmobSmallBanner2", &M::ShowAdmobSmallBanner2)
        .Method("HideAdmobSmallBanner", &M::HideAdmobSmallBanner)
        .Method("HideAdmobSmallBanner2", &M::HideAdmobSmallBanner2)
        .Method("DestroyBannerAd", &M::DestroyBannerAd)
        .Method("DestroyBannerAd2", &M::DestroyBannerAd2)
        .Method("IsAdmobSmallBannerReady", &M::IsAdmobSmallBannerReady)
        .Method("IsAdmobSmallBanner2Ready", &M::IsAdmobSmallBanner2Ready);
}

} // namespace game
