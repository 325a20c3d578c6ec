#pragma once
#include "engine/core/Math.h"

namespace engine {

// Axis-aligned box in world (or mesh) space, kept as centre and half size.
struct Bounds {
    Vector3 center{0};
    Vector3 extents{0};

    Bounds() = default;
    Bounds(const Vector3& center_, const Vector3& size) : center(center_), extents(size * 0.5f) {}
    static Bounds FromMinMax(const Vector3& min, const Vector3& max) { return Bounds((min + max) * 0.5f, max - min); }

    Vector3 size() const { return extents * 2.f; }
    Vector3 min() const { return center - extents; }
    Vector3 max() const { return center + extents; }

    void Encapsulate(const Vector3& point);
    void Encapsulate(const Bounds& other);
    // Grows every side by `amount`.
    void Expand(float amount) { extents += Vector3(amount); }
    bool Contains(const Vector3& point) const;
    bool Intersects(const Bounds& other) const;
    // Squared distance from `point` to the box (0 inside).
    float SqrDistance(const Vector3& point) const;
    // Smallest axis-aligned box around this box after `m` (rotation, scale, translation).
    Bounds Transformed(const Matrix4& m) const;
};

} // namespace engine
