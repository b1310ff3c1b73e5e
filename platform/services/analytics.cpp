/*
 * Turns analytics events and ad-revenue reports into JSON, appends each as one line to a file and
 * then hands the same data to an observer. An empty data directory leaves the file out, while
 * counting and observing go on. The dependency check takes another path: its answer is posted to
 * the mailbox and arrives later.
 */
#include "platform/services/analytics.h"

#include "platform/services/service_mailbox.h"

#include <array>
#include <cmath>

namespace platform {

namespace {
// Indexed by the enum's numeric value in both directions, so the order here must match
// DependencyStatus.
constexpr std::array<std::string_view, 8> STATUS_NAMES{
    "Available",           "UnavailableDisabled",   "UnavailableInvalid",
    "UnavailableMissing",  "UnavailablePermission", "UnavailableUpdateRequired",
    "UnavailableUpdating", "UnavailableOther"};
constexpr double CHECK_SECONDS = 0.1;

// JSON has no infinities or NaN: such a value is written as null.
nlohmann::ordered_json Number(double v) {
    return std::isfinite(v) ? nlohmann::ordered_json(v) : nullptr;
}
} // namespace

std::string_view DependencyStatusName(DependencyStatus s) {
    return STATUS_NAMES[static_cast<std::size_t>(s)];
}
std::optional<DependencyStatus> DependencyStatusFromName(std::string_view name) {
    for (std::size_t i = 0; i < STATUS_NAMES.size(); ++i)
        if (STATUS_NAMES[i] == name) return static_cast<DependencyStatus>(i);
    return std::nullopt;
}

void JsonLinesFile::Append(const nlohmann::ordered_json& line) {
    std::lock_guard<std::mutex> guard(lock);
    if (!opened) {
        // Set before the attempt, so a failed open is not retried: the stream stays failed and
        // later lines are dropped below.
        opened = true;
        out.open(path, std::ios::binary | std::ios::app);
    }
    if (!out) return;
    // Indent -1 keeps the object on one line. The replace handler swaps invalid UTF-8 for a
    // replacement character, where the default would throw.
    out << line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) << '\n';
    out.flush();
}

Analytics::Analytics(ServiceMailbox& mailbox, const std::filesystem::path& dataDir) : box(mailbox) {
    if (!dataDir.empty()) file.emplace(dataDir / "analytics.jsonl");
}

void Analytics::CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> onAnswer) {
    // Copied at the call, so changing the status while the answer is pending does not alter that
    // answer.
    const DependencyStatus answer = dependencies;
    box.Post(CHECK_SECONDS, [answer, onAnswer = std::move(onAnswer)] {
        if (onAnswer) onAnswer(answer);
    });
}

void Analytics::LogEvent(std::string_view name, const std::vector<AnalyticsParam>& params) {
    if (!collecting) return;
    ++logged;
    nlohmann::ordered_json p = nlohmann::ordered_json::object();
    for (const auto& param : params) {
        // A repeated parameter name overwrites the earlier value, since both go to the same key.
        if (const auto* s = std::get_if<std::string>(&param.value))
            p[param.name] = *s;
        else
            p[param.name] = Number(std::get<double>(param.value));
    }
    if (file) file->Append(nlohmann::ordered_json{{"t", box.now()}, {"name", std::string(name)}, {"params", p}});
    if (observer) observer(std::string(name), p);
}

AdRevenueClient::AdRevenueClient(const std::filesystem::path& dataDir) {
    if (!dataDir.empty()) file.emplace(dataDir / "ad-revenue.jsonl");
}

void AdRevenueClient::LogAdRevenue(std::string_view monetizationNetwork, MediationNetwork mediation, double revenue,
                                   std::string_view currency, const std::map<std::string, std::string>& extra) {
    // Counts reports made, whether or not a file or observer receives them.
    ++reported;
    nlohmann::ordered_json line{
        {"monetizationNetwork", std::string(monetizationNetwork)},
        {"mediationNetwork", mediation == MediationNetwork::ApplovinMax ? "ApplovinMax" : "GoogleAdMob"},
        {"revenue", Number(revenue)},
        {"currency", std::string(currency)},
        {"extra", extra}};
    if (file) file->Append(line);
    if (observer) observer(line);
}

} // namespace platform
