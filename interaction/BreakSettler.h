#pragma once

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/core/routine.h"

namespace platform {
class Rigidbody;
}

namespace game {

// Freezes the pieces of a broken item once they have come to rest. It is added to the broken
// item's object, which stays in the scene, so its routines keep running after the item's own
// behaviour has been removed. Each piece waits settleDelay seconds, then until its speed and
// spin are both at most restSpeed, and is then stopped and made kinematic.
class BreakSettler : public platform::Component {
public:
    // Lists its fields and operations for scene files and the runner.
    static void Describe(platform::TypeRegistry& registry);

    float settleDelay = 3;  // seconds
    float restSpeed = 0.1f; // m/s and rad/s
    int settling = 0;       // pieces still on their way to rest

    void Settle(platform::Ref<platform::Rigidbody> body);

private:
    platform::Routine SettleAndFreeze(platform::Ref<platform::Rigidbody> body);
};

} // namespace game
