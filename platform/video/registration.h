#pragma once

namespace platform {

class TypeRegistry;

// Registers VideoPlayer, with its fields and operations, so scene files and the runner reach it
// by name. Safe to call more than once.
void RegisterVideoTypes(TypeRegistry& registry);

} // namespace platform
