#pragma once

#include "app/app_lifecycle.h"
#include "app/night_tracker.h"
#include "app/script.h"
#include "app/trace_writer.h"
#include "platform/audio/audio_backend.h"
#include "platform/core/world.h"

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iosfwd>
#include <memory>
#include <string>
#include <vector>

namespace app {

// Applies one script action to the running world and traces what it did (clicks, inspected
// values). The headless runner and the desktop game share it, so a session played in the
// window and its recording replayed headless take exactly the same path.
class ActionApplier {
public:
    ActionApplier(platform::World& w, TraceWriter& t, AppLifecycle& l) : world(w), trace(t), lifecycle(l) {}

    // Returns an error message, or "" when the action was applied. Sets quit for "app": "quit".
    std::string Apply(const ScriptAction& a, bool& quit);
    // A click, press or release (verb) on a widget already in hand; traced as Apply traces it.
    std::string UseWidget(const ScriptAction& action, platform::GameObject& widget);

private:
    std::string Click(const ScriptAction& a);
    std::string Call(const ScriptAction& a);
    std::string Set(const ScriptAction& a);
    std::string Inspect(const ScriptAction& a);
    std::string Teleport(const ScriptAction& a);
    std::string Controller(const ScriptAction& a);
    // Reads "#Transform" and "#GameObject" members; nullopt if the member is unknown.
    std::optional<nlohmann::json> PseudoGet(platform::GameObject& o, const std::string& type,
                                            const std::string& member);
    std::string PseudoSet(platform::GameObject& o, const std::string& type, const std::string& member,
                          const nlohmann::json& value);

    platform::World& world;
    TraceWriter& trace;
    AppLifecycle& lifecycle;
};

// Frame timing shared by both front ends: frame f (counted from 1) happens at t = f * dt, and
// an action is applied at the first frame at or after its time.
struct FrameClock {
    double dt = 1.0 / 60.0;

    double TimeOf(std::uint64_t frame) const { return static_cast<double>(frame) * dt; }
    // Whether an action at `at` is due by frame f.
    bool Due(double at, std::uint64_t frame) const { return at <= TimeOf(frame) + 1e-9; }
    // The frame an action at `at` is applied on.
    std::uint64_t FrameOf(double at) const;
    // Frames a run of `seconds` takes.
    std::uint64_t FramesFor(double seconds) const;
};

struct SessionOptions {
    std::string scene; // by name; empty: build index 0 (or sceneFile)
    std::filesystem::path sceneFile;
    double dt = 1.0 / 60.0;
    std::uint64_t seed = 1;
    std::filesystem::path dataDir; // empty: the default data directory
    std::string trace;             // file, "-" for standard output, empty for none
    // online | offline | carrier | local, or machine: the machine's own state, followed as it
    // changes
    std::string network = "online";
    std::filesystem::path adProfile; // empty: assets/ads/profile.json
    std::string remoteConfig;        // address of the remote-config document; empty: none
    bool autoCloseAds = true;        // full-screen ads close after the profile's watch time
    bool holdForOutsideRequests = true;
    // Seconds between the trace's "track" lines of where the night happens (NightTracker); 0: none.
    double trackInterval = 0;
    // Makes the audio backend; unset: the silent one.
    std::function<std::unique_ptr<platform::AudioBackend>(platform::Log&)> makeAudioBackend;
};

// One run of the game's simulation, whatever drives it: the world with every service, the
// trace, the first scene, and the frame loop's steps. A front end calls Open, then for each
// frame BeginFrame, Apply for the frame's actions, Step; and Close at the end.
class Session {
public:
    explicit Session(std::ostream& err);
    ~Session();
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    // Sets the world up and loads the first scene. Returns EXIT_DONE, or the exit code of
    // what went wrong (its message already on err).
    int Open(const SessionOptions& options);

    platform::World& world() { return *gameWorld; }
    // Where the app is (in front or in the background); the "app" actions move it.
    AppLifecycle& lifecycle() { return *appLifecycle; }
    TraceWriter& trace() { return *traceWriter; }
    const FrameClock& clock() const { return frameClock; }

    // The frame about to run (1 for the first) and its time.
    std::uint64_t frame() const { return currentFrame; }
    double time() const { return frameClock.TimeOf(currentFrame); }

    // Starts the next frame: moves the trace's clock and the world's clocks to it.
    void BeginFrame();
    // Applies one action in the current frame; a problem is traced and printed, never fatal.
    void Apply(const ScriptAction& action);
    // The same for a click, press or release on a widget the front end has found itself.
    void ApplyOn(const ScriptAction& action, platform::GameObject& widget);
    // Records that an action could not be applied: traced as a script_error and printed.
    void Fail(const ScriptAction& action, const std::string& problem);
    // Applies the script's actions that are due by the current frame, from `next` on.
    void ApplyDue(const std::vector<ScriptAction>& actions, std::size_t& next);
    // Runs the current frame's simulation (none while the app is in the background). A quit the
    // game asks for ends the run.
    void Step();

    bool quit() const { return quitRequested; }
    bool actionFailed() const { return anyActionFailed; }
    // Links the game opened since the last call (the trace has them already).
    std::vector<std::string> TakeLinks();

    // Saves the store and writes the end of the trace. Returns EXIT_DONE or EXIT_ACTION_FAILED.
    int Close();

private:
    std::ostream& err;
    FrameClock frameClock;
    std::ofstream traceFile;
    std::ostream* traceOut = nullptr;
    std::unique_ptr<TraceWriter> traceWriter;
    std::unique_ptr<platform::World> gameWorld;
    std::unique_ptr<AppLifecycle> appLifecycle;
    std::unique_ptr<ActionApplier> applier;
    std::unique_ptr<NightTracker> tracker;
    std::vector<std::string> links;
    std::uint64_t currentFrame = 0;
    bool worldStepOpen = false; // the world's step for the current frame has begun
    bool quitRequested = false;
    bool anyActionFailed = false;
    bool closed = false;
};

} // namespace app
