#pragma once
#include "engine/physics/Collider.h"

namespace engine {

// An oriented box: `size` is the full edge length in local space (before scale), centred on `center`.
class BoxCollider : public Collider {
public:
    const Vector3& size() const { return size_; }
    void setSize(const Vector3& size);

protected:
    std::unique_ptr<btCollisionShape> CreateShape(const Vector3& scale) const override;
    bool RescaleShape(btCollisionShape& shape, const Vector3& scale) const override;
    bool IntersectLocal(const Vector3& origin, const Vector3& direction, const Vector3& scale, float maxDistance,
                        float& distance, Vector3& normal) const override;
    float Volume(const Vector3& scale) const override;

private:
    Vector3 HalfExtents(const Vector3& scale) const;
    Vector3 size_{1};
};

} // namespace engine
