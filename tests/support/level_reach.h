#pragma once

// The reach check of a loaded level: can a player take a key, a remote, a good or a reward that
// lies behind a locked door without opening that door? The interaction detector's ray passes
// walls, so a pickable thing within its range of any floor point outside its locked room can be
// taken through the wall. The check walks the level as the player would unlock it: from the spawn
// with every locked door closed, each locked door's room is the floor that opening only that door
// adds; its things are tested against every floor point reachable without it; then the doors that
// the things reachable so far unlock are opened, and so on until nothing more opens.
//
// Floor points are a grid over the level snapped to the real baked navmesh; a point counts as
// reachable when a whole path leads there from the spawn. The test and the night soak share it.

#include "interaction/DoorInteractable.h"
#include "interaction/GunReward.h"
#include "interaction/PlayerDetection.h"
#include "platform/core/game_object.h"
#include "platform/core/transform.h"
#include "platform/core/world.h"
#include "platform/navigation/nav_mesh_obstacle.h"
#include "platform/navigation/navigation_system.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"

#include <glm/glm.hpp>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace test_support {

struct ReachBreak {
    std::string thing;   // path of the pickable or reward
    std::string door;    // path of the locked door it lies behind
    platform::Vec3 from; // the floor point outside the room it can be taken from
    float distance = 0;  // from the player's view (or body, for a reward) to it
};

struct ReachReport {
    int floorPoints = 0;  // grid points on the navmesh
    int lockedThings = 0; // pickables and rewards found behind locked doors
    std::vector<ReachBreak> breaks;
};

struct ReachSettings {
    platform::Vec3 spawn{0, 0, 0};
    float gridStep = 0.25f; // m
    // The player's view from a floor point: crouched (low) to the top of a jump (high), metres
    // above the floor. The view also reaches a little past the navmesh's edge, which keeps the
    // navigation agent's radius from walls while the player's capsule is thinner.
    float viewLow = 0.9f;
    float viewHigh = 2.3f;
    float edgeSlack = 0.1f;
    float playerRadius = 0.3f;
    float playerHeight = 1.7f;
};

namespace reach_detail {

using platform::Vec3;

inline bool IsPickable(const platform::GameObject& o) {
    return o.CompareTag("Item") || o.CompareTag("Bomb") || o.CompareTag("Key") || o.CompareTag("remotecontrol");
}

// Distance from a point to an axis-aligned box.
inline float ToBox(const Vec3& p, const Vec3& lo, const Vec3& hi) {
    const Vec3 q = glm::clamp(p, lo, hi);
    return glm::distance(p, q);
}

// Smallest distance from the vertical view segment above a floor point to a box.
inline float ViewToBox(const Vec3& floor, const Vec3& lo, const Vec3& hi, const ReachSettings& s) {
    float best = std::numeric_limits<float>::max();
    for (float h = s.viewLow; h <= s.viewHigh + 1e-4f; h += 0.1f)
        best = std::min(best, ToBox(floor + Vec3{0, h, 0}, lo, hi));
    return best;
}

struct Thing {
    std::string path;
    Vec3 lo, hi;         // world box
    bool reward = false; // entered rather than aimed at
    bool key = false, remote = false;
    int floor = -1; // nearest floor point with every door open
};

struct Door {
    platform::GameObject* object = nullptr;
    game::DoorInteractable* door = nullptr;
    platform::NavMeshObstacle* obstacle = nullptr;
};

// The world box around a collider (boxes by their corners, other shapes by a cube of their size).
inline bool WorldBox(const platform::Collider& c, Vec3& lo, Vec3& hi) {
    Vec3 half{0, 0, 0};
    if (const auto* box = dynamic_cast<const platform::BoxCollider*>(&c)) {
        half = box->size * 0.5f;
    } else if (const auto* sphere = dynamic_cast<const platform::SphereCollider*>(&c)) {
        half = Vec3{sphere->radius};
    } else if (const auto* capsule = dynamic_cast<const platform::CapsuleCollider*>(&c)) {
        half = Vec3{capsule->radius, capsule->height * 0.5f, capsule->radius};
    } else {
        return false;
    }
    const platform::Transform& t = c.transform();
    lo = Vec3{1e9f};
    hi = Vec3{-1e9f};
    for (int i = 0; i < 8; ++i) {
        const Vec3 corner =
            c.center + Vec3{i & 1 ? half.x : -half.x, i & 2 ? half.y : -half.y, i & 4 ? half.z : -half.z};
        const Vec3 w = t.TransformPoint(corner);
        lo = glm::min(lo, w);
        hi = glm::max(hi, w);
    }
    return true;
}

} // namespace reach_detail

