#pragma once

#include "platform/core/game_object.h"
#include "platform/core/world.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"

#include <string>

namespace app {

// While one lives, the world reports to nobody: for the desktop's own overlays, whose objects
// the trace must not show (a window run's trace stays the one its headless replay writes).
class Unobserved {
public:
    explicit Unobserved(platform::World& w) : world(w), saved(w.observer()) { w.SetObserver(nullptr); }
    ~Unobserved() { world.SetObserver(saved); }
    Unobserved(const Unobserved&) = delete;
    Unobserved& operator=(const Unobserved&) = delete;

private:
    platform::World& world;
    platform::WorldObserver* saved;
};

// The root of a desktop overlay (inside an open build): a canvas over the whole window at
// rootPath ("/Name"), drawn above the game's canvases by sortingOrder and kept across scene
// loads, which leave it to its owner.
inline platform::GameObject& OverlayCanvas(platform::World& world, const std::string& rootPath, int sortingOrder) {
    platform::GameObject& canvas = world.CreateObject(rootPath.substr(1));
    canvas.AddComponent<platform::Canvas>().sortingOrder = sortingOrder;
    auto& rect = canvas.AddComponent<platform::RectTransform>();
    rect.anchorMin = {0, 0};
    rect.anchorMax = {1, 1};
    rect.sizeDelta = {0, 0};
    world.DontDestroyOnLoad(canvas);
    return canvas;
}

} // namespace app
