#include "platform/services/analytics.h"

#include "platform/core/log.h"
#include "platform/services/service_mailbox.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cmath>
#include <cstring>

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

JsonLinesFile::JsonLinesFile(std::filesystem::path file, FailureReport onFailure)
    : path(std::move(file)), report(std::move(onFailure)) {}

JsonLinesFile::~JsonLinesFile() {
    if (fd >= 0) ::close(fd);
}

std::size_t JsonLinesFile::linesDropped() const {
    std::lock_guard<std::mutex> guard(lock);
    return dropped;
}

bool JsonLinesFile::OpenLocked(std::string& why) {
    // Looked at before opening, so that opening a pipe or a device has no effect of its own;
    // looked at again after, in case the name changed in between. O_NONBLOCK keeps a pipe with
    // no reader from blocking the open.
    struct stat st {};
    if (::lstat(path.c_str(), &st) == 0 &&
        (S_ISLNK(st.st_mode) ? ::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode) : !S_ISREG(st.st_mode))) {
        why = "it is not a regular file, or a link to one";
        return false;
    }
    fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NONBLOCK, 0644);
    if (fd < 0) {
        why = std::strerror(errno);
        return false;
    }
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        fd = -1;
        why = "it is not a regular file";
        return false;
    }
    return true;
}

void JsonLinesFile::FailLocked(const std::string& why) {
    ++dropped;
    if (reported) return;
    reported = true;
    if (report) report("cannot write " + path.string() + " (" + why + "); its lines are dropped");
}

bool JsonLinesFile::Append(const nlohmann::ordered_json& line) {
    const std::string text = line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + '\n';
    std::lock_guard<std::mutex> guard(lock);
    if (!opened) {
        opened = true;
        std::string why;
        if (!OpenLocked(why)) {
            FailLocked(why);
            return false;
        }
    }
    if (fd < 0) {
        ++dropped;
        return false;
    }
    const off_t start = ::lseek(fd, 0, SEEK_END);
    std::size_t written = 0;
    while (written < text.size()) {
        const ssize_t n = ::write(fd, text.data() + written, text.size() - written);
        if (n > 0) {
            written += static_cast<std::size_t>(n);
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        // A full disk (ENOSPC), a file-size limit (EFBIG) or a failing device: take back the part
        // that made it, so the file ends on a whole line.
        const std::string why = n < 0 ? std::strerror(errno) : "nothing was written";
        if (start >= 0 && written > 0 && ::ftruncate(fd, start) != 0) {
            // The cut line stays; later lines would start after it on the same line.
            ::close(fd);
            fd = -1;
        }
        FailLocked(why);
        return false;
    }
    return true;
}

Analytics::Analytics(ServiceMailbox& mailbox, const std::filesystem::path& dataDir, Log& log) : box(mailbox) {
    if (!dataDir.empty())
        file = std::make_unique<JsonLinesFile>(dataDir / "analytics.jsonl",
                                               [&log](const std::string& why) { log.Warning("analytics: " + why); });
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

AdRevenueClient::AdRevenueClient(const std::filesystem::path& dataDir, Log& log) {
    if (!dataDir.empty())
        file = std::make_unique<JsonLinesFile>(dataDir / "ad-revenue.jsonl",
                                               [&log](const std::string& why) { log.Warning("ad revenue: " + why); });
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
