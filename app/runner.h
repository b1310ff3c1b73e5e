#pragma once

#include "app/script.h"

#include <cstdint>
#include <filesystem>
#include <iosfwd>
#include <string>

namespace app {

// Exit codes of the zadizu command.
enum ExitCode : int {
    EXIT_DONE = 0,
    EXIT_RUNTIME_FAILURE = 1,
    EXIT_BAD_USAGE = 2,
    EXIT_SCENE_NOT_LOADED = 3,
    EXIT_ACTION_FAILED = 4,
};

// Bounds of the headless run's time: a smaller step or a longer run would take for ever (or
// overflow the frame count) rather than finish.
inline constexpr double MIN_DT = 1e-4;
inline constexpr double MAX_SECONDS = 1e6;

struct HeadlessOptions {
    std::string scene; // by name; empty: build index 0 (or sceneFile)
    std::filesystem::path sceneFile;
    double seconds = 10;
    double dt = 1.0 / 60.0;
    std::uint64_t seed = 1;
    std::filesystem::path dataDir; // empty: the default data directory
    std::filesystem::path script;
    std::string trace;              // file, "-" for standard output, empty for none
    std::string network = "online"; // online | offline | carrier | local
    std::filesystem::path adProfile;
    std::string remoteConfig;
    double track = 0; // seconds between "track" lines in the trace; 0: none
};

// Plays a scene without window or sound, as fast as the machine allows, applying the script's
// actions and writing the trace. Messages go to err. Returns an ExitCode.
int RunHeadless(const HeadlessOptions& options, std::ostream& err);

// Serves a remote-config document on the loopback address until interrupted. Returns an
// ExitCode (2 when the file is not a JSON object or the port cannot be bound).
int ServeRemoteConfig(const std::filesystem::path& file, int port, std::ostream& out, std::ostream& err);

// Validates scene and template files; prints every problem to out. Returns 0 when all are fine.
int CheckScenes(const std::vector<std::string>& files, std::ostream& out);

} // namespace app
