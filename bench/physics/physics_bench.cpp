// PhysicsWorld against Bullet used directly, on the same scene: a floor with a grid of boxes,
// two thirds resting and one third kicked every 50 steps so they slide into their neighbours.
// First a side-by-side run in lockstep (both worlds step the same scene in turn), printing both
// costs and the ratio; then Google Benchmark cases at 100, 1,000 and 10,000 boxes.

#include "platform/physics/physics_world.h"

#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <memory>
#include <vector>

namespace {

using platform::PhysicsWorld;

// Builds the same box scene twice, once through PhysicsWorld and once with Bullet objects, and
// measures what the layer adds to a step. Both scenes take positions, floor size and kicks from
// the same helper functions and count their own steps, so equal numbers of Frame() calls give them
// equal input. SideBySide alternates them in one loop and prints mean times. The registered
// benchmarks then time each scene alone, plus a long raycast through ours.
constexpr float SPACING = 1.5f; // metres between box centres
constexpr int KICK_EVERY = 50;  // steps

// Lays the boxes out row by row in the smallest square grid that holds them, roughly centred on
// the origin. For 100 boxes side is 10, so box 23 is in column 3, row 2, at x = 1.5 * (3 - 5) = -3
// and z = 1.5 * (2 - 5) = -4.5. A height of 0.5 rests a 1 m box on the floor at y = 0.
glm::vec3 BoxPosition(int i, int count) {
    const int side = static_cast<int>(std::ceil(std::sqrt(static_cast<float>(count))));
    return {SPACING * static_cast<float>(i % side - side / 2), 0.5f, SPACING * static_cast<float>(i / side - side / 2)};
}

bool IsMover(int i) {
    return i % 3 == 0;
}

// The sign depends on the mover's index plus the kick number, so neighbouring movers start in
// opposite directions and each one reverses at its next kick. Box 3 gets +2 in x at step 0 and -2
// at step 50. The result depends only on the arguments, which keeps both scenes alike.
glm::vec3 Kick(int i, int step) {
    const float sign = ((i / 3 + step / KICK_EVERY) % 2) ? 1.0f : -1.0f;
    return {2.0f * sign, 1.0f, (i % 2 ? 1.0f : -1.0f)};
}

// The grid's edge length plus 20 m, used as a half size, leaves sliding boxes a wide margin. For
// 100 boxes it is 1.5 * 10 + 20 = 35.
float FloorHalfSize(int count) {
    return SPACING * std::sqrt(static_cast<float>(count)) + 20.0f;
}

// The scene through our layer.
struct OurScene {
    PhysicsWorld world;
    std::vector<platform::PhysicsBodyHandle> bodies;
    int step = 0;
    // Sums values read from the results, so the reading in Frame() has an effect the compiler must
    // keep.
    std::size_t consumed = 0;

    explicit OurScene(int count) {
        platform::PhysicsColliderDesc floor;
        // Sizes here are full lengths, hence the doubling, whereas btBoxShape below takes half
        // extents. The 1 m thickness centred at -0.5 puts the top at y = 0.
        floor.size = {2.0f * FloorHalfSize(count), 1.0f, 2.0f * FloorHalfSize(count)};
        floor.localPose.position = {0.0f, -0.5f, 0.0f};
        (void)world.CreateCollider(floor);
        for (int i = 0; i < count; ++i) {
            platform::PhysicsBodyDesc desc;
            desc.pose.position = BoxPosition(i, count);
            // Matches Bullet's default of no angular damping. Mass and box size stay at the
            // descriptor defaults, which have to agree with the 1 kg and 1 m given to Bullet for
            // the comparison to hold.
            desc.angularDrag = 0.0f;
            const platform::PhysicsBodyHandle body = world.CreateBody(desc);
            platform::PhysicsColliderDesc box;
            box.userKey = static_cast<std::uint64_t>(i);
            (void)world.CreateCollider(box, body);
            bodies.push_back(body);
        }
    }

