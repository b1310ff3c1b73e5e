#pragma once

#include "app/trace_writer.h"
#include "platform/core/ref.h"

#include <vector>

namespace game {
class DoorInteractable;
class PlayerDetection;
} // namespace game

namespace app {

// Writes where a night happens into the trace, for `zadizu map`: every `interval` seconds a
// "track" line with the player's and Zadizu's floor positions ([x, z], metres) and her state,
// and as they happen "noise" (a sound she heard), "hide" and "unhide", "catch" (her attack
// landing, with both positions and their distance) and "door" (a door opened or shut). Only runs
// that ask for it (--track) get these lines, so other traces stay as they were.
class NightTracker {
public:
    NightTracker(platform::World& world, TraceWriter& trace, double interval);

    // After each frame's simulation; now is the trace's time.
    void Sample(double now);

private:
    void FindScenery();

    platform::World& world;
    TraceWriter& trace;
    double interval;
    double nextTrack = 0;
    std::string scene; // the active scene the doors and the player were found in
    platform::Ref<game::PlayerDetection> detection;
    struct Door {
        platform::Ref<game::DoorInteractable> door;
        bool open = false;
    };
    std::vector<Door> doors;
    bool wasHidden = false;
    bool wasAttacking = false;
    int soundsHeard = 0;
};

} // namespace app
