#include "app/desktop_input.h"
#include "app/engine.h"
#include "app/perf_overlay.h"
#include "platform/core/game_object.h"
#include "platform/core/world.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"

#include <SDL.h>
#include <gtest/gtest.h>

namespace {

// Counts what the trace would be told.
class Counting : public platform::WorldObserver {
public:
    int events = 0;
    void OnActiveChanged(platform::GameObject&, bool) override { ++events; }
    void OnSpawned(platform::GameObject&) override { ++events; }
    void OnDestroyed(platform::GameObject&) override { ++events; }
    void OnTextChanged(platform::Component&, std::string_view) override { ++events; }
};

TEST(PerfOverlay, F3ShowsTheFrameGraphAndFiguresUnseenByTheTraceAndF3HidesThem) {
    app::DesktopInput input;
    SDL_Event f3{};
    f3.type = SDL_KEYDOWN;
    f3.key.keysym.sym = SDLK_F3;
    input.Handle(f3);
    EXPECT_TRUE(input.TakeFrame(1 / 60.0f).togglePerformance);
    EXPECT_FALSE(input.TakeFrame(1 / 60.0f).togglePerformance);

    platform::World world;
    std::string error;
    app::EngineOptions engine;
    engine.consoleLog = false;
    ASSERT_TRUE(app::SetupWorld(world, engine, error)) << error;
    Counting trace;
    world.SetObserver(&trace);

    app::PerfOverlay overlay;
    overlay.Record(world, {10, 1, 2, 0.5, 3, 40}); // hidden: remembered for the graph only
    EXPECT_EQ(world.Find(app::PerfOverlay::ROOT_PATH), nullptr);
    overlay.Toggle(world);
    ASSERT_NE(world.Find(app::PerfOverlay::ROOT_PATH), nullptr);
    for (int i = 0; i < 20; ++i)
        overlay.Record(world, {50, 1.25, 7.5, 0.75, 12, 345});

    auto bar = [&](int n) {
        return world.Find(std::string(app::PerfOverlay::ROOT_PATH) + "/Panel/Bar " + std::to_string(n));
    };
    // Newest on the right: a 50 ms frame is red and fills the graph, the 10 ms one before is green.
    const int newest = app::PerfOverlay::FRAMES, older = newest - 20;
    EXPECT_FLOAT_EQ(bar(newest)->GetComponent<platform::RectTransform>()->sizeDelta.y, 100);
    EXPECT_GT(bar(newest)->GetComponent<platform::Image>()->color.r, 0.9f);
    EXPECT_FLOAT_EQ(bar(older)->GetComponent<platform::RectTransform>()->sizeDelta.y, 30);
    EXPECT_GT(bar(older)->GetComponent<platform::Image>()->color.g, 0.8f);
    EXPECT_LT(bar(older)->GetComponent<platform::Image>()->color.r, 0.5f);
    auto line = [&](int n) {
        return world.Find(std::string(app::PerfOverlay::ROOT_PATH) + "/Panel/Line " + std::to_string(n))
            ->GetComponent<platform::Text>()
            ->text();
    };
    EXPECT_EQ(line(1), "frame 50.00 ms  (20 fps)");
    EXPECT_EQ(line(2), "simulation 1.25 ms   render 7.50 ms   UI 0.75 ms");
    EXPECT_EQ(line(3).rfind("draws 12   GL calls 345   memory ", 0), 0u) << line(3);
    EXPECT_GT(app::PerfOverlay::ResidentMegabytes(), 1);

    overlay.Toggle(world);
    EXPECT_EQ(world.Find(app::PerfOverlay::ROOT_PATH), nullptr);
    EXPECT_EQ(trace.events, 0);
    world.SetObserver(nullptr);
}

} // namespace
