/*
 * Makes a door's open flag reachable by name through the type registry.
 */
#include "interaction/DoorState.h"

#include "platform/core/reflection.h"

namespace game {

void DoorState::Describe(platform::TypeRegistry& registry) {
    registry.Register<DoorState>("DoorState").Field("isOpen", &DoorState::isOpen);
}

} // namespace game
