// A one-hour night in the shipped level "GamePlayTZ", headless and seeded, with a scripted player
// who wanders the store, takes goods off the shelves and throws them, opens and shuts the doors,
// and runs for a hiding spot whenever Zadizu hunts them, coming out a while after she gives up.
// It is live play at time scale 1: the run is kept from ending (a day limit no catch reaches, no
// ad break), nothing is paused. It prints what a player would suffer from:
//   - the longest she stood within 2 m of a closed door she could open (goal: under 2 s),
//   - the longest she stood still while wandering,
//   - the catches that landed with the player more than 2 m from her (goal: none),
//   - the goods, keys, remotes and rewards that can be taken through a locked room's walls (goal:
//     none; the level's reach check),
// and the time one simulated hour took.
//
// With --trace FILE it also writes where the night happened (the player, Zadizu and her state
// every 0.25 s, noises, hides, catches, doors) for `zadizu map FILE... --heat`; the timings are
// then not the ones to quote.
//
// bench_night_soak [--seconds S] [--seed N] [--trace FILE]
#include "app/engine.h"
#include "app/night_tracker.h"
#include "app/trace_writer.h"
#include "enemies/HideSpot.h"
#include "enemies/Zadizu.h"
#include "gameplay/GameManager.h"
#include "interaction/DoorInteractable.h"
#include "interaction/Item.h"
#include "interaction/PlayerDetection.h"
#include "platform/core/game_object.h"
#include "platform/core/ref.h"
#include "platform/core/world.h"
#include "platform/input/first_person_controller.h"
#include "platform/input/input_actions.h"
#include "platform/navigation/nav_mesh_agent.h"
#include "platform/navigation/navigation_system.h"
#include "platform/physics/rigidbody.h"
#include "platform/scene/scene_manager.h"
#include "tests/support/level_reach.h"
#include "tests/support/quiet_world.h"
#include "tests/support/temp_dir.h"

#include <glm/glm.hpp>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

using platform::Vec3;

constexpr float FRAME = 1.0f / 60.0f;
constexpr float NEAR_DOOR = 2.0f;    // m
constexpr float STILL_SPEED = 0.05f; // m/s
constexpr float FAR_CATCH = 2.0f;    // m
constexpr float EYE = 1.52f;         // m above the player's feet

float Flat(const Vec3& a, const Vec3& b) {
    return glm::distance(glm::vec2{a.x, a.z}, glm::vec2{b.x, b.z});
}

std::unique_ptr<platform::World> OpenLevel(const test_support::TempDir& dir, unsigned seed) {
    std::string error;
    auto world = test_support::OpenQuietWorld(dir.Path(), error, seed);
    if (!world || !world->Require<platform::SceneManager>().LoadSceneNow("GamePlayTZ")) {
        std::fprintf(stderr, "night soak: the level did not load: %s\n", error.c_str());
        return nullptr;
    }
    world->Step(FRAME);
    return world;
}

// The scripted player: walks paths over the navmesh by turning the view and holding the stick.
class Player {
public:
    Player(platform::World& w, unsigned seed) : world(w), random(seed) {
        root = world.Find("/Player");
        detection = root->GetComponent<game::PlayerDetection>();
        controller = root->GetComponent<platform::FirstPersonController>();
        input = world.Get<platform::InputActions>();
        nav = world.Get<platform::NavigationSystem>();
        world.FindObjectsOfType(spots);
        std::vector<game::Item*> items;
        world.FindObjectsOfType(items);
        for (game::Item* item : items)
            goods.emplace_back(item); // goods break and go: kept as references that notice
        std::vector<game::DoorInteractable*> all;
        world.FindObjectsOfType(all);
        for (game::DoorInteractable* d : all)
            if (!d->isEscapeDoor) doors.push_back(d);
    }

    int hides = 0, throws = 0, doorUses = 0, picks = 0;

