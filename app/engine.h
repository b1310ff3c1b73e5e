#pragma once

#include "platform/audio/audio_backend.h"
#include "platform/core/world.h"
#include "platform/services/ad_simulation.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace app {

// How a world is set up for a run of the game (desktop or headless) or a test.
struct EngineOptions {
    std::filesystem::path dataDir; // empty: keep the store in memory
    std::uint64_t seed = 1;
    bool consoleLog = true;
    bool logFile = true; // zadizu.log in the data directory
    // Makes the sound output (the desktop's mixer); unset, or when it returns null: the silent
    // backend.
    std::function<std::unique_ptr<platform::AudioBackend>(platform::Log&)> makeAudioBackend;
    // The ad networks' simulation; unset: assets/ads/profile.json (the built-in profile when
    // that file is missing or broken, with one logged line).
    std::optional<platform::AdProfile> adProfile;
    // Full-screen ads close by themselves after the profile's watch time (headless, tests);
    // the desktop leaves them to the player.
    bool autoCloseAds = true;
    // Where remote config is fetched from; empty: nowhere (the fetch fails at once).
    std::string remoteConfigUrl;
    // Frames wait for a remote-config fetch in flight (reproducible runs).
    bool holdForOutsideRequests = true;
};

// The data directory: $XDG_DATA_HOME/zadizu, else ~/.local/share/zadizu.
std::filesystem::path DefaultDataDir();

// Registers every component type of the engine and the game (SetupWorld does it for its world;
// registering a second time adds nothing).
void RegisterAllTypes(platform::TypeRegistry& registry);

// Adds every service to a fresh world (scene manager, UI, audio (silent unless the options
// make another backend),
// device, settings store, ...), registers the asset kinds and reads the layer table and the
// scene list. Returns false with the reason in error when the data directory cannot be used.
bool SetupWorld(platform::World& world, const EngineOptions& options, std::string& error);

} // namespace app
