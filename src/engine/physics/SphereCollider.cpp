/*
 * Builds the Bullet sphere, intersects rays with it and computes its volume, all from the one
 * effective radius that ScaledRadius derives from the scale.
 */
#include "engine/physics/SphereCollider.h"

#include "engine/physics/BulletConvert.h"

#include <algorithm>
#include <cmath>

namespace engine {

void SphereCollider::setRadius(float radius) {
    // Setting the same radius again returns early, so ShapeChanged runs only for a real change.
    if (radius_ == radius) return;
    radius_ = radius;
    ShapeChanged();
}

float SphereCollider::ScaledRadius(const Vector3& scale) const {
    return std::abs(radius_) * std::max({scale.x, scale.y, scale.z});
}

std::unique_ptr<btCollisionShape> SphereCollider::CreateShape(const Vector3& scale) const {
    // The floor still gives Bullet a 1 mm sphere when the radius or scale is zero.
    return std::make_unique<btSphereShape>(std::max(ScaledRadius(scale), 0.001f));
}

// Works relative to the sphere's centre and needs a unit direction, or t is no distance. With r =
// 1, origin (0, 0, -5) and direction +z: along = 5, miss2 = 0, t = 4.
bool SphereCollider::IntersectLocal(const Vector3& origin, const Vector3& direction, const Vector3& scale,
                                    float maxDistance, float& distance, Vector3& normal) const {
    const float r = ScaledRadius(scale);
    if (glm::dot(origin, origin) < r * r) return false; // starts inside
    // Closest approach measured as a vector, not as a difference of squares, so far rays stay exact.
    const float along = -glm::dot(origin, direction);
    const Vector3 nearest = origin + direction * along;
    const float miss2 = glm::dot(nearest, nearest);
    if (miss2 > r * r) return false;
    const float t = along - std::sqrt(r * r - miss2);
    // A negative t means the sphere lies behind the origin.
    if (t < 0 || t > maxDistance) return false;
    distance = t;
    normal = math::Normalized(origin + direction * t);
    return true;
}

float SphereCollider::Volume(const Vector3& scale) const {
    float r = ScaledRadius(scale);
    return 4.18879f * r * r * r;
}

} // namespace engine