    void Update(float now) {
        game::Zadizu* z = game::Zadizu::instance.Get();
        if (detection->IsHidden()) {
            // Out a while after she went back to wandering.
            if (z && z->currentState == game::AIState::Wander) {
                if (leaveAt < 0) leaveAt = now + Uniform(1, 6);
                if (now >= leaveAt) {
                    detection->UnhideFromSpot();
                    leaveAt = -1;
                    NewGoal(now);
                }
            } else {
                leaveAt = -1;
            }
            return;
        }
        if (!controller->playerCanMove) return; // caught: held until the next day
        const Vec3 at = root->transform().position();
        if (now < lastDayCheck) NewGoal(now);
        lastDayCheck = now;

        const bool hunted = z && z->isChasing && z->isAlive;
        if (hunted && !fleeing) Flee(at, now);
        if (!hunted) fleeing = false;
        if (fleeing && detection->nearbyHideSpot) {
            detection->HideInSpot();
            ++hides;
            fleeing = false;
            return;
        }

        // Goods: aim at the chosen one once there and take it; throw what is held after a while.
        if (aimingAtDoor) {
            Aim(at, aimingAtDoor->transform().position() + Vec3{0, 1.1f, 0});
            if (detection->detectedDoor.Get() == aimingAtDoor && !aimingAtDoor->isPlaying) {
                detection->InteractDoor();
                ++doorUses;
                aimingAtDoor = nullptr;
                NewGoal(now);
            } else if (now > aimUntil) {
                aimingAtDoor = nullptr;
                NewGoal(now);
            }
            return;
        }
        if (aimingAt) {
            Aim(at, aimingAt->transform().position());
            if (detection->canPick) {
                detection->PickItem();
                ++picks;
                throwAt = now + Uniform(3, 10);
            }
            if (detection->HeldItem() || now > aimUntil) aimingAt.Reset();
            return;
        }
        if (detection->HeldItem() && now >= throwAt) {
            input->SetLook(Uniform(-5, 25), controller->yaw + Uniform(-60, 60));
            detection->ThrowItem();
            ++throws;
        }
        // Doors along the way: now and then use the one in view (never the escape door).
        if (game::DoorInteractable* door = detection->detectedDoor.Get();
            door && !door->isEscapeDoor && !door->isPlaying && Flat(door->transform().position(), at) < 2.5f &&
            now >= nextDoorUse) {
            detection->InteractDoor();
            ++doorUses;
            nextDoorUse = now + Uniform(2, 8);
        }
        Follow(at, now);
    }

private:
    float Uniform(float a, float b) { return std::uniform_real_distribution<float>(a, b)(random); }

    void Aim(const Vec3& at, const Vec3& target) {
        const Vec3 to = target - (at + Vec3{0, EYE, 0});
        const float flat = std::hypot(to.x, to.z);
        input->SetLook(-glm::degrees(std::atan2(to.y, flat)), glm::degrees(std::atan2(to.x, to.z)));
    }

    bool PathTo(const Vec3& at, const Vec3& goal) {
        Vec3 snapped;
        if (!nav->SamplePosition(goal, 2.0f, snapped)) return false;
        if (!nav->CalculatePath(at, snapped, path) || path.status != platform::NavMeshPathStatus::PathComplete)
            return false;
        corner = 0;
        return !path.corners.empty();
    }

    void NewGoal(float now) {
        const Vec3 at = root->transform().position();
        sprint = Uniform(0, 1) < 0.2f;
        goalGood.Reset();
        goalDoor = nullptr;
        for (int tries = 0; tries < 10; ++tries) {
            // Now and then a door: to the spot in front of it on either side, to use it there.
            if (Uniform(0, 1) < 0.2f && !doors.empty()) {
                game::DoorInteractable* door = doors[static_cast<std::size_t>(Uniform(0, 0.999f) * doors.size())];
                const Vec3 side = door->transform().forward() * (Uniform(0, 1) < 0.5f ? 1.3f : -1.3f);
                if (PathTo(at, door->transform().position() + side)) {
                    goalDoor = door;
                    break;
                }
                continue;
            }
            if (!detection->HeldItem() && Uniform(0, 1) < 0.3f && !goods.empty()) {
                game::Item* good = goods[static_cast<std::size_t>(Uniform(0, 0.999f) * goods.size())].Get();
                if (!good || !good->gameObject().activeInHierarchy() || good->isHeld) continue;
                if (PathTo(at, good->transform().position())) {
                    goalGood = &good->gameObject();
                    break;
                }
                continue;
            }
            if (PathTo(at, Vec3{Uniform(-14.5f, 14.5f), 0, Uniform(-11.5f, 15.5f)})) break;
        }
        progressAt = at;
        progressTime = now;
    }

