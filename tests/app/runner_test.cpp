#include "app/runner.h"
#include "app/script.h"
#include "platform/store/data_directory_lock.h"
#include "tests/support/saved_settings.h"
#include "tests/support/temp_dir.h"

#include <unistd.h>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <sstream>

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

// A scratch folder with a scene, a script and a data directory for one run of the runner.
class RunnerTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = temp.Path();
        // Later tests lean on these details: a click on Go plays the Speaker's clip and so shows
        // up as an audio event, Hidden starts inactive so that a click on it is refused, and the
        // Speaker's position 1, 2, 3 is what must remain after refused teleports.
        WriteFile("scene.scene.json", R"({
          "name": "Runner Scene",
          "objects": [
            { "name": "Canvas", "components": [ { "type": "Canvas" } ], "children": [
                { "name": "Label", "components": [ { "type": "Text", "text": "idle" } ] },
                { "name": "Go", "components": [
                    { "type": "RectTransform", "sizeDelta": [200, 80] },
                    { "type": "Image" },
                    { "type": "Button", "onClick": [ { "target": "/Speaker#AudioSource", "method": "Play" } ] } ] },
                { "name": "Hidden", "active": false, "components": [ { "type": "Image" }, { "type": "Button" } ] } ] },
            { "name": "Speaker", "position": [1, 2, 3], "components": [ { "type": "AudioSource", "clip": "clip:Click" } ] }
          ] })");
    }

    // Opening the stream empties an existing file, so a test can replace the scene from SetUp by
    // writing the same name. The temporary stream closes at the end of the statement, before the
    // runner reads the file.
    void WriteFile(const std::string& name, const std::string& text) { std::ofstream(dir / name) << text; }
    // A file that does not exist reads as an empty string, so tests that compare two traces must
    // also check that they are not empty.
    std::string ReadFile(const fs::path& p) {
        std::ifstream in(p);
        std::stringstream ss;
        ss << in.rdbuf();
        return ss.str();
    }

    // Writes the script, runs it on the scratch scene and returns the exit code. Repeated calls in
    // one test share the data directory, so the second starts from what the first one saved unless
    // the test removes it.
    int Run(const std::string& script, const std::string& traceName, double seconds = 2) {
        WriteFile("script.json", script);
        app::HeadlessOptions o;
        o.sceneFile = dir / "scene.scene.json";
        o.script = dir / "script.json";
        o.trace = (dir / traceName).string();
        o.dataDir = dir / "data";
        o.seconds = seconds;
        // The stream is shared by all runs of a test; without this a message from an earlier run
        // could satisfy the check of a later one.
        errors.str("");
        return app::RunHeadless(o, errors);
    }

    // Returns the events of one kind in trace order. A missing trace gives an empty list, which is
    // why callers assert the size before they index. A line that is not valid JSON throws and
    // fails the test.
    std::vector<json> Events(const std::string& traceName, const std::string& ev) {
        std::vector<json> out;
        std::istringstream lines(ReadFile(dir / traceName));
        for (std::string line; std::getline(lines, line);) {
            json j = json::parse(line);
            if (j["ev"] == ev) out.push_back(j);
        }
        return out;
    }

    // A new fixture object is made for each test, so no test sees another's folder.
    test_support::TempDir temp{"runner"};
    fs::path dir;
    std::stringstream errors;
};

