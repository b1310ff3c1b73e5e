// Steady frames of the navigation components must not allocate: this binary replaces the global
// operator new with a counting one and steps a world with walking agents and a carving obstacle.
#include "platform/navigation/nav_mesh_agent.h"
#include "platform/navigation/nav_mesh_obstacle.h"
#include "platform/navigation/navigation_system.h"
#include "platform/physics/collider.h"
#include "tests/platform/navigation/nav_test_level.h"
#include "tests/support/counting_allocator.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

using namespace platform;

namespace {
// Storing the getters' results in a volatile keeps the optimiser from dropping the very reads
// whose allocations are being counted.
volatile float sink = 0;
} // namespace

TEST(NavigationComponentFrames, ChasingAgentsAndAMovingObstacleDoNotAllocate) {
    World world;
    world.log.SetConsole(false);
    auto& nav = world.AddService<NavigationSystem>(world);
    auto box = [&](Vec3 at, Vec3 size) {
        GameObject& o = world.CreateObject("Static");
        o.SetStatic(true);
        o.transform().SetPosition(at);
        o.AddComponent<BoxCollider>().size = size;
    };
    box({0, -0.1f, 0}, {12, 0.2f, 20});
    // Each wall piece is 5.4 m long and centred 3.3 m out, so it covers 0.6 to 6.0 and leaves a
    // 1.2 m doorway.
    box({-3.3f, 1.25f, 0}, {5.4f, 2.5f, 0.2f});
    box({3.3f, 1.25f, 0}, {5.4f, 2.5f, 0.2f});
    ASSERT_EQ(nav.Build(Json::object()), NavBuildOutcome::Baked);
    std::vector<NavMeshAgent*> agents;
    for (int i = 0; i < 8; ++i) {
        GameObject& o = world.CreateObject("Hunter");
        o.transform().SetPosition({-4.0f + static_cast<float>(i), 0, -6});
        agents.push_back(&o.AddComponent<NavMeshAgent>());
    }
    GameObject& crate = world.CreateObject("Crate");
    crate.AddComponent<NavMeshObstacle>();
    auto frame = [&](int i) {
        const float t = static_cast<float>(i) * 0.02f;
        // The target circles (0, 0, 5) at radius 3, so z stays between 2 and 8, in the north room.
        // It moves every frame, so each agent is given a new destination each time and no frame is
        // idle.
        const Vec3 target{3.0f * std::cos(t), 0, 5.0f + 3.0f * std::sin(t)};
        crate.transform().SetPosition({-3.0f * std::cos(t), 0.5f, 5.0f});
        for (NavMeshAgent* a : agents) {
            EXPECT_TRUE(a->SetDestination(target));
            sink = a->remainingDistance() + a->velocity().x + (a->path().corners.empty() ? 0.0f : 1.0f);
        }
        world.Step(0.02f);
    };
    for (int i = 0; i < 200; ++i)
        frame(i); // warm: every buffer grown
    // Taken only after the warm-up, so one-time buffer growth is not counted. The loop index
    // carries on at 200, which keeps target and crate moving without a jump.
    const long before = static_cast<long>(test_support::HeapAllocations());
    for (int i = 200; i < 400; ++i)
        frame(i);
    EXPECT_EQ(static_cast<long>(test_support::HeapAllocations()) - before, 0);
}
