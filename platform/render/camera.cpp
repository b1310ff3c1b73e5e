#include "platform/render/camera.h"

#include "platform/core/game_object.h"
#include "platform/core/world.h"

#include <cmath>

namespace platform {

Ray Camera::ViewportPointToRay(const Vec2& viewport) const {
    float tanHalf = std::tan(fieldOfView * 0.5f * DEG2RAD);
    Vec3 local{(viewport.x * 2 - 1) * tanHalf * aspect, (viewport.y * 2 - 1) * tanHalf, 1};
    const Transform& t = transform();
    Vec3 dir = glm::normalize(t.rotation() * local);
    return Ray{t.position() + dir * nearClipPlane, dir};
}

Camera* Camera::main(const World& world) {
    // Tagged objects are few; the search stops at the first enabled camera.
    std::vector<GameObject*> stack(world.roots().rbegin(), world.roots().rend());
    while (!stack.empty()) {
        GameObject* o = stack.back();
        stack.pop_back();
        if (!o->activeInHierarchy()) continue;
        if (o->CompareTag("MainCamera"))
            if (Camera* c = o->GetComponent<Camera>(); c && c->enabled()) return c;
        for (auto it = o->children().rbegin(); it != o->children().rend(); ++it)
            stack.push_back(*it);
    }
    return nullptr;
}

} // namespace platform
