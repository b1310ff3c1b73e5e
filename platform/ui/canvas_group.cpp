#include "platform/ui/canvas_group.h"

#include "platform/core/game_object.h"

#include <algorithm>
#include <vector>

namespace platform {

namespace {
template <class Fn> void ForEachGroup(const GameObject& object, Fn fn) {
    std::vector<CanvasGroup*> groups;
    for (const GameObject* o = &object; o; o = o->parent()) {
        groups.clear();
        o->GetComponents(groups);
        for (CanvasGroup* g : groups)
            if (g->enabled()) fn(*g);
    }
}
} // namespace

float CanvasGroup::EffectiveAlpha(const GameObject& object) {
    float a = 1;
    ForEachGroup(object, [&](const CanvasGroup& g) { a *= std::clamp(g.alpha, 0.0f, 1.0f); });
    return a;
}

bool CanvasGroup::AllowsInteraction(const GameObject& object) {
    bool ok = true;
    ForEachGroup(object, [&](const CanvasGroup& g) { ok = ok && g.interactable; });
    return ok;
}

bool CanvasGroup::AllowsRaycasts(const GameObject& object) {
    bool ok = true;
    ForEachGroup(object, [&](const CanvasGroup& g) { ok = ok && g.blocksRaycasts; });
    return ok;
}

} // namespace platform
