#pragma once

// Runs the built `zadizu headless` on a scene with a script from tests/scenarios and reads its
// trace, for the scenario tests of every game folder. The test binary needs ZADIZU_BINARY (the
// zadizu executable) and ZADIZU_SOURCE_DIR defined.

#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace test_support {

// One run's trace, one JSON object per line.
struct Trace {
    using Json = nlohmann::json;
    std::vector<Json> events;

    std::vector<Json> All(std::string_view ev, const std::function<bool(const Json&)>& match = nullptr) const {
        std::vector<Json> out;
        for (const auto& e : events)
            if (e["ev"] == ev && (!match || match(e))) out.push_back(e);
        return out;
    }
    int Count(std::string_view ev) const { return static_cast<int>(All(ev).size()); }
    std::vector<std::string> Texts(std::string_view path) const {
        std::vector<std::string> out;
        for (const auto& e : All("text", [&](const Json& j) { return j["path"] == path; }))
            out.push_back(e["value"].get<std::string>());
        return out;
    }
    std::vector<Json> Active(std::string_view path, bool value) const {
        return All("active", [&](const Json& j) { return j["path"] == path && j["value"] == value; });
    }
    // The "value" events of one inspected reference, and just their values.
    std::vector<Json> Values(std::string_view ref) const {
        return All("value", [&](const Json& j) { return j["ref"] == ref; });
    }
    std::vector<Json> ValuesOf(std::string_view ref) const {
        std::vector<Json> out;
        for (const auto& e : Values(ref))
            out.push_back(e["value"]);
        return out;
    }
    // Store writes of one key, or of every key starting with a prefix.
    std::vector<Json> Stores(std::string_view key) const {
        return All("store", [&](const Json& j) { return j["op"] == "set" && j["key"] == key; });
    }
    std::vector<Json> StoresWithPrefix(std::string_view prefix) const {
        return All("store", [&](const Json& j) {
            return j["op"] == "set" && j["key"].get<std::string>().rfind(prefix, 0) == 0;
        });
    }
    // Log lines at warning or error level.
    std::vector<std::string> Problems() const {
        std::vector<std::string> out;
        for (const auto& e : All("log", [](const Json& j) { return j["level"] != "info"; }))
            out.push_back(e["msg"].get<std::string>());
        return out;
    }
};

// A scene by name: "--scene GamePlayTZ"; a scene file of assets/scenes: "--scene-file".
inline std::string SceneByName(const std::string& name) {
    return "--scene '" + name + "'";
}
inline std::string SceneFile(const std::string& name) {
    return std::string("--scene-file '") + ZADIZU_SOURCE_DIR + "/assets/scenes/" + name + ".scene.json'";
}

// Runs the scene for `seconds` with a script of tests/scenarios (or one given by its absolute
// path, or none), keeping the settings
// store in dataDir (so a second run sees the first one's saves); fills trace and returns the
// exit code. Each run of a test writes its own trace file, numbered by run.
inline int RunHeadless(const std::string& scene, double seconds, const std::filesystem::path& dataDir,
                       const std::string& script, int run, Trace& trace) {
    auto traceFile = dataDir / ("trace-" + std::to_string(run) + ".jsonl");
    std::string command = std::string("'") + ZADIZU_BINARY + "' headless " + scene + " --seconds " +
                          std::to_string(seconds) + " --data-dir '" + dataDir.string() + "' --trace '" +
                          traceFile.string() + "'";
    if (!script.empty())
        command += std::string(" --script '") +
                   (script.front() == '/' ? script : std::string(ZADIZU_SOURCE_DIR) + "/tests/scenarios/" + script) +
                   "'";
    int status = std::system(command.c_str());
    // ZADIZU_KEEP_TRACES=DIR keeps a copy of every run's trace as DIR/<suite>.<test>-<run>.jsonl,
    // so a change meant to leave behaviour alone can be checked trace for trace against main.
    if (const char* keep = std::getenv("ZADIZU_KEEP_TRACES"); keep && *keep) {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = info ? std::string(info->test_suite_name()) + "." + info->name() : "run";
        for (char& c : name)
            if (c == '/') c = '_';
        std::error_code ec;
        std::filesystem::create_directories(keep, ec);
        std::filesystem::copy_file(traceFile,
                                   std::filesystem::path(keep) / (name + "-" + std::to_string(run) + ".jsonl"),
                                   std::filesystem::copy_options::overwrite_existing, ec);
    }
    std::ifstream in(traceFile);
    for (std::string line; std::getline(in, line);)
        if (!line.empty()) trace.events.push_back(nlohmann::json::parse(line));
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The actions of a runner script of tests/scenarios that plays as a player does (walks, looks,
// uses the HUD); each action that teleports, sets or calls is a test failure.
inline nlohmann::json ReadWalkScript(const std::string& script) {
    std::ifstream in(std::string(ZADIZU_SOURCE_DIR) + "/tests/scenarios/" + script);
    const nlohmann::json actions = nlohmann::json::parse(in);
    for (const auto& a : actions)
        for (const char* verb : {"teleport", "set", "call"})
            EXPECT_FALSE(a.contains(verb)) << script << " does not walk: " << a.dump();
    return actions;
}

// The fixture of a scenario test: every run of the scene (named by `sceneArgs`, as SceneByName or
// SceneFile give it, with any further options) keeps its settings store in one temporary
// folder, so a run sees the saves of the runs before it; runs are numbered from 1.
class ScenarioTest : public ::testing::Test {
protected:
    explicit ScenarioTest(std::string sceneArgs, std::string_view what = "test")
        : scene(std::move(sceneArgs)), dir(what) {}

    // Runs the scene for `seconds` with a script of tests/scenarios (or none); returns the exit code.
    int Run(const std::string& script, double seconds, Trace& trace) { return RunOn(scene, script, seconds, trace); }
    // The same on another scene (or none: "" starts on the first scene of the list), into the same folder.
    int RunOn(const std::string& sceneArgs, const std::string& script, double seconds, Trace& trace) {
        return RunHeadless(sceneArgs, seconds, dir.Path(), script, ++runs, trace);
    }

    std::string scene;
    TempDir dir;
    int runs = 0;
};

} // namespace test_support
