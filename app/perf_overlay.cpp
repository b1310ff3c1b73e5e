#include "app/perf_overlay.h"

#include "app/overlay_canvas.h"
#include "platform/core/game_object.h"
#include "platform/core/world.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <string>

namespace app {

namespace {

constexpr float BAR_WIDTH = 4;      // px of the reference canvas
constexpr float PIXELS_PER_MS = 3;  // graph height per millisecond
constexpr float GRAPH_HEIGHT = 100; // px: 33 ms and more fill it
constexpr double FRAME_60HZ = 1000.0 / 60.0;
constexpr int TEXT_EVERY = 15; // frames between updates of the figures, so they can be read

platform::RectTransform& Place(platform::GameObject& o, platform::Vec2 position, platform::Vec2 size) {
    auto& rect = o.AddComponent<platform::RectTransform>();
    rect.anchorMin = rect.anchorMax = rect.pivot = {0, 0};
    rect.anchoredPosition = position;
    rect.sizeDelta = size;
    return rect;
}

platform::Color BarColour(double ms) {
    if (ms <= FRAME_60HZ * 1.05) return {0.3f, 0.9f, 0.4f, 0.9f};
    if (ms <= 2 * FRAME_60HZ * 1.05) return {1, 0.8f, 0.2f, 0.9f};
    return {1, 0.3f, 0.25f, 0.9f};
}

} // namespace

double PerfOverlay::ResidentMegabytes() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    if (!(statm >> pages >> resident)) return 0;
    return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

void PerfOverlay::Toggle(platform::World& world) {
    visible = !visible;
    Unobserved quiet(world);
    if (platform::GameObject* old = root.Get()) world.DestroyImmediate(*old);
    root = nullptr;
    if (visible) Build(world);
}

void PerfOverlay::Build(platform::World& world) {
    world.BeginBuild();
    platform::GameObject& canvas = OverlayCanvas(world, ROOT_PATH, 950);

    constexpr float WIDTH = FRAMES * BAR_WIDTH + 20, TEXT_ROWS = 3, ROW = 24;
    platform::GameObject& panel = world.CreateObject("Panel", &canvas);
    // On the left, between the HUD's counters and the touch stick.
    auto& panelRect = Place(panel, {12, 24}, {WIDTH, GRAPH_HEIGHT + TEXT_ROWS * ROW + 24});
    panelRect.anchorMin = panelRect.anchorMax = panelRect.pivot = {0, 0.5f};
    auto& background = panel.AddComponent<platform::Image>();
    background.color = {0, 0, 0, 0.7f};
    background.raycastTarget = false;
    for (int i = 0; i < FRAMES; ++i) {
        platform::GameObject& bar = world.CreateObject("Bar " + std::to_string(i + 1), &panel);
        Place(bar, {10 + BAR_WIDTH * static_cast<float>(i), 10}, {BAR_WIDTH - 1, 0});
        auto& image = bar.AddComponent<platform::Image>();
        image.raycastTarget = false;
        bars[static_cast<std::size_t>(i)] = platform::Ref<platform::GameObject>(&bar);
    }
    platform::GameObject& budget = world.CreateObject("60 Hz", &panel);
    Place(budget, {10, 10 + static_cast<float>(FRAME_60HZ) * PIXELS_PER_MS}, {FRAMES * BAR_WIDTH, 1});
    auto& mark = budget.AddComponent<platform::Image>();
    mark.color = {1, 1, 1, 0.5f};
    mark.raycastTarget = false;
    for (int i = 0; i < 3; ++i) {
        platform::GameObject& row = world.CreateObject("Line " + std::to_string(i + 1), &panel);
        Place(row, {10, 16 + GRAPH_HEIGHT + ROW * static_cast<float>(2 - i)}, {WIDTH - 20, ROW});
        auto& text = row.AddComponent<platform::Text>();
        text.fontSize = 16;
        text.alignment = platform::TextAnchor::MiddleLeft;
        text.raycastTarget = false;
        lines[static_cast<std::size_t>(i)] = platform::Ref<platform::GameObject>(&row);
    }
    world.EndBuild();
    root = platform::Ref<platform::GameObject>(&canvas);
    sinceText = TEXT_EVERY;
}

void PerfOverlay::Record(platform::World& world, const Frame& frame) {
    history[static_cast<std::size_t>(next)] = frame.frameMs;
    next = (next + 1) % FRAMES;
    if (!visible || !root) return;
    Unobserved quiet(world);
    // Oldest on the left.
    for (int i = 0; i < FRAMES; ++i) {
        const double ms = history[static_cast<std::size_t>((next + i) % FRAMES)];
        platform::GameObject* bar = bars[static_cast<std::size_t>(i)].Get();
        if (!bar) continue;
        if (auto* rect = bar->GetComponent<platform::RectTransform>())
            rect->sizeDelta.y = std::min(GRAPH_HEIGHT, static_cast<float>(ms) * PIXELS_PER_MS);
        if (auto* image = bar->GetComponent<platform::Image>()) image->color = BarColour(ms);
    }
    if (++sinceText < TEXT_EVERY) return;
    sinceText = 0;
    char text[3][128];
    std::snprintf(text[0], sizeof text[0], "frame %.2f ms  (%.0f fps)", frame.frameMs,
                  frame.frameMs > 0 ? 1000.0 / frame.frameMs : 0.0);
    std::snprintf(text[1], sizeof text[1], "simulation %.2f ms   render %.2f ms   UI %.2f ms", frame.simMs,
                  frame.renderMs, frame.uiMs);
    std::snprintf(text[2], sizeof text[2], "draws %d   GL calls %llu   memory %.0f MB", frame.draws,
                  static_cast<unsigned long long>(frame.glCalls), ResidentMegabytes());
    for (std::size_t i = 0; i < lines.size(); ++i)
        if (platform::GameObject* row = lines[i].Get())
            if (auto* label = row->GetComponent<platform::Text>()) label->SetText(text[i]);
}

} // namespace app
