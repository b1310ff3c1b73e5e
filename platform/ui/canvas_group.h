#pragma once

#include "platform/core/component.h"

namespace platform {

class GameObject;

// Settings shared by every widget under an object: an alpha multiplied into their colours,
// whether they can be used, and whether they take the pointer at all. Groups nest: alphas
// multiply, and a single non-interactable or non-blocking group above a widget decides for
// it. A disabled group has no effect.
class CanvasGroup : public Component {
public:
    // Lists its fields and operations for scene files and the runner.
    static void Describe(TypeRegistry& registry);

    float alpha = 1; // 0..1
    bool interactable = true;
    bool blocksRaycasts = true;

    // Product of the alphas of the enabled groups on the object and above it.
    static float EffectiveAlpha(const GameObject& object);
    // False when an enabled group on the object or above it is not interactable.
    static bool AllowsInteraction(const GameObject& object);
    // False when an enabled group on the object or above it does not block raycasts.
    static bool AllowsRaycasts(const GameObject& object);
};

} // namespace platform
