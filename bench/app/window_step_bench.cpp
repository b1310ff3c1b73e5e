// The simulation step inside the desktop game's window loop against the same step headless: the
// supermarket "GamePlayTZ" with the player in the locked office and Zadizu chasing (the same
// runner script on both sides), 6 s of frames, on whatever cores this program is given (run it
// under `taskset -c N` for one core: the game it starts inherits that).
//
// The window side is `zadizu play --stats` under Xvfb, drawn by Mesa's software renderer, whose
// "simulation (World::Step)" line is read back; the headless side is the runner's own loop (frame
// begin, due script actions, World::Step) timed step by step in this program. The window runs at
// 1280x720 "Medium" as shipped, again with the software renderer's threads off (LP_NUM_THREADS=0),
// and at 320x180 "Very Low": what the step costs beside the renderer's work shows which of them
// slows it. Every side checks that the chase was live at its end.
#include "app/script.h"
#include "app/session.h"
#include "enemies/Zadizu.h"
#include "platform/core/world.h"
#include "tests/support/temp_dir.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr double SECONDS = 6; // short: the software renderer draws a 1280x720 frame in about 0.15 s on one core
const char* SCRIPT = R"([
  { "at": 0.05, "teleport": "/Player", "position": [4.0, 0.02, 12.5] },
  { "at": 0.05, "call": "/Zadizu#Zadizu.StartChaseToPlayer", "arg": true },
  { "at": 5.9, "inspect": ["/Zadizu#Zadizu.currentState"] }
])";

struct StepFigures {
    bool ok = false;
    double mean = 0, median = 0;
    std::string why;
};

// The runner's loop in this process, each step timed. With sweepBytes, that much memory is
// written between two steps (untimed), as a software renderer writes its colour, depth and
// multisample buffers between two steps of the window's loop.
StepFigures Headless(const std::filesystem::path& script, std::size_t sweepBytes = 0) {
    StepFigures out;
    test_support::TempDir data;
    std::ostringstream err;
    std::string error;
    auto actions = app::LoadScript(script.string(), error);
    if (!actions) {
        out.why = error;
        return out;
    }
    app::SessionOptions options;
    options.scene = "GamePlayTZ";
    options.dataDir = data.Path();
    app::Session session(err);
    if (session.Open(options) != 0) {
        out.why = "the level did not open: " + err.str();
        return out;
    }
    std::vector<double> steps;
    std::vector<unsigned char> sweep(sweepBytes);
    std::size_t next = 0;
    const std::uint64_t frames = session.clock().FramesFor(SECONDS);
    while (session.frame() < frames && !session.quit()) {
        const auto t0 = std::chrono::steady_clock::now();
        session.BeginFrame();
        session.ApplyDue(*actions, next);
        session.Step();
        steps.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
        for (std::size_t i = 0; i < sweep.size(); i += 64)
            sweep[i] = static_cast<unsigned char>(sweep[i] + 1);
    }
    const game::Zadizu* her = game::Zadizu::instance.Get();
    if (!her || her->currentState != game::AIState::Chase || session.world().timeScale() != 1.0f) {
        out.why = "the chase was not live at the end of the run";
        return out;
    }
    (void)session.Close();
    double sum = 0;
    for (double s : steps)
        sum += s;
    out.mean = sum / static_cast<double>(steps.size());
    std::sort(steps.begin(), steps.end());
    out.median = steps[steps.size() / 2];
    out.ok = true;
    return out;
}

// `zadizu play --stats` under Xvfb; env is put before the command (a variable for Mesa).
StepFigures Window(const std::filesystem::path& script, const std::string& size, int quality, const std::string& env) {
    StepFigures out;
    test_support::TempDir data;
    const std::filesystem::path trace = data.Path() / "trace.jsonl", stats = data.Path() / "stats.txt";
    const std::string command = env + " xvfb-run -a -s '-screen 0 1280x720x24' '" + std::string(ZADIZU_BIN) +
                                "' play --scene GamePlayTZ --data-dir '" + data.Path().string() + "' --script '" +
                                script.string() + "' --stats --size " + size + " --quality " + std::to_string(quality) +
                                " --trace '" + trace.string() + "' --screenshot '" +
                                (data.Path() / "shot.png").string() + "' --screenshot-at " + std::to_string(SECONDS) +
                                " > '" + stats.string() + "' 2>&1";
    if (std::system(command.c_str()) != 0) {
        out.why = "the window run failed (is xvfb-run installed?)";
        return out;
    }
    std::ifstream in(stats);
    for (std::string line; std::getline(in, line);)
        if (line.find("simulation (World::Step) ms:") != std::string::npos)
            out.ok = std::sscanf(line.c_str() + line.find("mean"), "mean %lf median %lf", &out.mean, &out.median) == 2;
    std::ifstream traced(trace);
    bool chasing = false;
    for (std::string line; std::getline(traced, line);)
        if (line.find("\"ev\":\"value\"") != std::string::npos && line.find("Zadizu.currentState") != std::string::npos)
            chasing = line.find("\"Chase\"") != std::string::npos;
    if (!chasing) {
        out.ok = false;
        out.why = "the chase was not live at the end of the window run";
    } else if (!out.ok) {
        out.why = "no simulation line in the window's --stats";
    }
    return out;
}

} // namespace

int main() {
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    test_support::TempDir work;
    const std::filesystem::path script = work.Path() / "chase.json";
    std::ofstream(script) << SCRIPT;
    std::printf("GamePlayTZ, Zadizu chasing, %.0f s of 1/60 s frames; the simulation step (ms) in the window's loop "
                "against headless, on the cores this program runs on:\n",
                SECONDS);
    const StepFigures headless = Headless(script);
    if (!headless.ok) {
        std::printf("  headless: %s\n", headless.why.c_str());
        return 1;
    }
    std::printf("  %-52s mean %.4f  median %.4f\n", "headless (the runner's loop)", headless.mean, headless.median);
    // 1280x720 at 2x multisampling: colour and depth, resolved, about 16 MB a frame.
    const StepFigures swept = Headless(script, std::size_t{16} << 20);
    if (swept.ok)
        std::printf("  %-52s mean %.4f  median %.4f   median / headless %.2f\n",
                    "headless, 16 MB of memory written between steps", swept.mean, swept.median,
                    swept.median / headless.median);
    struct Case {
        const char* name;
        const char* size;
        int quality;
        const char* env;
    };
    const Case cases[] = {
        {"window 1280x720 Medium (as shipped)", "1280x720", 2, ""},
        {"window 1280x720 Medium, renderer threads off", "1280x720", 2, "LP_NUM_THREADS=0"},
        {"window 320x180 Very Low", "320x180", 0, ""},
    };
    bool ok = true;
    for (const Case& c : cases) {
        const StepFigures w = Window(script, c.size, c.quality, c.env);
        if (!w.ok) {
            std::printf("  %s: %s\n", c.name, w.why.c_str());
            ok = false;
            continue;
        }
        std::printf("  %-52s mean %.4f  median %.4f   median / headless %.2f (goal at most 1.30)\n", c.name, w.mean,
                    w.median, w.median / headless.median);
    }
    return ok ? 0 : 1;
}
