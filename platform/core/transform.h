#pragma once

#include "platform/core/math.h"

#include <string_view>

namespace platform {

class GameObject;

// Position, rotation and scale of a scene object relative to its parent, with the world
// values computed on demand and cached until the object or one of its parents moves.
// Positions in metres, Euler angles in degrees.
class Transform {
public:
    explicit Transform(GameObject& object) : owner(&object) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    GameObject& gameObject() const { return *owner; }

    Vec3 localPosition() const { return localPos; }
    Quat localRotation() const { return localRot; }
    Vec3 localScale() const { return localScl; }
    Vec3 localEulerAngles() const { return QuatToEuler(localRot); }
    void SetLocalPosition(const Vec3& p);
    void SetLocalRotation(const Quat& q);
    void SetLocalScale(const Vec3& s);
    void SetLocalEulerAngles(const Vec3& degrees) { SetLocalRotation(EulerToQuat(degrees)); }

    Vec3 position() const;
    Quat rotation() const;
    Vec3 eulerAngles() const { return QuatToEuler(rotation()); }
    Vec3 lossyScale() const;
    void SetPosition(const Vec3& p);
    void SetRotation(const Quat& q);
    void SetEulerAngles(const Vec3& degrees) { SetRotation(EulerToQuat(degrees)); }
    void SetPositionAndRotation(const Vec3& p, const Quat& q);

    Vec3 forward() const { return rotation() * Vec3{0, 0, 1}; }
    Vec3 right() const { return rotation() * Vec3{1, 0, 0}; }
    Vec3 up() const { return rotation() * Vec3{0, 1, 0}; }
    void SetForward(const Vec3& f) { SetRotation(LookRotation(f)); }

    const Mat4& localToWorldMatrix() const;
    Mat4 worldToLocalMatrix() const;
    Vec3 TransformPoint(const Vec3& p) const;
    Vec3 InverseTransformPoint(const Vec3& p) const;
    Vec3 TransformDirection(const Vec3& d) const { return rotation() * d; }
    Vec3 InverseTransformDirection(const Vec3& d) const { return glm::inverse(rotation()) * d; }

    void Translate(const Vec3& worldDelta) { SetPosition(position() + worldDelta); }
    // Rotates by Euler degrees about the local axes.
    void Rotate(const Vec3& eulerDegrees) { SetLocalRotation(localRot * EulerToQuat(eulerDegrees)); }
    void LookAt(const Vec3& worldTarget, const Vec3& worldUp = Vec3{0, 1, 0});

    // Hierarchy (forwarded to the owning object).
    Transform* parent() const;
    int childCount() const;
    Transform* GetChild(int index) const;
    // Child by name, or a path of names separated by "/" ("Hinge/Handle").
    Transform* Find(std::string_view path) const;
    void SetParent(Transform* newParent, bool worldPositionStays = true);
    bool IsChildOf(const Transform& other) const;
    Transform& root() const;

    // Counts every change of this transform's world pose (its own or a parent's).
    unsigned version() const { return changeCount; }

private:
    friend class GameObject;
    friend class World;
    void MarkDirty();
    void Recompute() const;

    GameObject* owner;
    Vec3 localPos{0, 0, 0};
    Quat localRot{1, 0, 0, 0};
    Vec3 localScl{1, 1, 1};
    mutable Mat4 worldMatrix{1.0f};
    mutable Quat worldRot{1, 0, 0, 0};
    mutable bool dirty = true;
    unsigned changeCount = 0;
};

} // namespace platform
