// One-hour nights in the shipped levels, headless and seeded: the supermarket "GamePlayTZ" and
// each of the three nights of the basement "Cat Main GamePlay1". A scripted player wanders the
// level, takes goods off the shelves and throws them, opens and shuts the doors, and runs for the
// nearest hiding spot away from her whenever Zadizu hunts them, coming out a while after she gives up. It is live play
// at time scale 1: the run is kept from ending (a day limit no catch reaches, no ad break), nothing is paused. For each
// level it prints what a player would suffer from:
//   - the longest she stood within 2 m of a closed door she could open (goal: under 2 s),
//   - the longest she stood still while wandering,
//   - the catches that landed with the player more than 2 m from her (goal: none),
//   - the catches that landed after the night was won (goal: none; the hit night is won halfway),
//   - for every catch, how long before her attack began the player could hear her cues above the
//     ambience without a break (her steps, breath, chase sound, the heartbeat, the stings; goal:
//     at least 1.5 s for every catch; minimum and median),
//   - the goods, keys, remotes and rewards that can be taken through a locked room's walls (goal:
//     none; the level's reach check),
//   - the floor points farther than 15 m along the navmesh from a hiding place (goal: none),
// and the time one simulated hour took. The supermarket is soaked twice: with the power on, and
// with the power cut that taking the remote brings (the lamps out, Zadizu faster and nearer-sighted).
// Last it walks the supermarket's known route (tests/scenarios/gameplaytz_walk_full_route.json,
// sprinting, move, look and the HUD's buttons only) and prints when the front door lets the player
// out (goal: at least 180 s of live play, never caught, no ad break).
//
// With --trace PREFIX it also writes where each night happened (the player, Zadizu and her state
// every 0.25 s, noises, hides, catches, doors) into PREFIX-1.jsonl (the supermarket) to
// PREFIX-4.jsonl (the basement's third night), for `zadizu map FILE... --heat`; the timings are
// then not the ones to quote.
//
// bench_night_soak [--seconds S] [--seed N] [--trace PREFIX]
#include "app/engine.h"
#include "app/night_tracker.h"
#include "app/runner.h"
#include "app/trace_writer.h"
#include "enemies/PowerCut.h"
#include "enemies/ThreatCues.h"
#include "enemies/Zadizu.h"
#include "gameplay/GameManager.h"
#include "gameplay/ZadizuHitManager.h"
#include "interaction/DoorInteractable.h"
#include "interaction/HideSpot.h"
#include "interaction/Item.h"
#include "interaction/PlayerDetection.h"
#include "platform/audio/audio_source.h"
#include "platform/audio/audio_system.h"
#include "platform/audio/silent_audio_backend.h"
#include "platform/core/game_object.h"
#include "platform/core/ref.h"
#include "platform/core/world.h"
#include "platform/input/first_person_controller.h"
#include "platform/input/input_actions.h"
#include "platform/navigation/nav_mesh_agent.h"
#include "platform/navigation/navigation_system.h"
#include "platform/physics/rigidbody.h"
#include "platform/scene/scene_manager.h"
#include "platform/store/settings_store.h"
#include "tests/support/hide_reach.h"
#include "tests/support/level_reach.h"
#include "tests/support/quiet_world.h"
#include "tests/support/saved_settings.h"
#include "tests/support/temp_dir.h"

#include <glm/glm.hpp>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <sstream>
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

struct Level {
    const char* scene;
    int night; // the saved "CurrentLevel" the level starts with
    const char* name;
    bool winHalfway = false; // the night's goal is met halfway through
    bool powerCut = false;   // the supermarket with its power cut
};
constexpr Level LEVELS[] = {{"GamePlayTZ", 0, "the supermarket"},
                            {"GamePlayTZ", 0, "the supermarket, power cut", false, true},
                            {"Cat Main GamePlay1", 0, "the basement, night 1"},
                            {"Cat Main GamePlay1", 1, "the basement, night 2", true},
                            {"Cat Main GamePlay1", 2, "the basement, night 3"}};
constexpr float AUDIBLE = 0.25f;  // a cue's gain at the ears against the ambience's volume
constexpr float LEAD_GOAL = 1.5f; // s from the first audible cue to her attack
const char* const WON_PANELS[] = {"/Canvas/CompletePanel", "/Canvas/BreakSuccessPanel", "/Canvas/HitSuccessPanel"};

