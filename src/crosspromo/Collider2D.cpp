/*
 * Answers point and ray questions for flat circles and boxes, working out place and size from the
 * transform at each call, so a moved or rescaled object needs no update step. The queries rest on
 * worldCenter and the virtual WorldHalfExtents, with kind_ choosing the circle or box test.
 * OnEnable and OnDisable maintain the shared list that All returns.
 */
#include "crosspromo/Collider2D.h"

#include "engine/core/GameObject.h"

#include <algorithm>
#include <cmath>

namespace KeloLib::KeloAds::CrossPromotion {

using engine::Vector2;
using engine::Vector3;

void Collider2D::OnEnable() { all_.push_back(this); }

// The list holds plain pointers, so a collider must leave it before it is destroyed. The others
// keep their order.
void Collider2D::OnDisable() { all_.erase(std::remove(all_.begin(), all_.end(), this), all_.end()); }

Vector2 Collider2D::worldCenter() const {
    const Vector3 s = transform().lossyScale();
    const Vector3 p = transform().position();
    return {p.x + offset.x * s.x, p.y + offset.y * s.y};
}

void Collider2D::WorldBounds(Vector3& min, Vector3& max) const {
    const Vector2 c = worldCenter(), h = WorldHalfExtents();
    const float z = transform().position().z;
    min = {c.x - h.x, c.y - h.y, z};
    max = {c.x + h.x, c.y + h.y, z};
}

bool Collider2D::OverlapPoint(Vector2 p) const {
    const Vector2 c = worldCenter(), h = WorldHalfExtents();
    if (kind_ == Kind::Circle) return glm::dot(p - c, p - c) <= h.x * h.x;
    return std::abs(p.x - c.x) <= h.x && std::abs(p.y - c.y) <= h.y;
}

bool Collider2D::Raycast(Vector2 o, Vector2 d, float maxDistance, float& distance, Vector2& normal) const {
    const Vector2 c = worldCenter(), h = WorldHalfExtents();
    if (OverlapPoint(o)) {
        distance = 0;
        normal = -d;
        return true;
    }
    if (kind_ == Kind::Circle) {
        const Vector2 m = o - c;
        // Solves for the hit with the squared length of d taken as 1, hence the unit direction.
        // From (-5, 0) along (1, 0) at a circle of radius 1 around the origin: b is -5, cc 24,
        // disc 1 and t 4.
        const float b = glm::dot(m, d), cc = glm::dot(m, m) - h.x * h.x;
        const float disc = b * b - cc;
        if (disc < 0) return false;
        const float t = -b - std::sqrt(disc);
        // The origin is outside the circle here, so a negative t means the circle lies behind the
        // ray.
        if (t < 0 || t > maxDistance) return false;
        distance = t;
        normal = glm::normalize(o + d * t - c);
        return true;
    }
    // Slabs: the latest entry over both axes is where the ray enters the box.
    float tNear = -INFINITY, tFar = INFINITY;
    Vector2 n(0);
    for (int axis = 0; axis < 2; ++axis) {
        const float oa = o[axis], da = d[axis], lo = c[axis] - h[axis], hi = c[axis] + h[axis];
        // Parallel to this pair of sides: the ray either stays between them all along or misses,
        // and dividing by da is avoided.
        if (std::abs(da) < 1e-9f) {
            if (oa < lo || oa > hi) return false;
            continue;
        }
        // For sides at -1 and 1, a ray from -3 going up enters at 2 and leaves at 4, facing normal
        // -1. From 3 going down the pair comes out as 4 and 2, so the swap also flips the normal.
        float t0 = (lo - oa) / da, t1 = (hi - oa) / da;
        Vector2 axisNormal(0);
        axisNormal[axis] = -1;
        if (t0 > t1) {
            std::swap(t0, t1);
            axisNormal[axis] = 1;
        }
        if (t0 > tNear) {
            tNear = t0;
            n = axisNormal;
        }
        tFar = std::min(tFar, t1);
    }
    // Entering one pair of sides after leaving the other is a miss; a negative entry puts the box
    // behind the ray.
    if (tNear > tFar || tNear < 0 || tNear > maxDistance) return false;
    distance = tNear;
    normal = n;
    return true;
}

float CircleCollider2D::WorldRadius() const { return radius * std::abs(transform().lossyScale().x); }

Vector2 BoxCollider2D::WorldHalfExtents() const {
    const Vector3 s = glm::abs(transform().lossyScale());
    return {size.x * s.x * 0.5f, size.y * s.y * 0.5f};
}

} // namespace KeloLib::KeloAds::CrossPromotion
