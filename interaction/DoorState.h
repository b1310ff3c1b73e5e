#pragma once

#include "platform/core/component.h"

namespace game {

// Whether a simple hinged door (one swung by GenericDoorController) is open. Added to a door by
// the controller when the door has none.
class DoorState : public platform::Component {
public:
    // Lists its fields and operations for scene files and the runner.
    static void Describe(platform::TypeRegistry& registry);

    bool isOpen = false;
};

} // namespace game
