#pragma once

#include "platform/core/math.h"

namespace platform {

class GameObject;

// Copies a live object tree (its objects, their registered components and every writable field)
// next to the original, at a world pose. References inside the tree point at the copy's own
// objects; references outside it are kept. Run-time state that is not a registered field is not
// copied: the copy starts its lifecycle afresh. Returns null (and logs) when nothing could be
// copied. Used, for example, where an enemy replaces itself with a fresh copy of its own object.
GameObject* CopyObject(GameObject& source, const Vec3& position, const Quat& rotation);

} // namespace platform