// Runs the check on a world whose level is loaded and whose navmesh is baked. Steps the world a
// few frames while doors are opened and closed on the navmesh (their obstacles only), and leaves
// every door's obstacle as it found it.
inline ReachReport CheckReach(platform::World& world, const ReachSettings& s) {
    using namespace reach_detail;
    ReachReport report;
    auto* nav = world.Get<platform::NavigationSystem>();
    if (!nav || !nav->hasNavMesh()) return report;

    float range = 5.0f;
    std::vector<Thing> things;
    std::vector<Door> doors;
    Vec3 lo{1e9f}, hi{-1e9f};
    if (auto* detector = world.FindObjectOfType<game::PlayerDetection>()) range = detector->detectRange;
    std::vector<game::DoorInteractable*> allDoors;
    world.FindObjectsOfType(allDoors);
    for (game::DoorInteractable* door : allDoors)
        if (door->isLocked) doors.push_back({&door->gameObject(), door, door->navMeshObstacle.Get()});
    std::vector<platform::Collider*> colliders;
    world.FindObjectsOfType(colliders);
    for (platform::Collider* c : colliders) {
        platform::GameObject& o = c->gameObject();
        Vec3 a, b;
        if (!c->enabled() || !WorldBox(*c, a, b)) continue;
        if (o.isStatic()) {
            lo = glm::min(lo, a);
            hi = glm::max(hi, b);
        }
        const bool reward = c->isTrigger && o.GetComponent<game::GunReward>();
        const bool pickable = !c->isTrigger && IsPickable(o) && o.GetComponent<platform::Rigidbody>();
        if (reward || pickable)
            things.push_back({o.Path(), a, b, reward, o.CompareTag("Key"), o.CompareTag("remotecontrol")});
    }

    // Floor points.
    std::vector<Vec3> floor;
    for (float x = lo.x; x <= hi.x; x += s.gridStep)
        for (float z = lo.z; z <= hi.z; z += s.gridStep) {
            Vec3 p;
            if (!nav->SamplePosition({x, s.spawn.y, z}, 0.5f, p)) continue;
            if (std::abs(p.x - x) > s.gridStep * 0.5f || std::abs(p.z - z) > s.gridStep * 0.5f) continue;
            floor.push_back(p);
        }
    report.floorPoints = static_cast<int>(floor.size());

    auto setOpen = [&](const Door& d, bool open) {
        if (d.obstacle) d.obstacle->SetCarving(!open);
    };
    platform::NavMeshPath path;
    Vec3 start = s.spawn;
    (void)nav->SamplePosition(s.spawn, 2.0f, start);
    auto reachable = [&](const std::vector<bool>& open) {
        for (std::size_t i = 0; i < doors.size(); ++i)
            setOpen(doors[i], open[i]);
        for (int i = 0; i < 30; ++i)
            world.Step(0.02f); // the tile cache rebuilds the carved tiles over a few frames
        std::vector<bool> out(floor.size(), false);
        for (std::size_t i = 0; i < floor.size(); ++i)
            out[i] = nav->CalculatePath(start, floor[i], path) &&
                     path.status == platform::NavMeshPathStatus::PathComplete && !path.corners.empty() &&
                     glm::distance(path.corners.back(), floor[i]) < 0.05f;
        return out;
    };

    // Where each thing stands: its nearest floor point (horizontally) with every door open.
    const std::vector<bool> everything = reachable(std::vector<bool>(doors.size(), true));
    for (Thing& t : things) {
        const Vec3 centre = (t.lo + t.hi) * 0.5f;
        float best = std::numeric_limits<float>::max();
        for (std::size_t i = 0; i < floor.size(); ++i) {
            if (!everything[i]) continue;
            const float d = glm::distance(glm::vec2{floor[i].x, floor[i].z}, glm::vec2{centre.x, centre.z});
            if (d < best) {
                best = d;
                t.floor = static_cast<int>(i);
            }
        }
    }

    std::vector<bool> open(doors.size(), false);
    std::vector<bool> counted(things.size(), false);
    for (;;) {
        const std::vector<bool> now = reachable(open);
        for (std::size_t d = 0; d < doors.size(); ++d) {
            if (open[d]) continue;
            std::vector<bool> with = open;
            with[d] = true;
            const std::vector<bool> room = reachable(with);
            for (std::size_t ti = 0; ti < things.size(); ++ti) {
                const Thing& t = things[ti];
                if (t.floor < 0 || now[t.floor] || !room[t.floor]) continue; // not behind this door
                if (!counted[ti]) ++report.lockedThings;
                counted[ti] = true;
                ReachBreak worst{t.path, doors[d].object->Path(), {}, std::numeric_limits<float>::max()};
                for (std::size_t i = 0; i < floor.size(); ++i) {
                    if (!now[i]) continue;
                    float d2;
                    bool taken;
                    if (t.reward) {
                        // The player's capsule overlapping the reward's volume.
                        const Vec3 c =
                            floor[i] +
                            Vec3{0, std::clamp((t.lo.y + t.hi.y) * 0.5f - floor[i].y, 0.0f, s.playerHeight), 0};
                        d2 = ToBox(c, t.lo, t.hi);
                        taken = d2 <= s.playerRadius + s.edgeSlack;
                    } else {
                        d2 = ViewToBox(floor[i], t.lo, t.hi, s);
                        taken = d2 <= range + s.edgeSlack;
                    }
                    if (taken && d2 < worst.distance) {
                        worst.from = floor[i];
                        worst.distance = d2;
                    }
                }
                if (worst.distance < std::numeric_limits<float>::max()) report.breaks.push_back(worst);
            }
        }
        // Open what the things within hand's reach unlock.
        bool key = false, remote = false;
        for (const Thing& t : things)
            if (t.floor >= 0 && now[t.floor]) {
                key = key || t.key;
                remote = remote || t.remote;
            }
        bool opened = false;
        for (std::size_t d = 0; d < doors.size(); ++d) {
            const game::DoorInteractable& door = *doors[d].door;
            const bool unlocks = (!door.requiresKey && !door.requiresRemote) || (door.requiresKey && key) ||
                                 (door.requiresRemote && remote);
            if (!open[d] && unlocks) {
                open[d] = true;
                opened = true;
            }
        }
        if (!opened) break;
    }
    for (const Door& d : doors)
        setOpen(d, false);
    for (int i = 0; i < 30; ++i)
        world.Step(0.02f);
    return report;
}

} // namespace test_support