// The times matter to the checks. The inspect at 0.6 comes after the volume was set at 0.4 and the
// Speaker moved at 0.5, but before Hidden is activated at 0.7, so it reads 0.25, [4, 5, 6] and
// false. The quit at 1.0 ends the run before the default limit of 2 seconds. Verbs such as look,
// move and ad are not in this list; look needs a first-person controller, which the scene lacks.
const char* EVERY_VERB = R"([
  { "at": 0.1, "click": "/Canvas/Go" },
  { "at": 0.1, "click": "/Canvas/Hidden" },
  { "at": 0.2, "press": "/Canvas/Go" },
  { "at": 0.25, "release": "/Canvas/Go" },
  { "at": 0.3, "call": "/Speaker#AudioSource.Stop" },
  { "at": 0.4, "set": "/Speaker#AudioSource.volume", "value": 0.25 },
  { "at": 0.4, "set": "/Canvas/Label#Text.text", "value": "busy" },
  { "at": 0.5, "teleport": "/Speaker", "position": [4, 5, 6], "rotation": [0, 90, 0] },
  { "at": 0.6, "inspect": ["/Speaker#AudioSource.volume", "/Speaker#Transform.position", "/Canvas/Hidden#GameObject.activeSelf"] },
  { "at": 0.7, "set": "/Canvas/Hidden#GameObject.activeSelf", "value": true },
  { "at": 0.8, "network": "offline" },
  { "at": 0.9, "app": "pause" },
  { "at": 0.9, "app": "resume" },
  { "at": 1.0, "app": "quit" }
])";

TEST_F(RunnerTest, TheSameScriptTwiceGivesTheSameTraceByteForByte) {
    ASSERT_EQ(Run(EVERY_VERB, "a.jsonl"), app::EXIT_DONE) << errors.str();
    // The quit in the script saves the store, so without this the second run would start from
    // saved values and the first from none.
    fs::remove_all(dir / "data");
    ASSERT_EQ(Run(EVERY_VERB, "b.jsonl"), app::EXIT_DONE) << errors.str();
    // Rules out two missing or empty traces counting as equal.
    EXPECT_FALSE(ReadFile(dir / "a.jsonl").empty());
    EXPECT_EQ(ReadFile(dir / "a.jsonl"), ReadFile(dir / "b.jsonl"));
}

TEST_F(RunnerTest, EveryVerbIsAppliedAndTraced) {
    ASSERT_EQ(Run(EVERY_VERB, "t.jsonl"), app::EXIT_DONE) << errors.str();
    auto scene = Events("t.jsonl", "scene");
    ASSERT_EQ(scene.size(), 1u);
    EXPECT_EQ(scene[0]["name"], "Runner Scene");
    EXPECT_EQ(scene[0]["f"], 0);

    auto clicks = Events("t.jsonl", "click");
    ASSERT_EQ(clicks.size(), 2u);
    EXPECT_EQ(clicks[0]["path"], "/Canvas/Go");
    EXPECT_TRUE(clicks[0]["handled"].get<bool>());
    // A click on an inactive object is traced with a reason but is no script error: the run above
    // still ended with EXIT_DONE.
    EXPECT_FALSE(clicks[1]["handled"].get<bool>());
    EXPECT_EQ(clicks[1]["reason"], "inactive");
    EXPECT_EQ(Events("t.jsonl", "press").size(), 1u);

    auto audio = Events("t.jsonl", "audio");
    // At least the play from the click at 0.1 and the scripted Stop at 0.3; the count is left open
    // for further sounds.
    ASSERT_GE(audio.size(), 2u);
    EXPECT_EQ(audio[0]["op"], "play");
    EXPECT_EQ(audio[0]["clip"], "Click");
    EXPECT_GE(audio[0]["t"].get<double>(), 0.1);

    auto texts = Events("t.jsonl", "text");
    // Just the change to "busy" is expected; the text "idle" that the scene starts with must not
    // be traced as a change.
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0]["value"], "busy");

    auto values = Events("t.jsonl", "value");
    // One value event for each path in the inspect list, in the order of the list.
    ASSERT_EQ(values.size(), 3u);
    EXPECT_FLOAT_EQ(values[0]["value"].get<float>(), 0.25f);
    EXPECT_EQ(values[1]["value"], json::array({4.0, 5.0, 6.0}));
    EXPECT_EQ(values[2]["value"], false);

    auto active = Events("t.jsonl", "active");
    // Only the activation at 0.7 counts; that Hidden is inactive when the scene loads gives no
    // event.
    ASSERT_EQ(active.size(), 1u);
    EXPECT_EQ(active[0]["path"], "/Canvas/Hidden");
    EXPECT_EQ(Events("t.jsonl", "quit").size(), 1u);
    // Actions take effect on a frame, so the quit may come up to one frame of 1/60 s away from
    // 1.0; the extra 1e-6 is for rounding.
    EXPECT_NEAR(Events("t.jsonl", "quit")[0]["t"].get<double>(), 1.0, 1.0 / 60 + 1e-6);
    // Quit saves the store.
    auto saves = Events("t.jsonl", "store");
    ASSERT_FALSE(saves.empty());
    EXPECT_EQ(saves.back()["op"], "save");
}

