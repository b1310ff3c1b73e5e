#pragma once

#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace game {

class RackSequencePlacer;

// The trigger volume in front of a rack: while the player stands in it, the player's detector
// knows the rack is near and offers the put button.
class RackTrigger : public platform::Component {
public:
    // Lists its fields and operations for scene files and the runner.
    static void Describe(platform::TypeRegistry& registry);

    platform::Ref<RackSequencePlacer> rack;

    void OnTriggerEnter(platform::Collider& other) override;
    void OnTriggerExit(platform::Collider& other) override;
};

} // namespace game
