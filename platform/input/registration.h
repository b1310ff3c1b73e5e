#pragma once

namespace platform {

class TypeRegistry;

// Registers FirstPersonController, with their fields and operations, so scene files and the runner
// reach them by name. Safe to call more than once.
void RegisterInputTypes(TypeRegistry& registry);

} // namespace platform
