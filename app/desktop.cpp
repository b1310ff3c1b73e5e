#include "app/desktop.h"

#include "app/ad_overlay.h"
#include "app/desktop_driver.h"
#include "app/desktop_input.h"
#include "app/engine.h"
#include "app/perf_overlay.h"
#include "app/pointer_capture.h"
#include "app/recorder.h"
#include "app/runner.h"
#include "app/session.h"
#include "platform/audio/audio_listener.h"
#include "platform/audio/audio_system.h"
#include "platform/audio/sdl_audio_backend.h"
#include "platform/core/game_object.h"
#include "platform/render/camera.h"
#include "platform/render/gl/gl_call_counter.h"
#include "platform/render/gl/gl_context.h"
#include "platform/render/gl/renderer.h"
#include "platform/scene/scene_manager.h"
#include "platform/services/device.h"
#include "platform/store/settings_store.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_system.h"

#include <SDL.h>
#include <sys/resource.h>

#if defined(__SANITIZE_ADDRESS__)
#include <dlfcn.h>
#include <link.h>
#endif

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <iostream>
#include <optional>
#include <set>
#include <string_view>
#include <utility>
#include <vector>

namespace app {

using OJson = nlohmann::ordered_json;

bool ParseWindowSize(const std::string& text, int& width, int& height) {
    auto x = text.find('x');
    if (x == std::string::npos || x == 0 || x + 1 >= text.size()) return false;
    auto number = [](const std::string& s, int& out) {
        if (s.empty() || s.size() > 6 || !std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; }))
            return false;
        out = std::stoi(s);
        return out >= 160 && out <= 16384;
    };
    int w = 0, h = 0;
    if (!number(text.substr(0, x), w) || !number(text.substr(x + 1), h)) return false;
    width = w;
    height = h;
    return true;
}

bool ParseSafeArea(const std::string& text, platform::ScreenInsets& out) {
    float v[4] = {0, 0, 0, 0};
    std::size_t at = 0;
    for (int i = 0; i < 4; ++i) {
        const std::size_t end = i < 3 ? text.find(',', at) : text.size();
        if (end == std::string::npos) return false;
        const std::string part = text.substr(at, end - at);
        if (part.empty() || part.size() > 4 ||
            !std::all_of(part.begin(), part.end(), [](char c) { return c >= '0' && c <= '9'; }))
            return false;
        v[i] = static_cast<float>(std::stoi(part));
        if (v[i] > 4096) return false;
        at = end + 1;
    }
    out = platform::ScreenInsets{v[0], v[1], v[2], v[3]};
    return true;
}

std::filesystem::path DesktopDataDir() {
    // No organisation folder: the game's own folder straight under the system's data folder.
    char* pref = SDL_GetPrefPath("", "zadizu");
    if (!pref) return DefaultDataDir();
    std::filesystem::path dir(pref);
    SDL_free(pref);
    // SDL ends the path with a separator; the data directory is named without one.
    return dir.has_filename() ? dir : dir.parent_path();
}

bool DisplayNamed() {
    const char* x = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    return (x && *x) || (wayland && *wayland);
}

namespace {

// Per-frame timings of one window session, summed up when it ends (zadizu play --stats).
class FrameStats {
public:
    void Simulation(double ms) { simulation.push_back(ms); }
    void Render(double ms) { render.push_back(ms); }
    void Frame(double ms) { frame.push_back(ms); }