TEST_F(RunnerTest, AnActionThatCannotBeAppliedIsTracedAndEndsWithCodeFour) {
    // The first three actions fail for different reasons: no such object, a string where a number
    // belongs, and a look in a scene without a controller. The fourth is valid and shows that a
    // failed action does not stop the ones after it.
    int code = Run(R"([
      { "at": 0, "call": "/Nobody#AudioSource.Play" },
      { "at": 0, "set": "/Speaker#AudioSource.volume", "value": "loud" },
      { "at": 0, "look": [10, 20] },
      { "at": 0.1, "click": "/Canvas/Go" }
    ])",
                   "t.jsonl", 0.5);
    EXPECT_EQ(code, app::EXIT_ACTION_FAILED);
    auto errs = Events("t.jsonl", "script_error");
    ASSERT_EQ(errs.size(), 3u);
    // Actions are numbered from 0 by their place in the script.
    EXPECT_EQ(errs[0]["action"], 0);
    EXPECT_NE(errs[0]["msg"].get<std::string>().find("no object"), std::string::npos);
    EXPECT_EQ(errs[1]["action"], 1);
    EXPECT_NE(errs[2]["msg"].get<std::string>().find("first-person controller"), std::string::npos);
    EXPECT_EQ(Events("t.jsonl", "click").size(), 1u); // the run went on
}

TEST_F(RunnerTest, AWaitStartedByAnActionLastsAsLongAsOneTheGameStartsInItsUpdate) {
    // The catch shows the hit panel for 0.4 s. Called by the script it starts at once; asked for
    // through the deferred flag it starts in the controller's update. Both must last 0.4 s.
    WriteFile("scene.scene.json", R"({
      "name": "Runner Scene",
      "objects": [
        { "name": "Canvas", "components": [ { "type": "Canvas" } ], "children": [
            { "name": "Hit", "active": false, "components": [ { "type": "Image" } ] } ] },
        { "name": "GameManager", "components": [ { "type": "GameManager", "HitPanel": "/Canvas/Hit" } ] }
      ] })");
    // The two catches are 1.5 s apart, so the first panel is hidden again at 0.9 before the second
    // is shown, and the 3 s limit leaves time for the second to end at about 2.4.
    ASSERT_EQ(Run(R"([
      { "at": 0.5, "call": "/GameManager#GameManager.OnPlayerHitByZadizu" },
      { "at": 2.0, "set": "/GameManager#GameManager.PlayerCaught", "value": true }
    ])",
                  "t.jsonl", 3),
              app::EXIT_DONE)
        << errors.str();
    auto active = Events("t.jsonl", "active");
    // Each catch shows the panel and hides it again: entries 0 and 1 belong to the scripted call,
    // 2 and 3 to the flag.
    ASSERT_EQ(active.size(), 4u);
    const std::uint64_t frame = active[0]["f"];
    EXPECT_EQ(active[0]["value"], true);
    EXPECT_EQ(active[1]["value"], false);
    // Counted in frames rather than seconds so that the comparison is exact: 0.4 * 60 = 24. A wait
    // that began a frame early or late would give 23 or 25.
    EXPECT_EQ(active[1]["f"].get<std::uint64_t>() - frame, 24u) << "0.4 s at 60 frames a second";
    EXPECT_EQ(active[3]["f"].get<std::uint64_t>() - active[2]["f"].get<std::uint64_t>(), 24u);
}

// A script that must be refused, and a part of the error text that must name the reason.
struct BadScript {
    const char* script;
    const char* message;
};

