#include "platform/services/remote_config.h"

#include "platform/services/bounded_http_get.h"
#include "platform/services/device.h"
#include "platform/services/remote_config_document.h"
#include "platform/services/service_mailbox.h"

#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <mutex>
#include <thread>

namespace platform {

namespace {

using Clock = std::chrono::steady_clock;

// How long quitting, a scene change or a fetch past its deadline waits for the worker to notice
// that its connection was cut; a worker still busy then (a name lookup cannot be interrupted) is
// left to end on its own.
constexpr std::chrono::milliseconds GIVE_UP_WAIT{500};

Clock::duration Seconds(double s) {
    return std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(s));
}

// "10", "2.5": seconds for a reason text.
std::string FormatSeconds(double s) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", s);
    return text;
}

} // namespace

// The fetch in flight: the worker thread fills in the result and the main thread takes it. A
// watchdog cuts the connection at the deadline, whatever stage the request is in; cutting it
// through a copy of the socket's descriptor reaches the socket the HTTP client uses without
// ever touching a descriptor number that it has closed and the process may have reused.
struct RemoteConfig::Job {
    std::thread thread, watchdog;
    std::mutex lock;
    std::condition_variable doneSignal;
    Clock::time_point deadline;
    bool done = false;
    bool ok = false;
    bool cut = false;     // the connection was cut (deadline or shutdown)
    bool overdue = false; // ... because the deadline passed
    int socketCopy = -1;
    std::string why;
    std::map<std::string, Value> values;

    // Called with lock held.
    void CutConnection() {
        cut = true;
        if (socketCopy >= 0) ::shutdown(socketCopy, SHUT_RDWR);
        doneSignal.notify_all();
    }
    void Cut() {
        std::lock_guard<std::mutex> guard(lock);
        CutConnection();
    }
    void Watch() {
        std::unique_lock<std::mutex> guard(lock);
        if (!doneSignal.wait_until(guard, deadline, [this] { return done || cut; })) {
            overdue = true;
            CutConnection();
        }
    }
    // The client's socket, each time it makes one (one per address it tries).
    void Adopt(int socket) {
        std::lock_guard<std::mutex> guard(lock);
        if (socketCopy >= 0) ::close(socketCopy);
        socketCopy = ::fcntl(socket, F_DUPFD_CLOEXEC, 0);
        if (cut && socketCopy >= 0) ::shutdown(socketCopy, SHUT_RDWR);
    }
    void ReleaseSocket() {
        std::lock_guard<std::mutex> guard(lock);
        if (socketCopy >= 0) ::close(socketCopy);
        socketCopy = -1;
    }
    // Waits until the worker is done, at most until the given time; true when it is.
    bool WaitDone(Clock::time_point until) {
        std::unique_lock<std::mutex> guard(lock);
        return doneSignal.wait_until(guard, until, [this] { return done; });
    }
    // Joins the threads when the worker is done, or leaves them to end on their own.
    void Release(bool workerDone) {
        if (watchdog.joinable()) watchdog.join(); // it only waits on the signal: never long
        if (!thread.joinable()) return;
        if (workerDone)
            thread.join();
        else
            thread.detach();
    }
};

RemoteConfig::RemoteConfig(World& owner, ServiceMailbox& mailbox) : world(owner), box(mailbox) {}

RemoteConfig::~RemoteConfig() {
    // Quitting or leaving the world never waits on the network: the connection is cut and the
    // worker, which holds only its own job, gets a short moment to notice.
    if (!worker) return;
    worker->Cut();
    worker->Release(worker->WaitDone(Clock::now() + GIVE_UP_WAIT));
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
    // The deadline covers the whole request: name lookup, connect, status line, headers, body.
    job->deadline = Clock::now() + Seconds(lim.totalSeconds);
    job->watchdog = std::thread([job] { job->Watch(); });
    job->thread = std::thread([job, url, lim, types = std::move(types)] {
        HttpGetHooks hooks;
        hooks.onSocket = [&job](int socket) { job->Adopt(socket); };
        hooks.whyCut = [&job, &lim]() -> std::string {
            std::lock_guard<std::mutex> guard(job->lock);
            if (job->overdue) return "the answer took longer than " + FormatSeconds(lim.totalSeconds) + " s";
            if (job->cut) return "the fetch was given up";
            return {};
        };
        HttpGetResult got = BoundedHttpGet(url, {lim.connectSeconds, lim.readSeconds, lim.maxBodyBytes}, hooks);
        job->ReleaseSocket();
        RemoteConfigDocument doc;
        if (got.ok)
            doc = ParseRemoteConfigDocument(got.body, types);
        else
            doc.why = std::move(got.why);
        std::lock_guard<std::mutex> guard(job->lock);
        job->ok = doc.ok;
        job->why = std::move(doc.why);
        job->values = std::move(doc.values);
        job->done = true;
        job->doneSignal.notify_all();
    });
}

void RemoteConfig::WaitForFetch() {
    if (!worker) return;
    // The watchdog cuts the connection at the deadline; a worker that still has no answer a
    // moment later is given up on in AfterLateUpdate.
    (void)worker->WaitDone(worker->deadline + GIVE_UP_WAIT);
}

void RemoteConfig::AfterLateUpdate() {
    if (!worker) return;
    if (holdClock) WaitForFetch();
    // Never in the frame that started the fetch, so a fast answer and a slow one arrive alike.
    if (world.frameCount() <= workerFrame) return;
    std::shared_ptr<Job> job = worker;
    bool done = false;
    {
        std::lock_guard<std::mutex> guard(job->lock);
        done = job->done;
    }
    if (!done) {
        if (Clock::now() < job->deadline + GIVE_UP_WAIT) return;
        // Past the deadline and the connection cut, yet the worker is still stuck (a name
        // lookup): the fetch fails now and the worker ends on its own.
        job->Cut();
        job->Release(false);
        worker.reset();
        Finish(false, {}, "the answer took longer than " + FormatSeconds(limits.totalSeconds) + " s");
        return;
    }
    job->Release(true);
    worker.reset();
    Finish(job->ok, std::move(job->values), std::move(job->why));
}

void RemoteConfig::Finish(bool ok, std::map<std::string, Value> values, std::string why) {
    // Moved to a local first, because the callback may call FetchAsync, which assigns pendingDone
    // again.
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

// Replaces active as a whole, so a key missing from the newest document falls back to its default.
// A second call with no new fetch in between reports false.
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

// The pointer leads into one of the maps and holds until that map is next replaced.
const RemoteConfig::Value* RemoteConfig::Find(std::string_view key) const {
    if (auto it = active.find(key); it != active.end()) return &it->second;
    if (auto it = defaults.find(key); it != defaults.end()) return &it->second;
    return nullptr;
}

// A boolean reads as 1 or 0. Text is not parsed, so "42" gives 0, the same as a missing key.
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

// Converts whatever type is held, so 42 reads as "42"; a missing key gives an empty string.
std::string RemoteConfig::GetString(std::string_view key) const {
    const Value* v = Find(key);
    if (!v) return {};
    if (auto* s = std::get_if<std::string>(v)) return *s;
    if (auto* i = std::get_if<std::int64_t>(v)) return std::to_string(*i);
    return std::get<bool>(*v) ? "true" : "false";
}

} // namespace platform