    void Print(std::ostream& out, std::string_view quality, int width, int height, std::string_view gl) const {
        out << "stats: quality " << quality << ", " << width << "x" << height << "\n";
        out << "stats: context " << gl << "\n";
        Line(out, "simulation (World::Step)", simulation, false);
        Line(out, "render (Renderer::Render, CPU)", render, false);
        Line(out, "frame (whole loop)", frame, true);
        rusage usage{};
        getrusage(RUSAGE_SELF, &usage);
        char text[96];
        // Linux gives ru_maxrss in kilobytes.
        std::snprintf(text, sizeof text, "stats: peak resident memory %.1f MB\n",
                      static_cast<double>(usage.ru_maxrss) / 1024.0);
        out << text;
    }

private:
    static void Line(std::ostream& out, const char* what, std::vector<double> ms, bool fps) {
        if (ms.empty()) {
            out << "stats: " << what << ": no frames\n";
            return;
        }
        double sum = 0;
        for (double v : ms)
            sum += v;
        std::sort(ms.begin(), ms.end());
        // Nearest rank: the smallest value at least this share of the frames reach.
        auto rank = [&ms](double share) {
            auto n = static_cast<std::size_t>(std::ceil(share * static_cast<double>(ms.size())));
            return ms[std::clamp<std::size_t>(n, 1, ms.size()) - 1];
        };
        const double mean = sum / static_cast<double>(ms.size());
        const double median = ms.size() % 2 ? ms[ms.size() / 2] : (ms[ms.size() / 2 - 1] + ms[ms.size() / 2]) / 2;
        char text[256];
        int n = std::snprintf(text, sizeof text, "stats: %s ms: mean %.3f median %.3f p95 %.3f (%zu frames)", what,
                              mean, median, rank(0.95), ms.size());
        if (fps && sum > 0 && n > 0 && static_cast<std::size_t>(n) < sizeof text)
            std::snprintf(text + n, sizeof text - static_cast<std::size_t>(n), "; %.1f fps",
                          1000.0 * static_cast<double>(ms.size()) / sum);
        out << text << "\n";
    }