TEST_F(RunnerTest, AMalformedScriptIsRejectedBeforeTheRunNamingTheAction) {
    const BadScript cases[] = {
        {R"({"at": 0})", "expected an array"},
        {R"([{"at": 0, "click": "/A"}, {"click": "/A"}])", "action 1: \"at\""},
        {R"([{"at": -1, "click": "/A"}])", "action 0: \"at\""},
        {R"([{"at": 0, "dance": true}])", "action 0: unknown verb \"dance\""},
        {R"([{"at": 0, "click": "/A", "call": "/A#B.c"}])", "action 0: has two verbs"},
        {R"([{"at": 0, "click": "Canvas/Go"}])", "action 0: \"click\" needs an absolute object path"},
        {R"([{"at": 0, "call": "/Speaker.Play"}])", "action 0: \"call\" needs a reference"},
        {R"([{"at": 0, "set": "/Speaker#AudioSource.volume"}])", "action 0: \"set\" needs a \"value\""},
        {R"([{"at": 0, "teleport": "/Speaker", "position": [1, 2]}])", "\"position\" must be an array of 3"},
        {R"([{"at": 0, "move": [0, 1]}])", "\"move\" needs \"for\""},
        {R"([{"at": 0, "network": "wifi"}])", "\"network\" must be"},
        {R"([{"at": 0, "app": "sleep"}])", "\"app\" must be"},
        {R"([{"at": 0, "jump": "yes"}])", "\"jump\" must be true or false"},
        {R"([{"at": 0, "click": "/A", "speed": 2}])", "unknown key \"speed\""},
        {R"([{"at": 0, "ad": "unity/banner", "outcome": "click"}])", "\"ad\" must name a placement"},
        {R"([{"at": 0, "ad": "max/popup", "outcome": "click"}])", "\"ad\" must name a placement"},
        {R"([{"at": 0, "ad": "max/banner"}])", "\"ad\" needs \"outcome\""},
        {R"([{"at": 0, "ad": "on_screen", "outcome": "reward"}])", "\"on_screen\" needs \"outcome\""},
        {R"([{"at": 0, "ad": "max/banner", "outcome": "explode"}])", "\"ad\" needs \"outcome\""},
        {R"([{"at": 0, "ad": "max/banner", "outcome": "load_fails", "code": 1.5}])", "\"code\" must be"},
        {R"([{"at": 0, "ad": "max/banner", "outcome": "load_fails", "code": 18446744073709551615}])",
         "\"code\" must be"},
        {R"([{"at": 0, "ad": "max/banner", "outcome": "load_fails", "code": 100001}])", "\"code\" must be"},
        {R"([{"at": 0, "ad": "max/banner", "outcome": "close", "code": 204}])", "\"code\" goes only with"},
        {R"([{"at": 0, "ad": "max/rewarded", "outcome": "reward", "code": 0}])", "\"code\" goes only with"},
        {"[ not json", "invalid JSON at line 1"},
    };
    for (const auto& c : cases) {
        int code = Run(c.script, "t.jsonl");
        EXPECT_EQ(code, app::EXIT_BAD_USAGE) << c.script;
        EXPECT_NE(errors.str().find(c.message), std::string::npos) << c.script << " -> " << errors.str();
        EXPECT_FALSE(fs::exists(dir / "t.jsonl") && !ReadFile(dir / "t.jsonl").empty()) << c.script;
    }
}

TEST_F(RunnerTest, ASceneThatCannotBeLoadedEndsWithCodeThreeAndItsProblems) {
    // Replaces the scene from SetUp with one that is valid JSON but names an unknown component
    // type. The expected message gives the place as a JSON pointer, counting objects and
    // components from 0.
    WriteFile("scene.scene.json", R"({"name": "Bad", "objects": [{"name": "X", "components": [{"type": "Nope"}]}]})");
    EXPECT_EQ(Run("[]", "t.jsonl"), app::EXIT_SCENE_NOT_LOADED);
    EXPECT_NE(errors.str().find("/objects/0/components/0/type: unknown component type \"Nope\""), std::string::npos)
        << errors.str();
}

TEST_F(RunnerTest, ADataDirectoryThatCannotBeWrittenIsOneClearErrorAndCodeOne) {
    WriteFile("blocker", "a file, not a folder");
    WriteFile("script.json", "[]");
    app::HeadlessOptions o;
    o.sceneFile = dir / "scene.scene.json";
    // A folder cannot be created below a plain file, whatever rights the user has, so this fails
    // for root too, where a folder without write permission would not.
    o.dataDir = dir / "blocker" / "data";
    o.seconds = 0.1;
    EXPECT_EQ(app::RunHeadless(o, errors), app::EXIT_RUNTIME_FAILURE);
    EXPECT_NE(errors.str().find("data directory"), std::string::npos) << errors.str();
}

TEST_F(RunnerTest, ATraceThatCannotBeWrittenInFullEndsWithCodeOne) {
    std::filesystem::create_symlink("/dev/full", dir / "full.jsonl");
    EXPECT_EQ(Run("[]", "full.jsonl"), app::EXIT_RUNTIME_FAILURE);
    EXPECT_NE(errors.str().find("the trace could not be written in full"), std::string::npos) << errors.str();
}

// Values that do not fit where they go: each is a script_error of its action (code 4), and
// the run goes on with the object where it was.
TEST_F(RunnerTest, OutOfRangeValuesAndActionsPastTheEndFailTheirActions) {
    // 1e39 is above the largest float, about 3.4e38, so it fails on conversion. 1e30 fits a float
    // but lies outside the limit of 1e6 for positions, which has its own message and also holds
    // when the position is written with set. The click at 5 can never come in a run of 0.5 s and
    // must be reported rather than dropped.
    int code = Run(R"([
      { "at": 0, "teleport": "/Speaker", "position": [1e39, 1, 0] },
      { "at": 0, "teleport": "/Speaker", "position": [0, 1, 0], "rotation": [0, 1e308, 0] },
      { "at": 0, "teleport": "/Speaker", "position": [1e30, 1, 0] },
      { "at": 0, "set": "/Speaker#Transform.position", "value": [0, -1e20, 0] },
      { "at": 0, "set": "/Speaker#AudioSource.volume", "value": 1e39 },
      { "at": 0, "set": "/Speaker#GameObject.layer", "value": 99 },
      { "at": 0, "set": "/Speaker#GameObject.layer", "value": -1 },
      { "at": 0, "set": "/Speaker#GameObject.name", "value": "a/b" },
      { "at": 0, "set": "/Speaker#GameObject.name", "value": ".." },
      { "at": 0.1, "inspect": ["/Speaker#Transform.position"] },
      { "at": 5, "click": "/Canvas/Go" }
    ])",
                   "t.jsonl", 0.5);
    EXPECT_EQ(code, app::EXIT_ACTION_FAILED);
    auto errs = Events("t.jsonl", "script_error");
    // The nine actions refused at time 0 and the click past the end; the inspect succeeds. The
    // assert also keeps the loop below within the ten messages, which stand in the order of the
    // errors.
    ASSERT_EQ(errs.size(), 10u) << errors.str();
    const char* messages[] = {"out of range", "out of range", "within +-1e6",   "within +-1e6", "finite number",
                              "0..31",        "0..31",        "cannot contain", "not a name",   "past the end"};
    for (std::size_t i = 0; i < errs.size(); ++i)
        EXPECT_NE(errs[i]["msg"].get<std::string>().find(messages[i]), std::string::npos) << errs[i].dump();
    auto values = Events("t.jsonl", "value");
    ASSERT_EQ(values.size(), 1u);
    EXPECT_EQ(values[0]["value"], json::parse("[1.0, 2.0, 3.0]")) << "the refused teleports left it in place";
}

