#pragma once

#include <nlohmann/json.hpp>

#include <filesystem>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

namespace app {

// One action of a runner script: applied at the first frame at or after `at` (unscaled
// seconds since the run started), in file order.
struct ScriptAction {
    enum class Verb {
        Click,
        Press,
        Release,
        Drag,
        Navigate,
        Call,
        Set,
        Inspect,
        Teleport,
        Look,
        Move,
        Jump,
        Crouch,
        Network,
        App,
        Ad
    };
    std::size_t index = 0; // position in the file, for messages
    double at = 0;
    Verb verb = Verb::Click;
    std::string target;               // path or "path#Type.member"
    std::vector<std::string> targets; // inspect
    nlohmann::json arg;               // call arg, set value
    bool hasArg = false;
    float v[3] = {0, 0, 0}; // teleport position, look [pitch, yaw], move [strafe, forward]
    bool hasRotation = false;
    float rotation[3] = {0, 0, 0};
    double duration = 0; // move "for"
    bool flag = false;   // sprint, jump, crouch
    std::string word;    // network state, app event, forced ad outcome
    // click, press, release, drag: where on the widget, as fractions of its width and height
    // from its bottom-left corner (the centre when not given; drag needs it).
    bool hasPoint = false;
    float point[2] = {0.5f, 0.5f};
    int code = 0; // ad: the error code of a forced failed load
    // Set when a number of the action does not fit (1e39 as a position): applying it fails.
    std::string valueProblem;
};

const char* VerbName(ScriptAction::Verb verb);

// Reads and checks a whole script before the run. On a problem returns nullopt and sets error
// to a message naming the action's index and what is wrong.
std::optional<std::vector<ScriptAction>> ParseScript(const nlohmann::json& script, std::string& error);
std::optional<std::vector<ScriptAction>> LoadScript(const std::string& file, std::string& error);
// The script of a `zadizu` run, or nullopt once err has been told why ("zadizu: ...").
std::optional<std::vector<ScriptAction>> LoadScriptOrSay(const std::filesystem::path& file, std::ostream& err);

// Splits "path#Type.member" into its parts; false if it has no "#Type.member".
bool SplitMemberRef(const std::string& ref, std::string& path, std::string& type, std::string& member);

} // namespace app
