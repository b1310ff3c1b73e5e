// Renderer::Render for a supermarket-sized scene: 300 boxes on shelves, seven ceiling lamps and
// the flashlight, a HUD canvas, at every quality level ("Very Low" 0 .. "Ultra" 5). Two
// measures: BM_RenderAisles is the thread CPU time of Render (what the game's thread spends);
// BM_FrameAisles is the wall time of Render until the GPU has finished the frame (glFinish),
// which is what a quality level really costs. Needs a display (run it under xvfb-run -a);
// without one it says so and exits. Also counts heap allocations inside Render, which a
// steady frame should not make.
//
// Before the Google Benchmark cases, main draws the shipped level "GamePlayTZ" at quality
// "Medium" during live play (the world steps at time scale 1 between frames, no pause, no ad
// break) and prints its draw calls and GL calls per frame, counted by wrapping the GL entry
// points, and its frame time (Render until glFinish) on whatever GL the display has (Mesa's
// software GL under xvfb-run).

#include "app/engine.h"
#include "app/game_types.h"
#include "platform/core/mesh.h"
#include "platform/core/world.h"
#include "platform/render/camera.h"
#include "platform/render/gl/gl_call_counter.h"
#include "platform/render/gl/gl_context.h"
#include "platform/render/gl/renderer.h"
#include "platform/render/light.h"
#include "platform/render/mesh_renderer.h"
#include "platform/scene/scene_manager.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "tests/support/counting_allocator.h"
#include "tests/support/temp_dir.h"

#include <SDL.h>
#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <new>
#include <string>
#include <string_view>

