#include "platform/services/remote_config.h"

#include "platform/core/json_input.h"
#include "platform/services/device.h"
#include "platform/services/service_mailbox.h"

#include <httplib.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace platform {

namespace {

using Clock = std::chrono::steady_clock;

std::pair<time_t, time_t> SecondsAndMicros(double s) {
    const auto whole = static_cast<time_t>(s);
    return {whole, static_cast<time_t>((s - static_cast<double>(whole)) * 1e6)};
}

std::string_view TypeOf(const RemoteConfig::Value& v) {
    if (std::holds_alternative<std::int64_t>(v)) return "a whole number";
    if (std::holds_alternative<bool>(v)) return "a boolean";
    return "a text";
}

} // namespace

// The fetch in flight: the worker thread fills in the result and the main thread takes it.
struct RemoteConfig::Job {
    std::thread thread;
    std::mutex lock;
    std::condition_variable doneSignal;
    bool done = false;
    bool ok = false;
    std::string why;
    std::map<std::string, Value> values;
};

RemoteConfig::RemoteConfig(World& owner, ServiceMailbox& mailbox) : world(owner), box(mailbox) {}

RemoteConfig::~RemoteConfig() {
    // The limits bound the wait: a stalled server is given up on at its time-out.
    if (worker && worker->thread.joinable()) worker->thread.join();
}

std::string_view RemoteConfig::StatusName(LastFetchStatus s) {
    switch (s) {
    case LastFetchStatus::Success:
        return "Success";
    case LastFetchStatus::Failure:
        return "Failure";
    case LastFetchStatus::Pending:
        break;
    }
    return "Pending";
}

std::string_view RemoteConfig::ReasonName(FetchFailureReason r) {
    switch (r) {
    case FetchFailureReason::Invalid:
        return "Invalid";
    case FetchFailureReason::Throttled:
        return "Throttled";
    case FetchFailureReason::Error:
        break;
    }
    return "Error";
}

void RemoteConfig::SetDefaultsAsync(std::map<std::string, Value> values, std::function<void()> done) {
    defaults.clear();
    for (auto& [k, v] : values)
        defaults.emplace(k, std::move(v));
    box.Post(0, [done = std::move(done)] {
        if (done) done();
    });
}

void RemoteConfig::FetchAsync(double /*cacheAgeSeconds*/, std::function<void(TaskOutcome)> done) {
    if (worker) {
        // One fetch at a time: a second request while one is out is refused as throttled.
        box.Post(0, [done = std::move(done)] {
            if (done) done(TaskOutcome::Faulted);
        });
        last.lastFetchStatus = LastFetchStatus::Failure;
        last.lastFetchFailureReason = FetchFailureReason::Throttled;
        last.failureDetail = "a fetch is already in flight";
        world.log.Warning("remote config: fetch refused: a fetch is already in flight");
        return;
    }
    pendingDone = std::move(done);
    auto job = std::make_shared<Job>();
    worker = job;
    workerFrame = world.frameCount();

    if (address.empty()) {
        std::lock_guard<std::mutex> guard(job->lock);
        job->done = true;
        job->why = "no remote-config address is configured";
        return;
    }
    // With no network there is nothing to ask: the fetch fails and the defaults stand.
    if (const auto* device = world.Get<Device>();
        device && device->internetReachability() == NetworkReachability::NotReachable) {
        std::lock_guard<std::mutex> guard(job->lock);
        job->done = true;
        job->why = "the device is offline";
        return;
    }
    // What the worker needs, copied: it never touches the service itself.
    std::map<std::string, Value> types(defaults.begin(), defaults.end());
    const std::string url = address;
    const Limits lim = limits;
    job->thread = std::thread([job, url, lim, types = std::move(types)] {
        std::string why;
        std::map<std::string, Value> values;
        bool ok = false;
        do {
            // "scheme://host[:port]" and the path after it.
            const auto schemeEnd = url.find("://");
            if (schemeEnd == std::string::npos ||
                (url.compare(0, schemeEnd, "http") != 0 && url.compare(0, schemeEnd, "https") != 0)) {
                why = "the address is not an http or https URL";
                break;
            }
            const auto pathStart = url.find('/', schemeEnd + 3);
            const std::string origin = pathStart == std::string::npos ? url : url.substr(0, pathStart);
            const std::string path = pathStart == std::string::npos ? "/" : url.substr(pathStart);
            httplib::Client client(origin);
            if (!client.is_valid()) {
                why = "the address cannot be used";
                break;
            }
            auto [cs, cu] = SecondsAndMicros(lim.connectSeconds);
            auto [rs, ru] = SecondsAndMicros(lim.readSeconds);
            client.set_connection_timeout(cs, cu);
            client.set_read_timeout(rs, ru);
            client.set_write_timeout(rs, ru);
            client.set_follow_location(false);
            client.set_keep_alive(false);
            std::string body;
            bool tooBig = false, overdue = false;
            const auto deadline = Clock::now() + std::chrono::duration_cast<Clock::duration>(
                                                     std::chrono::duration<double>(lim.totalSeconds));
            int status = 0;
            auto result = client.Get(
                path, httplib::Headers{{"Accept", "application/json"}},
                [&](const httplib::Response& r) {
                    status = r.status;
                    return r.status == 200; // anything else is not read
                },
                [&](const char* data, std::size_t n) {
                    if (Clock::now() > deadline) {
                        overdue = true;
                        return false;
                    }
                    if (body.size() + n > lim.maxBodyBytes) {
                        tooBig = true;
                        return false;
                    }
                    body.append(data, n);
                    return true;
                });
            if (tooBig) {
                why = "the answer is larger than " + std::to_string(lim.maxBodyBytes) + " bytes";
                break;
            }
            if (overdue) {
                why = "the answer took longer than " + std::to_string(lim.totalSeconds) + " s";
                break;
            }
            if (status >= 300 && status < 400) {
                why = "the server redirected (status " + std::to_string(status) + "); redirects are not followed";
                break;
            }
            if (status != 0 && status != 200) {
                why = "the server answered with status " + std::to_string(status);
                break;
            }
            if (!result) {
                why = "the request failed: " + httplib::to_string(result.error());
                break;
            }
            if (const auto& headers = result->headers; headers.count("Content-Length")) {
                const std::string& declared = headers.find("Content-Length")->second;
                if (declared != std::to_string(body.size())) {
                    why = "the answer was cut short (" + std::to_string(body.size()) + " of " + declared + " bytes)";
                    break;
                }
            }
            nlohmann::json doc;
            std::string pointer, error;
            if (!ParseInputJson(body, doc, pointer, error)) {
                why = "the answer is not JSON: " + error;
                break;
            }
            if (!doc.is_object()) {
                why = "the answer is not a JSON object";
                break;
            }
            bool bad = false;
            for (auto it = doc.begin(); it != doc.end() && !bad; ++it) {
                auto known = types.find(it.key());
                if (known == types.end()) continue; // keys the game does not know are left alone
                const auto& v = it.value();
                if (std::holds_alternative<std::int64_t>(known->second) && v.is_number_integer()) {
                    values[it.key()] = v.is_number_unsigned() && v.get<std::uint64_t>() > INT64_MAX
                                           ? INT64_MAX
                                           : v.get<std::int64_t>();
                } else if (std::holds_alternative<bool>(known->second) && v.is_boolean()) {
                    values[it.key()] = v.get<bool>();
                } else if (std::holds_alternative<std::string>(known->second) && v.is_string()) {
                    values[it.key()] = v.get<std::string>();
                } else {
                    why = "\"" + it.key() + "\" must be " + std::string(TypeOf(known->second)) + ", got " +
                          std::string(v.type_name());
                    bad = true;
                }
            }
            if (bad) break;
            ok = true;
        } while (false);
        std::lock_guard<std::mutex> guard(job->lock);
        job->ok = ok;
        job->why = std::move(why);
        job->values = std::move(values);
        job->done = true;
        job->doneSignal.notify_all();
    });
}

