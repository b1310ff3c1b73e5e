#pragma once

#include "platform/core/reflection.h"
#include "platform/services/linux_route_probe.h"
#include "platform/services/network_probe.h"

#include <array>
#include <atomic>
#include <condition_variable>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <sys/types.h>
#include <thread>
#include <vector>

namespace platform {

class World;

// What the game asks of the device: network state (set by the front end or the runner, or
// followed from the machine's own state),
// quitting (a request the front end carries out), opening web links, graphics quality
// levels, memory size and the screen-sleep timeout.
// Links go to the system opener: the front end's (SDL's URL opener on the desktop) when it set
// one, else xdg-open as one argument of a spawned process, never through a shell; only http and
// https are opened. With a link sink set (tests, the headless runner) links are handed to the
// sink instead and nothing is opened.
class Device {
public:
    static constexpr std::array<std::string_view, 6> QUALITY_NAMES{"Very Low", "Low",       "Medium",
                                                                   "High",     "Very High", "Ultra"};
    static constexpr int DEFAULT_QUALITY = 2;
    // Screen sleep timeouts in seconds, or one of these.
    static constexpr int SLEEP_NEVER = -1;
    static constexpr int SLEEP_SYSTEM_SETTING = -2;

    explicit Device(World& owner);
    ~Device();
    Device(const Device&) = delete;
    Device& operator=(const Device&) = delete;

    NetworkReachability internetReachability() const { return reachability; }
    // A fixed state from now on (the runner's network verb, --network); stops following the
    // machine.
    void SetReachability(NetworkReachability value) {
        followMachine = false;
        reachability = value;
    }
    // Follows the machine's real state: a probe thread reads it every intervalSeconds, so no
    // frame waits for it. The first reading is taken before this returns; later readings reach
    // internetReachability at LatchMachineReachability, once a frame, so a frame sees one state.
    // routeFile and netDir as for ReadMachineReachability (tests give their own).
    void FollowMachineReachability(std::unique_ptr<NetworkProbe> source, double intervalSeconds = 2.0);
    // The same with the Linux probe on its files.
    void FollowMachineReachability(double intervalSeconds = 2.0,
                                   const std::filesystem::path& routeFile = "/proc/net/route",
                                   const std::filesystem::path& netDir = "/sys/class/net");
    bool followsMachine() const { return followMachine; }
    // Takes the probe's last reading (while following the machine); true when it changed.
    bool LatchMachineReachability();

    // Asks the front end to close the game after this frame; never exits by itself.
    void Quit();
    bool quitRequested() const { return quitFlag; }

    // Opens an http(s) link. Links come from game content, so a refused link (any other
    // scheme) or an opener that cannot start logs a warning and nothing else happens.
    void OpenURL(std::string_view url);
    using LinkSink = std::function<void(const std::string& url)>;
    void SetLinkSink(LinkSink sink) { linkSink = std::move(sink); }
    // The program links are handed to (found on PATH): "xdg-open" unless changed.
    void SetOpener(std::string program) { opener = std::move(program); }
    // The system's own URL opener (it gets only http and https links); false with the reason
    // in error when it could not open one. Replaces the program.
    using UrlOpener = std::function<bool(const std::string& url, std::string& error)>;
    void SetUrlOpener(UrlOpener open) { urlOpener = std::move(open); }
    // Waits for every opener process started so far to finish.
    void WaitForOpeners();

    static constexpr std::size_t qualityLevelCount() { return QUALITY_NAMES.size(); }
    int qualityLevel() const { return quality; }
    std::string_view qualityName() const { return QUALITY_NAMES[static_cast<std::size_t>(quality)]; }
    // Clamped to the known levels.
    void SetQualityLevel(int level);

    // The picture's brightness: a gamma over the 3D picture, 1 as drawn, up to MAX_BRIGHTNESS
    // (lifts the darks) and down to MIN_BRIGHTNESS. Clamped; a value that is not a number is 1.
    static constexpr float MIN_BRIGHTNESS = 0.5f;
    static constexpr float MAX_BRIGHTNESS = 2.0f;
    float brightness() const { return pictureBrightness; }
    void SetBrightness(float value);

    // Physical memory in megabytes (the runner may fix it for reproducible runs).
    int systemMemorySize() const;
    void SetSystemMemorySize(std::optional<int> megabytes) { memoryOverride = megabytes; }

    int sleepTimeout() const { return sleepSeconds; }
    void SetSleepTimeout(int value) { sleepSeconds = value; }

private:
    void ReapOpeners(bool wait);
    void StopProbe();

    World& world;
    NetworkReachability reachability = NetworkReachability::ReachableViaLocalAreaNetwork;
    bool quitFlag = false;
    LinkSink linkSink;
    std::string opener = "xdg-open";
    UrlOpener urlOpener;
    std::vector<pid_t> openers;
    int quality = DEFAULT_QUALITY;
    float pictureBrightness = 1.0f;
    std::optional<int> memoryOverride;
    int sleepSeconds = SLEEP_SYSTEM_SETTING;
    // The probe thread writes machineState only; stopping is guarded by probeMutex.
    bool followMachine = false;
    std::atomic<int> machineState{static_cast<int>(NetworkReachability::NotReachable)};
    std::shared_ptr<NetworkProbe> probeSource;
    std::thread probe;
    std::mutex probeMutex;
    std::condition_variable probeWake;
    bool probeStop = false;
};

} // namespace platform
