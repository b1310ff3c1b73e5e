#include "platform/services/device.h"

#include "platform/core/world.h"
#include "platform/services/url_rules.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <fstream>
#include <spawn.h>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace platform {

Device::Device(World& owner) : world(owner) {}

Device::~Device() {
    // The probe uses this object's members, so it is joined before they go. Openers still running
    // are not waited for.
    StopProbe();
    ReapOpeners(false);
}

void Device::FollowMachineReachability(double intervalSeconds, const std::filesystem::path& routeFile,
                                       const std::filesystem::path& netDir) {
    FollowMachineReachability(std::make_unique<LinuxRouteProbe>(routeFile, netDir), intervalSeconds);
}

void Device::FollowMachineReachability(std::unique_ptr<NetworkProbe> source, double intervalSeconds) {
    StopProbe();
    probeSource = std::move(source);
    machineState = static_cast<int>(probeSource->Read());
    reachability = static_cast<NetworkReachability>(machineState.load());
    followMachine = true;
    probeStop = false;
    const auto interval = std::chrono::duration<double>(std::max(0.05, intervalSeconds));
    probe = std::thread([this, interval, source = probeSource] {
        std::unique_lock lock(probeMutex);
        while (!probeWake.wait_for(lock, interval, [this] { return probeStop; })) {
            lock.unlock();
            machineState = static_cast<int>(source->Read());
            lock.lock();
        }
    });
}

bool Device::LatchMachineReachability() {
    // After SetReachability the probe may still run, but its readings are ignored here.
    if (!followMachine) return false;
    const auto now = static_cast<NetworkReachability>(machineState.load());
    const bool changed = now != reachability;
    reachability = now;
    return changed;
}

void Device::StopProbe() {
    if (!probe.joinable()) return;
    {
        std::lock_guard lock(probeMutex);
        // Set under the mutex so the notification cannot slip between the probe's test and its
        // sleep.
        probeStop = true;
    }
    probeWake.notify_all();
    probe.join();
}

void Device::Quit() {
    if (!quitFlag) world.log.Info("quit requested");
    quitFlag = true;
}

void Device::OpenURL(std::string_view url) {
    if (!IsOpenableUrl(url)) {
        world.log.Warning("OpenURL refused \"" + std::string(url) + "\": only http and https links are opened");
        return;
    }
    std::string link(url);
    if (linkSink) {
        linkSink(link);
        return;
    }
    if (urlOpener) {
        std::string why;
        if (!urlOpener(link, why)) world.log.Warning("OpenURL could not open \"" + link + "\": " + why);
        return;
    }
    ReapOpeners(false);
    // argv, not a command line: the link reaches the opener as one argument, whatever it holds.
    std::string program = opener;
    char* argv[] = {program.data(), link.data(), nullptr};
    pid_t pid = 0;
    int rc = posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv, environ);
    if (rc != 0) {
        world.log.Warning("OpenURL could not start " + program + ": " + std::strerror(rc));
        return;
    }
    openers.push_back(pid);
}

void Device::ReapOpeners(bool wait) {
    std::erase_if(openers, [wait](pid_t pid) {
        int status = 0;
        pid_t r;
        do {
            r = waitpid(pid, &status, wait ? 0 : WNOHANG);
        } while (r < 0 && errno == EINTR);
        // With WNOHANG, 0 means still running, so the id stays for the next reap.
        return r != 0; // finished, or not ours to wait for any more
    });
}

void Device::WaitForOpeners() {
    ReapOpeners(true);
}

void Device::SetQualityLevel(int level) {
    // Level 9 becomes 5 and -1 becomes 0, which keeps qualityName's index in range.
    quality = std::clamp(level, 0, static_cast<int>(QUALITY_NAMES.size()) - 1);
}

void Device::SetBrightness(float value) {
    pictureBrightness = std::isnan(value) ? 1.0f : std::clamp(value, MIN_BRIGHTNESS, MAX_BRIGHTNESS);
}

int Device::systemMemorySize() const {
    if (memoryOverride) return *memoryOverride;
    long pages = sysconf(_SC_PHYS_PAGES);
    long pageSize = sysconf(_SC_PAGESIZE);
    if (pages <= 0 || pageSize <= 0) return 0;
    // Widened before multiplying: 2097152 pages of 4096 bytes give 8192 MB.
    return static_cast<int>(static_cast<long long>(pages) * pageSize / (1024 * 1024));
}

} // namespace platform