    std::vector<double> simulation, render, frame;
};

#if defined(__SANITIZE_ADDRESS__)
// Sanitizer builds: the GL driver stays loaded until the process ends, so the leak checker can
// still name the driver's own leftovers (and the suppressions in tests/app find them).
void KeepGlDriverLoaded() {
    dl_iterate_phdr(
        [](dl_phdr_info* info, std::size_t, void*) {
            std::string_view path = info->dlpi_name ? info->dlpi_name : "";
            if (path.find("/dri/") != std::string_view::npos || path.find("libgallium") != std::string_view::npos ||
                path.find("libGLX_mesa") != std::string_view::npos || path.find("libLLVM") != std::string_view::npos)
                dlopen(info->dlpi_name, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
            return 0;
        },
        nullptr);
}
#else
void KeepGlDriverLoaded() {}
#endif

// The key list on F1: a canvas of its own, drawn over everything and see-through for the
// pointer. The button keys are the ones the scene's buttons carry, read again each time the list
// is shown. It is hidden by disabling its graphics, which the game never notices.
class HelpOverlay {
public:
    void Toggle(platform::World& world) {
        shown = !shown;
        if (shown) {
            if (platform::GameObject* old = root.Get()) world.DestroyImmediate(*old);
            Build(world);
            return;
        }
        if (!root) return;
        std::vector<platform::Graphic*> graphics;
        root->GetComponentsInChildren(graphics, true);
        for (platform::Graphic* g : graphics)
            g->SetEnabled(false);
    }

private:
    // The button keys, a few to a line.
    static std::vector<std::string> Lines(const platform::World& world) {
        std::vector<std::string> lines{
            "Move: WASD or arrows    Sprint: Shift    Crouch: Ctrl    Jump: Space",
            "Look: mouse (Esc frees the pointer, a click takes it back); left button: G",
        };
        std::string line;
        for (const std::string& entry : ButtonKeyHelp(world)) {
            if (!line.empty() && line.size() + entry.size() > 70) lines.push_back(std::exchange(line, {}));
            line += (line.empty() ? "" : "    ") + entry;
        }
        if (!line.empty()) lines.push_back(line);
        lines.push_back("Full screen: F11    Screenshot: F12    This help: F1");
        lines.push_back("Game controller: sticks move and look, A jump, B crouch, X pick, Y door");
        return lines;
    }

    void Build(platform::World& world) {
        const std::vector<std::string> lines = Lines(world);
        world.BeginBuild();
        platform::GameObject& canvas = world.CreateObject("Desktop Help");
        canvas.AddComponent<platform::Canvas>().sortingOrder = 1000;
        canvas.AddComponent<platform::RectTransform>();
        platform::GameObject& panel = world.CreateObject("Panel", &canvas);
        auto& panelRect = panel.AddComponent<platform::RectTransform>();
        panelRect.sizeDelta = {900, 60.0f + 40.0f * static_cast<float>(lines.size())};
        auto& background = panel.AddComponent<platform::Image>();
        background.color = {0, 0, 0, 0.8f};
        background.raycastTarget = false;
        float top = panelRect.sizeDelta.y / 2 - 50;
        int i = 0;
        for (const std::string& line : lines) {
            platform::GameObject& row = world.CreateObject("Line " + std::to_string(i + 1), &panel);
            auto& rect = row.AddComponent<platform::RectTransform>();
            rect.sizeDelta = {860, 36};
            rect.anchoredPosition = {0, top - 40.0f * static_cast<float>(i)};
            auto& text = row.AddComponent<platform::Text>();
            text.fontSize = 22;
            text.alignment = platform::TextAnchor::MiddleLeft;
            text.raycastTarget = false;
            text.SetText(line);
            ++i;
        }
        world.EndBuild();
        root = platform::Ref<platform::GameObject>(&canvas);
    }

    platform::Ref<platform::GameObject> root;
    bool shown = false;
};

// Everything one desktop run holds on to, and the steps of its loop.
class DesktopGame {
public:
    DesktopGame(const DesktopOptions& o, std::ostream& e) : options(o), err(e), session(e) {}
    ~DesktopGame() { Shutdown(); }

    // Opens the window and the session, runs the loop until the game or the player ends it, and
    // closes them. Returns an ExitCode.
    int Run();

private:
    // Reads the script, opens the window, the session and the renderer. EXIT_DONE when the loop
    // can start, otherwise the run's exit code.
    int Open();
    // One pass of the loop: the window's events, the fixed steps the real time since the last
    // pass pays for (one exact step a pass in a screenshot run), what the steps asked of the
    // window, the picture and the swap.
    void Tick();
    // Ends the run after its last pass: the stats, the session and the recording. Returns the
    // exit code.
    int Close();

    bool LoadScript();
    bool OpenWindow();
    int OpenSession();
    void StartRenderer();
    void PollEvents();
    // Whole fixed steps for this much real time; after a stall, catch up a little and drop the rest.
    int StepsFor(double real);
    // Runs the steps, the frame's input with the first. Returns their simulation time in ms.
    double RunSteps(int steps, const InputFrame& in);
    // What the game asked of the desktop during the steps: links, the ad overlay, the pointer,
    // the save warning and F12's screenshot.
    void AfterSteps(const InputFrame& in);
    void SaveRequestedScreenshot();
    void FollowSleepTimeout();
    void DrawAndRecord(double realMs, double simMs);
    void Shutdown();
    // What the frame's input asks of the window itself: the pointer's capture, full screen, the
    // help and performance overlays, a context or sound device lost in the background.
    void WindowRequests(const InputFrame& in);
    // Says once, on standard error, which button keys of a newly loaded scene name no key. Not
    // in the log: the trace of a window run must match its headless replay.
    void CheckButtonKeys();
    void Draw();
    void UpdateListener();
    bool SaveScreenshot(const std::filesystem::path& file);

    const DesktopOptions& options;
    std::ostream& err;
    Session session;
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    std::string glVersion;              // the context's GL_VERSION, for --stats
    std::filesystem::path setupDataDir; // where the store, the log and F12's screenshots go
    std::optional<platform::Renderer> renderer;
    bool rendererReady = false;
    platform::SdlAudioBackend* sound = nullptr; // owned by the world's AudioSystem
    std::vector<SDL_GameController*> pads;
    DesktopInput input;
    HelpOverlay help;
    PerfOverlay performance;
    AdOverlay adOverlay;
    std::optional<platform::Device> linkOpener;
    int checkedScene = -1;
    std::set<std::string> toldKeys;

    std::vector<ScriptAction> script;
    std::vector<OJson> rawScript;
    std::optional<Recorder> recorder;
    std::optional<DesktopDriver> driver;
    FrameStats frameStats;
    // The loop's state.
    bool screenshotRun = false;
    std::uint64_t screenshotFrame = 0; // the frame a screenshot run saves
    double accumulated = 0;            // real seconds not yet stepped
    std::chrono::steady_clock::time_point last;
    bool running = true;
    bool screenshotFailed = false;
    std::uint64_t loops = 0;
    bool fullscreen = false;
    bool sdlStarted = false;
    bool toldSaveFailed = false;

    // The first failed save of the session tells the player, once, that progress is at risk.
    void TellIfSavingFailed(bool interactive);
    void RecreateContext();
};

void DesktopGame::TellIfSavingFailed(bool interactive) {
    if (toldSaveFailed) return;
    auto* store = session.world().Get<platform::SettingsStore>();
    if (!store || store->FailedSaves() == 0) return;
    toldSaveFailed = true;
    const char* text = "Your progress cannot be saved right now (the disk may be full or the save file "
                       "locked). The game keeps it and tries again at the next save.";
    err << "zadizu: " << text << "\n";
    if (!interactive) return;
    if (SDL_GetRelativeMouseMode()) SDL_SetRelativeMouseMode(SDL_FALSE);
    SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_WARNING, "Zadizu", text, window);
    input.SetCaptured(false);
}

void DesktopGame::RecreateContext() {
    renderer->ContextLost();
    SDL_GL_DeleteContext(context);
    platform::GlApi api = platform::GlApi::Auto;
    (void)platform::ParseGlApi(options.gl, api);
    std::string why;
    platform::GlContext made = platform::CreateGlContext(window, api, why);
    context = made.context;
    rendererReady = false;
    if (!context) {
        err << "zadizu: the OpenGL context was lost and cannot be made again (" << why << ")\n";
        return;
    }
    std::string error;
    rendererReady = renderer->Initialize(error);
    if (!rendererReady) err << "zadizu: the renderer did not start again (" << error << "); the window stays dark\n";
}

bool DesktopGame::OpenWindow() {
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    // A phone holds the game in landscape, either way round.
    SDL_SetHint(SDL_HINT_ORIENTATIONS, "LandscapeLeft LandscapeRight");
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        err << "zadizu: no display available; use 'zadizu headless'\n";
        return false;
    }
    sdlStarted = true;
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0)
        err << "zadizu: game controllers are not available (" << SDL_GetError() << ")\n";
    platform::SetGlWindowAttributes();
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    fullscreen = options.fullscreen;
    if (fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    window = SDL_CreateWindow("Zadizu", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, options.width, options.height,
                              flags);
    if (!window) {
        err << "zadizu: cannot open the game window (" << SDL_GetError() << ")\n";
        return false;
    }
    platform::GlApi api = platform::GlApi::Auto;
    (void)platform::ParseGlApi(options.gl, api); // the command line checked it
    std::string why;
    platform::GlContext made = platform::CreateGlContext(window, api, why);
    context = made.context;
    if (!context) {
        err << "zadizu: cannot create an OpenGL context (" << why << ")\n";
        return false;
    }
    glVersion = made.version;
    KeepGlDriverLoaded();
    // Screenshot runs go as fast as they can; play follows the display.
    SDL_GL_SetSwapInterval(options.screenshot.empty() ? 1 : 0);
    return true;
}