// A refused teleport leaves the player where it was, and after a valid one the body follows the
// player again: walking moves it.
TEST_F(RunnerTest, AfterATeleportThePlayerStillWalks) {
    // The first teleport is refused and the second one valid. The first inspect is taken half a
    // second after the valid one, and the second at 2.0, after the walk has ended at 1.8.
    WriteFile("walk.json", R"([
      { "at": 0.2, "teleport": "/Player", "position": [1e39, 1, 0] },
      { "at": 0.3, "teleport": "/Player", "position": [0, 1, -6] },
      { "at": 0.8, "inspect": ["/Player#Transform.position"] },
      { "at": 0.8, "move": [0, 1], "for": 1.0 },
      { "at": 2.0, "inspect": ["/Player#Transform.position"] }
    ])");
    app::HeadlessOptions o;
    // Loads the shipped level by name instead of a scene file, because the scratch scene has no
    // player to walk.
    o.scene = "GamePlayTZ";
    o.dataDir = dir / "data";
    // Just past the last inspect; with a limit below 2.0 that action would itself fail as past the
    // end.
    o.seconds = 2.1;
    o.script = dir / "walk.json";
    o.trace = (dir / "t.jsonl").string();
    // The refused teleport alone gives this code, although the rest of the script is carried out.
    EXPECT_EQ(app::RunHeadless(o, errors), app::EXIT_ACTION_FAILED) << errors.str();
    auto values = Events("t.jsonl", "value");
    ASSERT_EQ(values.size(), 2u);
    const json before = values[0]["value"], after = values[1]["value"];
    EXPECT_NEAR(before[0].get<double>(), 0.0, 0.05);
    EXPECT_NEAR(before[2].get<double>(), -6.0, 0.05);
    // Distance over the ground from x and z; height is left out, so a player who only drops or
    // rises does not count as walking.
    EXPECT_GT(
        std::hypot(after[0].get<double>() - before[0].get<double>(), after[2].get<double>() - before[2].get<double>()),
        1.5)
        << before.dump() << " -> " << after.dump();
}

