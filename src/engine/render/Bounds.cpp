/*
 * Grows, tests and transforms boxes held as centre and half size, so containment and overlap
 * become per-axis comparisons in which touching counts.
 */
#include "engine/render/Bounds.h"

namespace engine {

// A default box is a point at the origin, which stays enclosed as the box grows.
void Bounds::Encapsulate(const Vector3& point) { *this = FromMinMax(glm::min(min(), point), glm::max(max(), point)); }

void Bounds::Encapsulate(const Bounds& other) {
    *this = FromMinMax(glm::min(min(), other.min()), glm::max(max(), other.max()));
}

bool Bounds::Contains(const Vector3& p) const {
    Vector3 d = glm::abs(p - center);
    return d.x <= extents.x && d.y <= extents.y && d.z <= extents.z;
}

bool Bounds::Intersects(const Bounds& o) const {
    Vector3 d = glm::abs(o.center - center);
    Vector3 e = extents + o.extents;
    return d.x <= e.x && d.y <= e.y && d.z <= e.z;
}

float Bounds::SqrDistance(const Vector3& p) const {
    // Axes within the box clamp to 0: for half size 1 around the origin, (3, 0.5, 0) gives 4.
    Vector3 d = glm::max(glm::abs(p - center) - extents, Vector3(0));
    return glm::dot(d, d);
}

Bounds Bounds::Transformed(const Matrix4& m) const {
    // Arvo's method: the new half size is |M3| * extents.
    Bounds out;
    out.center = Vector3(m * Vector4(center, 1));
    // glm indexes m[column][row], so each pass reads one row.
    for (int row = 0; row < 3; ++row)
        out.extents[row] =
            std::abs(m[0][row]) * extents.x + std::abs(m[1][row]) * extents.y + std::abs(m[2][row]) * extents.z;
    return out;
}

} // namespace engine
