#pragma once

// How far a chased player has to run to hide. The chase only ends when the player hides, so every
// part of a level's walkable floor needs a hiding place within a sprint. Floor points are a grid
// over the level snapped to the real baked navmesh, taken where a whole path leads there from the
// spawn with every door open (a player opens doors as they go); each point's distance is the
// length of the navmesh path to the nearest hiding place (a locker's or a bed's exit point, where
// the player stands to hide). The test and the night soak share it.

#include "interaction/BedHideArea.h"
#include "interaction/DoorInteractable.h"
#include "interaction/HideSpot.h"
#include "platform/core/game_object.h"
#include "platform/core/transform.h"
#include "platform/core/world.h"
#include "platform/navigation/nav_mesh_obstacle.h"
#include "platform/navigation/navigation_system.h"
#include "platform/physics/collider.h"

#include <glm/glm.hpp>

#include <algorithm>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

namespace test_support {

struct HideReachReport {
    int floorPoints = 0;
    int spots = 0;
    float farthest = 0; // m along the navmesh
    platform::Vec3 farthestPoint{0, 0, 0};
    std::vector<platform::Vec3> beyond; // floor points farther than the limit
};

inline float PathLength(const platform::NavMeshPath& path, platform::Vec3 from) {
    float length = 0;
    platform::Vec3 at = from;
    for (const platform::Vec3& c : path.corners) {
        length += glm::distance(at, c);
        at = c;
    }
    return length;
}

// The points beyond the limit and the farthest one, for a failure message.
inline std::string DescribeBeyond(const HideReachReport& report) {
    std::ostringstream out;
    out << report.beyond.size() << " points beyond the limit, the farthest " << report.farthest << " m at ("
        << report.farthestPoint.x << ", " << report.farthestPoint.z << "):";
    for (const auto& p : report.beyond)
        out << " (" << p.x << ", " << p.z << ")";
    return out.str();
}

// Runs on a world whose level is loaded and whose navmesh is baked; opens every door on the
// navmesh for the count and shuts them again after.
inline HideReachReport CheckHideReach(platform::World& world, platform::Vec3 spawn, float limit = 15.0f,
                                      float gridStep = 0.5f) {
    using platform::Vec3;
    HideReachReport report;
    auto* nav = world.Get<platform::NavigationSystem>();
    if (!nav || !nav->hasNavMesh()) return report;

    std::vector<Vec3> spots;
    auto addSpot = [&](const platform::GameObject* exit, const platform::GameObject& self) {
        const Vec3 at = exit ? exit->transform().position() : self.transform().position();
        Vec3 snapped;
        if (nav->SamplePosition(at, 2.0f, snapped)) spots.push_back(snapped);
    };
    std::vector<game::HideSpot*> lockers;
    world.FindObjectsOfType(lockers);
    for (game::HideSpot* spot : lockers)
        if (spot->isActiveAndEnabled()) addSpot(spot->exitPoint.Get(), spot->gameObject());
    std::vector<game::BedHideArea*> beds;
    world.FindObjectsOfType(beds);
    for (game::BedHideArea* bed : beds)
        if (bed->isActiveAndEnabled()) addSpot(bed->exitPoint.Get(), bed->gameObject());
    report.spots = static_cast<int>(spots.size());

    std::vector<platform::NavMeshObstacle*> opened;
    std::vector<game::DoorInteractable*> doors;
    world.FindObjectsOfType(doors);
    for (game::DoorInteractable* d : doors)
        if (platform::NavMeshObstacle* o = d->navMeshObstacle.Get(); o && o->enabled()) {
            o->SetEnabled(false);
            opened.push_back(o);
        }
    for (int i = 0; i < 30; ++i)
        world.Step(0.02f); // the tile cache rebuilds the carved tiles over a few frames

    Vec3 lo{1e9f}, hi{-1e9f};
    std::vector<platform::Collider*> colliders;
    world.FindObjectsOfType(colliders);
    for (platform::Collider* c : colliders)
        if (c->gameObject().isStatic()) {
            const Vec3 p = c->transform().position();
            lo = glm::min(lo, p);
            hi = glm::max(hi, p);
        }
    Vec3 start = spawn;
    (void)nav->SamplePosition(spawn, 2.0f, start);
    platform::NavMeshPath path;
    auto whole = [&](Vec3 from, Vec3 to) {
        return nav->CalculatePath(from, to, path) && path.status == platform::NavMeshPathStatus::PathComplete &&
               !path.corners.empty() && glm::distance(path.corners.back(), to) < 0.05f;
    };
    for (float x = lo.x; x <= hi.x; x += gridStep)
        for (float z = lo.z; z <= hi.z; z += gridStep) {
            Vec3 p;
            if (!nav->SamplePosition({x, spawn.y, z}, 0.3f, p)) continue;
            if (std::abs(p.x - x) > gridStep * 0.5f || std::abs(p.z - z) > gridStep * 0.5f) continue;
            if (!whole(start, p)) continue;
            ++report.floorPoints;
            float best = std::numeric_limits<float>::max();
            for (const Vec3& spot : spots) {
                if (glm::distance(p, spot) >= best) continue; // a path is never shorter than the line
                if (whole(p, spot)) best = std::min(best, PathLength(path, p));
            }
            if (best > report.farthest) {
                report.farthest = best;
                report.farthestPoint = p;
            }
            if (best > limit) report.beyond.push_back(p);
        }

    for (platform::NavMeshObstacle* o : opened)
        o->SetEnabled(true);
    for (int i = 0; i < 30; ++i)
        world.Step(0.02f);
    return report;
}

} // namespace test_support
