/*
 * Runs one routine per rigidbody that waits, checks its motion every frame and then freezes it,
 * while settling counts the routines not yet finished.
 */
#include "interaction/BreakSettler.h"

#include "platform/core/reflection.h"
#include "platform/core/world.h"
#include "platform/physics/rigidbody.h"

#include <glm/glm.hpp>

namespace game {

void BreakSettler::Settle(platform::Ref<platform::Rigidbody> body) {
    ++settling;
    StartRoutine(SettleAndFreeze(body));
}

platform::Routine BreakSettler::SettleAndFreeze(platform::Ref<platform::Rigidbody> body) {
    co_await platform::WaitSeconds(settleDelay);
    // The piece may be destroyed during any wait, so the reference is resolved again after each
    // one. If it is gone, the loop ends, the freeze is skipped and settling still goes down.
    while (platform::Rigidbody* rb = body.Get()) {
        if (glm::length(rb->velocity()) <= restSpeed && glm::length(rb->angularVelocity()) <= restSpeed) break;
        co_await platform::NextFrame{};
    }
    if (platform::Rigidbody* rb = body.Get()) {
        // Clears the remaining motion, up to restSpeed, while the body is still dynamic.
        rb->SetVelocity({0, 0, 0});
        rb->SetAngularVelocity({0, 0, 0});
        rb->SetKinematic(true);
    }
    --settling;
}

void BreakSettler::Describe(platform::TypeRegistry& registry) {
    registry.Register<BreakSettler>("BreakSettler")
        .Field("settleDelay", &BreakSettler::settleDelay)
        .Field("restSpeed", &BreakSettler::restSpeed)
        .Field("settling", &BreakSettler::settling);
}

} // namespace game