    // One game physics frame: kicks, the step, and the component layer reading the results.
    void Frame() {
        // Also true at step 0, so the first frame already kicks. The impulses go in before the
        // step so that this step resolves them.
        if (step % KICK_EVERY == 0)
            for (int i = 0; i < static_cast<int>(bodies.size()); ++i)
                if (IsMover(i)) world.AddForce(bodies[i], Kick(i, step), platform::ForceMode::Impulse);
        world.Step();
        for (const platform::PhysicsBodyPose& moved : world.MovedBodies())
            consumed += moved.userKey & 1;
        for (const platform::PhysicsCollisionEvent& e : world.CollisionEvents())
            consumed += e.pointCount;
        consumed += world.TriggerEvents().size();
        ++step;
    }
};

// The same scene built directly with Bullet, the same way our layer configures it.
struct BulletScene {
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    // Bullet keeps pointers to these four objects without owning them. Members are built in
    // declaration order and destroyed in reverse, so they must stay declared above the world.
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    std::vector<std::unique_ptr<btCollisionShape>> shapes;
    std::vector<std::unique_ptr<btRigidBody>> bodies;
    std::unique_ptr<btRigidBody> floor;
    int step = 0;

    explicit BulletScene(int count) {
        world.setGravity(btVector3(0.0f, -9.81f, 0.0f));
        world.setForceUpdateAllAabbs(false); // as our layer: bounding boxes of moving bodies only
        const float half = FloorHalfSize(count);
        shapes.push_back(std::make_unique<btBoxShape>(btVector3(half, 0.5f, half)));
        // Zero mass makes the body static. There is no motion state, so the start transform set on
        // the next line places it.
        btRigidBody::btRigidBodyConstructionInfo floorInfo(0.0f, nullptr, shapes.back().get());
        floorInfo.m_startWorldTransform.setOrigin(btVector3(0.0f, -0.5f, 0.0f));
        floor = std::make_unique<btRigidBody>(floorInfo);
        world.addRigidBody(floor.get());
        for (int i = 0; i < count; ++i) {
            shapes.push_back(std::make_unique<btBoxShape>(btVector3(0.5f, 0.5f, 0.5f)));
            btVector3 inertia;
            // For a 1 kg cube with 1 m edges this gives 1/6 about each axis. Leaving the inertia
            // at its zero default would stop the boxes from rotating.
            shapes.back()->calculateLocalInertia(1.0f, inertia);
            btRigidBody::btRigidBodyConstructionInfo info(1.0f, nullptr, shapes.back().get(), inertia);
            const glm::vec3 p = BoxPosition(i, count);
            info.m_startWorldTransform.setOrigin(btVector3(p.x, p.y, p.z));
            bodies.push_back(std::make_unique<btRigidBody>(info));
            world.addRigidBody(bodies.back().get());
        }
    }

    // The bodies are declared after the world and so are destroyed before it. Removing them first
    // keeps the world from holding pointers to freed bodies.
    ~BulletScene() {
        for (auto& b : bodies)
            world.removeRigidBody(b.get());
        world.removeRigidBody(floor.get());
    }

