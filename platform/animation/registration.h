#pragma once

namespace platform {

class TypeRegistry;

// Registers Animation and Animator, with their fields and operations, so scene files and the runner
// reach them by name. Safe to call more than once.
void RegisterAnimationTypes(TypeRegistry& registry);

} // namespace platform