std::unique_ptr<platform::World> OpenLevel(const test_support::TempDir& dir, unsigned seed, const Level& level) {
    std::string error;
    auto world = test_support::OpenQuietWorld(dir.Path(), error, seed);
    if (world) {
        world->Require<platform::SettingsStore>().SetInt("CurrentLevel", level.night);
        // The supermarket's key and remote in place, as the task chain earns them.
        for (const auto& [key, value] : test_support::SUPERMARKET_REWARDS_EARNED)
            world->Require<platform::SettingsStore>().SetInt(key, value);
        (void)world->Require<platform::SettingsStore>().Save();
    }
    if (!world || !world->Require<platform::SceneManager>().LoadSceneNow(level.scene)) {
        std::fprintf(stderr, "night soak: %s did not load: %s\n", level.name, error.c_str());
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
        game::Zadizu* z = game::Zadizu::Instance(world);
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
            if (PathTo(at, Vec3{Uniform(-15.5f, 15.5f), 0, Uniform(-11.5f, 15.5f)})) break;
        }
        progressAt = at;
        progressTime = now;
    }

    void Flee(const Vec3& at, float now) {
        game::HideSpot* best = nullptr;
        float bestDistance = 1e9f;
        // Away from her: a spot she is nearer to than the player is would mean running at her.
        const game::Zadizu* z = game::Zadizu::Instance(world);
        const Vec3 her = z ? z->transform().position() : Vec3{1e9f, 0, 1e9f};
        for (game::HideSpot* spot : spots) {
            const float d = Flat(spot->transform().position(), at);
            if (Flat(spot->transform().position(), her) < d) continue;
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

struct Figures {
    double longestNearDoor = 0, longestStill = 0, frozen = 0, wall = 0;
    int catches = 0, farCatches = 0, wonCatches = 0, breaks = 0, farFromHiding = 0;
    float farthestFromHiding = 0;
    std::vector<double> leads; // s from the first audible cue to each attack
    int hides = 0, picks = 0, throws = 0, doorUses = 0;
    bool won = false;
};

// The loudest of her cues at the player's ears, as a share of the ambience's own volume.
float LoudestCue(platform::World& world, const std::vector<platform::AudioSource*>& cues, float ambience) {
    auto* audio = world.Get<platform::AudioSystem>();
    auto* silent = audio ? dynamic_cast<platform::SilentAudioBackend*>(&audio->backend()) : nullptr;
    if (!silent || ambience <= 0) return 0;
    float loudest = 0;
    for (const platform::AudioSource* cue : cues)
        if (cue && cue->isPlaying()) loudest = std::max(loudest, silent->Mix(cue->voice()).gain);
    return loudest / ambience;
}

bool Soak(const Level& level, double seconds, unsigned seed, const std::string& traceFile, Figures& out) {
    // The reach checks on a level of their own (they open and shut doors on the navmesh).
    {
        test_support::TempDir dir;
        auto world = OpenLevel(dir, seed, level);
        if (!world) return false;
        const Vec3 spawn = world->Find("/Spawn")->transform().position();
        test_support::ReachSettings settings;
        settings.spawn = spawn;
        const auto report = test_support::CheckReach(*world, settings);
        out.breaks = static_cast<int>(report.breaks.size());
        for (const auto& b : report.breaks)
            std::printf("  sequence break: %s behind %s, from (%.2f, %.2f) at %.2f m\n", b.thing.c_str(),
                        b.door.c_str(), b.from.x, b.from.z, b.distance);
        const auto hiding = test_support::CheckHideReach(*world, spawn, 15.0f);
        out.farFromHiding = static_cast<int>(hiding.beyond.size());
        out.farthestFromHiding = hiding.farthest;
    }

    test_support::TempDir dir;
    auto world = OpenLevel(dir, seed, level);
    if (!world) return false;
    game::GameManager* manager = game::GameManager::Instance(*world);
    game::Zadizu* zadizu = game::Zadizu::Instance(*world);
    if (!manager || !zadizu) return false;
    manager->maxDays = 1 << 30; // no catch ends the night
    manager->adInterval = 1e9f; // no ad break
    manager->CollectKey();      // the player may open every door but the escape
    // The remote cuts the power; unless this is the power cut's hour, the power stays on.
    std::vector<game::PowerCut*> power;
    world->FindObjectsOfType(power);
    for (game::PowerCut* p : power)
        if (!level.powerCut) p->SetEnabled(false);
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
            return false;
        }
        trace = std::make_unique<app::TraceWriter>(&traceOut);
        trace->Write("scene", nlohmann::ordered_json{{"name", level.scene}});
        tracker = std::make_unique<app::NightTracker>(*world, *trace, 0.25);
    }

    // What the player hears of her, and the ambience it has to rise above.
    std::vector<platform::AudioSource*> cues;
    auto addCue = [&](platform::GameObject* o) {
        if (auto* source = o ? o->GetComponent<platform::AudioSource>() : nullptr) cues.push_back(source);
    };
    for (const char* name : {"Steps", "Breath", "ChaseSound"})
        addCue(zadizu->gameObject().FindChild(name));
    for (const char* name : {"ChaseSting", "AttackSting", "Heartbeat"})
        addCue(player->FindChild(name));
    platform::GameObject* ambienceObject = world->Find("/Ambience");
    const auto* ambienceSource = ambienceObject ? ambienceObject->GetComponent<platform::AudioSource>() : nullptr;
    const float ambience = ambienceSource ? ambienceSource->volume : 0.0f;

    double nearDoor = 0, still = 0, heardFor = 0;
    bool attacking = false;
    const auto frames = static_cast<long>(seconds / FRAME);
    const auto started = std::chrono::steady_clock::now();
    bool winPending = level.winHalfway;
    for (long f = 0; f < frames; ++f) {
        const float now = world->time().time();
        // Halfway through the hit night its goal is met, as the player's third hit would: from
        // then on no catch may land.
        if (winPending && now >= seconds / 2)
            if (game::ZadizuHitManager* goal = game::ZadizuHitManager::Instance(*world)) {
                while (goal->currentHits < goal->zadizuHitItem)
                    goal->RegisterHit();
                winPending = false;
            }
        script.Update(now);
        world->Step(FRAME);
        if (tracker) {
            trace->SetClock((f + 1) * static_cast<double>(FRAME), static_cast<std::uint64_t>(f + 1));
            tracker->Sample((f + 1) * static_cast<double>(FRAME));
        }
        if (world->timeScale() == 0) out.frozen += FRAME;
        if (!out.won)
            for (const char* panel : WON_PANELS)
                if (const platform::GameObject* p = world->Find(panel); p && p->activeInHierarchy()) out.won = true;
        heardFor = LoudestCue(*world, cues, ambience) >= AUDIBLE ? heardFor + FRAME : 0;

        const Vec3 her = zadizu->transform().position();
        const platform::NavMeshAgent* agent = zadizu->agent.Get();
        const bool standing = zadizu->isAlive && agent && glm::length(agent->velocity()) < STILL_SPEED;
        bool byClosedDoor = false;
        for (const game::DoorInteractable* door : doors)
            byClosedDoor = byClosedDoor ||
                           (!door->isOpen && !door->isLocked && Flat(door->transform().position(), her) < NEAR_DOOR);
        nearDoor = standing && byClosedDoor && !zadizu->standingDown ? nearDoor + FRAME : 0;
        out.longestNearDoor = std::max(out.longestNearDoor, nearDoor);
        still = standing && zadizu->currentState == game::AIState::Wander && !zadizu->standingDown ? still + FRAME : 0;
        out.longestStill = std::max(out.longestStill, still);
        // Her attack begins: how long has the player been able to hear her coming? (This frame's
        // attack sting does not count.)
        if (!attacking && zadizu->isAttacking) out.leads.push_back(std::max(0.0, heardFor - FRAME));
        // A catch lands when her attack ends: where is the player then, and was the night won?
        if (attacking && !zadizu->isAttacking && zadizu->currentState == game::AIState::Attack) {
            ++out.catches;
            if (Flat(player->transform().position(), her) > FAR_CATCH) ++out.farCatches;
            if (out.won) ++out.wonCatches;
        }
        attacking = zadizu->isAttacking;
    }
    out.wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    out.hides = script.hides;
    out.picks = script.picks;
    out.throws = script.throws;
    out.doorUses = script.doorUses;
    return true;
}

