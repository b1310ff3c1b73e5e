#pragma once

#include "platform/core/component.h"

namespace platform {

// Marks the ears of the scene (usually on the player's camera): 3D sounds are heard from
// its object's position. One enabled listener is expected; the global volume and pause
// live on AudioSystem.
class AudioListener : public Component {
public:
    // Lists its fields and operations for scene files and the runner.
    static void Describe(TypeRegistry& registry);
};

} // namespace platform
