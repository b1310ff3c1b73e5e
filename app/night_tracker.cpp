#include "app/night_tracker.h"

#include "enemies/Zadizu.h"
#include "interaction/DoorInteractable.h"
#include "interaction/PlayerDetection.h"
#include "platform/core/game_object.h"
#include "platform/scene/scene_manager.h"

#include <glm/glm.hpp>

#include <cmath>

namespace app {

using OJson = nlohmann::ordered_json;

namespace {

// A floor position to the centimetre: [x, z].
OJson Floor(const platform::Vec3& p) {
    auto cm = [](float v) { return std::round(static_cast<double>(v) * 100.0) / 100.0; };
    return OJson::array({cm(p.x), cm(p.z)});
}

std::string StateName(game::AIState state) {
    const auto& names = platform::EnumTraits<game::AIState>::names;
    const auto i = static_cast<std::size_t>(state);
    return std::string(i < names.size() ? names[i] : names[0]);
}

} // namespace

NightTracker::NightTracker(platform::World& w, TraceWriter& t, double every) : world(w), trace(t), interval(every) {}

void NightTracker::FindScenery() {
    const auto* scenes = world.Get<platform::SceneManager>();
    const std::string active = scenes ? scenes->activeSceneName() : std::string();
    if (active == scene && detection) return;
    scene = active;
    std::vector<game::PlayerDetection*> players;
    world.FindObjectsOfType(players);
    detection = players.empty() ? nullptr : players.front();
    std::vector<game::DoorInteractable*> found;
    world.FindObjectsOfType(found, true);
    doors.clear();
    for (auto* d : found)
        doors.push_back({d, d->isOpen});
    wasHidden = detection && detection->IsHidden();
    wasAttacking = false;
}

void NightTracker::Sample(double now) {
    FindScenery();
    game::PlayerDetection* player = detection.Get();
    game::Zadizu* zadizu = game::Zadizu::Instance(world);
    if (!player && !zadizu) return;
    const platform::Vec3 at = player ? player->gameObject().transform().position() : platform::Vec3{};
    const platform::Vec3 her = zadizu ? zadizu->transform().position() : platform::Vec3{};

    if (zadizu) {
        if (zadizu->soundsHeard != soundsHeard) {
            soundsHeard = zadizu->soundsHeard;
            trace.Write("noise", OJson{{"at", Floor(zadizu->lastSoundPosition)}});
        }
        if (zadizu->isAttacking && !wasAttacking && player) {
            const double d = glm::distance(glm::vec2{at.x, at.z}, glm::vec2{her.x, her.z});
            trace.Write(
                "catch",
                OJson{{"player", Floor(at)}, {"zadizu", Floor(her)}, {"distance", std::round(d * 100.0) / 100.0}});
        }
        wasAttacking = zadizu->isAttacking;
    }
    if (player && player->IsHidden() != wasHidden) {
        wasHidden = player->IsHidden();
        trace.Write(wasHidden ? "hide" : "unhide", OJson{{"at", Floor(at)}});
    }
    for (auto& d : doors) {
        game::DoorInteractable* door = d.door.Get();
        if (!door || door->isOpen == d.open) continue;
        d.open = door->isOpen;
        trace.Write(
            "door",
            OJson{{"path", door->gameObject().Path()}, {"open", d.open}, {"at", Floor(door->transform().position())}});
    }
    if (now + 1e-9 < nextTrack) return;
    nextTrack = now + interval;
    OJson fields = OJson::object();
    if (player) fields["player"] = Floor(at);
    if (zadizu) {
        fields["zadizu"] = Floor(her);
        fields["state"] = StateName(zadizu->currentState);
    }
    if (player) fields["hidden"] = player->IsHidden();
    trace.Write("track", fields);
}

} // namespace app
