#include "platform/services/ad_simulation.h"

#include "platform/audio/audio_system.h"
#include "platform/core/json_input.h"
#include "platform/services/service_mailbox.h"

#include <algorithm>
#include <cmath>

namespace platform {

namespace {
// The lookups below cast between an index in these tables and the enum value, so the entries must
// stay in the order of the enums in the header.
constexpr std::array<std::string_view, AD_NETWORK_COUNT> NETWORK_NAMES{"max", "admob"};
constexpr std::array<std::string_view, AD_FORMAT_COUNT> FORMAT_NAMES{"banner", "mrec", "interstitial", "rewarded",
                                                                     "app_open"};
constexpr std::array<std::string_view, 5> OUTCOME_NAMES{"load_fails", "display_fails", "click", "close", "reward"};
constexpr double MAX_SECONDS = 3600; // no simulated answer or watch takes longer than an hour

// Map key of a placement for the forced outcome queues; Admob with AppOpen gives {1, 4}.
std::pair<int, int> Key(AdNetwork n, AdFormat f) {
    return {static_cast<int>(n), static_cast<int>(f)};
}

// Writes out only on success, so a refused value leaves the default in place. The range test is
// negated so that NaN, which fails both comparisons, is refused too.
bool ReadSeconds(const nlohmann::json& j, const std::string& at, double& out, std::string& error) {
    if (!j.is_number() || !(j.get<double>() >= 0 && j.get<double>() <= MAX_SECONDS)) {
        error = at + ": expected seconds 0.." + std::to_string(static_cast<int>(MAX_SECONDS));
        return false;
    }
    out = j.get<double>();
    return true;
}

bool ReadFormat(const nlohmann::json& j, const std::string& at, AdFormatProfile& out, std::string& error) {
    if (!j.is_object()) {
        error = at + ": expected an object";
        return false;
    }
    for (auto it = j.begin(); it != j.end(); ++it) {
        const std::string here = at + "/" + PointerToken(it.key());
        const auto& v = it.value();
        if (it.key() == "comment") continue;
        if (it.key() == "fill") {
            if (!v.is_number() || !(v.get<double>() >= 0 && v.get<double>() <= 1)) {
                error = here + ": expected a fill rate 0..1";
                return false;
            }
            out.fillRate = v.get<double>();
        } else if (it.key() == "latency") {
            if (!ReadSeconds(v, here, out.latency, error)) return false;
        } else if (it.key() == "revenue") {
            if (!v.is_number() || !(v.get<double>() >= 0 && v.get<double>() <= 1000)) {
                error = here + ": expected a revenue 0..1000 US dollars";
                return false;
            }
            out.revenue = v.get<double>();
        } else if (it.key() == "errors") {
            if (!v.is_array() || v.empty() || v.size() > 64) {
                error = here + ": expected a list of 1..64 error codes";
                return false;
            }
            out.errorCodes.clear();
            for (const auto& c : v) {
                const auto code = WholeNumberIn(c, -MAX_AD_ERROR_CODE, MAX_AD_ERROR_CODE);
                if (!code) {
                    error = here + ": expected whole error codes -" + std::to_string(MAX_AD_ERROR_CODE) + ".." +
                            std::to_string(MAX_AD_ERROR_CODE);
                    return false;
                }
                out.errorCodes.push_back(static_cast<int>(*code));
            }
        } else {
            error = here + ": unknown key \"" + it.key() + "\"";
            return false;
        }
    }
    return true;
}
} // namespace

// The value is used as an index without a check, so it must be one of the declared enumerators.
std::string_view AdNetworkName(AdNetwork n) {
    return NETWORK_NAMES[static_cast<std::size_t>(n)];
}
std::string_view AdFormatName(AdFormat f) {
    return FORMAT_NAMES[static_cast<std::size_t>(f)];
}
// Exact, case-sensitive match: "max" is found, "MAX" gives nullopt. Parse relies on that nullopt
// to tell a network key from an unknown one.
std::optional<AdNetwork> AdNetworkFromName(std::string_view name) {
    for (std::size_t i = 0; i < NETWORK_NAMES.size(); ++i)
        if (NETWORK_NAMES[i] == name) return static_cast<AdNetwork>(i);
    return std::nullopt;
}
std::optional<AdFormat> AdFormatFromName(std::string_view name) {
    for (std::size_t i = 0; i < FORMAT_NAMES.size(); ++i)
        if (FORMAT_NAMES[i] == name) return static_cast<AdFormat>(i);
    return std::nullopt;
}
bool IsFullScreen(AdFormat f) {
    return f == AdFormat::Interstitial || f == AdFormat::Rewarded || f == AdFormat::AppOpen;
}
std::optional<ForcedAdOutcome> ForcedAdOutcomeFromName(std::string_view name) {
    for (std::size_t i = 0; i < OUTCOME_NAMES.size(); ++i)
        if (OUTCOME_NAMES[i] == name) return static_cast<ForcedAdOutcome>(i);
    return std::nullopt;
}

std::string MaskIdentifier(std::string_view id) {
    constexpr std::size_t KEEP = 4;
    // Besides hiding short identifiers completely, this keeps the unsigned subtraction below from
    // wrapping around. The masked text has the length of the original: "abcdef" becomes "**cdef".
    if (id.size() <= KEEP) return std::string(id.size(), '*');
    return std::string(id.size() - KEEP, '*') + std::string(id.substr(id.size() - KEEP));
}

std::string MaskEventName(std::string_view name) {
    constexpr std::string_view MAX_UNIT = "Max:";
    if (name.substr(0, MAX_UNIT.size()) != MAX_UNIT) return std::string(name);
    return std::string(MAX_UNIT) + MaskIdentifier(name.substr(MAX_UNIT.size()));
}

// Works on a local profile that starts with the defaults and is returned only when the whole
// document has been accepted, so a caller never gets a half-read one. The first problem found ends
// the reading.
std::optional<AdProfile> AdProfile::Parse(const nlohmann::json& doc, std::string& error) {
    AdProfile p;
    if (!doc.is_object()) {
        error = ": expected an object";
        return std::nullopt;
    }
    for (auto it = doc.begin(); it != doc.end(); ++it) {
        const std::string here = "/" + PointerToken(it.key());
        const auto& v = it.value();
        if (it.key() == "comment") continue;
        if (it.key() == "watchSeconds") {
            if (!ReadSeconds(v, here, p.watchSeconds, error)) return std::nullopt;
        } else if (it.key() == "rewardedSeconds") {
            if (!ReadSeconds(v, here, p.rewardedSeconds, error)) return std::nullopt;
        } else if (it.key() == "bannerRefreshSeconds") {
            if (!ReadSeconds(v, here, p.bannerRefreshSeconds, error)) return std::nullopt;
        } else if (it.key() == "dependencyStatus") {
            if (!v.is_string() || v.get<std::string>().empty()) {
                error = here + ": expected a status name such as \"Available\"";
                return std::nullopt;
            }
            p.dependencyStatus = v.get<std::string>();
        } else if (it.key() == "admobAdapters") {
            if (!v.is_array() || v.size() > 64) {
                error = here + ": expected a list of adapters";
                return std::nullopt;
            }
            // As with the error codes, a given list replaces the default adapter. An empty list is
            // accepted here and means that no adapter is reported.
            p.admobAdapters.clear();
            for (std::size_t i = 0; i < v.size(); ++i) {
                const auto& a = v[i];
                const std::string at = here + "/" + std::to_string(i);
                // The contains test has to come before the indexing: on a const JSON object,
                // operator[] requires the key to exist.
                if (!a.is_object() || !a.contains("className") || !a["className"].is_string()) {
                    error = at + ": expected an object with a \"className\" text";
                    return std::nullopt;
                }
                Adapter ad;
                ad.className = a["className"].get<std::string>();
                if (a.contains("ready")) {
                    if (!a["ready"].is_boolean()) {
                        error = at + "/ready: expected a boolean";
                        return std::nullopt;
                    }
                    ad.ready = a["ready"].get<bool>();
                }
                if (a.contains("description") && a["description"].is_string())
                    ad.description = a["description"].get<std::string>();
                p.admobAdapters.push_back(std::move(ad));
            }
        } else if (auto network = AdNetworkFromName(it.key())) {
            if (!v.is_object()) {
                error = here + ": expected an object of formats";
                return std::nullopt;
            }
            for (auto ft = v.begin(); ft != v.end(); ++ft) {
                const std::string at = here + "/" + PointerToken(ft.key());
                if (ft.key() == "comment") continue;
                auto format = AdFormatFromName(ft.key());
                if (!format) {
                    error = at + ": unknown ad format \"" + ft.key() + "\"";
                    return std::nullopt;
                }
                // The slot is filled in place, so a format that names only "fill" keeps its
                // default latency, revenue and error codes.
                auto& slot = p.formats[static_cast<std::size_t>(*network)][static_cast<std::size_t>(*format)];
                if (!ReadFormat(ft.value(), at, slot, error)) return std::nullopt;
            }
        } else {
            error = here + ": unknown key \"" + it.key() + "\"";
            return std::nullopt;
        }
    }
    return p;
}

std::optional<AdProfile> AdProfile::Load(const std::filesystem::path& file, std::string& error) {
    nlohmann::json doc;
    std::string pointer, why;
    if (!ReadInputJson(file.string(), doc, pointer, why)) {
        error = file.string() + ": " + pointer + ": " + why;
        return std::nullopt;
    }
    // Parse reports into why, so that the file name can be put in front before the text reaches
    // the caller.
    auto p = Parse(doc, why);
    if (!p) error = file.string() + ": " + why;
    return p;
}

// The XOR is fixed, so equal run seeds give equal ads, while this generator still starts from a
// different seed than one given the run seed directly.
AdSimulation::AdSimulation(World& owner, ServiceMailbox& mailbox, std::uint64_t seed)
    : world(owner), box(mailbox), random(seed ^ 0xAD5AD5AD5ull) {}

// Outcomes wait in a queue per placement, first in, first out: forcing load_fails twice fails the
// next two loads. The code matters for loads alone, since TakeShowOutcome drops it.
void AdSimulation::Force(AdNetwork n, AdFormat f, ForcedAdOutcome outcome, int code) {
    auto& queue = outcome == ForcedAdOutcome::LoadFails ? forcedLoads[Key(n, f)] : forcedShows[Key(n, f)];
    queue.emplace_back(outcome, code);
}

AdSimulation::LoadDraw AdSimulation::DrawLoad(AdNetwork n, AdFormat f) {
    const AdFormatProfile& fp = settings.Of(n, f);
    LoadDraw d;
    d.latency = fp.latency;
    // Draw even when forced, so a forced outcome does not shift the draws that follow it.
    const float fill = random.value();
    // Drawn even for a load that fills, so a load makes the same two calls to the generator
    // whatever its result, and its outcome does not change how many draws precede the next load.
    const int pick = random.Range(0, static_cast<int>(fp.errorCodes.size()));
    if (auto it = forcedLoads.find(Key(n, f)); it != forcedLoads.end() && !it->second.empty()) {
        // A forced failure replaces the result and the code but still arrives after the latency of
        // the profile.
        d.filled = false;
        d.code = it->second.front().second;
        it->second.pop_front();
        return d;
    }
    // A fill rate of 1 always fills and 0 never does.
    d.filled = fp.fillRate >= 1 || static_cast<double>(fill) < fp.fillRate;
    // Parse refuses an empty list, but SetProfile accepts a profile built in code, so an empty
    // list falls back to 204.
    if (!d.filled) d.code = fp.errorCodes.empty() ? 204 : fp.errorCodes[static_cast<std::size_t>(pick)];
    return d;
}

std::optional<ForcedAdOutcome> AdSimulation::TakeShowOutcome(AdNetwork n, AdFormat f) {
    auto it = forcedShows.find(Key(n, f));
    if (it == forcedShows.end() || it->second.empty()) return std::nullopt;
    ForcedAdOutcome o = it->second.front().first;
    it->second.pop_front();
    return o;
}

void AdSimulation::Present(FullScreen ad) {
    // Taken at the call and not in the posted step, so forced outcomes go to shows in the order of
    // the Present calls. It is used up even if the show then fails because another ad is up.
    ad.forced = TakeShowOutcome(ad.network, ad.format);
    Trace(ad.network, ad.format, ad.unit, "show");
    box.Post(0, [this, ad = std::move(ad)]() mutable {
        // An ad already on screen takes precedence over a forced failure in the choice of code:
        // -23 for the first, -1 for the second. A failed show returns before the game is paused,
        // so no resume is sent for it.
        if (current || ad.forced == ForcedAdOutcome::DisplayFails) {
            const int code = current ? ALREADY_SHOWING : -1;
            Trace(ad.network, ad.format, ad.unit, "failed", code);
            if (ad.onDisplayFailed) ad.onDisplayFailed(code);
            return;
        }
        // Must come from the clock that ShowingFor reads; the time spent waiting in the mailbox
        // does not count as watched.
        ad.shownAt = box.now();
        current = std::move(ad);
        Trace(current->network, current->format, current->unit, "shown");
        if (current->onDisplayed) current->onDisplayed();
        // The ad covers the game: the app goes to the background as it does on a phone, its
        // sound and game time stopped until the game brings them back on its return.
        AudioSystem::SetListenerPause(world, true);
        world.SetTimeScale(0);
        world.SendApplicationPause(true);
        // The click comes after the pause, as a tap on a visible ad would. Callbacks above can
        // close the ad, so current is tested again.
        if (current && current->forced == ForcedAdOutcome::Click) ClickShowing();
    });
}

double AdSimulation::ShowingFor() const {
    return current ? box.now() - current->shownAt : 0;
}

bool AdSimulation::RewardDue() const {
    // The small tolerance absorbs rounding in the subtraction of clock times: with 5 seconds
    // required, 4.9999999995 counts as watched.
    return current && current->format == AdFormat::Rewarded && ShowingFor() + 1e-9 >= settings.rewardedSeconds;
}

// A click leaves the ad on screen, so it can be clicked again and still has to be closed.
void AdSimulation::ClickShowing() {
    if (!current) return;
    Trace(current->network, current->format, current->unit, "clicked");
    if (current->onClicked) current->onClicked();
}

void AdSimulation::CloseShowing() {
    // RewardDue is evaluated before Finish empties current. A rewarded ad closed too early is
    // dismissed without its reward.
    Finish(RewardDue());
}

// Common end of a shown ad. The order is fixed: reward, dismissal, then the resume of the game.
void AdSimulation::Finish(bool earned) {
    if (!current) return;
    // The ad is moved out and current emptied before any callback runs. A callback then sees no ad
    // showing, a nested CloseShowing does nothing, and the callbacks being run stay alive in the
    // local copy.
    FullScreen ad = std::move(*current);
    current.reset();
    if (earned && ad.format == AdFormat::Rewarded) {
        Trace(ad.network, ad.format, ad.unit, "reward");
        if (ad.onReward) ad.onReward();
    }
    Trace(ad.network, ad.format, ad.unit, "dismissed");
    if (ad.onClosed) ad.onClosed();
    // Back from the ad: the game returns to the foreground after the network's own callbacks,
    // so the manager knows the return came from an ad.
    world.SendApplicationPause(false);
}

void AdSimulation::AfterLateUpdate() {
    if (!current) return;
    // Tested before autoClose, so a forced close also works when ads wait for the player. It never
    // pays a reward, however long the ad has run.
    if (current->forced == ForcedAdOutcome::Close) {
        Finish(false);
        return;
    }
    if (!autoClose) return;
    // A rewarded ad stays up for the longer of the two times, so its automatic close always pays.
    // With watchSeconds 5 and rewardedSeconds 30, an interstitial closes at 5 and a rewarded video
    // at 30.
    const double needed = current->format == AdFormat::Rewarded
                              ? std::max(settings.watchSeconds, settings.rewardedSeconds)
                              : settings.watchSeconds;
    if (ShowingFor() + 1e-9 >= needed) Finish(current->format == AdFormat::Rewarded);
}

// The key is compared by address and never followed. Setting it again replaces the placard, and
// its owner must remove it before the address can be used by another object.
void AdSimulation::SetPlacard(const void* key, Placard p) {
    placards[key] = std::move(p);
}
void AdSimulation::RemovePlacard(const void* key) {
    placards.erase(key);
}
// Returns copies, so the caller may go on using them after placards change. The order follows the
// key addresses, not the order of creation.
std::vector<AdSimulation::Placard> AdSimulation::VisiblePlacards() const {
    std::vector<Placard> out;
    for (const auto& [key, p] : placards)
        if (p.visible) out.push_back(p);
    return out;
}

// Callers pass the full unit; it is masked here, before it reaches the observer. Without an
// observer nothing is built.
void AdSimulation::Trace(AdNetwork n, AdFormat f, std::string_view unit, std::string op, std::optional<int> code,
                         std::optional<double> revenue) {
    if (!observer) return;
    observer(AdTraceEvent{n, f, MaskIdentifier(unit), std::move(op), code, revenue});
}

} // namespace platform