TEST_F(RunnerTest, CommandLineTimesThatWouldNeverEndAreBadUsage) {
    struct Case {
        double seconds, dt;
    };
    // At 60 frames a second 1e300 s would take 6e301 frames, and 10 s in steps of 1e-300 s would
    // take 1e301. NaN compares false with every number, so a check like dt <= 0 would let it
    // through; it has to be refused explicitly or by a test that must hold.
    const Case cases[] = {{std::numeric_limits<double>::infinity(), 1.0 / 60},
                          {1e300, 1.0 / 60},
                          {10, 1e-300},
                          {10, std::numeric_limits<double>::quiet_NaN()},
                          {-1, 1.0 / 60}};
    for (const Case& c : cases) {
        app::HeadlessOptions o;
        o.sceneFile = dir / "scene.scene.json";
        o.dataDir = dir / "data";
        o.seconds = c.seconds;
        o.dt = c.dt;
        std::stringstream err;
        EXPECT_EQ(app::RunHeadless(o, err), app::EXIT_BAD_USAGE) << c.seconds << " " << c.dt;
    }
}

TEST_F(RunnerTest, AnAdProfileThatIsNotValidIsBadUsageNamingTheKey) {
    // The first text is not JSON at all, so its message has no key to name. The other two parse
    // but hold a value out of range, and the message starts with the JSON pointer to it.
    const std::pair<const char*, const char*> cases[] = {
        {"{ nope", "invalid JSON"},
        {R"({"max": {"interstitial": {"fill": 1.5}}})", "/max/interstitial/fill: expected a fill rate 0..1"},
        {R"({"watchSeconds": -2})", "/watchSeconds: expected seconds"},
    };
    for (const auto& [text, message] : cases) {
        WriteFile("profile.json", text);
        app::HeadlessOptions o;
        o.sceneFile = dir / "scene.scene.json";
        o.dataDir = dir / "data";
        o.seconds = 0.1;
        o.adProfile = dir / "profile.json";
        // A new stream for each case, so a message can come only from the profile being tried.
        std::stringstream err;
        EXPECT_EQ(app::RunHeadless(o, err), app::EXIT_BAD_USAGE) << text;
        EXPECT_NE(err.str().find(message), std::string::npos) << err.str();
    }
}

