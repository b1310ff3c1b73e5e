#pragma once

namespace platform {

class TypeRegistry;

// Registers Rigidbody and the collider types, with their fields and operations, so scene files and the runner
// reach them by name. Safe to call more than once.
void RegisterPhysicsTypes(TypeRegistry& registry);

} // namespace platform
