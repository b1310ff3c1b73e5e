#pragma once

#include "platform/core/world.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace platform {

// Where the outside services (ad networks, analytics, remote config) leave their answers for
// the game. An answer posted now is delivered on the main thread at a frame boundary (after
// LateUpdate), never inside the call that asked for it, once its delay in unscaled seconds has
// passed; answers due in the same frame arrive in the order they were posted.
class ServiceMailbox : public WorldService {
public:
    explicit ServiceMailbox(World& owner) : world(owner) {}

    void Post(double delaySeconds, std::function<void()> answer);
    // Delivers what is due now (the world calls it after LateUpdate).
    void AfterLateUpdate() override;
    std::size_t pending() const { return queue.size(); }
    double now() const { return world.time().unscaledTimeExact(); }

private:
    struct Entry {
        double due;
        std::uint64_t seq;
        std::function<void()> answer;
    };
    World& world;
    std::vector<Entry> queue;
    std::vector<Entry> dueNow;
    std::uint64_t nextSeq = 0;
};

} // namespace platform
