/*
 * Combines the settings of the groups on an object and its ancestors into one answer, worked out
 * anew on each call with nothing cached. The three queries share one upward walk and differ only
 * in how they fold what it visits.
 */
#include "platform/ui/canvas_group.h"

#include "platform/core/game_object.h"
#include "platform/core/reflection.h"

#include <algorithm>

namespace platform {

namespace {
// Every enabled group on the object and its parents; walks the component lists in place so
// a frame of UI drawing allocates nothing.
template <class Fn> void ForEachGroup(const GameObject& object, Fn fn) {
    // A group being destroyed can still be in the component list, so it is skipped explicitly.
    for (const GameObject* o = &object; o; o = o->parent())
        for (const auto& c : o->components())
            if (const auto* g = dynamic_cast<const CanvasGroup*>(c.get()); g && !g->destroying() && g->enabled())
                fn(*g);
}
} // namespace

float CanvasGroup::EffectiveAlpha(const GameObject& object) {
    float a = 1;
    // Clamped before multiplying: alphas 2 and 0.5 give 0.5, not 1.
    ForEachGroup(object, [&](const CanvasGroup& g) { a *= std::clamp(g.alpha, 0.0f, 1.0f); });
    return a;
}

bool CanvasGroup::AllowsInteraction(const GameObject& object) {
    // Stays true when no group is found.
    bool ok = true;
    ForEachGroup(object, [&](const CanvasGroup& g) { ok = ok && g.interactable; });
    return ok;
}

bool CanvasGroup::AllowsRaycasts(const GameObject& object) {
    bool ok = true;
    ForEachGroup(object, [&](const CanvasGroup& g) { ok = ok && g.blocksRaycasts; });
    return ok;
}

void CanvasGroup::Describe(TypeRegistry& registry) {
    registry.Register<CanvasGroup>("CanvasGroup")
        .Field("alpha", &CanvasGroup::alpha)
        .Field("interactable", &CanvasGroup::interactable)
        .Field("blocksRaycasts", &CanvasGroup::blocksRaycasts);
}

} // namespace platform
