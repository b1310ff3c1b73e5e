// Resting goods through the whole engine against Bullet used directly on the same bodies, side
// by side in lockstep, at 100, 1,000 and 10,000 goods. The engine side is a world with the game's
// goods (box collider, body, Item, Outline) standing on a floor, stepped one fixed step per frame
// through World::Step: physics with its syncs and callbacks, and every component. The Bullet side
// is a btDiscreteDynamicsWorld holding the same boxes (size, margin, mass, damping) at the same
// places on the same floor, stepped with stepSimulation: once as Bullet comes (every bounding box
// recomputed each step) and once with bounding boxes recomputed only for moving bodies, as the
// engine does. Both settle until every good sleeps before the timing starts.
//
// The engine's scene also holds the player's camera and audio listener, as a level does, so
// whatever looks them up each frame is timed too.
//
// Goals: the engine at most 1.15x Bullet (moving bounding boxes) at each size, and its cost per
// good flat within 1.3x from 100 to 10,000 goods.

#include "bench/interaction/bench_world.h"
#include "bench/interaction/bullet_goods.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

namespace {

using namespace bench_interaction;
using Clock = std::chrono::steady_clock;

constexpr float STEP = BULLET_STEP;
constexpr int SETTLE_STEPS = 300; // Bullet puts a body to sleep after 2 s at rest

// The level's ears and eyes beside the goods, as every gameplay scene has them: the player's
// camera (tagged "MainCamera") with its audio listener, standing at one side of the floor.
Json WithPlayerView(Json scene) {
    scene["objects"].push_back(
        {{"name", "Player"},
         {"position", V(0, 0, -5)},
         {"children",
          Json::array({{{"name", "Camera"},
                        {"tag", "MainCamera"},
                        {"position", V(0, 1.6f, 0)},
                        {"components", Json::array({{{"type", "Camera"}}, {{"type", "AudioListener"}}})}}})}});
    return scene;
}

struct EngineGoods {
    BenchWorld bench;
    std::vector<platform::Rigidbody*> bodies;
    explicit EngineGoods(int n) : bench(WithPlayerView(GoodsOnFloor(n, false))) {
        if (bench.ok) bench.world->FindObjectsOfType(bodies);
    }
    void Step() { bench.world->Step(STEP); }
    int Asleep() const {
        int n = 0;
        for (const platform::Rigidbody* b : bodies)
            n += b->IsSleeping();
        return n;
    }
};

struct Row {
    int goods = 0;
    double engineUs = 0, bulletUs = 0, bulletAllUs = 0;
    int engineAsleep = 0, bulletAsleep = 0;
};

// Steps the three worlds in turn, a block of steps each, rotating who goes first: each block
// runs on its own world's data, as a game's frame would.
Row SideBySide(int n, int measured) {
    Row row;
    row.goods = n;
    EngineGoods engine(n);
    if (!engine.bench.ok) {
        std::printf("%6d goods: the engine's scene did not load\n", n);
        return row;
    }
    BulletGoods bullet(n, false), bulletAll(n, true);
    for (int i = 0; i < SETTLE_STEPS; ++i) {
        engine.Step();
        bullet.Step();
        bulletAll.Step();
    }
    constexpr int BLOCK = 10;
    Clock::duration spent[3]{};
    for (int i = 0; i < measured / BLOCK; ++i) {
        for (int k = 0; k < 3; ++k) {
            const int who = (i + k) % 3;
            const auto t0 = Clock::now();
            for (int step = 0; step < BLOCK; ++step) {
                if (who == 0)
                    engine.Step();
                else if (who == 1)
                    bullet.Step();
                else
                    bulletAll.Step();
            }
            spent[who] += Clock::now() - t0;
        }
    }
    measured = measured / BLOCK * BLOCK;
    auto us = [measured](Clock::duration d) { return std::chrono::duration<double, std::micro>(d).count() / measured; };
    row.engineUs = us(spent[0]);
    row.bulletUs = us(spent[1]);
    row.bulletAllUs = us(spent[2]);
    row.engineAsleep = engine.Asleep();
    row.bulletAsleep = bullet.Asleep();
    return row;
}

} // namespace

int main(int argc, char** argv) {
    // An optional size runs that size alone, ten times longer (for a profiler).
    const int only = argc > 1 ? std::atoi(argv[1]) : 0;
    std::printf("Resting goods, one fixed step (%.2f s) per frame, side by side after %d settling steps:\n", STEP,
                SETTLE_STEPS);
    std::printf("%8s %14s %22s %20s %10s %10s %12s %8s\n", "goods", "engine us", "Bullet, moving bboxes",
                "Bullet, all bboxes", "ratio", "ratio all", "engine ns/good", "asleep");
    std::vector<Row> rows;
    for (const auto& [n, measured] : {std::pair{100, 2000}, std::pair{1000, 1000}, std::pair{10000, 200}}) {
        if (only && n != only) continue;
        const Row r = SideBySide(n, only ? 10 * measured : measured);
        if (r.goods == 0 || r.bulletUs <= 0) continue;
        rows.push_back(r);
        std::printf("%8d %14.1f %22.1f %20.1f %10.2f %10.2f %12.0f %4d/%d\n", r.goods, r.engineUs, r.bulletUs,
                    r.bulletAllUs, r.engineUs / r.bulletUs, r.engineUs / r.bulletAllUs, 1000.0 * r.engineUs / r.goods,
                    r.engineAsleep, r.goods);
    }
    if (only) return rows.empty() ? 1 : 0;
    if (rows.size() < 3) return 1;
    // Largest over smallest cost per good across the sizes.
    auto spread = [&rows](double Row::*us) {
        double lo = 1e30, hi = 0;
        for (const Row& r : rows) {
            lo = std::min(lo, r.*us / r.goods);
            hi = std::max(hi, r.*us / r.goods);
        }
        return hi / lo;
    };
    std::printf("Goals: ratio at most 1.15 at each size; engine cost per good from 100 to 10,000 goods within "
                "1.30x: %.2fx (Bullet's own: %.2fx with moving bboxes, %.2fx with all)\n",
                spread(&Row::engineUs), spread(&Row::bulletUs), spread(&Row::bulletAllUs));
    return 0;
}
