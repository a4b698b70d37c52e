#pragma once

#include "engine/Vector.h"

namespace engine {

class SceneObject;

// Where a scene object sits: a position, a rotation about the z axis (the
// game is laid out in the x-y plane and only ever turns things in it) and a
// scale, all relative to the parent object. The world values are computed
// through the parents on every call; nothing is cached, so a moved parent
// never leaves a child with a stale position.
//
// A point p of this object's space reaches its parent's space as
//   localPosition + Rz(localRotationZ) * (localScale * p)
// and the world through the same rule applied by every ancestor in turn.
class Transform {
public:
    explicit Transform(SceneObject& owner) : _owner(&owner) {}
    // A transform is part of its object; copying takes the local values only.
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;
    void CopyLocalFrom(const Transform& other);

    Vector3 LocalPosition() const { return _localPosition; }
    void SetLocalPosition(Vector3 position) { _localPosition = position; }
    // Degrees, counter-clockwise.
    float LocalRotationZ() const { return _localRotationZ; }
    void SetLocalRotationZ(float degrees) { _localRotationZ = degrees; }
    Vector3 LocalScale() const { return _localScale; }
    void SetLocalScale(Vector3 scale) { _localScale = scale; }

    Vector3 Position() const;
    // Places the object at a world position by changing its local position.
    // An axis on which some ancestor has scale 0 cannot be solved and keeps
    // its local value.
    void SetPosition(Vector3 world);
    float RotationZ() const;
    // The product of the scales down the chain (exact while no ancestor is
    // both rotated and scaled unevenly).
    Vector3 LossyScale() const;

    // A point of this object's space in world space, and back.
    Vector3 TransformPoint(Vector3 local) const;
    Vector3 InverseTransformPoint(Vector3 world) const;

    SceneObject& Owner() const { return *_owner; }

private:
    const Transform* ParentTransform() const;
    Vector3 ToParent(Vector3 local) const;
    Vector3 FromParent(Vector3 parent) const;

    SceneObject* _owner;
    Vector3 _localPosition{};
    float _localRotationZ = 0.0f;
    Vector3 _localScale{1.0f, 1.0f, 1.0f};
};

}  // namespace engine
