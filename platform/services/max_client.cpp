/*
 * Plays the ad network's client on top of a simulation: a load draws its outcome at once, but the
 * result is posted to the mailbox and reaches the game's callbacks after the drawn latency.
 * Banners and medium rectangles live in one map by unit, full-screen ads in slots by format and
 * unit. Both carry a generation number that pending answers compare on arrival, so answers to a
 * replaced or used-up request are dropped. Posted work holds a plain this pointer, so the client
 * must outlive whatever the mailbox can still run.
 */
#include "platform/services/max_client.h"

#include "platform/services/service_mailbox.h"

namespace platform {

namespace {
constexpr double INIT_SECONDS = 0.2; // the simulated network answers its initialisation this fast

std::string_view AnchorName(MaxAdViewPosition p) {
    return EnumTraits<MaxAdViewPosition>::names[static_cast<int>(p)];
}
} // namespace

std::string MaxErrorCodeName(int code) {
    switch (code) {
    case 204:
        return "NoFill";
    case -1:
        return "Unspecified";
    case -1001:
        return "NetworkTimeout";
    case -1009:
        return "NoNetwork";
    case -23:
        return "FullscreenAdAlreadyShowing";
    case -24:
        return "FullscreenAdNotReady";
    case -5001:
        return "AdLoadFailed";
    default:
        // Other codes keep their number: 7 gives "Code7".
        return "Code" + std::to_string(code);
    }
}

void MaxClient::InitializeSdk() {
    // A repeated call does nothing, either while the answer is pending or after it came, so the
    // callback fires once. It is looked up on delivery and may therefore be set after this call.
    if (initialized || initializing) return;
    initializing = true;
    sim.mailbox().Post(INIT_SECONDS, [this] {
        initializing = false;
        initialized = true;
        if (onSdkInitialized) onSdkInitialized();
    });
}

MaxFormatCallbacks& MaxClient::CallbacksOf(AdFormat f) {
    switch (f) {
    case AdFormat::Banner:
        return banner;
    case AdFormat::MRec:
        return mrec;
    case AdFormat::Interstitial:
        return interstitial;
    case AdFormat::Rewarded:
        return rewarded;
    case AdFormat::AppOpen:
        // Leaves the switch for the shared return below, which also gives the function a result
        // for values outside the enum.
        break;
    }
    return appOpen;
}

MaxAdInfo MaxClient::InfoOf(AdFormat f, const std::string& unit) const {
    // Indexed by AdFormat's numeric value, so the order must follow that enum.
    static constexpr const char* FORMATS[] = {"BANNER", "MREC", "INTER", "REWARDED", "APPOPEN"};
    return MaxAdInfo{unit, "AppLovin (test)", FORMATS[static_cast<int>(f)], sim.Revenue(AdNetwork::Max, f)};
}

void MaxClient::CreateView(AdFormat f, const std::string& unit, MaxAdViewPosition position, bool visible) {
    // Creating a unit again reuses its entry. The new generation below makes answers and refreshes
    // still pending for the earlier view stale.
    AdView& v = views[unit];
    v.format = f;
    v.position = position;
    v.visible = visible;
    v.loaded = false;
    v.generation = nextGeneration++;
    UpdatePlacard(unit);
    LoadView(unit);
}

void MaxClient::LoadView(const std::string& unit) {
    auto it = views.find(unit);
    if (it == views.end()) return;
    const AdFormat f = it->second.format;
    const std::uint64_t generation = it->second.generation;
    sim.Trace(AdNetwork::Max, f, unit, "load");
    const AdSimulation::LoadDraw d = sim.DrawLoad(AdNetwork::Max, f);
    sim.mailbox().Post(d.latency, [this, unit, f, generation, d] {
        auto v = views.find(unit);
        // The captured generation also catches a unit that was destroyed and created again: the
        // entry exists, but its number differs.
        if (v == views.end() || v->second.generation != generation) return; // destroyed meanwhile
        if (!d.filled) {
            v->second.loaded = false;
            UpdatePlacard(unit);
            sim.Trace(AdNetwork::Max, f, unit, "failed", d.code);
            // Callbacks are looked up on delivery, so a handler replaced during the load is the
            // one that runs.
            if (auto& cb = CallbacksOf(f).onLoadFailed) cb(unit, MaxErrorInfo{d.code, MaxErrorCodeName(d.code)});
        } else {
            v->second.loaded = true;
            UpdatePlacard(unit);
            sim.Trace(AdNetwork::Max, f, unit, "loaded");
            if (auto& cb = CallbacksOf(f).onLoaded) cb(unit, InfoOf(f, unit));
            // A view on screen pays for its impression.
            auto again = views.find(unit);
            // Looked up again because onLoaded may have destroyed, re-created or hidden the view,
            // which would leave the earlier iterator or its state out of date.
            if (again != views.end() && again->second.generation == generation && again->second.visible) {
                const MaxAdInfo info = InfoOf(f, unit);
                sim.Trace(AdNetwork::Max, f, unit, "paid", std::nullopt, info.revenue);
                if (auto& paid = CallbacksOf(f).onRevenuePaid) paid(unit, info);
            }
        }
        // A loaded banner (or medium rectangle) refreshes on its own; after a failure the game
        // decides when to ask again.
        const double refresh = sim.profile().bannerRefreshSeconds;
        // Each filled load posts the next one, so a single failure ends the chain until the view
        // is created again. Hidden views keep refreshing too, but a load that arrives while hidden
        // pays nothing.
        if (d.filled && refresh > 0)
            sim.mailbox().Post(refresh, [this, unit, generation] {
                auto w = views.find(unit);
                if (w != views.end() && w->second.generation == generation) LoadView(unit);
            });
    });
}

void MaxClient::UpdatePlacard(const std::string& unit) {
    auto it = views.find(unit);
    if (it == views.end()) return;
    const AdView& v = it->second;
    AdSimulation::Placard p;
    p.network = AdNetwork::Max;
    p.format = v.format;
    p.label = MaskIdentifier(unit);
    p.anchor = std::string(AnchorName(v.position));
    p.size = v.format == AdFormat::MRec ? Vec2{300, 250} : Vec2{320, 50};
    // A view needs both flags: one shown before its load arrives stays off the screen until then.
    p.visible = v.visible && v.loaded;
    // The entry's address identifies its placard. std::map keeps that address fixed while other
    // units come and go, so repeated updates reach the same placard.
    sim.SetPlacard(&v, p);
}

void MaxClient::CreateBanner(const std::string& unit, MaxAdViewPosition position) {
    CreateView(AdFormat::Banner, unit, position, true);
}
void MaxClient::SetBannerBackgroundColor(const std::string&, Color) {}
void MaxClient::ShowBanner(const std::string& unit) {
    if (auto it = views.find(unit); it != views.end()) {
        // Showing changes the placard but reports no revenue; a view that loaded while hidden
        // first pays at a later load that finds it visible.
        it->second.visible = true;
        UpdatePlacard(unit);
    }
}
void MaxClient::HideBanner(const std::string& unit) {
    if (auto it = views.find(unit); it != views.end()) {
        it->second.visible = false;
        UpdatePlacard(unit);
    }
}
void MaxClient::DestroyBanner(const std::string& unit) {
    if (auto it = views.find(unit); it != views.end()) {
        // Must come before the erase, since the placard is identified by the entry's address.
        sim.RemovePlacard(&it->second);
        views.erase(it);
    }
}
void MaxClient::CreateMRec(const std::string& unit, MaxAdViewPosition position) {
    CreateView(AdFormat::MRec, unit, position, false);
}
void MaxClient::ShowMRec(const std::string& unit) {
    // Views of both formats share one map, so the banner code finds the rectangle by its unit.
    ShowBanner(unit);
}
void MaxClient::HideMRec(const std::string& unit) {
    HideBanner(unit);
}
void MaxClient::UpdateMRecPosition(const std::string& unit, MaxAdViewPosition position) {
    if (auto it = views.find(unit); it != views.end()) {
        it->second.position = position;
        UpdatePlacard(unit);
    }
}
bool MaxClient::IsAdViewVisible(const std::string& unit) const {
    auto it = views.find(unit);
    return it != views.end() && it->second.visible && it->second.loaded;
}

void MaxClient::LoadFullScreen(AdFormat f, const std::string& unit) {
    // The key includes the format, so one unit name used for two formats has two independent
    // slots. A missing slot is created idle.
    FullScreenSlot& s = slots[{static_cast<int>(f), unit}];
    if (s.loading || s.ready) return; // one ad per unit at a time, as the network keeps it
    s.loading = true;
    const std::uint64_t generation = s.generation;
    sim.Trace(AdNetwork::Max, f, unit, "load");
    const AdSimulation::LoadDraw d = sim.DrawLoad(AdNetwork::Max, f);
    sim.mailbox().Post(d.latency, [this, f, unit, generation, d] {
        FullScreenSlot& slot = slots[{static_cast<int>(f), unit}];
        // Showing during a load raises the generation: an answer captured with 0 finds 1 and is
        // dropped, so it cannot mark the slot ready.
        if (slot.generation != generation) return;
        // Both flags are settled before the callbacks, so a failure handler can start a new load
        // at once and a loaded handler can show the ad.
        slot.loading = false;
        slot.ready = d.filled;
        if (!d.filled) {
            sim.Trace(AdNetwork::Max, f, unit, "failed", d.code);
            if (auto& cb = CallbacksOf(f).onLoadFailed) cb(unit, MaxErrorInfo{d.code, MaxErrorCodeName(d.code)});
        } else {
            sim.Trace(AdNetwork::Max, f, unit, "loaded");
            if (auto& cb = CallbacksOf(f).onLoaded) cb(unit, InfoOf(f, unit));
        }
    });
}

bool MaxClient::Ready(AdFormat f, const std::string& unit) const {
    auto it = slots.find({static_cast<int>(f), unit});
    return it != slots.end() && it->second.ready;
}

void MaxClient::ShowFullScreen(AdFormat f, const std::string& unit) {
    FullScreenSlot& s = slots[{static_cast<int>(f), unit}];
    const bool wasReady = s.ready;
    s.ready = false; // the ad is used up by showing it
    // Makes any load still in flight stale. Clearing loading as well lets a new load start without
    // waiting for that answer.
    ++s.generation;
    s.loading = false;
    AdSimulation::FullScreen ad;
    ad.network = AdNetwork::Max;
    ad.format = f;
    ad.unit = unit;
    // Taken once and copied into the handlers below, so display, payment, click, reward and
    // closing report the same revenue.
    const MaxAdInfo info = InfoOf(f, unit);
    ad.onDisplayed = [this, f, unit, info] {
        if (auto& cb = CallbacksOf(f).onDisplayed) cb(unit, info);
        // Payment follows the display callback, so the game hears that the ad is on screen before
        // it hears what it earned.
        sim.Trace(AdNetwork::Max, f, unit, "paid", std::nullopt, info.revenue);
        if (auto& cb = CallbacksOf(f).onRevenuePaid) cb(unit, info);
    };
    ad.onDisplayFailed = [this, f, unit, info](int code) {
        if (auto& cb = CallbacksOf(f).onDisplayFailed) cb(unit, MaxErrorInfo{code, MaxErrorCodeName(code)}, info);
    };
    ad.onClicked = [this, f, unit, info] {
        if (auto& cb = CallbacksOf(f).onClicked) cb(unit, info);
    };
    ad.onReward = [this, f, unit, info] {
        if (auto& cb = CallbacksOf(f).onReceivedReward) cb(unit, info);
    };
    ad.onClosed = [this, f, unit, info] {
        if (auto& cb = CallbacksOf(f).onHidden) cb(unit, info);
    };
    if (!wasReady) {
        // Showing what has not loaded fails to display, as the network does.
        sim.Trace(AdNetwork::Max, f, unit, "show");
        // Posted with no delay, so even this failure is delivered through the mailbox like the
        // load answers. The code -24 is named "FullscreenAdNotReady".
        sim.mailbox().Post(0, [this, f, unit, info] {
            sim.Trace(AdNetwork::Max, f, unit, "failed", -24);
            if (auto& cb = CallbacksOf(f).onDisplayFailed) cb(unit, MaxErrorInfo{-24, MaxErrorCodeName(-24)}, info);
        });
        return;
    }
    sim.Present(std::move(ad));
}

} // namespace platform
