#include "app/session.h"

#include "app/engine.h"
#include "app/runner.h"
#include "platform/audio/audio_system.h"
#include "platform/core/asset_files.h"
#include "platform/core/asset_root.h"
#include "platform/core/reflection.h"
#include "platform/input/input_actions.h"
#include "platform/scene/live_resolver.h"
#include "platform/scene/scene_manager.h"
#include "platform/services/ad_simulation.h"
#include "platform/services/analytics.h"
#include "platform/services/device.h"
#include "platform/services/remote_config.h"
#include "platform/store/settings_store.h"
#include "platform/ui/ui_system.h"

#include <cmath>
#include <iostream>

namespace app {

using platform::Json;
using OJson = nlohmann::ordered_json;
using Verb = ScriptAction::Verb;

std::string ActionApplier::Apply(const ScriptAction& a, bool& quit) {
    if (!a.valueProblem.empty()) return a.valueProblem;
    switch (a.verb) {
    case Verb::Click:
    case Verb::Press:
    case Verb::Release:
    case Verb::Drag:
        return Click(a);
    case Verb::Navigate: {
        auto* ui = world.Get<platform::UiSystem>();
        if (!ui) return "no UI in this world";
        const int dx = a.word == "left" ? -1 : a.word == "right" ? 1 : 0;
        const int dy = a.word == "down" ? -1 : a.word == "up" ? 1 : 0;
        platform::GameObject* now = ui->Navigate(dx, dy);
        trace.Write("navigate", OJson{{"way", a.word}, {"focus", now ? OJson(now->Path()) : OJson(nullptr)}});
        return {};
    }
    case Verb::Call:
        return Call(a);
    case Verb::Set:
        return Set(a);
    case Verb::Inspect:
        return Inspect(a);
    case Verb::Teleport:
        return Teleport(a);
    case Verb::Look:
    case Verb::Move:
    case Verb::Jump:
    case Verb::Crouch:
        return Controller(a);
    case Verb::Network: {
        auto* device = world.Get<platform::Device>();
        if (!device) return "no device service";
        using R = platform::NetworkReachability;
        R r = a.word == "offline"   ? R::NotReachable
              : a.word == "carrier" ? R::ReachableViaCarrierDataNetwork
                                    : R::ReachableViaLocalAreaNetwork;
        device->SetReachability(r);
        return {};
    }
    case Verb::Ad: {
        auto* ads = world.Get<platform::AdSimulation>();
        if (!ads) return "no ad networks in this world";
        if (a.target == "on_screen") {
            if (!ads->showing()) return "no full-screen ad is on screen";
            if (a.word == "close")
                ads->CloseShowing();
            else
                ads->ClickShowing();
            return {};
        }
        const auto slash = a.target.find('/');
        ads->Force(*platform::AdNetworkFromName(a.target.substr(0, slash)),
                   *platform::AdFormatFromName(a.target.substr(slash + 1)), *platform::ForcedAdOutcomeFromName(a.word),
                   a.code);
        return {};
    }
    case Verb::App:
        if (a.word == "pause") {
            lifecycle.EnterBackground();
        } else if (a.word == "resume") {
            lifecycle.EnterForeground();
        } else if (a.word == "low_memory") {
            lifecycle.LowMemory();
        } else {
            quit = true;
        }
        return {};
    }
    return "unknown verb";
}

std::string ActionApplier::Click(const ScriptAction& a) {
    platform::GameObject* o = world.Find(a.target);
    if (!o) return "no object \"" + a.target + "\"";
    return UseWidget(a, *o);
}

std::string ActionApplier::UseWidget(const ScriptAction& a, platform::GameObject& o) {
    const Verb verb = a.verb;
    auto* ui = world.Get<platform::UiSystem>();
    if (!ui) return "no UI in this world";
    // The path it had when used: a click may rename what it lands on (a closing list).
    const std::string path = o.Path();
    platform::UiSystem::ClickResult r;
    std::optional<platform::Vec2> point;
    if (a.hasPoint) point = platform::Vec2{a.point[0], a.point[1]};
    if (verb == Verb::Click)
        r = ui->Click(o, point);
    else if (verb == Verb::Press)
        r = ui->Press(o, point);
    else if (verb == Verb::Drag)
        r = ui->Drag(o, *point);
    else
        r = ui->Release(o, point);
    OJson fields{{"path", path}, {"handled", r.handled}};
    if (!r.handled) fields["reason"] = r.reason;
    trace.Write(VerbName(verb), fields);
    return {};
}

std::string ActionApplier::Call(const ScriptAction& a) {
    std::string path, type, member;
    // The result can be ignored, since MemberRef() accepted this reference when the script was
    // parsed.
    SplitMemberRef(a.target, path, type, member);
    platform::GameObject* o = world.Find(path);
    if (!o) return "no object \"" + path + "\"";
    const platform::TypeInfo* info = world.types.Find(type);
    if (!info) return "unknown component type \"" + type + "\"";
    platform::Component* c = platform::FindComponentOfType(*o, *info);
    if (!c) return "no " + type + " on \"" + path + "\"";
    const platform::MethodInfo* m = info->FindMethod(member);
    if (!m) return "unknown operation \"" + member + "\" of " + type;
    // The argument must match the operation both ways, so a stray "arg" is refused and not
    // silently dropped.
    if (m->arity == 1 && !a.hasArg)
        return "operation \"" + member + "\" needs an \"arg\" (" + m->ArgTypeName(world.types) + ")";
    if (m->arity == 0 && a.hasArg) return "operation \"" + member + "\" takes no argument";
    platform::LiveResolver resolver(world, o);
    if (auto err = m->call(*c, a.arg, resolver)) return "arg" + err->pointer + ": " + err->message;
    return {};
}

// Reads the members of Transform and GameObject, which the callers do not look up in world.types.
// Any type other than "Transform" is treated as GameObject here, so callers test the type first.
// nullopt means an unknown member.
std::optional<Json> ActionApplier::PseudoGet(platform::GameObject& o, const std::string& type,
                                             const std::string& member) {
    using platform::Codec;
    if (type == "Transform") {
        auto& t = o.transform();
        if (member == "position") return Codec<platform::Vec3>::Write(t.position());
        if (member == "localPosition") return Codec<platform::Vec3>::Write(t.localPosition());
        if (member == "eulerAngles") return Codec<platform::Vec3>::Write(t.eulerAngles());
        if (member == "localEulerAngles") return Codec<platform::Vec3>::Write(t.localEulerAngles());
        if (member == "localScale") return Codec<platform::Vec3>::Write(t.localScale());
        if (member == "lossyScale") return Codec<platform::Vec3>::Write(t.lossyScale());
        if (member == "forward") return Codec<platform::Vec3>::Write(t.forward());
        return std::nullopt;
    }
    if (member == "activeSelf") return o.activeSelf();
    if (member == "activeInHierarchy") return o.activeInHierarchy();
    if (member == "tag") return o.tag();
    if (member == "layer") return o.layer();
    if (member == "name") return o.name();
    return std::nullopt;
}

// Writes fewer members than PseudoGet() reads: lossyScale, forward and activeInHierarchy are
// refused. As there, the caller must have settled that the type is Transform or GameObject.
std::string ActionApplier::PseudoSet(platform::GameObject& o, const std::string& type, const std::string& member,
                                     const Json& value) {
    platform::LiveResolver none(world, &o);
    if (type == "Transform") {
        platform::Vec3 v{};
        // Read before the member name is looked at, since each settable member of Transform is a
        // vector. A bad value is thus reported ahead of an unknown member.
        if (auto err = platform::Codec<platform::Vec3>::Read(value, v, none)) return "value: " + err->message;
        constexpr float MAX_COORDINATE = 1e6f; // as for positions in scene files and teleports
        // Leaving out the first letter lets one test match both "position" and "localPosition".
        if (member.find("osition") != std::string::npos &&
            (std::fabs(v.x) > MAX_COORDINATE || std::fabs(v.y) > MAX_COORDINATE || std::fabs(v.z) > MAX_COORDINATE))
            return "value: a position must lie within +-1e6 m";
        auto& t = o.transform();
        if (member == "position") {
            world.Teleport(o, v);
        } else if (member == "localPosition") {
            // Setting the local value first lets the transform work out the world position that
            // Teleport() is given: local (1, 0, 0) under an unrotated, unscaled parent at (10, 0,
            // 0) teleports to (11, 0, 0).
            t.SetLocalPosition(v);
            world.Teleport(o, t.position());
        } else if (member == "eulerAngles") {
            // Teleport() takes a position as well, so the current one is passed along with the new
            // rotation.
            auto q = platform::EulerToQuat(v);
            world.Teleport(o, t.position(), &q);
        } else if (member == "localEulerAngles") {
            t.SetLocalEulerAngles(v);
            auto q = t.rotation();
            world.Teleport(o, t.position(), &q);
        } else if (member == "localScale") {
            t.SetLocalScale(v);
        } else {
            return "unknown member \"" + member + "\" of Transform";
        }
        return {};
    }
    if (member == "activeSelf") {
        // nlohmann's get() throws on a wrong type, so the JSON type is checked before each read in
        // this chain.
        if (!value.is_boolean()) return "value: expected a boolean";
        o.SetActive(value.get<bool>());
    } else if (member == "tag") {
        if (!value.is_string()) return "value: expected a string";
        o.SetTag(value.get<std::string>());
    } else if (member == "layer") {
        // Compared as 64-bit before narrowing to int, so 4294967296 is refused and not cut down to
        // layer 0.
        if (!value.is_number_integer() || !(value.get<std::int64_t>() >= 0 && value.get<std::int64_t>() <= 31))
            return "value: expected a layer number 0..31, got " + value.dump();
        o.SetLayer(value.get<int>());
    } else if (member == "name") {
        if (!value.is_string()) return "value: expected a string";
        if (std::string why = platform::GameObject::NameProblem(value.get<std::string>()); !why.empty())
            return "value: " + why;
        o.SetName(value.get<std::string>());
    } else {
        return "unknown or read-only member \"" + member + "\" of GameObject";
    }
    return {};
}

std::string ActionApplier::Set(const ScriptAction& a) {
    std::string path, type, member;
    SplitMemberRef(a.target, path, type, member);
    platform::GameObject* o = world.Find(path);
    if (!o) return "no object \"" + path + "\"";
    if (type == "Transform" || type == "GameObject") return PseudoSet(*o, type, member, a.arg);
    const platform::TypeInfo* info = world.types.Find(type);
    if (!info) return "unknown component type \"" + type + "\"";
    platform::Component* c = platform::FindComponentOfType(*o, *info);
    if (!c) return "no " + type + " on \"" + path + "\"";
    const platform::FieldInfo* f = info->FindField(member);
    if (!f) return "unknown field \"" + member + "\" of " + type;
    platform::LiveResolver resolver(world, o);
    if (auto err = f->set(*c, a.arg, resolver)) return "value" + err->pointer + ": " + err->message;
    return {};
}

// Goes on after a reference fails, so with three references and a bad second one the trace still
// gets two "value" lines. Only the first error is returned, because the action is reported once.
std::string ActionApplier::Inspect(const ScriptAction& a) {
    std::string firstError;
    for (const auto& ref : a.targets) {
        std::string path, type, member, error;
        SplitMemberRef(ref, path, type, member);
        Json value;
        platform::GameObject* o = world.Find(path);
        if (!o) {
            error = "no object \"" + path + "\"";
        } else if (type == "Transform" || type == "GameObject") {
            auto v = PseudoGet(*o, type, member);
            if (v)
                value = *v;
            else
                error = "unknown member \"" + member + "\" of " + type;
        } else if (const platform::TypeInfo* info = world.types.Find(type); !info) {
            error = "unknown component type \"" + type + "\"";
        } else if (platform::Component* c = platform::FindComponentOfType(*o, *info); !c) {
            error = "no " + type + " on \"" + path + "\"";
        } else if (const platform::FieldInfo* f = info->FindField(member); !f) {
            error = "unknown field \"" + member + "\" of " + type;
        } else {
            // info, c and f come from the conditions above and stay in scope through the later
            // branches; all three are non-null here.
            value = f->get(*c);
        }
        if (!error.empty()) {
            if (firstError.empty()) firstError = ref + ": " + error;
            continue;
        }
        trace.Write("value", OJson{{"ref", ref}, {"value", OJson::parse(value.dump())}});
    }
    return firstError;
}

std::string ActionApplier::Teleport(const ScriptAction& a) {
    platform::GameObject* o = world.Find(a.target);
    if (!o) return "no object \"" + a.target + "\"";
    platform::Vec3 p{a.v[0], a.v[1], a.v[2]};
    if (a.hasRotation) {
        platform::Quat q = platform::EulerToQuat({a.rotation[0], a.rotation[1], a.rotation[2]});
        world.Teleport(*o, p, &q);
    } else {
        world.Teleport(*o, p);
    }
    return {};
}

std::string ActionApplier::Controller(const ScriptAction& a) {
    auto* input = world.Get<platform::InputActions>();
    if (!input || !input->HasController())
        return std::string("no first-person controller in the scene to take \"") + VerbName(a.verb) + "\"";
    switch (a.verb) {
    case Verb::Look:
        input->SetLook(a.v[0], a.v[1]);
        break;
    case Verb::Move:
        // v is [strafe, forward] here and [pitch, yaw] for a look. The cast fits, since a parsed
        // duration beyond float range set valueProblem and did not get this far.
        input->SetMove({a.v[0], a.v[1]}, static_cast<float>(a.duration), a.flag);
        break;
    case Verb::Jump:
        input->SetJump(a.flag);
        break;
    case Verb::Crouch:
        input->SetCrouch(a.flag);
        break;
    default:
        break;
    }
    return {};
}

std::uint64_t FrameClock::FrameOf(double at) const {
    // Frames count from 1, so any time up to one step, 0 included, falls on frame 1.
    if (!(at > dt)) return 1;
    // The division gives a first guess and Due() has the last word, so the result agrees with
    // ApplyDue() despite rounding. With dt 0.1 and at 0.25 the guess is 2, which stands at 0.2 s,
    // and the first loop moves it to 3. The second loop steps back when the guess is too high.
    auto f = static_cast<std::uint64_t>(std::floor(at / dt));
    while (!Due(at, f))
        ++f;
    while (f > 1 && Due(at, f - 1))
        --f;
    return f;
}

std::uint64_t FrameClock::FramesFor(double seconds) const {
    // Rounds up, so 0.25 s at dt 0.1 runs 3 frames. The small subtraction absorbs rounding noise:
    // a quotient of 3.0000000000000004 stays 3 frames and does not become 4.
    return static_cast<std::uint64_t>(std::ceil(seconds / dt - 1e-9));
}

namespace {
// Ad-unit identifiers are configuration: the trace shows them masked.
OJson MaskUnits(OJson params) {
    for (const char* key : {"ad_unit_name", "ad_unit"})
        if (params.contains(key) && params[key].is_string())
            params[key] = platform::MaskIdentifier(params[key].get<std::string>());
    // A nested "extra" object goes through the same masking. params is a copy, so the caller's
    // event stays as it was.
    if (params.contains("extra") && params["extra"].is_object()) params["extra"] = MaskUnits(params["extra"]);
    return params;
}

// The ad networks' and analytics' events go to the trace as "ad" and "analytics" lines.
void TraceOutsideServices(platform::World& w, TraceWriter& tw) {
    if (auto* ads = w.Get<platform::AdSimulation>()) {
        ads->SetObserver([&tw](const platform::AdTraceEvent& e) {
            OJson fields{{"network", std::string(platform::AdNetworkName(e.network))},
                         {"format", std::string(platform::AdFormatName(e.format))},
                         {"unit", e.unit},
                         {"op", e.op}};
            if (e.code) fields["code"] = *e.code;
            if (e.revenue) fields["revenue"] = *e.revenue;
            tw.Write("ad", fields);
        });
    }
    if (auto* analytics = w.Get<platform::Analytics>()) {
        analytics->SetObserver([&tw](const std::string& name, const OJson& params) {
            tw.Write("analytics", OJson{{"name", platform::MaskEventName(name)}, {"params", MaskUnits(params)}});
        });
    }
    if (auto* revenue = w.Get<platform::AdRevenueClient>()) {
        revenue->SetObserver([&tw](const OJson& report) {
            tw.Write("analytics", OJson{{"name", "ad_revenue"}, {"params", MaskUnits(report)}});
        });
    }
}
} // namespace

Session::Session(std::ostream& errStream) : err(errStream) {}

// The observer is taken off first, so the world's destruction is not reported through it. The
// world is reset by hand here, while the members its callbacks use still exist.
Session::~Session() {
    if (gameWorld) gameWorld->SetObserver(nullptr);
    gameWorld.reset();
}

int Session::Open(const SessionOptions& options) {
    frameClock.dt = options.dt;
    if (options.trace == "-") {
        traceOut = &std::cout;
    } else if (!options.trace.empty()) {
        traceFile.open(options.trace, std::ios::binary | std::ios::trunc);
        if (!traceFile) {
            err << "zadizu: cannot write the trace file " << options.trace << "\n";
            return EXIT_RUNTIME_FAILURE;
        }
        traceOut = &traceFile;
    }
    traceWriter = std::make_unique<TraceWriter>(traceOut);
    TraceWriter& tw = *traceWriter;

    gameWorld = std::make_unique<platform::World>();
    platform::World& w = *gameWorld;
    if (!platform::AssetFiles::Exists(w.assets.root() / "scene-list.json")) {
        err << "zadizu: cannot find the game's assets (a folder or archive with scene-list.json); looked in:\n";
        for (const auto& dir : platform::FindAssetRoot().tried)
            err << "  " << dir.string() << "\n";
        err << "set ZADIZU_ASSETS to the assets folder or archive\n";
        return EXIT_SCENE_NOT_LOADED;
    }
    w.SetObserver(&tw);
    w.log.SetConsole(false);
    w.log.AddSink([&tw, this](platform::LogLevel level, std::string_view msg) {
        tw.Write("log", OJson{{"level", std::string(platform::LogLevelName(level))}, {"msg", std::string(msg)}});
        if (level == platform::LogLevel::Error) err << "zadizu: " << msg << "\n";
    });

    EngineOptions engine;
    engine.dataDir = options.dataDir.empty() ? DefaultDataDir() : options.dataDir;
    engine.seed = options.seed;
    engine.consoleLog = false;
    engine.makeAudioBackend = options.makeAudioBackend;
    engine.autoCloseAds = options.autoCloseAds;
    engine.holdForOutsideRequests = options.holdForOutsideRequests;
    engine.remoteConfigUrl = options.remoteConfig;
    std::string error;
    if (!options.adProfile.empty()) {
        engine.adProfile = platform::AdProfile::Load(options.adProfile, error);
        if (!engine.adProfile) {
            err << "zadizu: the ad profile cannot be used: " << error << "\n";
            return EXIT_BAD_USAGE;
        }
    }
    if (!SetupWorld(w, engine, error)) {
        err << "zadizu: " << error << "\n";
        return EXIT_RUNTIME_FAILURE;
    }
    if (auto* store = w.Get<platform::SettingsStore>()) {
        // The player's sound setting holds from the first frame, before any menu shows it.
        if (store->GetInt("Music", 1) != 1) platform::AudioSystem::SetListenerVolume(w, 0.0f);
        // And so does the picture's brightness.
        if (auto* device = w.Get<platform::Device>()) device->SetBrightness(store->GetFloat("Brightness", 1.0f));
        store->SetObserver([&tw](std::string_view op, std::string_view key, const nlohmann::json& value, bool ok) {
            OJson fields{{"op", std::string(op)}};
            fields["key"] = key.empty() ? OJson(nullptr) : OJson(std::string(key));
            fields["value"] = OJson::parse(value.dump());
            if (!ok) fields["ok"] = false;
            tw.Write("store", fields);
        });
    }
    if (auto* device = w.Get<platform::Device>()) {
        using R = platform::NetworkReachability;
        if (options.network == "machine")
            device->FollowMachineReachability();
        else
            device->SetReachability(options.network == "offline"   ? R::NotReachable
                                    : options.network == "carrier" ? R::ReachableViaCarrierDataNetwork
                                                                   : R::ReachableViaLocalAreaNetwork);
        device->SetLinkSink([&tw, this](const std::string& url) {
            tw.Write("link", OJson{{"url", url}});
            links.push_back(url);
        });
    }

    TraceOutsideServices(w, tw);

    auto& scenes = w.Require<platform::SceneManager>();
    int index = 0;
    if (!options.sceneFile.empty()) {
        if (!platform::AssetFiles::Exists(options.sceneFile)) {
            err << "zadizu: " << options.sceneFile.string() << ": : cannot open the file\n";
            return EXIT_SCENE_NOT_LOADED;
        }
        index = scenes.AddSceneFile(options.sceneFile);
    } else if (!options.scene.empty()) {
        index = scenes.BuildIndexOf(options.scene);
        if (index < 0) {
            err << "zadizu: scene \"" << options.scene << "\" is not in the scene list\n";
            return EXIT_SCENE_NOT_LOADED;
        }
    }
    std::vector<platform::SceneProblem> problems;
    if (!scenes.LoadSceneNow(index, &problems)) {
        // The problems were logged (and so printed) already.
        return EXIT_SCENE_NOT_LOADED;
    }
    appLifecycle = std::make_unique<AppLifecycle>(w);
    applier = std::make_unique<ActionApplier>(w, tw, *appLifecycle);
    if (options.trackInterval > 0) tracker = std::make_unique<NightTracker>(w, tw, options.trackInterval);
    return EXIT_DONE;
}

void Session::BeginFrame() {
    ++currentFrame;
    traceWriter->SetClock(time(), currentFrame);
    // The world's clock moves on before the frame's actions, so a wait an action starts counts
    // from this frame's time and lasts as long as one the game starts in its own update. In the
    // background the world's clocks stand.
    worldStepOpen = appLifecycle->steps();
    if (worldStepOpen) gameWorld->BeginStep(static_cast<float>(frameClock.dt));
    // The machine's network state, when followed, changes between frames only.
    if (auto* device = gameWorld->Get<platform::Device>()) (void)device->LatchMachineReachability();
}

void Session::Apply(const ScriptAction& a) {
    if (quitRequested) return;
    std::string problem = applier->Apply(a, quitRequested);
    if (!problem.empty()) Fail(a, problem);
}

void Session::ApplyOn(const ScriptAction& a, platform::GameObject& widget) {
    if (quitRequested) return;
    std::string problem = applier->UseWidget(a, widget);
    if (!problem.empty()) Fail(a, problem);
}

void Session::Fail(const ScriptAction& a, const std::string& problem) {
    // Remembered until Close(), which reports it as EXIT_ACTION_FAILED unless a failed save takes
    // precedence; the run itself goes on.
    anyActionFailed = true;
    traceWriter->Write("script_error", OJson{{"action", a.index}, {"msg", problem}});
    err << "zadizu: script action " << a.index << " (" << VerbName(a.verb) << "): " << problem << "\n";
}

void Session::ApplyDue(const std::vector<ScriptAction>& actions, std::size_t& next) {
    // Stops at the first action not yet due, so file order beats "at": with times 2 and then 1,
    // both are applied on the frame of 2. next moves on before the action runs, so a failed action
    // is not tried again.
    while (next < actions.size() && frameClock.Due(actions[next].at, currentFrame) && !quitRequested)
        Apply(actions[next++]);
}

void Session::Step() {
    if (quitRequested) return;
    // A frame that brought the app back steps; one that sent it away finishes the step it began.
    if (!worldStepOpen && appLifecycle->steps()) gameWorld->BeginStep(static_cast<float>(frameClock.dt));
    if (worldStepOpen || appLifecycle->steps()) gameWorld->FinishStep();
    worldStepOpen = false;
    if (tracker) tracker->Sample(time());
    if (auto* device = gameWorld->Get<platform::Device>(); device && device->quitRequested()) quitRequested = true;
}

std::vector<std::string> Session::TakeLinks() {
    std::vector<std::string> out;
    // Swapping empties the list, so each link is handed out once.
    out.swap(links);
    return out;
}

int Session::Close() {
    if (closed || !gameWorld) return anyActionFailed ? EXIT_ACTION_FAILED : EXIT_DONE;
    closed = true;
    bool saveFailed = false;
    if (auto* store = gameWorld->Get<platform::SettingsStore>()) {
        if (!store->Save()) err << "zadizu: the settings could not be saved\n";
        saveFailed = store->FailedSaves() > 0;
    }
    if (quitRequested) traceWriter->Write("quit");
    gameWorld->SetObserver(nullptr);
    tracker.reset();
    gameWorld.reset();
    bool traceCut = false;
    if (traceOut) {
        traceOut->flush();
        // A full disk or a file-size limit cut the trace: the run's record is not whole.
        traceCut = traceOut->fail();
        if (traceCut) err << "zadizu: the trace could not be written in full (the disk may be full)\n";
    }
    // Progress that could not be saved is a failure of the run, whatever the script did.
    if (saveFailed || traceCut) return EXIT_RUNTIME_FAILURE;
    return anyActionFailed ? EXIT_ACTION_FAILED : EXIT_DONE;
}

} // namespace app
