/*
 * Converts points, rotations and scales between an object's space and the world by walking the
 * parents that SceneObject reports. ToParent and FromParent each cross a single level:
 * TransformPoint applies the first from the object upwards, InverseTransformPoint the second from
 * the root downwards. The walk ends at the object without a parent, so the chain must not contain
 * a cycle.
 */
#include "engine/Transform.h"

#include <cmath>
#include <numbers>

#include "engine/SceneObject.h"

namespace engine {

namespace {

Vector3 RotateZ(Vector3 v, float degrees) {
    if (degrees == 0.0f) {
        return v;
    }
    const double radians = static_cast<double>(degrees) * std::numbers::pi / 180.0;
    const double c = std::cos(radians);
    const double s = std::sin(radians);
    return {static_cast<float>(c * v.x - s * v.y), static_cast<float>(s * v.x + c * v.y), v.z};
}

// Only an exact zero takes the fallback. FromParent passes 0, so a flattened axis yields local
// coordinate 0 rather than infinity.
float Divide(float value, float by, float fallback) {
    return by == 0.0f ? fallback : value / by;
}

}  // namespace

void Transform::CopyLocalFrom(const Transform& other) {
    _localPosition = other._localPosition;
    _localRotationZ = other._localRotationZ;
    _localScale = other._localScale;
}

const Transform* Transform::ParentTransform() const {
    const SceneObject* parent = _owner->Parent();
    return parent != nullptr ? &parent->GetTransform() : nullptr;
}

Vector3 Transform::ToParent(Vector3 local) const {
    return _localPosition + RotateZ(Scale(_localScale, local), _localRotationZ);
}

// Undoes ToParent in reverse order: position, rotation, scale. With position (10, 0), 90 degrees
// and scale 2, the parent's point (10, 4) becomes (0, 4), then (4, 0), then (2, 0).
Vector3 Transform::FromParent(Vector3 parent) const {
    Vector3 unrotated = RotateZ(parent - _localPosition, -_localRotationZ);
    return {Divide(unrotated.x, _localScale.x, 0.0f), Divide(unrotated.y, _localScale.y, 0.0f),
            Divide(unrotated.z, _localScale.z, 0.0f)};
}

Vector3 Transform::TransformPoint(Vector3 local) const {
    Vector3 point = local;
    for (const Transform* t = this; t != nullptr; t = t->ParentTransform()) {
        point = t->ToParent(point);
    }
    return point;
}

Vector3 Transform::InverseTransformPoint(Vector3 world) const {
    const Transform* parent = ParentTransform();
    // The recursion reaches the root first, because the outermost transform was applied last.
    Vector3 inParent = parent != nullptr ? parent->InverseTransformPoint(world) : world;
    return FromParent(inParent);
}

Vector3 Transform::Position() const {
    const Transform* parent = ParentTransform();
    // The local position is already in the parent's space, so this object's own rotation and scale
    // must not be applied.
    return parent != nullptr ? parent->TransformPoint(_localPosition) : _localPosition;
}

void Transform::SetPosition(Vector3 world) {
    const Transform* parent = ParentTransform();
    if (parent == nullptr) {
        _localPosition = world;
        return;
    }
    // Solve axis by axis so that an axis an ancestor squashes to 0 keeps its
    // local value instead of becoming a division by zero.
    Vector3 scale = parent->LossyScale();
    Vector3 solved = parent->InverseTransformPoint(world);
    if (scale.x != 0.0f) {
        _localPosition.x = solved.x;
    }
    if (scale.y != 0.0f) {
        _localPosition.y = solved.y;
    }
    if (scale.z != 0.0f) {
        _localPosition.z = solved.z;
    }
}

float Transform::RotationZ() const {
    float degrees = 0.0f;
    for (const Transform* t = this; t != nullptr; t = t->ParentTransform()) {
        degrees += t->_localRotationZ;
    }
    // The sum is not wrapped: 270 under a parent at 180 gives 450.
    return degrees;
}

Vector3 Transform::LossyScale() const {
    Vector3 scale{1.0f, 1.0f, 1.0f};
    for (const Transform* t = this; t != nullptr; t = t->ParentTransform()) {
        scale = Scale(scale, t->_localScale);
    }
    return scale;
}

}  // namespace engine
