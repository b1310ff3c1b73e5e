#pragma once

#include "platform/core/world.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace platform {

class ServiceMailbox;

// Remote config: typed defaults, a fetch of one JSON object of keys to values over HTTP from a
// configured address, activation of what was fetched, typed reads, and the last fetch's status,
// failure reason and time.
//
// The fetch runs on a worker thread with connect and read time-outs, an overall deadline and a
// body size limit; its result is handed to the main thread at a frame boundary, never sooner
// than the frame after the fetch started. A document that is not a JSON object, a value whose
// type differs from its key's default, a redirect, a status other than 200, a stalled server,
// an oversized or truncated body, no address at all, or a device with no network: the fetch
// fails with a reason (one log line), nothing is fetched, and the values stay as they were.
class RemoteConfig : public WorldService {
public:
    using Value = std::variant<std::int64_t, bool, std::string>;
    enum class TaskOutcome { Completed, Canceled, Faulted };
    enum class LastFetchStatus { Success, Failure, Pending };
    enum class FetchFailureReason { Invalid, Throttled, Error };
    struct Limits {
        double connectSeconds = 3;
        double readSeconds = 5;
        double totalSeconds = 10; // a server trickling bytes is cut off here
        std::size_t maxBodyBytes = 64 * 1024;
    };
    struct Info {
        LastFetchStatus lastFetchStatus = LastFetchStatus::Pending;
        FetchFailureReason lastFetchFailureReason = FetchFailureReason::Invalid;
        std::string failureDetail; // why the last fetch failed, in words
        double fetchTime = 0;      // unscaled run seconds of the last successful fetch
    };

    RemoteConfig(World& owner, ServiceMailbox& mailbox);
    ~RemoteConfig() override;

    // "http://host[:port][/path]" or https; empty: no address (every fetch fails at once).
    void SetAddress(std::string url) { address = std::move(url); }
    const std::string& configuredAddress() const { return address; }
    void SetLimits(Limits l) { limits = l; }
    // Holding: the world's frame waits for an in-flight fetch (the headless runner, which
    // keeps runs reproducible); otherwise the game runs on while the fetch is out.
    void SetHoldClock(bool on) { holdClock = on; }

    void SetDefaultsAsync(std::map<std::string, Value> values, std::function<void()> done);
    void FetchAsync(double cacheAgeSeconds, std::function<void(TaskOutcome)> done);
    void ActivateAsync(std::function<void(bool activated)> done);

    std::int64_t GetLong(std::string_view key) const;
    bool GetBoolean(std::string_view key) const;
    std::string GetString(std::string_view key) const;
    const Info& info() const { return last; }
    bool fetchInFlight() const { return worker != nullptr; }

    // Waits (blocking) until an in-flight fetch has its answer; bounded by the limits.
    void WaitForFetch();
    // Hands a finished fetch to the game.
    void AfterLateUpdate() override;

    static std::string_view StatusName(LastFetchStatus s);
    static std::string_view ReasonName(FetchFailureReason r);

private:
    struct Job;
    void Finish(bool ok, std::map<std::string, Value> values, std::string why);
    const Value* Find(std::string_view key) const;

    World& world;
    ServiceMailbox& box;
    std::string address;
    Limits limits;
    bool holdClock = false;
    std::map<std::string, Value, std::less<>> defaults, fetched, active;
    bool hasFetched = false;
    Info last;
    std::shared_ptr<Job> worker;
    std::uint64_t workerFrame = 0;
    std::function<void(TaskOutcome)> pendingDone;
};

} // namespace platform