    void Flee(const Vec3& at, float now) {
        game::HideSpot* best = nullptr;
        float bestDistance = 1e9f;
        for (game::HideSpot* spot : spots) {
            const float d = Flat(spot->transform().position(), at);
            if (d < bestDistance && PathTo(at, spot->transform().position())) {
                best = spot;
                bestDistance = d;
            }
        }
        if (!best || !PathTo(at, best->transform().position())) return;
        fleeing = true;
        sprint = true;
        goalGood.Reset();
        goalDoor = nullptr;
        aimingAt.Reset();
        aimingAtDoor = nullptr;
        progressAt = at;
        progressTime = now;
    }

    void Follow(const Vec3& at, float now) {
        while (corner < path.corners.size() && Flat(path.corners[corner], at) < 0.3f)
            ++corner;
        if (corner >= path.corners.size()) {
            if (goalDoor) {
                aimingAtDoor = goalDoor;
                aimUntil = now + 1.0f;
                goalDoor = nullptr;
                return;
            }
            if (goalGood) {
                aimingAt = goalGood;
                aimUntil = now + 1.0f;
                goalGood.Reset();
                return;
            }
            if (!fleeing) NewGoal(now);
            return;
        }
        // Stuck against something: choose again.
        if (now - progressTime > 2.0f) {
            if (Flat(at, progressAt) < 0.3f) {
                fleeing = false;
                NewGoal(now);
                return;
            }
            progressAt = at;
            progressTime = now;
        }
        const Vec3 to = path.corners[corner] - at;
        input->SetLook(10, glm::degrees(std::atan2(to.x, to.z)));
        input->SetMove({0, 1}, 0.1f, sprint);
    }

    platform::World& world;
    std::mt19937 random;
    platform::GameObject* root = nullptr;
    game::PlayerDetection* detection = nullptr;
    platform::FirstPersonController* controller = nullptr;
    platform::InputActions* input = nullptr;
    platform::NavigationSystem* nav = nullptr;
    std::vector<game::HideSpot*> spots;
    std::vector<platform::Ref<game::Item>> goods;
    std::vector<game::DoorInteractable*> doors;
    game::DoorInteractable* goalDoor = nullptr;
    game::DoorInteractable* aimingAtDoor = nullptr;
    platform::NavMeshPath path;
    std::size_t corner = 0;
    bool sprint = false, fleeing = false;
    platform::Ref<platform::GameObject> goalGood;
    platform::Ref<platform::GameObject> aimingAt;
    float aimUntil = 0, throwAt = 1e9f, nextDoorUse = 0, leaveAt = -1, lastDayCheck = 0;
    Vec3 progressAt{0, 0, 0};
    float progressTime = 0;
};

} // namespace

