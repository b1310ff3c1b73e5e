// The zadizu command: the desktop game, the headless runner and the scene checker.

#include "app/runner.h"

#include <CLI/CLI.hpp>

#include <iostream>

int main(int argc, char** argv) {
    CLI::App cli{"Zadizu: a first-person horror game. Run without a subcommand to play."};
    cli.require_subcommand(0, 1);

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
        ->check(CLI::IsMember({"online", "offline"}));
    run->get_option("--scene-file")->excludes("--scene");

    std::vector<std::string> sceneFiles;
    auto* check = cli.add_subcommand("check-scene", "Validate scene and template files");
    check->add_option("files", sceneFiles, "Scene or template files")->required()->check(CLI::ExistingFile);

    std::string playScene;
    std::filesystem::path playDataDir;
    auto* play = cli.add_subcommand("play", "Play the game in a window");
    play->add_option("--scene", playScene, "Scene name to start on");
    play->add_option("--data-dir", playDataDir, "Data directory");

    try {
        cli.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        return cli.exit(e) == 0 ? 0 : app::EXIT_BAD_USAGE;
    }

    if (*run) return app::RunHeadless(headless, std::cerr);
    if (*check) return app::CheckScenes(sceneFiles, std::cout);
    // The desktop front end is not built yet.
    std::cerr << "zadizu: the desktop game is not available in this build; use 'zadizu headless'\n";
    return app::EXIT_RUNTIME_FAILURE;
}