void DesktopGame::Shutdown() {
    renderer.reset(); // GL objects go while the context is still current
    for (SDL_GameController* pad : pads)
        SDL_GameControllerClose(pad);
    pads.clear();
    if (context) SDL_GL_DeleteContext(context);
    context = nullptr;
    if (window) SDL_DestroyWindow(window);
    window = nullptr;
    if (sdlStarted) SDL_Quit();
    sdlStarted = false;
}

// The AudioSystem hears from the scene's listener; a scene without one hears from its camera.
void DesktopGame::UpdateListener() {
    if (!sound) return;
    platform::World& world = session.world();
    if (auto* system = world.Get<platform::AudioSystem>(); system && system->listener()) return;
    if (platform::Camera* cam = platform::Camera::Rendering(world))
        sound->SetListenerPose(cam->transform().position(), cam->transform().right());
}

void DesktopGame::Draw() {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window, &w, &h);
    if (rendererReady) {
        if (auto* device = session.world().Get<platform::Device>()) {
            renderer->SetQuality(device->qualityLevel());
            renderer->SetBrightness(device->brightness());
        }
        // The safe area is given in window pixels; the drawable may have more of them (HiDPI).
        int windowW = 0, windowH = 0;
        SDL_GetWindowSize(window, &windowW, &windowH);
        const float sx = windowW > 0 ? static_cast<float>(w) / static_cast<float>(windowW) : 1.0f;
        const float sy = windowH > 0 ? static_cast<float>(h) / static_cast<float>(windowH) : 1.0f;
        const platform::ScreenInsets& safe = options.safeArea;
        renderer->SetSafeArea({safe.left * sx, safe.top * sy, safe.right * sx, safe.bottom * sy});
        renderer->Render(session.world(), w, h);
    } else {
        // Without a renderer the window still shows it is alive.
        using ClearColor = void (*)(float, float, float, float);
        using Clear = void (*)(unsigned);
        static auto clearColor = reinterpret_cast<ClearColor>(SDL_GL_GetProcAddress("glClearColor"));
        static auto clear = reinterpret_cast<Clear>(SDL_GL_GetProcAddress("glClear"));
        if (clearColor && clear) {
            clearColor(0.02f, 0.02f, 0.04f, 1);
            clear(0x00004000); // GL_COLOR_BUFFER_BIT
        }
    }
}

