/*
 * Keeps each object's pose as local position, rotation and scale, and derives the world matrix and
 * rotation only when they are read. A setter changes the local values and calls MarkDirty, which
 * invalidates the cached world values of the whole subtree; the next read runs Recompute, which
 * brings dirty parents up to date first. World-space setters convert into the parent's space
 * before storing, and hierarchy calls go to the owning GameObject.
 */
#include "platform/core/transform.h"

#include "platform/core/game_object.h"
#include "platform/core/world.h"

#include <glm/gtc/matrix_transform.hpp>

namespace platform {

// The walk does not stop at children that are already dirty: version() has to count this change
// for them too, and watched ones must still be queued. poseQueued keeps an object from entering
// poseChanges twice before World::TakePoseChanges empties it.
void Transform::MarkDirty() {
    dirty = true;
    ++changeCount;
    if (owner->poseWatched && !owner->poseQueued) {
        owner->poseQueued = true;
        owner->GetWorld().poseChanges.push_back(owner);
    }
    for (GameObject* c : owner->childObjects)
        c->xform.MarkDirty();
}

void Transform::Recompute() const {
    Mat4 local = glm::translate(Mat4(1.0f), localPos) * glm::mat4_cast(localRot) * glm::scale(Mat4(1.0f), localScl);
    if (GameObject* p = owner->parentObject) {
        // Going through the parent's getters refreshes a dirty parent before its values are used.
        worldMatrix = p->xform.localToWorldMatrix() * local;
        worldRot = glm::normalize(p->xform.rotation() * localRot);
    } else {
        worldMatrix = local;
        worldRot = localRot;
    }
    dirty = false;
}

const Mat4& Transform::localToWorldMatrix() const {
    if (dirty) Recompute();
    return worldMatrix;
}

Mat4 Transform::worldToLocalMatrix() const {
    return glm::inverse(localToWorldMatrix());
}

void Transform::SetLocalPosition(const Vec3& p) {
    localPos = p;
    MarkDirty();
}

void Transform::SetLocalRotation(const Quat& q) {
    localRot = glm::normalize(q);
    MarkDirty();
}

void Transform::SetLocalScale(const Vec3& s) {
    localScl = s;
    MarkDirty();
}

Vec3 Transform::position() const {
    return Vec3(localToWorldMatrix()[3]);
}

Quat Transform::rotation() const {
    if (dirty) Recompute();
    return worldRot;
}

Vec3 Transform::lossyScale() const {
    Vec3 s = localScl;
    // Multiplied axis by axis with rotations ignored: scales (2, 1, 1) and (1, 3, 1) give (2, 3,
    // 1).
    for (GameObject* p = owner->parentObject; p; p = p->parentObject)
        s *= p->xform.localScl;
    return s;
}

void Transform::SetPosition(const Vec3& p) {
    // With an unrotated parent at x = 10 and scale 2, world x = 14 is stored as local x = 2.
    if (GameObject* parentObj = owner->parentObject)
        localPos = Vec3(parentObj->xform.worldToLocalMatrix() * Vec4(p, 1.0f));
    else
        localPos = p;
    MarkDirty();
}

void Transform::SetRotation(const Quat& q) {
    // World rotation is parent times local, so the parent's inverse goes on the left.
    if (GameObject* parentObj = owner->parentObject)
        localRot = glm::normalize(glm::inverse(parentObj->xform.rotation()) * q);
    else
        localRot = glm::normalize(q);
    MarkDirty();
}

void Transform::SetPositionAndRotation(const Vec3& p, const Quat& q) {
    SetPosition(p);
    SetRotation(q);
}

Vec3 Transform::TransformPoint(const Vec3& p) const {
    return Vec3(localToWorldMatrix() * Vec4(p, 1.0f));
}

Vec3 Transform::InverseTransformPoint(const Vec3& p) const {
    return Vec3(worldToLocalMatrix() * Vec4(p, 1.0f));
}

void Transform::LookAt(const Vec3& worldTarget, const Vec3& worldUp) {
    Vec3 dir = worldTarget - position();
    // Too short to give a direction; the rotation stays as it is.
    if (glm::length(dir) < 1e-6f) return;
    SetRotation(LookRotation(dir, worldUp));
}

Transform* Transform::parent() const {
    return owner->parentObject ? &owner->parentObject->xform : nullptr;
}

int Transform::childCount() const {
    return static_cast<int>(owner->childObjects.size());
}

Transform* Transform::GetChild(int index) const {
    if (index < 0 || index >= childCount()) return nullptr;
    return &owner->childObjects[static_cast<std::size_t>(index)]->xform;
}

Transform* Transform::Find(std::string_view path) const {
    GameObject* o = owner->FindChild(path);
    return o && o != owner ? &o->xform : nullptr;
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
    owner->SetParent(newParent ? newParent->owner : nullptr, worldPositionStays);
}

bool Transform::IsChildOf(const Transform& other) const {
    return owner->IsDescendantOf(*other.owner);
}

Transform& Transform::root() const {
    return owner->root().xform;
}

} // namespace platform