TEST_F(RunnerTest, AScriptFileWithoutEndIsRefusedAtTheCap) {
    app::HeadlessOptions o;
    o.sceneFile = dir / "scene.scene.json";
    o.dataDir = dir / "data";
    // This device yields zero bytes without end, so a runner that read to the end of the file
    // would never return. Asking for the size beforehand would not help, since a device does not
    // report one; the limit has to hold while reading.
    o.script = "/dev/zero";
    EXPECT_EQ(app::RunHeadless(o, errors), app::EXIT_BAD_USAGE);
    EXPECT_NE(errors.str().find("larger than"), std::string::npos) << errors.str();
}

TEST_F(RunnerTest, ASecondGameOnTheSameDataDirectorySaysSoAndEndsWithCodeOne) {
    // The lock is taken before any run has had the chance to create the folder.
    fs::create_directories(dir / "data");
    // Held until the end of the test, so the run below meets it. Both are in the same process,
    // which means the lock must also keep out a second holder there and not just another process.
    platform::DataDirectoryLock first;
    std::string why;
    ASSERT_TRUE(first.Acquire(dir / "data", why)) << why;
    EXPECT_EQ(Run("[]", "t.jsonl", 0.1), app::EXIT_RUNTIME_FAILURE);
    // Compares the whole text, so any further line in the error output fails the test as well.
    EXPECT_EQ(errors.str(), "zadizu: the data directory " + (dir / "data").string() + " is in use by another game\n");
}

// Progress that cannot be saved is never a success: the trace says ok false, the values stay
// in memory for the next save, and the run ends with code 1.
TEST_F(RunnerTest, AFailedSaveIsTracedAndEndsWithCodeOne) {
    app::HeadlessOptions o;
    o.scene = "GamePlayTZ";
    o.dataDir = dir / "data";
    o.seconds = 0.1;
    o.trace = (dir / "first.jsonl").string();
    ASSERT_EQ(app::RunHeadless(o, errors), app::EXIT_DONE) << errors.str();

    ASSERT_TRUE(test_support::RefuseSaves(dir / "data"));
    WriteFile("gem.json", R"([{ "at": 0.05, "call": "/Gems#GemsManager.AddGems", "arg": 5 }])");
    o.script = dir / "gem.json";
    o.trace = (dir / "t.jsonl").string();
    errors.str("");
    EXPECT_EQ(app::RunHeadless(o, errors), app::EXIT_RUNTIME_FAILURE);
    bool failedSave = false;
    for (const auto& e : Events("t.jsonl", "store"))
        failedSave = failedSave || (e["op"] == "save" && e.contains("ok") && e["ok"] == false);
    EXPECT_TRUE(failedSave);
    EXPECT_NE(errors.str().find("could not be saved"), std::string::npos) << errors.str();

    // A store file that cannot be opened at all: the game plays on in memory, and the gems it
    // could not keep end the run as a failure too.
    std::filesystem::create_directories(dir / "lost" / "settings.db");
    o.dataDir = dir / "lost";
    o.trace = (dir / "lost.jsonl").string();
    errors.str("");
    EXPECT_EQ(app::RunHeadless(o, errors), app::EXIT_RUNTIME_FAILURE);
    failedSave = false;
    for (const auto& e : Events("lost.jsonl", "store"))
        failedSave = failedSave || (e["op"] == "save" && e.contains("ok") && e["ok"] == false);
    EXPECT_TRUE(failedSave);
}

TEST(CheckScenes, ReportsEveryProblemAndFailsOnlyForBadFiles) {
    test_support::TempDir temp("check-scene");
    const fs::path tmp = temp.Path();
    std::ofstream(tmp / "good.scene.json") << R"({"name": "Good", "objects": [{"name": "A"}]})";
    std::ofstream(tmp / "bad.scene.json") << R"({"name": "Bad", "objects": [{"name": "A", "layer": "Nope"}]})";
    std::stringstream out;
    EXPECT_EQ(app::CheckScenes({(tmp / "good.scene.json").string()}, out), app::EXIT_DONE);
    EXPECT_EQ(out.str(), "");
    // The stream still holds the output of the first call, which was empty, so the comparison
    // below sees only what this call wrote. One bad file decides the code for the whole list, and
    // the good one adds no line.
    EXPECT_EQ(app::CheckScenes({(tmp / "good.scene.json").string(), (tmp / "bad.scene.json").string()}, out),
              app::EXIT_SCENE_NOT_LOADED);
    EXPECT_EQ(out.str(), (tmp / "bad.scene.json").string() + ": /objects/0/layer: unknown layer \"Nope\"\n");
}

TEST(CheckScenes, AnUnknownTypeDoesNotHideTheBadFieldsBesideIt) {
    test_support::TempDir temp("check-one-pass");
    const fs::path file = temp.Path() / "mod.scene.json";
    std::ofstream(file) << R"({"name": "Mod", "objects": [{"name": "Crate", "components": [
        {"type": "NoSuchThing"},
        {"type": "BoxCollider", "size": "big", "isTrigger": 3},
        {"type": "Light", "intensity": "bright", "range": [1]}]}]})";
    std::stringstream out;
    EXPECT_EQ(app::CheckScenes({file.string()}, out), app::EXIT_SCENE_NOT_LOADED);
    const std::string f = file.string();
    for (const char* pointer :
         {"/objects/0/components/0/type", "/objects/0/components/1/size", "/objects/0/components/1/isTrigger",
          "/objects/0/components/2/intensity", "/objects/0/components/2/range"})
        EXPECT_NE(out.str().find(f + ": " + pointer + ": "), std::string::npos) << pointer << " in\n" << out.str();
}