bool DesktopGame::SaveScreenshot(const std::filesystem::path& file) {
    if (!rendererReady) {
        err << "zadizu: no picture to save: the renderer did not start\n";
        return false;
    }
    std::error_code ec;
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
    return renderer->SavePng(file.string());
}

void DesktopGame::CheckButtonKeys() {
    const auto* scenes = session.world().Get<platform::SceneManager>();
    if (!scenes || scenes->activeSceneIndex() == checkedScene) return;
    checkedScene = scenes->activeSceneIndex();
    for (const std::string& line : UnknownButtonKeys(session.world()))
        if (toldKeys.insert(line).second) err << "zadizu: " << line << "; it is ignored\n";
}

void DesktopGame::WindowRequests(const InputFrame& in) {
    if (in.captureChanged) SDL_SetRelativeMouseMode(in.capture ? SDL_TRUE : SDL_FALSE);
    if (in.toggleFullscreen) {
        fullscreen = !fullscreen;
        if (SDL_SetWindowFullscreen(window, fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0)
            err << "zadizu: cannot switch full screen (" << SDL_GetError() << ")\n";
    }
    if (in.toggleHelp) help.Toggle(session.world());
    if (in.togglePerformance) {
        // GL calls are counted from the first time the overlay is asked for.
        platform::gl_calls::Install([](const char* name) { return SDL_GL_GetProcAddress(name); });
        performance.Toggle(session.world());
    }
    // Back in front: a context the system took in the background is made again, with all it held.
    if (in.foreground && SDL_GL_MakeCurrent(window, context) != 0) RecreateContext();
    // A lost sound device is reopened by the mixer itself; a new one is tried at once.
    if (sound && in.audioDeviceLost) sound->DeviceLost();
    if (sound && in.audioDeviceAdded) (void)sound->TryReopen();
}

int DesktopGame::Run() {
    if (int code = Open(); code != EXIT_DONE) return code;
    while (running && !session.quit())
        Tick();
    return Close();
}

bool DesktopGame::LoadScript() {
    if (options.script.empty()) return true;
    auto parsed = LoadScriptOrSay(options.script, err);
    if (!parsed) return false;
    script = std::move(*parsed);
    if (!options.record.empty()) {
        std::string error;
        auto raw = LoadRawScript(options.script, error);
        if (!raw) {
            err << "zadizu: " << error << "\n";
            return false;
        }
        rawScript = std::move(*raw);
    }
    return true;
}

int DesktopGame::OpenSession() {
    SessionOptions setup;
    setup.scene = options.scene;
    setup.sceneFile = options.sceneFile;
    setup.trackInterval = options.track;
    setup.dataDir = options.dataDir.empty() ? DesktopDataDir() : options.dataDir;
    setupDataDir = setup.dataDir;
    setup.trace = options.trace;
    setup.network = options.network.empty() ? "machine" : options.network;
    setup.adProfile = options.adProfile;
    setup.remoteConfig = options.remoteConfig;
    // A scripted or screenshot run plays as the headless runner does (ads close after their
    // watch time, a remote-config fetch holds the clock); a player closes the ads and the game
    // runs on while a fetch is out.
    const bool unattended = !options.script.empty() || !options.screenshot.empty();
    setup.autoCloseAds = unattended;
    setup.holdForOutsideRequests = unattended;
    setup.makeAudioBackend = [this](platform::Log&) -> std::unique_ptr<platform::AudioBackend> {
        std::string why;
        auto backend = platform::SdlAudioBackend::Open(why);
        if (!backend) {
            // Said once on the console only: the trace is the game's, the same with or without sound.
            err << "zadizu: " << why << "; playing without sound\n";
            return nullptr;
        }
        sound = backend.get();
        return backend;
    };
    if (int code = session.Open(setup); code != EXIT_DONE) return code;
    // Scenes load on a worker while the window keeps drawing. A screenshot run or a recording
    // waits for each load at the next frame end instead, so its frames match a headless run.
    if (options.screenshot.empty() && options.record.empty())
        if (auto* scenes = session.world().Get<platform::SceneManager>()) scenes->SetBackgroundLoads(true);
    if (options.quality >= 0)
        if (auto* device = session.world().Get<platform::Device>()) device->SetQualityLevel(options.quality);
    if (!options.record.empty()) recorder.emplace(session.clock());
    driver.emplace(session, recorder ? &*recorder : nullptr, !options.screenshot.empty());
    driver->SetScript(std::move(script), std::move(rawScript));
    linkOpener.emplace(session.world());
    // Links open through SDL's URL opener, as on a phone (the device lets only http and https
    // through).
    linkOpener->SetUrlOpener([](const std::string& url, std::string& why) {
        if (SDL_OpenURL(url.c_str()) == 0) return true;
        why = SDL_GetError();
        return false;
    });
    return EXIT_DONE;
}

void DesktopGame::StartRenderer() {
    renderer.emplace();
    std::string error;
    rendererReady = renderer->Initialize(error);
    if (!rendererReady) err << "zadizu: the renderer did not start (" << error << "); the window stays dark\n";
}

int DesktopGame::Open() {
    if (!DisplayNamed()) {
        err << "zadizu: no display available; use 'zadizu headless'\n";
        return EXIT_RUNTIME_FAILURE;
    }
    if (!LoadScript()) return EXIT_BAD_USAGE;
    if (!OpenWindow()) return EXIT_RUNTIME_FAILURE;
    if (int code = OpenSession(); code != EXIT_DONE) return code;
    StartRenderer();
    input.SetWidgetTest([this](platform::Vec2 p) {
        auto* ui = session.world().Get<platform::UiSystem>();
        return ui && ui->Raycast(p) != nullptr;
    });
    screenshotRun = !options.screenshot.empty();
    screenshotFrame = screenshotRun ? std::max<std::uint64_t>(1, session.clock().FramesFor(options.screenshotAt)) : 0;
    // The pointer starts free: it is captured once the player steers the cat (PlayerSteers).
    last = std::chrono::steady_clock::now();
    return EXIT_DONE;
}

void DesktopGame::PollEvents() {
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        if (event.type == SDL_CONTROLLERDEVICEADDED) {
            if (SDL_GameController* pad = SDL_GameControllerOpen(event.cdevice.which)) pads.push_back(pad);
            continue;
        }
        input.Handle(event);
    }
    int w = 0, h = 0;
    SDL_GetWindowSize(window, &w, &h);
    input.SetWindowSize(w, h);
    input.SetSafeArea(options.safeArea);
}

