#include "app/engine.h"

#include "app/game_types.h"
#include "platform/animation/animation.h"
#include "platform/animation/animator.h"
#include "platform/animation/registration.h"
#include "platform/audio/audio_system.h"
#include "platform/audio/silent_audio_backend.h"
#include "platform/core/asset_files.h"
#include "platform/core/mesh.h"
#include "platform/input/first_person_controller.h"
#include "platform/input/input_actions.h"
#include "platform/input/registration.h"
#include "platform/navigation/navigation_system.h"
#include "platform/navigation/registration.h"
#include "platform/physics/physics_system.h"
#include "platform/physics/registration.h"
#include "platform/render/registration.h"
#include "platform/scene/scene_builder.h"
#include "platform/scene/scene_manager.h"
#include "platform/services/admob_client.h"
#include "platform/services/analytics.h"
#include "platform/services/device.h"
#include "platform/services/max_client.h"
#include "platform/services/remote_config.h"
#include "platform/services/service_mailbox.h"
#include "platform/store/data_directory_lock.h"
#include "platform/store/settings_store.h"
#include "platform/tween/tween_manager.h"
#include "platform/ui/ui_system.h"
#include "platform/video/registration.h"

#include <cstdlib>
#include <fstream>

namespace app {

// An environment variable that is set but empty counts as unset. With neither variable the result
// is relative, so it depends on the directory the game is started from. This only builds the path;
// UsableDirectory creates it later.
std::filesystem::path DefaultDataDir() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::filesystem::path(xdg) / "zadizu";
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::filesystem::path(home) / ".local" / "share" / "zadizu";
    return std::filesystem::path(".zadizu");
}

void RegisterAllTypes(platform::TypeRegistry& reg) {
    platform::RegisterUiTypes(reg);
    platform::RegisterAudioTypes(reg);
    platform::RegisterInputTypes(reg);
    platform::RegisterPhysicsTypes(reg);
    platform::RegisterAnimationTypes(reg);
    platform::RegisterRenderTypes(reg);
    platform::RegisterNavigationTypes(reg);
    platform::RegisterVideoTypes(reg);
    RegisterGameTypes(reg);
}

namespace {
// The data directory must exist and take a file; the probe is removed again.
bool UsableDirectory(const std::filesystem::path& dir, std::string& error) {
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    if (ec) {
        error = "cannot use the data directory " + dir.string() + ": " + ec.message();
        return false;
    }
    auto probe = dir / ".write-test";
    {
        std::ofstream out(probe, std::ios::binary | std::ios::trunc);
        if (!out || !(out << "ok")) {
            error = "cannot write to the data directory " + dir.string();
            return false;
        }
    }
    std::filesystem::remove(probe, ec);
    return true;
}
// The ad networks, analytics and remote config, all on their simulated implementations.
void AddOutsideServices(platform::World& world, const EngineOptions& options) {
    auto& mailbox = world.AddService<platform::ServiceMailbox>(world);
    auto& ads = world.AddService<platform::AdSimulation>(world, mailbox, options.seed);
    if (options.adProfile) {
        ads.SetProfile(*options.adProfile);
    } else {
        const auto file = world.assets.root() / "ads" / "profile.json";
        std::string error;
        if (platform::AssetFiles::Exists(file)) {
            if (auto profile = platform::AdProfile::Load(file, error))
                ads.SetProfile(std::move(*profile));
            else
                world.log.Error("the ad profile cannot be used, the built-in one stands: " + error);
        }
    }
    ads.SetAutoClose(options.autoCloseAds);
    world.AddService<platform::MaxClient>(ads);
    world.AddService<platform::AdmobClient>(ads);
    auto& analytics = world.AddService<platform::Analytics>(mailbox, options.dataDir, world.log);
    if (auto status = platform::DependencyStatusFromName(ads.profile().dependencyStatus))
        analytics.SetDependencyStatus(*status);
    else
        analytics.SetDependencyStatus(platform::DependencyStatus::UnavailableOther);
    world.AddService<platform::AdRevenueClient>(options.dataDir, world.log);
    auto& remote = world.AddService<platform::RemoteConfig>(world, mailbox);
    remote.SetAddress(options.remoteConfigUrl);
    remote.SetHoldClock(options.holdForOutsideRequests);
}
} // namespace

bool SetupWorld(platform::World& world, const EngineOptions& options, std::string& error) {
    RegisterAllTypes(world.types);
    world.random.Seed(options.seed);
    world.effectsRandom.Seed(options.seed ^ 0x5EEDEFFECull);
    world.log.SetConsole(options.consoleLog);
    if (!options.dataDir.empty()) {
        if (!UsableDirectory(options.dataDir, error)) return false;
        if (!world.AddService<platform::DataDirectoryLock>().Acquire(options.dataDir, error)) return false;
        if (options.logFile) (void)world.log.OpenFile((options.dataDir / "zadizu.log").string());
    }

    platform::RegisterSceneAssets(world);
    platform::RegisterMeshAssets(world.assets);
    platform::RegisterUiAssets(world.assets);
    platform::RegisterAudioAssets(world.assets);
    AddGameContent(world);
    if (!platform::LoadLayers(world, world.assets.root() / "layers.json"))
        world.log.Warning("using default layer names");

    auto& scenes = world.AddService<platform::SceneManager>(world);
    if (!scenes.LoadSceneList(world.assets.root() / "scene-list.json")) world.log.Warning("the scene list is empty");
    world.AddService<platform::InputActions>(world);
    world.AddService<platform::Physics>(world);
    world.AddService<platform::NavigationSystem>(world, options.dataDir);
    world.AddService<platform::AnimationSystem>(world);
    world.AddService<platform::TweenManager>(world);
    world.AddService<platform::UiSystem>(world);
    std::unique_ptr<platform::AudioBackend> audio;
    if (options.makeAudioBackend) audio = options.makeAudioBackend(world.log);
    if (!audio) audio = std::make_unique<platform::SilentAudioBackend>();
    world.AddService<platform::AudioSystem>(world, std::move(audio));
    world.AddService<platform::Device>(world);
    AddOutsideServices(world, options);
    auto& store = world.AddService<platform::SettingsStore>(world.log);
    if (options.dataDir.empty()) {
        store.OpenInMemory();
    } else {
        // On failure the store logged why and stays open in memory; the game goes on with defaults.
        (void)store.Open(options.dataDir / "settings.db");
    }
    return true;
}

} // namespace app
