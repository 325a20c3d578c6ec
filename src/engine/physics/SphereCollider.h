#pragma once
#include "engine/physics/Collider.h"

namespace engine {

// A sphere of `radius` (before scale; the largest scale axis applies) around `center`.
class SphereCollider : public Collider {
public:
    float radius() const { return radius_; }
    void setRadius(float radius);

protected:
    std::unique_ptr<btCollisionShape> CreateShape(const Vector3& scale) const override;
    bool IntersectLocal(const Vector3& origin, const Vector3& direction, const Vector3& scale, float maxDistance,
                        float& distance, Vector3& normal) const override;
    float Volume(const Vector3& scale) const override;

private:
    float ScaledRadius(const Vector3& scale) const;
    float radius_ = 0.5f;
};

} // namespace engine