namespace {

using namespace platform;

constexpr int WIDTH = 1280;
constexpr int HEIGHT = 720;

SDL_Window* window = nullptr;
void (*finishGl)() = nullptr; // glFinish, looked up once the context exists

// CPU time of this thread: what Render costs us, whatever the GL driver's own threads do.
double ThreadSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

void BuildAisles(World& world) {
    auto box = MakeProceduralMesh("box");
    const char* textures[] = {"Cardboard", "ShelfWood", "Metal", ""};
    int n = 0;
    for (int row = 0; row < 6; ++row)
        for (int i = 0; i < 50; ++i, ++n) {
            GameObject& o = world.CreateObject("Box");
            o.transform().SetPosition(Vec3{-7.5f + 3 * row, 0.3f + 0.6f * (i % 3), float(i / 3) * 1.2f - 8});
            o.transform().SetLocalScale(Vec3{0.8f, 0.5f, 0.8f});
            auto& r = o.AddComponent<MeshRenderer>();
            r.mesh = box;
            r.texture = textures[n % 4];
            r.color = Color{0.5f + 0.1f * float(n % 5), 0.6f, 0.5f, 1};
        }
    GameObject& floor = world.CreateObject("Floor");
    floor.transform().SetLocalScale(Vec3{3, 1, 3});
    auto& fr = floor.AddComponent<MeshRenderer>();
    fr.mesh = MakeProceduralMesh("plane");
    fr.texture = "Tiles";
    for (int i = 0; i < 7; ++i) {
        GameObject& lamp = world.CreateObject("Lamp");
        lamp.transform().SetPosition(Vec3{-6 + 2.0f * float(i), 3, float(i % 3) * 5 - 5});
        auto& l = lamp.AddComponent<Light>();
        l.type = LightType::Point;
        l.range = 6;
        l.color = Color{1, 0.9f, 0.7f, 1};
    }
    GameObject& player = world.CreateObject("Player");
    player.SetTag("MainCamera");
    player.transform().SetPosition(Vec3{0, 1.5f, -12});
    player.transform().SetEulerAngles(Vec3{10, 0, 0});
    player.AddComponent<Camera>();
    auto& flashlight = player.AddComponent<Light>();
    flashlight.type = LightType::Spot;
    flashlight.range = 15;
    flashlight.spotAngle = 45;
    flashlight.intensity = 2;

    GameObject& canvas = world.CreateObject("Canvas");
    canvas.AddComponent<Canvas>();
    canvas.AddComponent<RectTransform>();
    for (int i = 0; i < 6; ++i) {
        GameObject& label = world.CreateObject("Label", &canvas);
        auto& rt = label.AddComponent<RectTransform>();
        rt.anchoredPosition = Vec2{0, -300 + 100.0f * float(i)};
        rt.sizeDelta = Vec2{500, 40};
        label.AddComponent<Image>().color = Color{0, 0, 0, 0.5f};
        GameObject& text = world.CreateObject("Text", &label);
        text.AddComponent<RectTransform>().sizeDelta = Vec2{500, 40};
        text.AddComponent<Text>().SetText("Keys: 3 / 5  Day 2");
    }
}

// Renders the aisles at the benchmark's quality level; frame(renderer) draws and times one frame.
template <class Frame> void RunAisles(benchmark::State& state, Frame frame) {
    World world;
    world.log.SetConsole(false);
    app::AddGameContent(world); // the aisles' textures
    BuildAisles(world);
    Renderer renderer;
    std::string error;
    if (!renderer.Initialize(error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    renderer.SetQuality(static_cast<int>(state.range(0)));
    for (int i = 0; i < 3; ++i) { // warm up: meshes, textures, glyphs
        renderer.Render(world, WIDTH, HEIGHT);
        SDL_GL_SwapWindow(window);
    }
    std::uint64_t allocated = 0;
    for (auto _ : state) {
        const std::uint64_t before = test_support::HeapAllocations();
        state.SetIterationTime(frame(renderer, world));
        allocated += test_support::HeapAllocations() - before;
        SDL_GL_SwapWindow(window);
    }
    const RenderStats& s = renderer.stats();
    state.counters["draws"] = s.drawCalls;
    state.counters["tris"] = s.triangles;
    state.counters["lights"] = s.lights;
    state.counters["shadow_map"] = s.shadowMapSize;
    state.counters["px3d"] = double(s.sceneWidth) * double(s.sceneHeight);
    state.counters["msaa"] = s.samples;
    state.counters["allocs/frame"] = double(allocated) / double(state.iterations());
}

void BM_RenderAisles(benchmark::State& state) {
    RunAisles(state, [](Renderer& renderer, World& world) {
        const double start = ThreadSeconds();
        renderer.Render(world, WIDTH, HEIGHT);
        return ThreadSeconds() - start; // the GPU's share stays outside the measured time
    });
}
BENCHMARK(BM_RenderAisles)->DenseRange(0, 5)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_FrameAisles(benchmark::State& state) {
    RunAisles(state, [](Renderer& renderer, World& world) {
        const auto start = std::chrono::steady_clock::now();
        renderer.Render(world, WIDTH, HEIGHT);
        finishGl();
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    });
}
BENCHMARK(BM_FrameAisles)->DenseRange(0, 5)->UseManualTime()->Unit(benchmark::kMillisecond);

// GamePlayTZ at "Medium" from the player's start, during live play: the figures the draw-call
// goal is about. False (and a line) when the level cannot be drawn.
bool PrintGamePlayTz() {
    constexpr int MEDIUM = 2, SETTLE = 30, FRAMES = 60;
    constexpr float STEP = 1.0f / 60.0f;
    test_support::TempDir data;
    World world;
    world.log.SetConsole(false);
    app::EngineOptions options;
    options.dataDir = data.Path();
    options.consoleLog = false;
    options.logFile = false;
    std::string error;
    if (!app::SetupWorld(world, options, error) || !world.Require<SceneManager>().LoadSceneNow("GamePlayTZ")) {
        std::printf("bench_render: GamePlayTZ does not load: %s\n", error.c_str());
        return false;
    }
    Renderer renderer;
    if (!renderer.Initialize(error)) {
        std::printf("bench_render: %s\n", error.c_str());
        return false;
    }
    renderer.SetQuality(MEDIUM);
    for (int i = 0; i < SETTLE; ++i) { // goods settle; meshes, textures and glyphs are made
        world.Step(STEP);
        renderer.Render(world, WIDTH, HEIGHT);
        SDL_GL_SwapWindow(window);
    }
    platform::gl_calls::Install([](const char* name) { return SDL_GL_GetProcAddress(name); });
    double seconds = 0;
    std::uint64_t calls = 0, draws = 0;
    for (int i = 0; i < FRAMES; ++i) {
        world.Step(STEP);
        const platform::gl_calls::Counts before = platform::gl_calls::counts;
        const auto start = std::chrono::steady_clock::now();
        renderer.Render(world, WIDTH, HEIGHT);
        finishGl();
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        calls += platform::gl_calls::counts.calls - before.calls; // glFinish comes from SDL, uncounted
        draws += platform::gl_calls::counts.draws - before.draws;
        SDL_GL_SwapWindow(window);
    }
    if (world.timeScale() != 1.0f) {
        std::printf("bench_render: GamePlayTZ stopped being live play (time scale %g)\n", double(world.timeScale()));
        return false;
    }
    std::printf("GamePlayTZ at Medium, %dx%d, live play: %.1f draw calls, %.1f GL calls, %.2f ms per frame "
                "(Render until glFinish; renderer counted %d draws, %d meshes)\n",
                WIDTH, HEIGHT, double(draws) / FRAMES, double(calls) / FRAMES, seconds * 1000 / FRAMES,
                renderer.stats().drawCalls, renderer.stats().meshes);
    return true;
}

} // namespace

int main(int argc, char** argv) {
    if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) {
        std::puts("bench_render: skipped, no display (try xvfb-run -a)");
        return 0;
    }
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        std::printf("bench_render: skipped, SDL cannot start video: %s\n", SDL_GetError());
        return 0;
    }
    // The game's own context: OpenGL ES 3.0 first, desktop 3.3 core where there is no ES
    // (--gl=desktop asks for desktop only).
    platform::GlApi api = platform::GlApi::Auto;
    for (int i = 1; i < argc; ++i)
        if (std::string_view(argv[i]).rfind("--gl=", 0) == 0) (void)platform::ParseGlApi(argv[i] + 5, api);
    platform::SetGlWindowAttributes();
    window = SDL_CreateWindow("bench_render", 0, 0, WIDTH, HEIGHT, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    std::string why = "no window";
    platform::GlContext made = window ? platform::CreateGlContext(window, api, why) : platform::GlContext{};
    SDL_GLContext context = made.context;
    if (!context) {
        std::printf("bench_render: skipped, no OpenGL context: %s\n", why.c_str());
        SDL_Quit();
        return 0;
    }
    std::printf("bench_render: %s\n", made.version.c_str());
    SDL_GL_SetSwapInterval(0);
    finishGl = reinterpret_cast<void (*)()>(SDL_GL_GetProcAddress("glFinish"));
    if (!finishGl) {
        std::puts("bench_render: skipped, the context has no glFinish");
        SDL_GL_DeleteContext(context);
        SDL_DestroyWindow(window);
        SDL_Quit();
        return 0;
    }
    const bool levelDrawn = PrintGamePlayTz();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    SDL_GL_DeleteContext(context);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return levelDrawn ? 0 : 1;
}
