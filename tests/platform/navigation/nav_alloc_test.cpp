// Steady-state navigation must not allocate: this binary replaces the global operator new and
// Detour's allocator with counting versions and checks a warm scene frame by frame.
#include "tests/support/counting_allocator.h"
#include <atomic>
#include <cmath>
#include <cstdlib>
#include <new>
#include <vector>

#include <DetourAlloc.h>
#include <gtest/gtest.h>

#include "platform/navigation/nav_crowd.h"
#include "platform/navigation/nav_mesh.h"
#include "tests/platform/navigation/nav_test_level.h"

namespace {

std::atomic<long> detourAllocations{0};

void* DetourCountingAlloc(std::size_t size, dtAllocHint) {
    detourAllocations.fetch_add(1, std::memory_order_relaxed);
    return std::malloc(size);
}
void DetourCountingFree(void* ptr) {
    std::free(ptr);
}

} // namespace

namespace platform {
namespace {

TEST(NavSteadyState, WalkingAgentsAndRepeatedQueriesDoNotAllocate) {
    dtAllocSetCustom(DetourCountingAlloc, DetourCountingFree);
    NavMesh mesh;
    ASSERT_EQ(mesh.Bake(nav_test::TwoRoomLevel(), NavBakeSettings{}), NavBakeResult::Ok);
    NavCrowd crowd(mesh);
    std::vector<NavAgentId> agents;
    for (int i = 0; i < 10; ++i) {
        const auto id = crowd.AddAgent({-5.0f + static_cast<float>(i), 0.0f, -8.0f}, {});
        ASSERT_TRUE(id);
        agents.push_back(*id);
    }
    NavPath path;
    int frame = 0;
    auto step = [&] {
        // A target circling the north room; every agent chases it each frame.
        const float t = static_cast<float>(frame++) / 60.0f;
        const glm::vec3 target{3.0f * std::cos(t), 0.0f, 5.0f + 3.0f * std::sin(t)};
        for (NavAgentId id : agents)
            static_cast<void>(crowd.SetDestination(id, target));
        crowd.Update(1.0f / 60.0f);
        static_cast<void>(mesh.CalculatePath(nav_test::SOUTH_ROOM, target, path));
        static_cast<void>(mesh.SamplePosition(target, 1.0f));
        static_cast<void>(mesh.UpdateObstacles());
        for (NavAgentId id : agents)
            static_cast<void>(crowd.RemainingDistance(id) + crowd.FacingYaw(id));
    };
    for (int i = 0; i < 120; ++i)
        step(); // warm-up: buffers reach their working size
    const long heapBefore = static_cast<long>(test_support::HeapAllocations());
    const long detourBefore = detourAllocations.load();
    for (int i = 0; i < 600; ++i)
        step();
    EXPECT_EQ(static_cast<long>(test_support::HeapAllocations()) - heapBefore, 0);
    EXPECT_EQ(detourAllocations.load() - detourBefore, 0);
    EXPECT_FALSE(path.corners.empty());
}

} // namespace
} // namespace platform