// The known route walked in the supermarket: when the front door let the player out (0: never),
// and how often she caught them and an ad break came on the way.
struct Route {
    double escaped = 0;
    int catches = 0, adBreaks = 0;
};

bool WalkKnownRoute(Route& out) {
    test_support::TempDir dir;
    app::HeadlessOptions options;
    options.scene = "GamePlayTZ";
    options.seconds = 200;
    options.dataDir = dir.Path() / "data";
    options.script = std::string(ZADIZU_SOURCE_DIR) + "/tests/scenarios/gameplaytz_walk_full_route.json";
    options.trace = (dir.Path() / "route.jsonl").string();
    std::filesystem::create_directories(options.dataDir);
    std::ostringstream err;
    if (app::RunHeadless(options, err) != app::EXIT_DONE) {
        std::fprintf(stderr, "night soak: the known route did not run: %s\n", err.str().c_str());
        return false;
    }
    std::ifstream in(options.trace);
    for (std::string line; std::getline(in, line);) {
        if (line.find("\"ev\":\"active\"") == std::string::npos) continue;
        const auto e = nlohmann::json::parse(line);
        if (e["value"] != true) continue;
        if (e["path"] == "/Canvas/CompletePanel" && out.escaped == 0) out.escaped = e["t"].get<double>();
        if (e["path"] == "/Canvas/BloodPanel") ++out.catches;
        if (e["path"] == "/Canvas/AdPopupPanel") ++out.adBreaks;
    }
    return true;
}

} // namespace