void RemoteConfig::WaitForFetch() {
    if (!worker) return;
    std::unique_lock<std::mutex> guard(worker->lock);
    worker->doneSignal.wait(guard, [this] { return worker->done; });
}

void RemoteConfig::AfterLateUpdate() {
    if (!worker) return;
    if (holdClock) WaitForFetch();
    // Never in the frame that started the fetch, so a fast answer and a slow one arrive alike.
    if (world.frameCount() <= workerFrame) return;
    std::shared_ptr<Job> job = worker;
    {
        std::lock_guard<std::mutex> guard(job->lock);
        if (!job->done) return;
    }
    if (job->thread.joinable()) job->thread.join();
    worker.reset();
    Finish(job->ok, std::move(job->values), std::move(job->why));
}

void RemoteConfig::Finish(bool ok, std::map<std::string, Value> values, std::string why) {
    auto done = std::move(pendingDone);
    pendingDone = nullptr;
    if (!ok) {
        last.lastFetchStatus = LastFetchStatus::Failure;
        last.lastFetchFailureReason = FetchFailureReason::Error;
        last.failureDetail = why;
        world.log.Warning("remote config: fetch failed: " + why);
        if (done) done(TaskOutcome::Faulted);
        return;
    }
    fetched.clear();
    for (auto& [k, v] : values)
        fetched.emplace(k, std::move(v));
    hasFetched = true;
    last.lastFetchStatus = LastFetchStatus::Success;
    last.failureDetail.clear();
    last.fetchTime = world.time().unscaledTimeExact();
    if (done) done(TaskOutcome::Completed);
}

void RemoteConfig::ActivateAsync(std::function<void(bool)> done) {
    const bool changed = hasFetched;
    if (hasFetched) {
        active = fetched;
        hasFetched = false;
    }
    box.Post(0, [done = std::move(done), changed] {
        if (done) done(changed);
    });
}

const RemoteConfig::Value* RemoteConfig::Find(std::string_view key) const {
    if (auto it = active.find(key); it != active.end()) return &it->second;
    if (auto it = defaults.find(key); it != defaults.end()) return &it->second;
    return nullptr;
}

std::int64_t RemoteConfig::GetLong(std::string_view key) const {
    const Value* v = Find(key);
    if (!v) return 0;
    if (auto* i = std::get_if<std::int64_t>(v)) return *i;
    if (auto* b = std::get_if<bool>(v)) return *b ? 1 : 0;
    return 0;
}

bool RemoteConfig::GetBoolean(std::string_view key) const {
    const Value* v = Find(key);
    if (!v) return false;
    if (auto* b = std::get_if<bool>(v)) return *b;
    if (auto* i = std::get_if<std::int64_t>(v)) return *i != 0;
    return false;
}

std::string RemoteConfig::GetString(std::string_view key) const {
    const Value* v = Find(key);
    if (!v) return {};
    if (auto* s = std::get_if<std::string>(v)) return *s;
    if (auto* i = std::get_if<std::int64_t>(v)) return std::to_string(*i);
    return std::get<bool>(*v) ? "true" : "false";
}

} // namespace platform
