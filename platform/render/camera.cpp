#include "platform/render/camera.h"

#include "platform/core/game_object.h"
#include "platform/core/reflection.h"
#include "platform/core/world.h"

#include <cmath>

namespace platform {

Ray Camera::ViewportPointToRay(const Vec2& viewport) const {
    float tanHalf = std::tan(fieldOfView * 0.5f * DEG2RAD);
    // Viewport 0..1 becomes -1..1 on a plane one unit ahead: at 60 degrees tanHalf is about 0.577,
    // so (0.5, 1) gives (0, 0.577, 1), which points 30 degrees up.
    Vec3 local{(viewport.x * 2 - 1) * tanHalf * aspect, (viewport.y * 2 - 1) * tanHalf, 1};
    const Transform& t = transform();
    Vec3 dir = glm::normalize(t.rotation() * local);
    // The start lies nearClipPlane along the ray itself, so off-centre rays begin slightly short
    // of the flat near plane.
    return Ray{t.position() + dir * nearClipPlane, dir};
}

namespace {
// Depth first in hierarchy order, without a heap-allocated stack (called every frame).
Camera* FindMainCamera(const GameObject& o) {
    if (!o.activeInHierarchy()) return nullptr;
    if (o.CompareTag("MainCamera"))
        if (Camera* c = o.GetComponent<Camera>(); c && c->enabled()) return c;
    for (const GameObject* child : o.children())
        if (Camera* c = FindMainCamera(*child)) return c;
    return nullptr;
}

// The highest depth in the tree under o, first found among equals.
void FindRenderingCamera(const GameObject& o, Camera*& best) {
    if (!o.activeInHierarchy()) return;
    for (const auto& c : o.components())
        if (auto* cam = dynamic_cast<Camera*>(c.get()); cam && cam->enabled() && !cam->destroying())
            if (!best || cam->depth > best->depth) best = cam;
    for (const GameObject* child : o.children())
        FindRenderingCamera(*child, best);
}
} // namespace

Camera* Camera::Rendering(const World& world) {
    Camera* best = nullptr;
    for (const GameObject* root : world.roots())
        FindRenderingCamera(*root, best);
    return best;
}

Camera* Camera::main(const World& world) {
    // The world keeps the cameras at hand: with one candidate there is nothing to walk; several
    // are put in hierarchy order by the walk.
    Camera* only = nullptr;
    for (Component* c : world.ComponentsOfType<Camera>()) {
        auto* cam = static_cast<Camera*>(c);
        const GameObject& o = cam->gameObject();
        // The walk looks at the first camera of each tagged object only.
        if (cam->destroying() || !cam->enabled() || !o.activeInHierarchy() || !o.CompareTag("MainCamera") ||
            o.GetComponent<Camera>() != cam)
            continue;
        if (only) {
            for (const GameObject* root : world.roots())
                if (Camera* found = FindMainCamera(*root)) return found;
            return nullptr;
        }
        only = cam;
    }
    return only;
}

void Camera::Describe(TypeRegistry& registry) {
    registry.Register<Camera>("Camera")
        .Field("fieldOfView", &Camera::fieldOfView)
        .Field("nearClipPlane", &Camera::nearClipPlane)
        .Field("farClipPlane", &Camera::farClipPlane)
        .Field("depth", &Camera::depth)
        .EnabledProperty();
}

} // namespace platform
