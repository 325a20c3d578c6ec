/*
 * Extracts the six planes of a view volume from its matrix and tests boxes against them, one plane
 * at a time.
 */
#include "engine/render/Frustum.h"

namespace engine {

Frustum Frustum::FromMatrix(const Matrix4& m) {
    // Gribb-Hartmann: each plane is the last row of the matrix plus or minus another row.
    auto row = [&](int r) { return Vector4(m[0][r], m[1][r], m[2][r], m[3][r]); };
    Frustum f;
    f.planes_[0] = row(3) + row(0);
    f.planes_[1] = row(3) - row(0);
    f.planes_[2] = row(3) + row(1);
    f.planes_[3] = row(3) - row(1);
    f.planes_[4] = row(3) + row(2);
    f.planes_[5] = row(3) - row(2);
    for (auto& p : f.planes_) {
        float len = glm::length(Vector3(p));
        // Unit normals make w a true distance; the sign test in Intersects would hold without
        // this.
        if (len > 0) p /= len;
    }
    return f;
}

bool Frustum::Intersects(const Bounds& box) const {
    for (const auto& p : planes_) {
        Vector3 n(p);
        // r is the box's reach along the normal, so the box is outside once its centre lies
        // further than r behind the plane.
        float r = box.extents.x * std::abs(n.x) + box.extents.y * std::abs(n.y) + box.extents.z * std::abs(n.z);
        if (glm::dot(n, box.center) + p.w < -r) return false;
    }
    return true;
}

} // namespace engine