int DesktopGame::StepsFor(double real) {
    // A screenshot run steps once a pass, as fast as it can.
    if (screenshotRun) return 1;
    const double dt = session.clock().dt;
    accumulated = std::min(accumulated + real, 0.25);
    const int steps = static_cast<int>(accumulated / dt);
    accumulated -= steps * dt;
    return steps;
}

double DesktopGame::RunSteps(int steps, const InputFrame& in) {
    double simMs = 0;
    for (int s = 0; s < steps && running && !session.quit(); ++s) {
        // The step's time: World::Step with the frame's script actions and input.
        auto stepStarted = std::chrono::steady_clock::now();
        driver->RunFrame(s == 0 ? &in : nullptr);
        const double stepMs =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - stepStarted).count();
        simMs += stepMs;
        if (options.stats) frameStats.Simulation(stepMs);
    }
    return simMs;
}

void DesktopGame::SaveRequestedScreenshot() {
    std::time_t t = std::time(nullptr);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", std::localtime(&t));
    Draw();
    auto file = setupDataDir / (std::string("screenshot-") + stamp + ".png");
    if (SaveScreenshot(file)) err << "zadizu: saved " << file.string() << "\n";
}

void DesktopGame::AfterSteps(const InputFrame& in) {
    for (const std::string& url : session.TakeLinks())
        linkOpener->OpenURL(url);
    CheckButtonKeys();
    adOverlay.Sync(session.world());
    input.SetSteering(!screenshotRun && PlayerSteers(session.world()));
    TellIfSavingFailed(!screenshotRun && options.script.empty());
    if (in.screenshot) SaveRequestedScreenshot();
}

