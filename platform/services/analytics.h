#pragma once

#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace platform {

class ServiceMailbox;

// Appends one JSON object per line to a file in the data directory; a file that cannot be
// opened drops the lines (the game goes on). Safe to call from any thread.
class JsonLinesFile {
public:
    explicit JsonLinesFile(std::filesystem::path file) : path(std::move(file)) {}
    void Append(const nlohmann::ordered_json& line);
    const std::filesystem::path& file() const { return path; }

private:
    std::filesystem::path path;
    std::mutex lock;
    std::ofstream out;
    bool opened = false;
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
    Analytics(ServiceMailbox& mailbox, const std::filesystem::path& dataDir);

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
    std::optional<JsonLinesFile> file;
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
    explicit AdRevenueClient(const std::filesystem::path& dataDir);

    void LogAdRevenue(std::string_view monetizationNetwork, MediationNetwork mediation, double revenue,
                      std::string_view currency, const std::map<std::string, std::string>& extra);
    std::size_t reports() const { return reported; }

    using Observer = std::function<void(const nlohmann::ordered_json& report)>;
    void SetObserver(Observer o) { observer = std::move(o); }

private:
    std::optional<JsonLinesFile> file;
    std::size_t reported = 0;
    Observer observer;
};

} // namespace platform
