#include "app/runner.h"

#include "app/engine.h"
#include "app/session.h"
#include "platform/audio/audio_clip.h"
#include "platform/core/json_input.h"
#include "platform/scene/scene_manager.h"
#include "platform/ui/sprite.h"

#include <iostream>
#include <sstream>

namespace app {

int RunHeadless(const HeadlessOptions& options, std::ostream& err) {
    if (!(options.dt >= MIN_DT && options.dt <= 1.0)) {
        err << "zadizu: --dt must be between 0.0001 and 1 second\n";
        return EXIT_BAD_USAGE;
    }
    if (!(options.seconds >= 0 && options.seconds <= MAX_SECONDS)) {
        err << "zadizu: --seconds must be between 0 and " << MAX_SECONDS << "\n";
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
    setup.adProfile = options.adProfile;
    setup.remoteConfig = options.remoteConfig;
    setup.trackInterval = options.track;
    Session session(err);
    if (int code = session.Open(setup); code != EXIT_DONE) return code;

    std::size_t next = 0;
    const std::uint64_t frames = session.clock().FramesFor(options.seconds);
    while (session.frame() < frames && !session.quit()) {
        session.BeginFrame();
        session.ApplyDue(actions, next);
        session.Step();
    }
    // An action the run never reached is a failed action, not a silent one.
    if (!session.quit()) {
        for (; next < actions.size(); ++next) {
            std::ostringstream msg;
            msg << "\"at\": " << actions[next].at << " lies past the end of the run (" << options.seconds << " s)";
            session.Fail(actions[next], msg.str());
        }
    }
    return session.Close();
}

namespace {

// A sound recipe, or the sprite list with every sprite's recipe.
void CheckRecipeFile(const std::string& file, std::vector<platform::SceneProblem>& problems) {
    platform::Json j;
    std::string pointer, error;
    if (!platform::ReadInputJson(file, j, pointer, error)) {
        problems.push_back({file, pointer, error});
        return;
    }
    if (std::filesystem::path(file).filename() != "sprites.json") {
        std::string name = std::filesystem::path(file).filename().string();
        // Cuts the suffix, so "door.sound.json" gives "door". It relies on CheckScenes() sending
        // only names with that ending; a shorter name would make the subtraction wrap around.
        name = name.substr(0, name.size() - std::string(".sound.json").size());
        if (!platform::AudioClip::FromRecipe(name, j, error)) problems.push_back({file, "", error});
        return;
    }
    if (!j.is_object()) {
        problems.push_back({file, "", "expected an object of sprite recipes by name"});
        return;
    }
    // Each bad sprite adds its own problem with a pointer to it, so one bad recipe does not hide
    // the next.
    for (auto it = j.begin(); it != j.end(); ++it)
        if (std::string why = platform::Sprite::CheckRecipe(*it); !why.empty())
            problems.push_back({file, "/" + platform::PointerToken(it.key()), why});
}

} // namespace

int CheckScenes(const std::vector<std::string>& files, std::ostream& out) {
    platform::World world;
    world.log.SetConsole(false);
    EngineOptions engine;
    engine.logFile = false;
    std::string error;
    if (!SetupWorld(world, engine, error)) {
        out << "zadizu: " << error << "\n";
        return EXIT_RUNTIME_FAILURE;
    }
    platform::SceneParser parser(world.types, world.assets, world.layers);
    int bad = 0;
    for (const auto& file : files) {
        std::vector<platform::SceneProblem> problems;
        const std::string tsuffix = ".template.json";
        auto endsWith = [&](const std::string& suffix) {
            // The suffix alone does not count, as it would leave no name: a file given as
            // ".template.json" is checked as a scene.
            return file.size() > suffix.size() && file.compare(file.size() - suffix.size(), suffix.size(), suffix) == 0;
        };
        if (endsWith(".sound.json") || std::filesystem::path(file).filename() == "sprites.json") {
            CheckRecipeFile(file, problems);
        } else if (endsWith(tsuffix)) {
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
