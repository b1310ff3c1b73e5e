#include "app/runner.h"

#include "app/engine.h"
#include "app/session.h"
#include "platform/scene/scene_manager.h"

#include <iostream>

namespace app {

int RunHeadless(const HeadlessOptions& options, std::ostream& err) {
    if (!(options.dt > 0) || options.dt > 1.0) {
        err << "zadizu: --dt must be between 0 and 1 second\n";
        return EXIT_BAD_USAGE;
    }
    if (!(options.seconds >= 0)) {
        err << "zadizu: --seconds must be >= 0\n";
        return EXIT_BAD_USAGE;
    }
    std::vector<ScriptAction> actions;
    if (!options.script.empty()) {
        auto parsed = LoadScriptOrSay(options.script, err);
        if (!parsed) return EXIT_BAD_USAGE;
        actions = std::move(*parsed);
    }

    SessionOptions setup;
    setup.scene = options.scene;
    setup.sceneFile = options.sceneFile;
    setup.dt = options.dt;
    setup.seed = options.seed;
    setup.dataDir = options.dataDir;
    setup.trace = options.trace;
    setup.network = options.network;
    Session session(err);
    if (int code = session.Open(setup); code != EXIT_DONE) return code;

    std::size_t next = 0;
    const std::uint64_t frames = session.clock().FramesFor(options.seconds);
    while (session.frame() < frames && !session.quit()) {
        session.BeginFrame();
        session.ApplyDue(actions, next);
        session.Step();
    }
    return session.Close();
}

int CheckScenes(const std::vector<std::string>& files, std::ostream& out) {
    RegisterAllTypes();
    platform::World world;
    world.log.SetConsole(false);
    EngineOptions engine;
    engine.logFile = false;
    std::string error;
    if (!SetupWorld(world, engine, error)) {
        out << "zadizu: " << error << "\n";
        return EXIT_RUNTIME_FAILURE;
    }
    platform::SceneParser parser(world.assets, world.layers);
    int bad = 0;
    for (const auto& file : files) {
        std::vector<platform::SceneProblem> problems;
        const std::string tsuffix = ".template.json";
        if (file.size() > tsuffix.size() && file.compare(file.size() - tsuffix.size(), tsuffix.size(), tsuffix) == 0) {
            std::string name = std::filesystem::path(file).filename().string();
            name = name.substr(0, name.size() - tsuffix.size());
            (void)parser.ParseTemplate(file, name, problems);
        } else {
            (void)parser.ParseScene(file, problems);
        }
        for (const auto& p : problems)
            out << p.ToString() << "\n";
        if (!problems.empty()) ++bad;
    }
    return bad ? EXIT_SCENE_NOT_LOADED : EXIT_DONE;
}

} // namespace app