TEST(CheckScenes, SoundRecipesAndTheSpriteListAreCheckedToo) {
    test_support::TempDir temp("check-recipes");
    const fs::path tmp = temp.Path();
    // 1e5 seconds is far over the limit of 60 that the message names, while the layer itself gives
    // no cause for complaint here.
    std::ofstream(tmp / "Long.sound.json") << R"({"duration": 1e5, "layers": [{"wave": "sine"}]})";
    std::ofstream(tmp / "sprites.json") << R"({"Ok": {"size": [4, 4]}, "Odd": {"size": [4, 4], "shape": 1}})";
    std::stringstream out;
    EXPECT_EQ(app::CheckScenes({(tmp / "Long.sound.json").string(), (tmp / "sprites.json").string()}, out),
              app::EXIT_SCENE_NOT_LOADED);
    // The two colons in a row are intended: the place in the file stands between them, and for a
    // problem of the clip as a whole that JSON pointer is empty. The clip is named after its file,
    // without ".sound.json".
    EXPECT_NE(out.str().find("Long.sound.json: : clip \"Long\": \"duration\" must be at most 60"), std::string::npos)
        << out.str();
    EXPECT_NE(out.str().find("sprites.json: /Odd: \"shape\" must be"), std::string::npos) << out.str();
}

TEST(CheckScenes, EveryShippedSceneAndTemplateIsValid) {
    std::vector<std::string> files{(fs::path(ZADIZU_SOURCE_DIR) / "assets" / "sprites.json").string()};
    for (const char* sub : {"scenes", "templates", "sounds"}) {
        fs::path d = fs::path(ZADIZU_SOURCE_DIR) / "assets" / sub;
        if (!fs::exists(d)) continue;
        // Takes whatever lies directly in the folder, with no filter on the extension and no
        // descent into subfolders, so a file put there is checked without a change to this test.
        for (const auto& e : fs::directory_iterator(d))
            files.push_back(e.path().string());
    }
    ASSERT_FALSE(files.empty());
    std::stringstream out;
    // The problems found are printed when this fails, since the exit code alone does not tell
    // which file is bad.
    EXPECT_EQ(app::CheckScenes(files, out), app::EXIT_DONE) << out.str();
}

} // namespace
