#pragma once

#include <nlohmann/json.hpp>

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace platform {

class Log;
class ServiceMailbox;

// Appends one JSON object per line to a file in the data directory. Each line lands whole or
// not at all: a write that the disk or a file-size limit cuts short is taken back, so the file
// always parses line by line. Only a regular file is written (never a pipe, a device or a
// folder, which could block the game or swallow the lines). A line that cannot be written is
// dropped and the game goes on; the first such failure is told to onFailure, once. Safe to
// call from any thread; onFailure runs on the caller's.
class JsonLinesFile {
public:
    using FailureReport = std::function<void(const std::string& why)>;
    explicit JsonLinesFile(std::filesystem::path file, FailureReport onFailure = {});
    ~JsonLinesFile();
    JsonLinesFile(const JsonLinesFile&) = delete;
    JsonLinesFile& operator=(const JsonLinesFile&) = delete;

    // False when the line was dropped.
    bool Append(const nlohmann::ordered_json& line);
    const std::filesystem::path& file() const { return path; }
    std::size_t linesDropped() const;

private:
    bool OpenLocked(std::string& why);
    void FailLocked(const std::string& why);

    std::filesystem::path path;
    FailureReport report;
    mutable std::mutex lock;
    int fd = -1;
    bool opened = false;
    bool reported = false;
    std::size_t dropped = 0;
};

// The answer of the analytics dependency check.
enum class DependencyStatus {
    Available,
    UnavailableDisabled,
    UnavailableInvalid,
    UnavailableMissing,
    UnavailablePermission,
    UnavailableUpdateRequired,
    UnavailableUpdating,
    UnavailableOther
};
std::string_view DependencyStatusName(DependencyStatus s);
std::optional<DependencyStatus> DependencyStatusFromName(std::string_view name);

// One event parameter: a text or a floating-point value.
struct AnalyticsParam {
    std::string name;
    std::variant<std::string, double> value;
};

// The analytics service: the dependency check (answering at a frame boundary with the
// configured status, "available" unless set otherwise), collection on or off, and events with
// parameters, appended to <data dir>/analytics.jsonl and handed to the observer (the trace).
class Analytics {
public:
    // A failed write to the events file is logged, once.
    Analytics(ServiceMailbox& mailbox, const std::filesystem::path& dataDir, Log& log);

    void SetDependencyStatus(DependencyStatus s) { dependencies = s; }
    void CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> onAnswer);

    void SetAnalyticsCollectionEnabled(bool on) { collecting = on; }
    bool collectionEnabled() const { return collecting; }
    // Dropped while collection is off.
    void LogEvent(std::string_view name, const std::vector<AnalyticsParam>& params = {});
    std::size_t eventsLogged() const { return logged; }

    using Observer = std::function<void(const std::string& name, const nlohmann::ordered_json& params)>;
    void SetObserver(Observer o) { observer = std::move(o); }

private:
    ServiceMailbox& box;
    std::unique_ptr<JsonLinesFile> file;
    DependencyStatus dependencies = DependencyStatus::Available;
    bool collecting = true;
    std::size_t logged = 0;
    Observer observer;
};

// The ad-revenue reporting client: one report per paid impression (monetisation network,
// mediation network, revenue, currency, extra text parameters), appended to
// <data dir>/ad-revenue.jsonl and handed to the observer.
class AdRevenueClient {
public:
    enum class MediationNetwork { ApplovinMax, GoogleAdMob };
    // A failed write to the reports file is logged, once.
    AdRevenueClient(const std::filesystem::path& dataDir, Log& log);

    void LogAdRevenue(std::string_view monetizationNetwork, MediationNetwork mediation, double revenue,
                      std::string_view currency, const std::map<std::string, std::string>& extra);
    std::size_t reports() const { return reported; }

    using Observer = std::function<void(const nlohmann::ordered_json& report)>;
    void SetObserver(Observer o) { observer = std::move(o); }

private:
    std::unique_ptr<JsonLinesFile> file;
    std::size_t reported = 0;
    Observer observer;
};

} // namespace platform
