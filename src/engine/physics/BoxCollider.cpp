#include "engine/physics/BoxCollider.h"

#include "engine/physics/BulletConvert.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine {

void BoxCollider::setSize(const Vector3& size) {
    if (size_ == size) return;
    size_ = size;
    ShapeChanged();
}

Vector3 BoxCollider::HalfExtents(const Vector3& scale) const { return glm::abs(size_) * scale * 0.5f; }

namespace {

// Bullet cannot collide a box of no thickness (flat GUI panels): give it a centimetre. Ray casts use the
// exact size.
Vector3 BulletHalfExtents(const Vector3& halfExtents) { return glm::max(halfExtents, Vector3(0.005f)); }

// The margin lies inside Bullet boxes; keep it thinner than the box.
float MarginFor(const Vector3& h) { return std::min(0.04f, 0.5f * std::min({h.x, h.y, h.z})); }

} // namespace

std::unique_ptr<btCollisionShape> BoxCollider::CreateShape(const Vector3& scale) const {
    const Vector3 h = BulletHalfExtents(HalfExtents(scale));
    auto shape = std::make_unique<btBoxShape>(bullet::ToBt(h));
    shape->setMargin(MarginFor(h));
    return shape;
}

bool BoxCollider::RescaleShape(btCollisionShape& shape, const Vector3& scale) const {
    auto& box = static_cast<btBoxShape&>(shape);
    const Vector3 h = BulletHalfExtents(HalfExtents(scale));
    // Only while the margin the box was made with still suits it; a box shrunk a lot gets a new one.
    if (MarginFor(h) < box.getMargin()) return false;
    // Bullet scales the half extents the box was made with (margin included).
    const Vector3 made = bullet::FromBt(box.getHalfExtentsWithMargin() / box.getLocalScaling());
    box.setLocalScaling(bullet::ToBt(h / made));
    return true;
}

bool BoxCollider::IntersectLocal(const Vector3& origin, const Vector3& direction, const Vector3& scale,
                                 float maxDistance, float& distance, Vector3& normal) const {
    const Vector3 h = HalfExtents(scale);
    float tNear = -std::numeric_limits<float>::infinity();
    float tFar = std::numeric_limits<float>::infinity();
    int axis = -1;
    float side = 0;
    for (int i = 0; i < 3; ++i) {
        if (std::abs(direction[i]) < 1e-12f) {
            if (origin[i] < -h[i] || origin[i] > h[i]) return false;
            continue;
        }
        float inv = 1.f / direction[i];
        float t1 = (-h[i] - origin[i]) * inv;
        float t2 = (h[i] - origin[i]) * inv;
        if (t1 > t2) std::swap(t1, t2);
        if (t1 > tNear) {
            tNear = t1;
            axis = i;
            side = direction[i] > 0 ? -1.f : 1.f;
        }
        tFar = std::min(tFar, t2);
        if (tNear > tFar) return false;
    }
    // Starting inside (or past it) is no hit.
    if (axis < 0 || tNear < 0 || tNear > maxDistance) return false;
    distance = tNear;
    normal = Vector3(0);
    normal[axis] = side;
    return true;
}

float BoxCollider::Volume(const Vector3& scale) const {
    Vector3 s = glm::abs(size_) * scale;
    return s.x * s.y * s.z;
}

} // namespace engine