int main(int argc, char** argv) {
    double seconds = 3600;
    unsigned seed = 1;
    std::string traceFile;
    for (int i = 1; i + 1 < argc; i += 2) {
        if (std::strcmp(argv[i], "--trace") == 0) traceFile = argv[i + 1];
        if (std::strcmp(argv[i], "--seconds") == 0) seconds = std::atof(argv[i + 1]);
        if (std::strcmp(argv[i], "--seed") == 0) seed = static_cast<unsigned>(std::atoi(argv[i + 1]));
    }

    // The reach check on a level of its own (it opens and shuts doors on the navmesh).
    int breaks = 0;
    {
        test_support::TempDir dir;
        auto world = OpenLevel(dir, seed);
        if (!world) return 1;
        test_support::ReachSettings settings;
        settings.spawn = world->Find("/Spawn")->transform().position();
        const auto report = test_support::CheckReach(*world, settings);
        breaks = static_cast<int>(report.breaks.size());
        for (const auto& b : report.breaks)
            std::printf("  sequence break: %s behind %s, from (%.2f, %.2f) at %.2f m\n", b.thing.c_str(),
                        b.door.c_str(), b.from.x, b.from.z, b.distance);
    }

    test_support::TempDir dir;
    auto world = OpenLevel(dir, seed);
    if (!world) return 1;
    game::GameManager* manager = game::GameManager::instance.Get();
    game::Zadizu* zadizu = game::Zadizu::instance.Get();
    if (!manager || !zadizu) return 1;
    manager->maxDays = 1 << 30; // no catch ends the night
    manager->adInterval = 1e9f; // no ad break
    manager->CollectKey();      // the player may open every door but the escape
    manager->CollectRemote();
    std::vector<game::DoorInteractable*> doors;
    world->FindObjectsOfType(doors);
    platform::GameObject* player = world->Find("/Player");
    Player script(*world, seed);
    std::ofstream traceOut;
    std::unique_ptr<app::TraceWriter> trace;
    std::unique_ptr<app::NightTracker> tracker;
    if (!traceFile.empty()) {
        traceOut.open(traceFile, std::ios::binary | std::ios::trunc);
        if (!traceOut) {
            std::fprintf(stderr, "night soak: cannot write %s\n", traceFile.c_str());
            return 1;
        }
        trace = std::make_unique<app::TraceWriter>(&traceOut);
        trace->Write("scene", nlohmann::ordered_json{{"name", "GamePlayTZ"}});
        tracker = std::make_unique<app::NightTracker>(*world, *trace, 0.25);
    }

    double nearDoor = 0, longestNearDoor = 0, still = 0, longestStill = 0, frozen = 0;
    int catches = 0, farCatches = 0;
    bool attacking = false;
    const auto frames = static_cast<long>(seconds / FRAME);
    const auto started = std::chrono::steady_clock::now();
    for (long f = 0; f < frames; ++f) {
        const float now = world->time().time();
        script.Update(now);
        world->Step(FRAME);
        if (tracker) {
            trace->SetClock((f + 1) * static_cast<double>(FRAME), static_cast<std::uint64_t>(f + 1));
            tracker->Sample((f + 1) * static_cast<double>(FRAME));
        }
        if (world->timeScale() == 0) frozen += FRAME;

        const Vec3 her = zadizu->transform().position();
        const platform::NavMeshAgent* agent = zadizu->agent.Get();
        const bool standing = zadizu->isAlive && agent && glm::length(agent->velocity()) < STILL_SPEED;
        bool byClosedDoor = false;
        for (const game::DoorInteractable* door : doors)
            byClosedDoor = byClosedDoor ||
                           (!door->isOpen && !door->isLocked && Flat(door->transform().position(), her) < NEAR_DOOR);
        nearDoor = standing && byClosedDoor ? nearDoor + FRAME : 0;
        longestNearDoor = std::max(longestNearDoor, nearDoor);
        still = standing && zadizu->currentState == game::AIState::Wander ? still + FRAME : 0;
        longestStill = std::max(longestStill, still);
        // A catch lands when her attack ends: where is the player then?
        if (attacking && !zadizu->isAttacking && zadizu->currentState == game::AIState::Attack) {
            ++catches;
            if (Flat(player->transform().position(), her) > FAR_CATCH) ++farCatches;
        }
        attacking = zadizu->isAttacking;
    }
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();

    std::printf("night soak: %.0f s of live play at time scale 1 (seed %u), %.1f s of wall time, %.3f ms a frame\n",
                seconds, seed, wall, wall * 1000.0 / static_cast<double>(frames));
    std::printf("  longest stand within %.0f m of a closed unlocked door: %.2f s (goal: under 2 s)\n", NEAR_DOOR,
                longestNearDoor);
    std::printf("  longest stand while wandering: %.2f s\n", longestStill);
    std::printf("  catches farther than %.0f m: %d of %d (goal: 0)\n", FAR_CATCH, farCatches, catches);
    std::printf("  sequence breaks found by the reach check: %d (goal: 0)\n", breaks);
    std::printf("  the player hid %d times, took %d goods, threw %d, used doors %d times; %.1f s frozen\n",
                script.hides, script.picks, script.throws, script.doorUses, frozen);
    const bool met = longestNearDoor < 2.0 && farCatches == 0 && breaks == 0;
    std::printf("  goals %s\n", met ? "met" : "NOT met");
    return met ? 0 : 1;
}