void DesktopGame::FollowSleepTimeout() {
    if (auto* device = session.world().Get<platform::Device>()) {
        if (device->sleepTimeout() == platform::Device::SLEEP_NEVER)
            SDL_DisableScreenSaver();
        else
            SDL_EnableScreenSaver();
    }
}

void DesktopGame::DrawAndRecord(double realMs, double simMs) {
    const std::uint64_t callsBefore = platform::gl_calls::counts.calls;
    Draw();
    if (options.stats && rendererReady) frameStats.Render(renderer->stats().cpuMs);
    PerfOverlay::Frame frame{realMs, simMs, 0, 0, 0, platform::gl_calls::counts.calls - callsBefore};
    if (rendererReady) {
        frame.renderMs = renderer->stats().cpuMs;
        frame.uiMs = renderer->stats().uiMs;
        frame.draws = renderer->stats().drawCalls;
    }
    performance.Record(session.world(), frame);
}

void DesktopGame::Tick() {
    PollEvents();
    auto now = std::chrono::steady_clock::now();
    double real = std::chrono::duration<double>(now - last).count();
    last = now;
    // The first pass has no frame before it to measure from.
    if (options.stats && loops++ > 0) frameStats.Frame(real * 1000.0);
    double simMs = 0;
    if (const int steps = StepsFor(real); steps > 0) {
        InputFrame in = input.TakeFrame(static_cast<float>(real));
        if (in.quit) running = false;
        WindowRequests(in);
        // The frame's input goes with its first step.
        simMs = RunSteps(steps, in);
        AfterSteps(in);
    }
    UpdateListener();
    FollowSleepTimeout();
    // A screenshot run draws only the frame it saves (every frame when --stats times the
    // rendering): the picture is the same, the frames before it cost nothing to draw.
    const bool shotDue = screenshotRun && session.frame() >= screenshotFrame;
    if (!screenshotRun || options.stats || shotDue) DrawAndRecord(real * 1000.0, simMs);
    if (shotDue) {
        screenshotFailed = !SaveScreenshot(options.screenshot);
        running = false;
    }
    SDL_GL_SwapWindow(window);
}

int DesktopGame::Close() {
    driver->End();
    if (options.stats) {
        int w = 0, h = 0;
        SDL_GL_GetDrawableSize(window, &w, &h);
        auto* device = session.world().Get<platform::Device>();
        frameStats.Print(std::cout, device ? device->qualityName() : std::string_view("?"), w, h, glVersion);
        std::cout.flush();
    }
    linkOpener.reset();
    int code = session.Close();
    if (recorder) {
        std::string why;
        if (!recorder->Save(options.record, session.frame(), why)) {
            err << "zadizu: " << why << "\n";
            code = EXIT_RUNTIME_FAILURE;
        }
    }
    if (screenshotFailed) code = EXIT_RUNTIME_FAILURE;
    return code;
}

} // namespace

int RunDesktop(const DesktopOptions& options, std::ostream& err) {
    DesktopGame game(options, err);
    return game.Run();
}

} // namespace app
