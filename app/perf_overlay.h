#pragma once

#include "platform/core/ref.h"

#include <array>
#include <cstdint>

namespace platform {
class GameObject;
class World;
} // namespace platform

namespace app {

// The desktop's performance overlay (F3, off by default): the last 120 frame times as a graph
// (green within a 60 Hz frame, yellow within two, red beyond; the line marks 16.7 ms), and the
// frame's simulation, render and UI times, draw calls, GL calls and the memory the process holds.
// Like the ad overlay it is a canvas of its own, on the left between the HUD's counters and the
// touch stick, kept out of the trace and across scene loads; the game never sees it.
class PerfOverlay {
public:
    static constexpr const char* ROOT_PATH = "/Desktop Performance";
    static constexpr int FRAMES = 120;

    struct Frame {
        double frameMs = 0;  // wall time since the last frame
        double simMs = 0;    // World::Step of the frame's fixed steps
        double renderMs = 0; // the renderer's CPU time, UI included
        double uiMs = 0;     // of that, the canvases
        int draws = 0;
        std::uint64_t glCalls = 0;
    };

    void Toggle(platform::World& world);
    bool shown() const { return visible; }
    // One drawn frame; updates the overlay when it is shown.
    void Record(platform::World& world, const Frame& frame);

    // The process's resident memory in MB (0 when the system does not say).
    static double ResidentMegabytes();

private:
    void Build(platform::World& world);

    platform::Ref<platform::GameObject> root;
    std::array<platform::Ref<platform::GameObject>, FRAMES> bars;
    std::array<platform::Ref<platform::GameObject>, 3> lines;
    std::array<double, FRAMES> history{};
    int next = 0;
    int sinceText = 0;
    bool visible = false;
};

} // namespace app
