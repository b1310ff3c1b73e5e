/*
 * Answers banner and full-screen ad requests from the ad simulation. A load is drawn at once, but
 * its result is posted to the mailbox, so callbacks arrive after the call that asked has returned.
 * A banner view keeps its own state and copies it to a placard after a change, while a full-screen
 * ad object is created once its load has filled and is handed to Present by Show. Views and ads
 * hold the client by plain pointer and the client holds the simulation by reference, so the
 * simulation must outlive the client, and the client must outlive its views.
 */
#include "platform/services/admob_client.h"

#include "platform/services/service_mailbox.h"

#include <cmath>

namespace platform {

namespace {
constexpr double INIT_SECONDS = 0.3;
// Indexed by AdmobAdPosition, so the order must follow that enum: Top gives "TopCenter" and Center
// gives "Centered".
constexpr const char* POSITION_ANCHORS[] = {"TopCenter",  "BottomCenter", "TopLeft", "TopRight",
                                            "BottomLeft", "BottomRight",  "Centered"};
} // namespace

// Codes without a text of their own still give a readable message: the default profile code 204
// becomes "Error 204."
std::string AdmobClient::ErrorMessage(int code) {
    switch (code) {
    case 0:
        return "Internal error.";
    case 1:
        return "Invalid request.";
    case 2:
        return "Network error.";
    case 3:
        return "No fill.";
    case AdSimulation::ALREADY_SHOWING:
        return "Another full-screen ad is already showing.";
    default:
        return "Error " + std::to_string(code) + ".";
    }
}

AdmobAdValue AdmobClient::PaidValue(AdFormat f) const {
    const double dollars = sim.Revenue(AdNetwork::Admob, f);
    // Converts dollars to millionths: 0.001 becomes 1000. Rounding instead of truncating keeps a
    // product just below a whole number from losing a unit.
    return AdmobAdValue{static_cast<std::int64_t>(std::llround(dollars * 1e6)), "USD"};
}

// The adapter list is read when the answer runs, so a profile set in the meantime is the one
// reported. The posted step uses this client, which must still exist by then.
void AdmobClient::Initialize(std::function<void(const std::vector<AdmobAdapterStatus>&)> onComplete) {
    sim.mailbox().Post(INIT_SECONDS, [this, onComplete = std::move(onComplete)] {
        std::vector<AdmobAdapterStatus> list;
        for (const auto& a : sim.profile().admobAdapters)
            list.push_back({a.className, a.ready, a.description});
        if (onComplete) onComplete(list);
    });
}

std::shared_ptr<AdmobBannerView> AdmobClient::CreateBannerView(const std::string& unit, AdmobAdSize size,
                                                               AdmobAdPosition position) {
    // The view has to be owned by a shared_ptr: Load takes weak_from_this, which would otherwise
    // be empty, and the answer would be dropped.
    return std::make_shared<AdmobBannerView>(*this, unit, std::move(size), position);
}

AdmobBannerView::AdmobBannerView(AdmobClient& c, std::string unitId, AdmobAdSize s, AdmobAdPosition p)
    : client(&c), adUnit(std::move(unitId)), size(std::move(s)), position(p) {}

AdmobBannerView::~AdmobBannerView() {
    // Covers a view released without Destroy. The placard is keyed by this address, so leaving it
    // behind would keep drawing a view that is gone.
    if (client) client->simulation().RemovePlacard(this);
}

void AdmobBannerView::UpdatePlacard() {
    // Without this test, Show, Hide or SetPosition after Destroy would put the removed placard
    // back.
    if (destroyed) return;
    AdSimulation::Placard pl;
    pl.network = AdNetwork::Admob;
    pl.format = AdFormat::Banner;
    pl.label = MaskIdentifier(adUnit);
    pl.anchor = POSITION_ANCHORS[static_cast<int>(position)];
    // Width 0 stands for the full width, taken as 1280: a smart banner of {0, 50} is drawn as 1280
    // by 50.
    pl.size = Vec2{static_cast<float>(size.width == 0 ? 1280 : size.width), static_cast<float>(size.height)};
    pl.visible = shown && hasAd;
    client->simulation().SetPlacard(this, pl);
}

void AdmobBannerView::Load() {
    if (destroyed) return;
    AdSimulation& sim = client->simulation();
    // Numbers the loads of this view. If Load is called twice before an answer, the first answer
    // carries 1 while generation is 2, so it is dropped without any event.
    const std::uint64_t g = ++generation;
    sim.Trace(AdNetwork::Admob, AdFormat::Banner, adUnit, "load");
    const AdSimulation::LoadDraw d = sim.DrawLoad(AdNetwork::Admob, AdFormat::Banner);
    // The view may go away before the answer: the answer holds it only weakly, and answers for
    // a view loaded again since (or destroyed) are dropped.
    std::weak_ptr<AdmobBannerView> weak = weak_from_this();
    sim.mailbox().Post(d.latency, [weak, g, d, sim = &sim]() {
        // The locked pointer also keeps the view alive while its callbacks run, even if one of
        // them releases the game's last reference.
        auto view = weak.lock();
        if (!view || view->destroyed || view->generation != g) return;
        if (!d.filled) {
            // A failed reload takes down the banner that was showing; until the answer arrives,
            // the earlier ad stays visible.
            view->hasAd = false;
            view->UpdatePlacard();
            sim->Trace(AdNetwork::Admob, AdFormat::Banner, view->adUnit, "failed", d.code);
            if (view->onLoadFailed) view->onLoadFailed(AdmobError{d.code, AdmobClient::ErrorMessage(d.code)});
            return;
        }
        view->hasAd = true;
        view->UpdatePlacard();
        sim->Trace(AdNetwork::Admob, AdFormat::Banner, view->adUnit, "loaded");
        if (view->onLoaded) view->onLoaded();
        // Checked after onLoaded because that callback may hide or destroy the view. A load
        // answered while the view is hidden reports no impression and no payment.
        if (view->shown && !view->destroyed) {
            if (view->onImpression) view->onImpression();
            const AdmobAdValue v = view->client->PaidValue(AdFormat::Banner);
            sim->Trace(AdNetwork::Admob, AdFormat::Banner, view->adUnit, "paid", std::nullopt,
                       static_cast<double>(v.valueMicros) / 1e6);
            if (view->onPaid) view->onPaid(v);
        }
    });
    UpdatePlacard();
}

void AdmobBannerView::Show() {
    shown = true;
    UpdatePlacard();
}
void AdmobBannerView::Hide() {
    shown = false;
    UpdatePlacard();
}
void AdmobBannerView::SetPosition(AdmobAdPosition p) {
    position = p;
    UpdatePlacard();
}
void AdmobBannerView::Destroy() {
    if (destroyed) return;
    // Answers still waiting in the mailbox test this flag and then do nothing; a second Destroy
    // returns above.
    destroyed = true;
    client->simulation().RemovePlacard(this);
}

std::optional<AdmobResponseInfo> AdmobBannerView::GetResponseInfo() const {
    if (!hasAd) return std::nullopt;
    return AdmobResponseInfo{"AdMob Network (test)"};
}

// Calls onLoaded once per load, with either an ad or an error and the other one empty. Unlike
// banner loads, loads of the same unit do not cancel each other.
void AdmobClient::LoadFullScreen(AdFormat f, const std::string& unit, LoadCallback onLoaded) {
    sim.Trace(AdNetwork::Admob, f, unit, "load");
    const AdSimulation::LoadDraw d = sim.DrawLoad(AdNetwork::Admob, f);
    sim.mailbox().Post(d.latency, [this, f, unit, d, onLoaded = std::move(onLoaded)] {
        if (!d.filled) {
            sim.Trace(AdNetwork::Admob, f, unit, "failed", d.code);
            if (onLoaded) onLoaded(nullptr, AdmobError{d.code, ErrorMessage(d.code)});
            return;
        }
        sim.Trace(AdNetwork::Admob, f, unit, "loaded");
        // The load time is that of the answer, not of the request: asked for at 10 s with a
        // latency of 0.5, the ad counts as loaded no earlier than 10.5 s.
        auto ad = std::make_shared<AdmobFullScreenAd>(*this, f, unit, sim.mailbox().now());
        if (onLoaded) onLoaded(ad, std::nullopt);
    });
}

void AdmobFullScreenAd::Show() {
    AdSimulation& sim = client->simulation();
    std::weak_ptr<AdmobFullScreenAd> weak = weak_from_this();
    // A refused show still answers through the mailbox, like a real one. It does not go through
    // Present, so it uses up no forced outcome.
    if (!CanShowAd()) {
        sim.Trace(AdNetwork::Admob, kind, adUnit, "show");
        sim.mailbox().Post(0, [weak, &sim] {
            auto self = weak.lock();
            if (!self) return;
            sim.Trace(AdNetwork::Admob, self->kind, self->adUnit, "failed", 0);
            if (self->onFailedToShow) self->onFailedToShow(AdmobError{0, "The ad has already been shown."});
        });
        return;
    }
    // Set before the outcome is known, so a second Show in the same frame is refused, and an ad
    // that fails to display is used up as well.
    spent = true;
    // The simulation holds the ad while it is on screen, so its events still arrive after the
    // game lets go of it.
    std::shared_ptr<AdmobFullScreenAd> keep = shared_from_this();
    AdSimulation::FullScreen fs;
    fs.network = AdNetwork::Admob;
    fs.format = kind;
    fs.unit = adUnit;
    // The order is opened, impression, then paid. The trace gets the amount converted back from
    // the rounded micros, so it agrees with the value given to onPaid.
    fs.onDisplayed = [keep, &sim] {
        if (keep->onOpened) keep->onOpened();
        if (keep->onImpression) keep->onImpression();
        const AdmobAdValue v = keep->client->PaidValue(keep->kind);
        sim.Trace(AdNetwork::Admob, keep->kind, keep->adUnit, "paid", std::nullopt,
                  static_cast<double>(v.valueMicros) / 1e6);
        if (keep->onPaid) keep->onPaid(v);
    };
    fs.onDisplayFailed = [keep](int code) {
        if (keep->onFailedToShow) keep->onFailedToShow(AdmobError{code, AdmobClient::ErrorMessage(code)});
    };
    fs.onClicked = [keep] {
        if (keep->onClicked) keep->onClicked();
    };
    fs.onClosed = [keep] {
        if (keep->onClosed) keep->onClosed();
    };
    // The forced outcome and the start time are left unset here, because Present fills them in.
    sim.Present(std::move(fs));
}

} // namespace platform