    void Frame() {
        if (step % KICK_EVERY == 0)
            for (int i = 0; i < static_cast<int>(bodies.size()); ++i)
                if (IsMover(i)) {
                    const glm::vec3 k = Kick(i, step);
                    // A box at rest may have been put to sleep, and a sleeping body is not moved
                    // by the step, so it is woken before the impulse.
                    bodies[i]->activate(true);
                    bodies[i]->applyCentralImpulse(btVector3(k.x, k.y, k.z));
                }
        // With zero substeps Bullet advances exactly once by the given time, without accumulating
        // or interpolating, so one Frame() is one fixed step.
        world.stepSimulation(PhysicsWorld::FIXED_STEP, 0, PhysicsWorld::FIXED_STEP);
        ++step;
    }
};

double Seconds(std::chrono::steady_clock::duration d) {
    return std::chrono::duration<double>(d).count();
}

void SideBySide(int count, int warmup, int measured) {
    OurScene ours(count);
    BulletScene bullet(count);
    // Lets the boxes settle and the contacts build up before timing, and keeps both scenes at the
    // same step number.
    for (int i = 0; i < warmup; ++i) {
        ours.Frame();
        bullet.Frame();
    }
    std::chrono::steady_clock::duration oursTime{}, bulletTime{};
    for (int i = 0; i < measured; ++i) {
        // Alternate who goes first so neither always runs on a warm cache.
        auto t0 = std::chrono::steady_clock::now();
        if (i % 2) {
            bullet.Frame();
            const auto t1 = std::chrono::steady_clock::now();
            ours.Frame();
            const auto t2 = std::chrono::steady_clock::now();
            // The order is swapped on odd iterations, so the first interval belongs to Bullet here
            // and to our scene in the other branch.
            bulletTime += t1 - t0;
            oursTime += t2 - t1;
        } else {
            ours.Frame();
            const auto t1 = std::chrono::steady_clock::now();
            bullet.Frame();
            const auto t2 = std::chrono::steady_clock::now();
            oursTime += t1 - t0;
            bulletTime += t2 - t1;
        }
    }
    // A mean over all measured steps, including those with kicks. The counts printed beside it
    // describe only the state after the last step.
    const double oursMs = 1000.0 * Seconds(oursTime) / measured;
    const double bulletMs = 1000.0 * Seconds(bulletTime) / measured;
    std::printf("%6d boxes: PhysicsWorld::Step %8.3f ms   btDiscreteDynamicsWorld::stepSimulation %8.3f ms   "
                "ratio %.3f (budget 1.30)   [%zu manifolds, %zu moved, %zu events]\n",
                count, oursMs, bulletMs, oursMs / bulletMs,
                static_cast<std::size_t>(bullet.dispatcher.getNumManifolds()), ours.world.MovedBodies().size(),
                ours.world.CollisionEvents().size() + ours.world.TriggerEvents().size());
    benchmark::DoNotOptimize(ours.consumed);
}

void BM_PhysicsWorldStep(benchmark::State& state) {
    OurScene scene(static_cast<int>(state.range(0)));
    for (int i = 0; i < 100; ++i)
        scene.Frame();
    for (auto _ : state)
        scene.Frame();
    // Counts each box in each step as one item, so the report shows boxes stepped per second.
    state.SetItemsProcessed(state.iterations() * state.range(0));
    benchmark::DoNotOptimize(scene.consumed);
}
BENCHMARK(BM_PhysicsWorldStep)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

void BM_BulletStep(benchmark::State& state) {
    BulletScene scene(static_cast<int>(state.range(0)));
    // The same warm-up as the PhysicsWorld case, so both are timed from the same step onward.
    for (int i = 0; i < 100; ++i)
        scene.Frame();
    for (auto _ : state)
        scene.Frame();
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_BulletStep)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

void BM_RaycastAll(benchmark::State& state) {
    OurScene scene(static_cast<int>(state.range(0)));
    for (int i = 0; i < 100; ++i)
        scene.Frame();
    std::vector<platform::PhysicsHit> hits;
    // The ray starts at the floor's edge and is twice this long, so it crosses the whole floor
    // along z = 0 at the height of the box centres. For 100 boxes it runs from x = -35 to 35. The
    // scene is not stepped during the loop, so each cast meets the same boxes.
    const float reach = FloorHalfSize(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        benchmark::DoNotOptimize(scene.world.RaycastAll({-reach, 0.5f, 0.0f}, {1.0f, 0.0f, 0.0f}, 2.0f * reach, hits));
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_RaycastAll)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv) {
    std::printf("Side by side, same scene, lockstep (mean per step after 100 warm-up steps):\n");
    // These runs come before the arguments are parsed, so benchmark filters do not affect them.
    // Larger scenes get fewer measured steps, which limits the total time.
    SideBySide(100, 100, 1000);
    SideBySide(1000, 100, 500);
    SideBySide(10000, 100, 100);
    std::printf("\n");
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
