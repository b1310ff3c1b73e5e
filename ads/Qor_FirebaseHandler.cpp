#include "ads/Qor_FirebaseHandler.h"

#include "ads/Qor_AdIDs.h"
#include "platform/core/game_object.h"
#include "platform/core/reflection.h"
#include "platform/core/world.h"
#include "platform/services/ad_simulation.h"

#include <array>
#include <cstdio>
#include <string>
#include <variant>
#include <vector>

namespace game {

// Set by the first handler to wake and cleared when that same handler is destroyed; duplicates
// leave it alone.
platform::Ref<Qor_FirebaseHandler> Qor_FirebaseHandler::Instance;
// Static, so it outlives a handler; Awake therefore resets it for a new one. It turns true after
// activation, just before the values are stored.
bool Qor_FirebaseHandler::FetchDataComplete = false;

namespace {

using Handler = Qor_FirebaseHandler;
using Value = platform::RemoteConfig::Value;

// One remote key: the handler's field naming it, the switch it writes and its remote default.
struct RemoteKey {
    // Serves as the registered field name and as the label in the log.
    const char* name; // the handler's field, the key without its prefix
    // A pointer to member and not the key text itself: a scene may change the text on the handler,
    // so it is read from the instance at the time of use.
    std::string Handler::*key;
    // Of number, flag and text exactly one is set per entry; it selects both the getter and the
    // place to write.
    std::int64_t* number = nullptr;
    bool* flag = nullptr;
    std::string* text = nullptr;
    Value remoteDefault;
};

// Keeps the address of target, which must therefore outlive the table. The static switches of
// Qor_AdIDs do.
RemoteKey Number(const char* name, std::string Handler::*key, std::int64_t& target, std::int64_t d) {
    return {name, key, &target, nullptr, nullptr, d};
}
RemoteKey Flag(const char* name, std::string Handler::*key, bool& target, bool d) {
    return {name, key, nullptr, &target, nullptr, d};
}
// Expands to two arguments, the field's name as text and its member pointer, so Number and Flag
// get four arguments from three written ones. Both come from one spelling and cannot disagree.
#define KEY(field) #field, &Handler::field

// In the handler's field order. The remote defaults differ from the built-in switches: every
// network flag is off (AdMob first), and the even slots, the eleventh and the cross slot do not
// show.
const std::vector<RemoteKey>& RemoteKeys() {
    using Q = Qor_AdIDs;
    // Built on the first call and shared afterwards. The order is part of the contract: the 17
    // general entries come first and the slot flags follow, starting with isFirstIntersitialShow,
    // because StoreRemoteValues logs the slot flags by position.
    static const std::vector<RemoteKey> keys = {
        Number(KEY(AppOpenAfterRewardedOccurance), Q::AppOpenAfterRewardedOccurance, 1),
        {KEY(revenue_multiplier), nullptr, nullptr, &Q::revenue_multiplier, std::string("1")},
        Number(KEY(idle_ad_time), Q::idleAdTime, 60),
        Number(KEY(App_open_percent), Q::App_open_percent, 100),
        Number(KEY(App_open_count), Q::App_open_count, 2),
        Number(KEY(App_open_percent_For_Inter), Q::App_open_percent_For_Inter, 100),
        Number(KEY(App_open_count_For_InterCross), Q::App_open_count_For_InterCross, 2),
        Number(KEY(restart_Count), Q::restartCount, 1),
        Number(KEY(IntersitialCount), Q::IntersitialCount, 5),
        Flag(KEY(Ifsend_admob_duplicate_revenue), Q::Ifsend_admob_duplicate_revenue, false),
        Flag(KEY(Ifsend_max_duplicate_revenue), Q::Ifsend_max_duplicate_revenue, false),
        Flag(KEY(IfNeedAppOpen), Q::IfNeedAppOpen, true),
        Flag(KEY(IfneedBanner), Q::IfneedBanner, true),
        Flag(KEY(IfUseSmallBanner), Q::IfUseSmallBanner, true),
        Flag(KEY(IfUseMRec), Q::IfUseMRec, true),
        Flag(KEY(IfUseInetstitial), Q::IfUseInetstitial, true),
        Flag(KEY(IfUseAppOpen), Q::IfUseAppOpen, true),
        Flag(KEY(isFirstIntersitialShow), Q::isFirstIntersitialShow, true),
        Flag(KEY(isSecondIntersitialShow), Q::isSecondIntersitialShow, false),
        Flag(KEY(isThirdIntersitialShow), Q::isThirdIntersitialShow, true),
        Flag(KEY(isFourthIntersitialShow), Q::isFourthIntersitialShow, false),
        Flag(KEY(isFifthIntersitialShow), Q::isFifthIntersitialShow, true),
        Flag(KEY(isSixthIntersitialShow), Q::isSixthIntersitialShow, false),
        Flag(KEY(isSeventhIntersitialShow), Q::isSeventhIntersitialShow, true),
        Flag(KEY(isEighthIntersitialShow), Q::isEighthIntersitialShow, false),
        Flag(KEY(isNinthIntersitialShow), Q::isNinthIntersitialShow, true),
        Flag(KEY(isTenthIntersitialShow), Q::isTenthIntersitialShow, false),
        Flag(KEY(isEleventhIntersitialShow), Q::isEleventhIntersitialShow, false),
        Flag(KEY(isIAPCrossIntersitialShow), Q::isIAPCrossIntersitialShow, false),
        Flag(KEY(isExitIntersitialShow), Q::isExitIntersitialShow, true),
        Flag(KEY(isGPIntersitialShow), Q::isGPIntersitialShow, true),
        Flag(KEY(isSkipIntersitialShow), Q::isSkipIntersitialShow, true),
        Flag(KEY(isGunAdShow), Q::isGunAdShow, true),
        Flag(KEY(isMMRewardShow), Q::isMMRewardShow, true),
        Flag(KEY(isFirstIntersitialMax), Q::isFirstIntersitialMax, false),
        Flag(KEY(isSecondIntersitialMax), Q::isSecondIntersitialMax, false),
        Flag(KEY(isThirdIntersitialMax), Q::isThirdIntersitialMax, false),
        Flag(KEY(isFourthIntersitialMax), Q::isFourthIntersitialMax, false),
        Flag(KEY(isFifthIntersitialMax), Q::isFifthIntersitialMax, false),
        Flag(KEY(isSixthIntersitialMax), Q::isSixthIntersitialMax, false),
        Flag(KEY(isSeventhIntersitialMax), Q::isSeventhIntersitialMax, false),
        Flag(KEY(isEighthIntersitialMax), Q::isEighthIntersitialMax, false),
        Flag(KEY(isNinthIntersitialMax), Q::isNinthIntersitialMax, false),
        Flag(KEY(isTenthIntersitialMax), Q::isTenthIntersitialMax, false),
        Flag(KEY(isEleventhIntersitialMax), Q::isEleventhIntersitialMax, false),
        Flag(KEY(isIAPCrossIntersitialMax), Q::isIAPCrossIntersitialMax, false),
        Flag(KEY(isExitIntersitialMax), Q::isExitIntersitialMax, false),
        Flag(KEY(isGPIntersitialMax), Q::isGPIntersitialMax, false),
        Flag(KEY(isSkipIntersitialMax), Q::isSkipIntersitialMax, false),
        Flag(KEY(isGunAdReward), Q::isGunAdReward, true),
        Flag(KEY(isMMAdReward), Q::isMMAdReward, true),
    };
    return keys;
}
#undef KEY

std::string Bool(bool b) {
    return b ? "True" : "False";
}

// Pads the indented name so that the equals signs line up. With width 30, "idleAdTime" becomes 2 +
// 10 characters plus 20 spaces, then "= ". A name longer than the width is not cut; it just pushes
// its sign to the right.
std::string Label(std::string_view name, std::size_t width) {
    std::string s = "  " + std::string(name);
    if (s.size() < width + 2) s.append(width + 2 - s.size(), ' ');
    return s + "= ";
}

platform::RemoteConfig* RemoteService(platform::World& w) {
    return w.Get<platform::RemoteConfig>();
}

} // namespace

void Qor_FirebaseHandler::Awake() {
    // A second handler removes its whole game object and returns before touching the shared state,
    // so a scene that contains another copy does not reset the fetch of the live one.
    if (Qor_FirebaseHandler* live = Instance.Get(); live && live != this) {
        world().Destroy(gameObject());
        return;
    }
    // The first handler of a run: nothing fetched yet.
    FetchDataComplete = false;
    Instance = this;
    // Only a root object is marked to survive scene loads; a handler under a parent is not marked
    // here.
    if (gameObject().parent() == nullptr) world().DontDestroyOnLoad(gameObject());
    world().log.Info("KV >> Qor_FirebaseHandler: Instance set");
}

void Qor_FirebaseHandler::OnDestroy() {
    // The comparison keeps a duplicate, destroyed from Awake, from clearing the reference to the
    // live handler.
    if (Instance.Get() == this) Instance = nullptr;
}

void Qor_FirebaseHandler::Start() {
    world().log.Info("KV >> Qor_FirebaseHandler: Start, initializing in 0.5 s");
    Invoke("initializeFB", 0.5f, [this] { initializeFB(); });
}

// Without an analytics service the chain ends here, so remote configuration is not fetched either,
// even if its own service exists.
void Qor_FirebaseHandler::initializeFB() {
    world().log.Info("KV >> initializeFB: Checking Firebase dependencies...");
    auto* analytics = world().Get<platform::Analytics>();
    if (!analytics) {
        world().log.Error("KV >> initializeFB Exception: no analytics service");
        return;
    }
    // The callbacks capture a Ref instead of this, because the handler may be gone by the time
    // they run; Get then gives null and the step is dropped. The later steps follow the same
    // pattern.
    platform::Ref<Qor_FirebaseHandler> self(this);
    analytics->CheckAndFixDependenciesAsync([self](platform::DependencyStatus status) {
        Qor_FirebaseHandler* h = self.Get();
        if (!h) return;
        // Recorded before the check, so the dependencyStatus property also shows why start-up
        // stopped.
        h->dependencyStatus = status;
        if (status != platform::DependencyStatus::Available) {
            h->world().log.Info("KV >> Could not resolve all Firebase dependencies: " +
                                std::string(platform::DependencyStatusName(status)));
            return;
        }
        h->world().log.Info("KV >> Firebase dependencies available. Initializing Firebase...");
        if (auto* a = h->world().Get<platform::Analytics>()) a->SetAnalyticsCollectionEnabled(true);
        // Opens LogEvent. Events sent earlier are dropped, not queued.
        h->firebaseInitialized = true;
        h->world().log.Info("KV >> Initializing Firebase RemoteConfig...");
        h->InitRemoteConfig();
    });
}

// Hands the service a default for each key, so a key without a remote value still yields the
// table's default when it is read. Without the service, isFirebaseRemoteConfigInit stays false and
// nothing is fetched.
void Qor_FirebaseHandler::InitRemoteConfig() {
    world().log.Info("KV >> InitRemoteConfig: Setting RemoteConfig defaults...");
    auto* remote = RemoteService(world());
    if (!remote) return;
    std::map<std::string, Value> defaults;
    // The map is keyed by the text held in the handler's fields. If a scene gives two fields the
    // same text, emplace keeps the default of the earlier entry.
    for (const auto& k : RemoteKeys())
        defaults.emplace(this->*k.key, k.remoteDefault);
    platform::Ref<Qor_FirebaseHandler> self(this);
    remote->SetDefaultsAsync(std::move(defaults), [self] {
        Qor_FirebaseHandler* h = self.Get();
        if (!h) return;
        h->world().log.Info("KV >> RemoteConfig defaults applied.");
        // Has to be set before the fetch starts, since StoreRemoteValues refuses to run without
        // it.
        h->isFirebaseRemoteConfigInit = true;
        h->FetchRemoteData();
    });
}

void Qor_FirebaseHandler::FetchRemoteData() {
    world().log.Info("KV >> FetchRemoteData: fetching remote values");
    FetchDataAsync();
}

void Qor_FirebaseHandler::FetchDataAsync() {
    world().log.Info("KV >> FetchDataAsync: starting FirebaseRemoteConfig.FetchAsync...");
    auto* remote = RemoteService(world());
    if (!remote) return;
    platform::Ref<Qor_FirebaseHandler> self(this);
    remote->FetchAsync(0, [self](platform::RemoteConfig::TaskOutcome outcome) {
        if (Qor_FirebaseHandler* h = self.Get()) h->FetchComplete(outcome);
    });
}

// Two results are checked in turn: how the task ended, then what the service says about the last
// fetch. Only when both are good are values activated and stored. The other paths log and stop,
// with no retry scheduled here.
void Qor_FirebaseHandler::FetchComplete(platform::RemoteConfig::TaskOutcome outcome) {
    using Outcome = platform::RemoteConfig::TaskOutcome;
    using Status = platform::RemoteConfig::LastFetchStatus;
    auto& log = world().log;
    if (outcome == Outcome::Canceled) {
        log.Info("KV >> Fetch canceled.");
        return;
    }
    if (outcome == Outcome::Faulted) {
        log.Info("KV >> Fetch encountered an error.");
        return;
    }
    log.Info("KV >> Fetch completed successfully!");
    auto* remote = RemoteService(world());
    if (!remote) return;
    const auto& info = remote->info();
    switch (info.lastFetchStatus) {
    case Status::Success: {
        char when[64];
        std::snprintf(when, sizeof when, "%.3f", info.fetchTime);
        log.Info(std::string("KV >> LastFetchStatus.Success (FetchTime: ") + when + ")");
        platform::Ref<Qor_FirebaseHandler> self(this);
        // Fetched values reach the getters only after activation, so storing waits for this
        // callback. Its bool is ignored: the values are stored whichever way it reports.
        remote->ActivateAsync([self](bool) {
            Qor_FirebaseHandler* h = self.Get();
            if (!h) return;
            h->world().log.Info("KV >> RemoteConfig ActivateAsync completed.");
            // Must precede the call below, which checks this flag and would otherwise return with
            // a warning.
            FetchDataComplete = true;
            h->StoreRemoteValues();
        });
        break;
    }
    case Status::Failure:
        log.Info("KV >> LastFetchStatus.Failure: " +
                 std::string(platform::RemoteConfig::ReasonName(info.lastFetchFailureReason)));
        break;
    case Status::Pending:
        log.Info("KV >> LastFetchStatus.Pending: Fetch still pending.");
        break;
    }
}

// Copies each remote value into its switch and logs the result. It is also registered by name and
// can be called outside the chain, hence the check of both flags before anything is written.
void Qor_FirebaseHandler::StoreRemoteValues() {
    auto& log = world().log;
    log.Info("KV >> StoreRemoteValues() called. Init=" + Bool(isFirebaseRemoteConfigInit) +
             ", Fetch=" + Bool(FetchDataComplete));
    auto* remote = RemoteService(world());
    if (!isFirebaseRemoteConfigInit || !FetchDataComplete || !remote) {
        log.Warning("KV >> Either Firebase isn't initialized or FetchDataComplete is false.");
        return;
    }
    for (const auto& k : RemoteKeys()) {
        // The same field text that registered the default is used for reading, so a key renamed in
        // the scene stays consistent between the two.
        const std::string& name = this->*k.key;
        // The pointer that is set picks the getter: the idle_ad_time entry has number, so GetLong
        // writes Qor_AdIDs::idleAdTime. The revenue multiplier goes through GetString and stays
        // text until RevenueFactor parses it.
        if (k.number) *k.number = remote->GetLong(name);
        if (k.flag) *k.flag = remote->GetBoolean(name);
        if (k.text) *k.text = remote->GetString(name);
    }
    using Q = Qor_AdIDs;
    log.Info("KV >> RemoteConfig Values Loaded:");
    // Width 30 fits the longest label of this block, Ifsend_admob_duplicate_revenue, which has
    // exactly 30 characters and gets no padding.
    auto num = [&](std::string_view label, std::int64_t v) { log.Info(Label(label, 30) + std::to_string(v)); };
    auto flag = [&](std::string_view label, bool v, std::size_t width) { log.Info(Label(label, width) + Bool(v)); };
    num("AppOpenAfterRewardedOccurance", Q::AppOpenAfterRewardedOccurance);
    num("idleAdTime", Q::idleAdTime);
    num("App_open_percent", Q::App_open_percent);
    num("App_open_percent_For_Inter", Q::App_open_percent_For_Inter);
    num("App_open_count", Q::App_open_count);
    num("App_open_count_For_InterCross", Q::App_open_count_For_InterCross);
    num("restartCount", Q::restartCount);
    flag("IfNeedAppOpen", Q::IfNeedAppOpen, 30);
    flag("IfneedBanner", Q::IfneedBanner, 30);
    flag("Ifsend_admob_duplicate_revenue", Q::Ifsend_admob_duplicate_revenue, 30);
    flag("Ifsend_max_duplicate_revenue", Q::Ifsend_max_duplicate_revenue, 30);
    flag("IfUseSmallBanner", Q::IfUseSmallBanner, 30);
    flag("IfUseMRec", Q::IfUseMRec, 30);
    flag("IfUseInetstitial", Q::IfUseInetstitial, 30);
    flag("IfUseAppOpen", Q::IfUseAppOpen, 30);
    num("IntersitialCount", Q::IntersitialCount);
    log.Info(Label("revenue_multiplier", 30) + Q::revenue_multiplier);
    // The slot flags, in the keys' order: show flags, network flags, reward flags.
    const auto& keys = RemoteKeys();
    // Entries 0 to 16 are the general ones logged above; 17 is isFirstIntersitialShow. A general
    // key added to the table must go before the slot flags and raise this number. From here on
    // each entry must be a flag, because its flag pointer is dereferenced without a check.
    for (std::size_t i = 17; i < keys.size(); ++i)
        flag(keys[i].name, *keys[i].flag, 27);
}

// Before initialization neither the event nor the line goes out. Afterwards the line is logged
// even when the analytics service is missing.
void Qor_FirebaseHandler::LogEvent(const std::string& name, const std::string& line) {
    if (!firebaseInitialized) return;
    if (auto* analytics = world().Get<platform::Analytics>()) analytics->LogEvent(name);
    world().log.Info(line);
}

void Qor_FirebaseHandler::DesignEvent(std::string w) {
    LogEvent(w, "FB_Design_" + platform::MaskEventName(w));
}
void Qor_FirebaseHandler::LogEventPlay(std::string w) {
    LogEvent(w, "FB_Play_" + w);
}
void Qor_FirebaseHandler::Analytics_DesignEvent(std::string e) {
    const std::string name = "FB_" + e;
    LogEvent(name, name);
}
void Qor_FirebaseHandler::Analytics_ProgressionEvent_Mode(std::string w, int mode) {
    const std::string name = "FB_" + w + std::to_string(mode);
    LogEvent(name, name);
}
void Qor_FirebaseHandler::Analytics_ProgressionEvent_Level(int mode, int level) {
    const std::string name = "FB__Mode_" + std::to_string(mode) + "_Level_" + std::to_string(level);
    LogEvent(name, name);
}
void Qor_FirebaseHandler::Analytics_ProgressionEvent_GamePlay(std::string word, int mode, int level) {
    const std::string name = "FB_" + word + "Character" + std::to_string(mode) + "Skin" + std::to_string(level);
    LogEvent(name, name);
}
void Qor_FirebaseHandler::Analytics_ProgressionEvent_StartWorking(std::string word, int mode, int level) {
    const std::string name = "FB_" + word + "_Mode_" + std::to_string(mode) + "_Level_" + std::to_string(level);
    LogEvent(name, name);
}
void Qor_FirebaseHandler::Analytics_ProgressionEvent_CheckPoint(std::string word, int mode, int level, int wayPoint,
                                                                int checkPoint) {
    const std::string name = "FB_" + word + "_M_" + std::to_string(mode) + "_L_" + std::to_string(level) + "_W_" +
                             std::to_string(wayPoint) + "_C_" + std::to_string(checkPoint);
    LogEvent(name, name);
}

namespace {
// The arguments of a helper with several, given as one array: a text first when the helper
// takes one (world or word), then whole numbers.
platform::ValueResult ReadEventArgs(const platform::Json& j, bool withText, std::size_t numbers, std::string& text,
                                    std::vector<int>& out) {
    const std::size_t size = numbers + (withText ? 1 : 0);
    if (!j.is_array() || j.size() != size)
        return platform::MakeError("expected an array of " + std::to_string(size) + " values");
    if (withText) {
        if (!j[0].is_string()) return platform::MakeError("expected a text first");
        text = j[0].get<std::string>();
    }
    for (std::size_t i = withText ? 1 : 0; i < size; ++i) {
        if (!j[i].is_number_integer()) return platform::MakeError("expected whole numbers after it");
        out.push_back(j[i].get<int>());
    }
    return {};
}
} // namespace

void Qor_FirebaseHandler::Describe(platform::TypeRegistry& registry) {
    auto b = registry.Register<Qor_FirebaseHandler>("Qor_FirebaseHandler");
    b.Property<platform::Ref<Qor_FirebaseHandler>>(
         "Instance", [](const Qor_FirebaseHandler&) { return Qor_FirebaseHandler::Instance; }, nullptr)
        .Property<bool>(
            "FetchDataComplete", [](const Qor_FirebaseHandler&) { return Qor_FirebaseHandler::FetchDataComplete; },
            nullptr)
        .Field("firebaseInitialized", &Qor_FirebaseHandler::firebaseInitialized)
        .Field("isFirebaseRemoteConfigInit", &Qor_FirebaseHandler::isFirebaseRemoteConfigInit)
        .Property<std::string>(
            "dependencyStatus",
            [](const Qor_FirebaseHandler& h) {
                return std::string(platform::DependencyStatusName(h.dependencyStatus));
            },
            nullptr)
        .Method("initializeFB", &Qor_FirebaseHandler::initializeFB)
        .Method("FetchDataAsync", &Qor_FirebaseHandler::FetchDataAsync)
        .Method("StoreRemoteValues", &Qor_FirebaseHandler::StoreRemoteValues)
        .Method("DesignEvent", &Qor_FirebaseHandler::DesignEvent)
        .Method("LogEventPlay", &Qor_FirebaseHandler::LogEventPlay)
        .Method("Analytics_DesignEvent", &Qor_FirebaseHandler::Analytics_DesignEvent)
        // [world, mode]
        .MethodJson("Analytics_ProgressionEvent_Mode", 1,
                    [](Qor_FirebaseHandler& h, const platform::Json& j) -> platform::ValueResult {
                        std::string w;
                        std::vector<int> n;
                        if (auto err = ReadEventArgs(j, true, 1, w, n)) return err;
                        h.Analytics_ProgressionEvent_Mode(w, n[0]);
                        return {};
                    })
        // [mode, level]
        .MethodJson("Analytics_ProgressionEvent_Level", 1,
                    [](Qor_FirebaseHandler& h, const platform::Json& j) -> platform::ValueResult {
                        std::string none;
                        std::vector<int> n;
                        if (auto err = ReadEventArgs(j, false, 2, none, n)) return err;
                        h.Analytics_ProgressionEvent_Level(n[0], n[1]);
                        return {};
                    })
        // [word, mode, level]
        .MethodJson("Analytics_ProgressionEvent_GamePlay", 1,
                    [](Qor_FirebaseHandler& h, const platform::Json& j) -> platform::ValueResult {
                        std::string w;
                        std::vector<int> n;
                        if (auto err = ReadEventArgs(j, true, 2, w, n)) return err;
                        h.Analytics_ProgressionEvent_GamePlay(w, n[0], n[1]);
                        return {};
                    })
        // [word, mode, level]
        .MethodJson("Analytics_ProgressionEvent_StartWorking", 1,
                    [](Qor_FirebaseHandler& h, const platform::Json& j) -> platform::ValueResult {
                        std::string w;
                        std::vector<int> n;
                        if (auto err = ReadEventArgs(j, true, 2, w, n)) return err;
                        h.Analytics_ProgressionEvent_StartWorking(w, n[0], n[1]);
                        return {};
                    })
        // [word, mode, level, wayPoint, checkPoint]
        .MethodJson("Analytics_ProgressionEvent_CheckPoint", 1,
                    [](Qor_FirebaseHandler& h, const platform::Json& j) -> platform::ValueResult {
                        std::string w;
                        std::vector<int> n;
                        if (auto err = ReadEventArgs(j, true, 4, w, n)) return err;
                        h.Analytics_ProgressionEvent_CheckPoint(w, n[0], n[1], n[2], n[3]);
                        return {};
                    })
        .Method("RewardedVideoComppleteEvent", &Qor_FirebaseHandler::RewardedVideoComppleteEvent)
        .Method("OnRewardedVideoDisplayEvent", &Qor_FirebaseHandler::OnRewardedVideoDisplayEvent);
    // The key names are fields a scene may set, like the rest.
    for (const auto& k : RemoteKeys())
        b.Field(k.name, k.key);
    // The switches the handler stores, read-only: "Qor_AdIDs.IfUseMRec". A scene setting them
    // would change every later scene's ads, even from a duplicate handler that destroys itself.
    using H = Qor_FirebaseHandler;
    for (const auto& s : Qor_AdIDs::Switches()) {
        const std::string name = std::string("Qor_AdIDs.") + s.name;
        if (auto* flag = std::get_if<bool*>(&s.field))
            b.Property<bool>(
                name, [p = *flag](const H&) { return *p; }, nullptr);
        else if (auto* number = std::get_if<std::int64_t*>(&s.field))
            b.Property<std::int64_t>(
                name, [p = *number](const H&) { return *p; }, nullptr);
        else if (auto* text = std::get_if<std::string*>(&s.field))
            b.Property<std::string>(
                name, [p = *text](const H&) { return *p; }, nullptr);
    }
}

} // namespace game
