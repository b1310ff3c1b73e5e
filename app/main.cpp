// The zadizu command: the desktop game, the headless runner, the scene checker and the map of a night.

#include "app/build_info.h"
#include "app/engine.h"
#include "app/night_map.h"
#include "app/runner.h"
#include "platform/core/asset_root.h"
#include "platform/core/crash_report.h"
#ifdef ZADIZU_HAVE_DESKTOP
#include "app/desktop.h"
#endif

#include <CLI/CLI.hpp>

#include <csignal>
#include <iostream>

int main(int argc, char** argv) {
    // A file-size limit (ulimit -f) is a full disk to the game: a write past it fails with EFBIG
    // and every writer's own handling of a full disk applies, instead of the process dying.
    std::signal(SIGXFSZ, SIG_IGN);
    CLI::App cli{"Zadizu: a first-person horror game. Run without a subcommand to play."};
    cli.require_subcommand(0, 1);
    bool showVersion = false;
    cli.add_flag("--version", showVersion, "Print the version, the commit it was built from and the assets folder");
    // Crashes on purpose once the game is set to report it (checks the crash report); not listed.
    std::string forcedCrash;
    cli.add_option("--crash", forcedCrash)->group("")->check(CLI::IsMember({"segv", "abort", "exception"}));

    app::HeadlessOptions headless;
    auto* run = cli.add_subcommand("headless", "Play a scene without window or sound and write a trace");
    run->add_option("--scene", headless.scene, "Scene name from the scene list (default: build index 0)");
    run->add_option("--scene-file", headless.sceneFile, "A scene file outside the scene list");
    run->add_option("--seconds", headless.seconds, "Simulated seconds to run")->capture_default_str();
    run->add_option("--dt", headless.dt, "Frame time in seconds")->capture_default_str();
    run->add_option("--seed", headless.seed, "Random seed")->capture_default_str();
    run->add_option("--data-dir", headless.dataDir, "Data directory (settings store, log)");
    run->add_option("--script", headless.script, "Runner script (JSON array of actions)");
    run->add_option("--trace", headless.trace, "Trace file, or - for standard output");
    run->add_option("--network", headless.network, "Network reachability at start")
        ->check(CLI::IsMember({"online", "offline", "carrier", "local"}));
    run->add_option("--ad-profile", headless.adProfile,
                    "Ad network simulation profile (default assets/ads/profile.json)")
        ->check(CLI::ExistingFile);
    run->add_option("--remote-config", headless.remoteConfig, "Address of the remote-config document (http or https)");
    run->add_option("--track", headless.track,
                    "Write where the player and Zadizu are into the trace every SECONDS, with noises, hides, "
                    "catches and doors (for 'zadizu map')")
        ->check(CLI::Range(0.01, 60.0));
    run->get_option("--scene-file")->excludes("--scene");

    std::filesystem::path servedFile;
    int servePort = 8089;
    auto* serve = cli.add_subcommand("serve-remote-config", "Serve a remote-config document on 127.0.0.1");
    serve->add_option("file", servedFile, "The JSON document to serve")->required()->check(CLI::ExistingFile);
    serve->add_option("--port", servePort, "Port (0 picks a free one)")
        ->capture_default_str()
        ->check(CLI::Range(0, 65535));

    std::vector<std::string> sceneFiles;
    auto* check = cli.add_subcommand("check-scene", "Validate scene and template files");
    check->add_option("files", sceneFiles, "Scene or template files")->required()->check(CLI::ExistingFile);

    std::vector<std::filesystem::path> mapTraces;
    std::filesystem::path mapOut, mapSceneFile;
    bool mapHeat = false;
    auto* map = cli.add_subcommand("map", "Draw a night (or, with --heat, many) from traces written with --track");
    map->add_option("traces", mapTraces, "Trace files")->required()->check(CLI::ExistingFile);
    map->add_option("--out", mapOut, "The PNG to write")->required();
    map->add_flag("--heat", mapHeat, "Where catches and chases happened over all the traces, as a heat map");
    map->add_option("--scene-file", mapSceneFile, "The level's scene file (default: the scene the trace names)")
        ->check(CLI::ExistingFile);

    std::string playNetwork;
    std::string playScene, playSize, playScript, playRecord, playTrace, playShot;
    std::filesystem::path playDataDir, playAdProfile, playSceneFile;
    std::string playRemoteConfig;
    std::string playGl = "auto";
    std::string playSafeArea;
    bool playFullscreen = false, playStats = false;
    double playShotAt = -1;
    int playQuality = -1;
    auto* play = cli.add_subcommand("play", "Play the game in a window (the default)");
    play->add_option("--scene", playScene, "Scene name to start on");
    play->add_option("--scene-file", playSceneFile, "A scene file to play, from anywhere (a modder's own level)")
        ->excludes("--scene");
    play->add_option("--data-dir", playDataDir, "Data directory (settings store, log, screenshots)");
    play->add_flag("--fullscreen", playFullscreen, "Start in full screen (F11 toggles)");
    play->add_option("--size", playSize, "Window size WxH (default 1280x720)");
    play->add_option("--script", playScript, "Runner script applied in the window at its times");
    play->add_option("--record", playRecord, "Write the session's input as a runner script");
    play->add_option("--trace", playTrace, "Trace file, or - for standard output");
    double playTrack = 0;
    play->add_option("--track", playTrack,
                     "With --trace: where the player and Zadizu are every SECONDS (for 'zadizu map')")
        ->check(CLI::Range(0.01, 60.0));
    auto* shot = play->add_option("--screenshot", playShot, "Save a PNG at --screenshot-at and exit");
    auto* shotAt = play->add_option("--screenshot-at", playShotAt, "Simulated seconds of the screenshot");
    play->add_option("--network", playNetwork, "Network reachability (default: the machine's own, as it changes)")
        ->check(CLI::IsMember({"online", "offline", "carrier", "local"}));
    play->add_option("--quality", playQuality, "Graphics quality 0 (Very Low) .. 5 (Ultra); default 2 (Medium)")
        ->check(CLI::Range(0, 5));
    play->add_flag("--stats", playStats,
                   "At the end, print simulation, render and frame times (mean, median, 95th percentile) and "
                   "peak memory");
    play->add_option("--ad-profile", playAdProfile, "Ad network simulation profile (default assets/ads/profile.json)")
        ->check(CLI::ExistingFile);
    play->add_option("--remote-config", playRemoteConfig, "Address of the remote-config document (http or https)");
    play->add_option("--gl", playGl, "OpenGL to ask for: es (OpenGL ES 3.0), desktop (3.3 core), or auto (ES first)")
        ->check(CLI::IsMember({"es", "desktop", "auto"}))
        ->capture_default_str();
    play->add_option("--safe-area", playSafeArea,
                     "Screen insets L,T,R,B in window pixels that the HUD keeps clear of (a notch to try)");
    shot->needs(shotAt);
    shotAt->needs(shot);

    try {
        cli.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        return cli.exit(e) == 0 ? 0 : app::EXIT_BAD_USAGE;
    }

    if (showVersion) {
        std::cout << "zadizu " << app::BuildVersion() << " (commit " << app::BuildCommit() << ")\n";
        const auto assets = platform::FindAssetRoot();
        std::cout << "assets: " << (assets.root.empty() ? std::string("not found") : assets.root.string()) << "\n";
        return app::EXIT_DONE;
    }
    if (*map) return app::RunMap(mapTraces, mapOut, mapHeat, mapSceneFile, std::cerr);
    // A crash of a game run leaves its backtrace in that run's log.
    if (*run || (!*check && !*serve)) {
        std::filesystem::path dataDir = *run ? headless.dataDir : playDataDir;
        if (dataDir.empty()) dataDir = app::DefaultDataDir();
        platform::CrashReport::Install(dataDir / "zadizu.log");
        if (!forcedCrash.empty()) (void)platform::CrashReport::Force(forcedCrash);
    }
    if (*run) return app::RunHeadless(headless, std::cerr);
    if (*check) return app::CheckScenes(sceneFiles, std::cout);
    if (*serve) return app::ServeRemoteConfig(servedFile, servePort, std::cout, std::cerr);
#ifdef ZADIZU_HAVE_DESKTOP
    app::DesktopOptions desktop;
    desktop.scene = playScene;
    desktop.sceneFile = playSceneFile;
    desktop.track = playTrack;
    desktop.dataDir = playDataDir;
    desktop.fullscreen = playFullscreen;
    if (!playSize.empty() && !app::ParseWindowSize(playSize, desktop.width, desktop.height)) {
        std::cerr << "zadizu: --size must be WIDTHxHEIGHT, each 160..16384 (such as 1280x720)\n";
        return app::EXIT_BAD_USAGE;
    }
    if (!playShot.empty() && !(playShotAt >= 0)) {
        std::cerr << "zadizu: --screenshot-at must be seconds, 0 or more\n";
        return app::EXIT_BAD_USAGE;
    }
    desktop.script = playScript;
    desktop.record = playRecord;
    desktop.trace = playTrace;
    desktop.screenshot = playShot;
    desktop.screenshotAt = playShotAt;
    desktop.quality = playQuality;
    desktop.stats = playStats;
    desktop.adProfile = playAdProfile;
    desktop.remoteConfig = playRemoteConfig;
    desktop.network = playNetwork;
    desktop.gl = playGl;
    if (!playSafeArea.empty() && !app::ParseSafeArea(playSafeArea, desktop.safeArea)) {
        std::cerr << "zadizu: --safe-area must be LEFT,TOP,RIGHT,BOTTOM in pixels, each 0..4096 (such as 80,0,0,0)\n";
        return app::EXIT_BAD_USAGE;
    }
    return app::RunDesktop(desktop, std::cerr);
#else
    std::cerr << "zadizu: the desktop game is not in this build (SDL2 was not found); use 'zadizu headless'\n";
    return app::EXIT_RUNTIME_FAILURE;
#endif
}