int main(int argc, char** argv) {
    double seconds = 3600;
    unsigned seed = 1;
    std::string tracePrefix;
    for (int i = 1; i + 1 < argc; i += 2) {
        if (std::strcmp(argv[i], "--trace") == 0) tracePrefix = argv[i + 1];
        if (std::strcmp(argv[i], "--seconds") == 0) seconds = std::atof(argv[i + 1]);
        if (std::strcmp(argv[i], "--seed") == 0) seed = static_cast<unsigned>(std::atoi(argv[i + 1]));
    }
    bool allMet = true;
    int number = 0;
    for (const Level& level : LEVELS) {
        Figures f;
        ++number;
        const std::string traceFile = tracePrefix.empty() ? "" : tracePrefix + "-" + std::to_string(number) + ".jsonl";
        if (!Soak(level, seconds, seed, traceFile, f)) return 1;
        std::vector<double> leads = f.leads;
        std::sort(leads.begin(), leads.end());
        const double minLead = leads.empty() ? 0 : leads.front();
        const double medianLead = leads.empty() ? 0 : leads[leads.size() / 2];
        const auto frames = static_cast<double>(static_cast<long>(seconds / FRAME));
        std::printf("night soak, %s: %.0f s of live play at time scale 1 (seed %u), %.1f s of wall time, %.3f ms a "
                    "frame\n",
                    level.name, seconds, seed, f.wall, f.wall * 1000.0 / frames);
        std::printf("  longest stand within %.0f m of a closed unlocked door: %.2f s (goal: under 2 s)\n", NEAR_DOOR,
                    f.longestNearDoor);
        std::printf("  longest stand while wandering: %.2f s\n", f.longestStill);
        std::printf("  catches farther than %.0f m: %d of %d (goal: 0)\n", FAR_CATCH, f.farCatches, f.catches);
        std::printf("  catches after a won night: %d (the night was %s; goal: 0)\n", f.wonCatches,
                    f.won ? "won" : "not won");
        std::printf("  from the first cue heard above the ambience to her attack: minimum %.2f s, median %.2f s over "
                    "%zu attacks (goal: at least %.1f s each)\n",
                    minLead, medianLead, leads.size(), LEAD_GOAL);
        std::printf("  sequence breaks found by the reach check: %d (goal: 0)\n", f.breaks);
        std::printf("  floor points farther than 15 m from a hiding place: %d, the farthest %.1f m (goal: 0)\n",
                    f.farFromHiding, f.farthestFromHiding);
        std::printf("  the player hid %d times, took %d goods, threw %d, used doors %d times; %.1f s frozen\n", f.hides,
                    f.picks, f.throws, f.doorUses, f.frozen);
        const bool met = f.longestNearDoor < 2.0 && f.farCatches == 0 && f.wonCatches == 0 && f.breaks == 0 &&
                         f.farFromHiding == 0 && (leads.empty() || minLead >= LEAD_GOAL);
        std::printf("  goals %s\n", met ? "met" : "NOT met");
        allMet = allMet && met;
    }
    Route route;
    if (!WalkKnownRoute(route)) return 1;
    const bool routeMet = route.escaped >= 180 && route.catches == 0 && route.adBreaks == 0;
    std::printf("the supermarket's known route, walked sprinting: the front door opened at %.2f s of live play, "
                "caught %d times, %d ad breaks (goal: at least 180 s, 0, 0)\n  goals %s\n",
                route.escaped, route.catches, route.adBreaks, routeMet ? "met" : "NOT met");
    return allMet && routeMet ? 0 : 1;
}
