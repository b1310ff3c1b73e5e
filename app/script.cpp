#include "app/script.h"

#include "platform/core/json_input.h"
#include "platform/services/ad_simulation.h"

#include <cmath>
#include <limits>
#include <map>
#include <ostream>
#include <set>

namespace app {

using Json = nlohmann::json;
using Verb = ScriptAction::Verb;

const char* VerbName(Verb verb) {
    switch (verb) {
    case Verb::Click:
        return "click";
    case Verb::Press:
        return "press";
    case Verb::Release:
        return "release";
    case Verb::Drag:
        return "drag";
    case Verb::Navigate:
        return "navigate";
    case Verb::Call:
        return "call";
    case Verb::Set:
        return "set";
    case Verb::Inspect:
        return "inspect";
    case Verb::Teleport:
        return "teleport";
    case Verb::Look:
        return "look";
    case Verb::Move:
        return "move";
    case Verb::Jump:
        return "jump";
    case Verb::Crouch:
        return "crouch";
    case Verb::Network:
        return "network";
    case Verb::App:
        return "app";
    case Verb::Ad:
        return "ad";
    }
    return "?";
}

// The first '#' ends the path and the first '.' after it ends the type, so a path may contain
// dots: "/UI/v1.2#Label.text" gives "/UI/v1.2", "Label" and "text". An empty path, type or member
// returns false with the three outputs untouched.
bool SplitMemberRef(const std::string& ref, std::string& path, std::string& type, std::string& member) {
    auto hash = ref.find('#');
    if (hash == std::string::npos || hash == 0) return false;
    auto dot = ref.find('.', hash);
    if (dot == std::string::npos || dot == hash + 1 || dot + 1 >= ref.size()) return false;
    path = ref.substr(0, hash);
    type = ref.substr(hash + 1, dot - hash - 1);
    member = ref.substr(dot + 1);
    return true;
}

namespace {

// Thrown by the parsing helpers and caught in ParseScript(), which puts the action's index in
// front. It does not derive from std::exception, so a handler for that type would miss it.
struct Fail {
    std::string msg;
};

const std::map<std::string, Verb, std::less<>>& Verbs() {
    static const std::map<std::string, Verb, std::less<>> verbs = {
        {"click", Verb::Click},   {"press", Verb::Press},       {"release", Verb::Release},
        {"drag", Verb::Drag},     {"navigate", Verb::Navigate}, {"call", Verb::Call},
        {"set", Verb::Set},       {"inspect", Verb::Inspect},   {"teleport", Verb::Teleport},
        {"look", Verb::Look},     {"move", Verb::Move},         {"jump", Verb::Jump},
        {"crouch", Verb::Crouch}, {"network", Verb::Network},   {"app", Verb::App},
        {"ad", Verb::Ad}};
    return verbs;
}

// Keys each verb allows besides "at" and itself.
const std::set<std::string>& Extras(Verb v) {
    static const std::set<std::string> none, call{"arg"}, set{"value"}, teleport{"position", "rotation"},
        move{"for", "sprint"}, ad{"outcome", "code"}, widget{"point"};
    switch (v) {
    case Verb::Click:
    case Verb::Press:
    case Verb::Release:
    case Verb::Drag:
        return widget;
    case Verb::Ad:
        return ad;
    case Verb::Call:
        return call;
    case Verb::Set:
        return set;
    case Verb::Teleport:
        return teleport;
    case Verb::Move:
        return move;
    default:
        return none;
    }
}

// Positions a teleport may name: beyond this is no level of ours, and the physics breaks.
constexpr float MAX_COORDINATE = 1e6f;

// Whether a number fits a float without becoming infinite.
bool FitsFloat(double d) {
    // Compared as double before any cast: 1e39 is above the float maximum of about 3.4e38 and is
    // refused, as are infinities and NaN.
    return std::isfinite(d) && std::fabs(d) <= static_cast<double>(std::numeric_limits<float>::max());
}

// A number that does not fit is a problem of the action, not of the file: it is reported as
// the action's error when it comes due.
void Numbers(const Json& j, std::size_t n, float* out, const std::string& what, ScriptAction& a) {
    if (!j.is_array() || j.size() != n) throw Fail{what + " must be an array of " + std::to_string(n) + " numbers"};
    for (std::size_t i = 0; i < n; ++i) {
        if (!j[i].is_number()) throw Fail{what + " must be an array of " + std::to_string(n) + " numbers"};
        const double d = j[i].get<double>();
        if (!FitsFloat(d)) {
            // Only the first problem is kept. The 0 below is a filler that does not get used,
            // since Apply() returns valueProblem before it reads the numbers.
            if (a.valueProblem.empty()) a.valueProblem = what + " holds a value out of range: " + j[i].dump();
            out[i] = 0;
        } else {
            out[i] = static_cast<float>(d);
        }
    }
}

std::string Path(const Json& j, const std::string& verb) {
    if (!j.is_string() || j.get<std::string>().empty() || j.get<std::string>().front() != '/')
        throw Fail{"\"" + verb + "\" needs an absolute object path such as \"/Canvas/PauseButton\""};
    return j.get<std::string>();
}

std::string MemberRef(const Json& j, const std::string& verb) {
    std::string p, t, m;
    // The split parts are dropped and the reference is stored whole. It is split again when
    // applied, where the result goes unchecked because it passed here.
    if (!j.is_string() || !SplitMemberRef(j.get<std::string>(), p, t, m) || p.front() != '/')
        throw Fail{"\"" + verb + "\" needs a reference \"/Path#Type.member\""};
    return j.get<std::string>();
}

// "at", the one verb and no key the verb does not take. Returns the verb's key.
const std::string& ReadAtAndVerb(const Json& j, ScriptAction& a) {
    if (!j.is_object()) throw Fail{"an action must be an object"};
    auto at = j.find("at");
    if (at == j.end() || !at->is_number() || at->get<double>() < 0)
        throw Fail{"\"at\" must be a number of seconds >= 0"};
    a.at = at->get<double>();
    const std::string* verbKey = nullptr;
    for (auto it = j.begin(); it != j.end(); ++it) {
        if (Verbs().count(it.key())) {
            if (verbKey) throw Fail{"has two verbs, \"" + *verbKey + "\" and \"" + it.key() + "\""};
            verbKey = &it.key();
        }
    }
    if (!verbKey) {
        for (auto it = j.begin(); it != j.end(); ++it)
            if (it.key() != "at") throw Fail{"unknown verb \"" + it.key() + "\""};
        throw Fail{"has no verb"};
    }
    a.verb = Verbs().find(*verbKey)->second;
    const auto& extras = Extras(a.verb);
    for (auto it = j.begin(); it != j.end(); ++it)
        if (it.key() != "at" && it.key() != *verbKey && !extras.count(it.key()))
            throw Fail{"unknown key \"" + it.key() + "\" for \"" + *verbKey + "\""};
    return *verbKey;
}

// One of a few words, or the verb's error.
std::string OneOf(const Json& v, const std::set<std::string>& words, const char* error) {
    if (!v.is_string() || !words.count(v.get<std::string>())) throw Fail{error};
    return v.get<std::string>();
}

// click, press, release, drag: a widget and, for drag always, the point on it.
void ParseWidgetAction(const Json& j, const std::string& verb, ScriptAction& a) {
    a.target = Path(j[verb], verb);
    if (j.contains("point")) {
        Numbers(j["point"], 2, a.point, "\"point\"", a);
        a.hasPoint = true;
        for (float c : a.point)
            if (!(c >= 0 && c <= 1) && a.valueProblem.empty())
                a.valueProblem = "\"point\" must hold two fractions 0..1 of the widget's width and height";
    } else if (a.verb == Verb::Drag) {
        throw Fail{"\"drag\" needs a \"point\""};
    }
}

void ParseInspect(const Json& v, const std::string& verb, ScriptAction& a) {
    if (v.is_string()) {
        a.targets.push_back(MemberRef(v, verb));
    } else if (v.is_array() && !v.empty()) {
        for (const auto& r : v)
            a.targets.push_back(MemberRef(r, verb));
    } else {
        throw Fail{"\"inspect\" needs a reference or an array of references"};
    }
}

void ParseTeleport(const Json& j, const std::string& verb, ScriptAction& a) {
    a.target = Path(j[verb], verb);
    if (!j.contains("position")) throw Fail{"\"teleport\" needs a \"position\""};
    Numbers(j["position"], 3, a.v, "\"position\"", a);
    for (float c : a.v)
        if (std::fabs(c) > MAX_COORDINATE && a.valueProblem.empty())
            a.valueProblem = "\"position\" must lie within +-1e6 m";
    if (j.contains("rotation")) {
        Numbers(j["rotation"], 3, a.rotation, "\"rotation\"", a);
        a.hasRotation = true;
    }
}

void ParseMove(const Json& j, ScriptAction& a) {
    Numbers(j["move"], 2, a.v, "\"move\"", a);
    if (!j.contains("for") || !j["for"].is_number() || j["for"].get<double>() < 0)
        throw Fail{"\"move\" needs \"for\": seconds >= 0"};
    a.duration = j["for"].get<double>();
    if (!FitsFloat(a.duration) && a.valueProblem.empty())
        a.valueProblem = "\"for\" holds a value out of range: " + j["for"].dump();
    if (j.contains("sprint")) {
        if (!j["sprint"].is_boolean()) throw Fail{"\"sprint\" must be true or false"};
        a.flag = j["sprint"].get<bool>();
    }
}

// "network/format" and the outcome forced on that placement's next load or show, or the
// full-screen ad that is up now, closed or tapped.
void ParseAd(const Json& j, ScriptAction& a) {
    const Json& v = j["ad"];
    const std::string placement = v.is_string() ? v.get<std::string>() : "";
    if (placement == "on_screen") {
        if (!j.contains("outcome") || !j["outcome"].is_string() || (j["outcome"] != "close" && j["outcome"] != "click"))
            throw Fail{"\"ad\": \"on_screen\" needs \"outcome\": \"close\" or \"click\""};
        a.target = placement;
        a.word = j["outcome"].get<std::string>();
        return;
    }
    const auto slash = placement.find('/');
    if (slash == std::string::npos || !platform::AdNetworkFromName(placement.substr(0, slash)) ||
        !platform::AdFormatFromName(placement.substr(slash + 1)))
        throw Fail{"\"ad\" must name a placement \"network/format\": network max or admob, format banner, "
                   "mrec, interstitial, rewarded or app_open"};
    a.target = placement;
    if (!j.contains("outcome") || !j["outcome"].is_string() ||
        !platform::ForcedAdOutcomeFromName(j["outcome"].get<std::string>()))
        throw Fail{"\"ad\" needs \"outcome\": \"load_fails\", \"display_fails\", \"click\", \"close\" or "
                   "\"reward\""};
    a.word = j["outcome"].get<std::string>();
    a.code = 204;
    if (j.contains("code")) {
        // Only a failed load carries an error code; on any other outcome it would be lost.
        if (a.word != "load_fails") throw Fail{"\"code\" goes only with \"outcome\": \"load_fails\""};
        const auto code = platform::WholeNumberIn(j["code"], -platform::MAX_AD_ERROR_CODE, platform::MAX_AD_ERROR_CODE);
        if (!code) throw Fail{"\"code\" must be a whole error code -100000..100000"};
        a.code = static_cast<int>(*code);
    }
}

ScriptAction ParseAction(const Json& j) {
    ScriptAction a;
    const std::string& verb = ReadAtAndVerb(j, a);
    const Json& v = j[verb];
    switch (a.verb) {
    case Verb::Click:
    case Verb::Press:
    case Verb::Release:
    case Verb::Drag:
        ParseWidgetAction(j, verb, a);
        break;
    case Verb::Navigate:
        a.word =
            OneOf(v, {"up", "down", "left", "right"}, "\"navigate\" must be \"up\", \"down\", \"left\" or \"right\"");
        break;
    case Verb::Call:
        a.target = MemberRef(v, verb);
        if (j.contains("arg")) {
            a.arg = j["arg"];
            a.hasArg = true;
        }
        break;
    case Verb::Set:
        a.target = MemberRef(v, verb);
        if (!j.contains("value")) throw Fail{"\"set\" needs a \"value\""};
        a.arg = j["value"];
        a.hasArg = true;
        break;
    case Verb::Inspect:
        ParseInspect(v, verb, a);
        break;
    case Verb::Teleport:
        ParseTeleport(j, verb, a);
        break;
    case Verb::Look:
        Numbers(v, 2, a.v, "\"look\"", a);
        break;
    case Verb::Move:
        ParseMove(j, a);
        break;
    case Verb::Jump:
    case Verb::Crouch:
        if (!v.is_boolean()) throw Fail{"\"" + verb + "\" must be true or false"};
        a.flag = v.get<bool>();
        break;
    case Verb::Network:
        a.word = OneOf(v, {"online", "offline", "carrier", "local"},
                       "\"network\" must be \"online\", \"offline\", \"carrier\" or \"local\"");
        break;
    case Verb::App:
        a.word = OneOf(v, {"pause", "resume", "low_memory", "quit"},
                       "\"app\" must be \"pause\", \"resume\", \"low_memory\" or \"quit\"");
        break;
    case Verb::Ad:
        ParseAd(j, a);
        break;
    }
    return a;
}

} // namespace

// All or nothing: the first bad action ends the parse and no list is returned, while an empty
// array is a valid script without actions. The list keeps file order and is not sorted by "at".
std::optional<std::vector<ScriptAction>> ParseScript(const Json& script, std::string& error) {
    if (!script.is_array()) {
        error = "script: expected an array of actions";
        return std::nullopt;
    }
    std::vector<ScriptAction> actions;
    for (std::size_t i = 0; i < script.size(); ++i) {
        try {
            ScriptAction a = ParseAction(script[i]);
            a.index = i;
            actions.push_back(std::move(a));
        } catch (const Fail& f) {
            error = "script: action " + std::to_string(i) + ": " + f.msg;
            return std::nullopt;
        }
    }
    return actions;
}

std::optional<std::vector<ScriptAction>> LoadScript(const std::string& file, std::string& error) {
    Json j;
    std::string pointer, why;
    if (!platform::ReadInputJson(file, j, pointer, why)) {
        error = "script: " + file + ": " + pointer + ": " + why;
        return std::nullopt;
    }
    auto r = ParseScript(j, error);
    // Puts the file in front, as in "run.json: script: action 1: has no verb".
    if (!r) error = file + ": " + error;
    return r;
}

std::optional<std::vector<ScriptAction>> LoadScriptOrSay(const std::filesystem::path& file, std::ostream& err) {
    std::string error;
    auto actions = LoadScript(file.string(), error);
    if (!actions) err << "zadizu: " << error << "\n";
    return actions;
}

} // namespace app
