#pragma once

#include "app/engine.h"
#include "platform/core/world.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

namespace test_support {

// A world set up as the game sets it up (every type registered, every service), writing no log
// to the console or to a file: what tests and benchmarks build before loading a scene. dataDir
// empty keeps the settings in memory; captureLog keeps every line from the set-up on for a test
// to read. Returns null, with the reason in error, when the engine cannot be set up.
inline std::unique_ptr<platform::World> OpenQuietWorld(const std::filesystem::path& dataDir, std::string& error,
                                                       std::uint64_t seed = 1, bool captureLog = false) {
    auto world = std::make_unique<platform::World>();
    world->log.SetConsole(false);
    if (captureLog) world->log.StartCapture();
    app::EngineOptions options;
    options.dataDir = dataDir;
    options.consoleLog = false;
    options.logFile = false;
    options.seed = seed;
    if (!app::SetupWorld(*world, options, error)) return nullptr;
    return world;
}

} // namespace test_support
