#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"

#include <vector>

namespace KeloLib::KeloAds::CrossPromotion {

// The flat shapes of the 2D bubble field (the engine's physics is 3D only): a circle or a box in the
// object's x/y plane, scaled by the object's world scale, rotation ignored. Only for the cross-promotion's
// own queries (Physics2D); they push nothing.
class Collider2D : public engine::Component {
public:
    enum class Kind { Circle, Box };
    explicit Collider2D(Kind kind) : kind_(kind) {}
    Kind kind() const { return kind_; }

    engine::Vector2 offset{0, 0};

    engine::Vector2 worldCenter() const;
    // World box: min and max corners (z from the object's position).
    void WorldBounds(engine::Vector3& min, engine::Vector3& max) const;
    // Entry distance and outward normal of a ray (unit `dir`); a ray starting inside hits at 0 with the
    // normal against it.
    bool Raycast(engine::Vector2 origin, engine::Vector2 dir, float maxDistance, float& distance,
                 engine::Vector2& normal) const;
    bool OverlapPoint(engine::Vector2 p) const;

    void OnEnable() override;
    void OnDisable() override;

    // Enabled colliders of active objects, in the order they were enabled.
    static const std::vector<Collider2D*>& All() { return all_; }

protected:
    // Half extents in world units (circles: the radius on both axes).
    virtual engine::Vector2 WorldHalfExtents() const = 0;

private:
    Kind kind_;
    static inline std::vector<Collider2D*> all_;
};

class CircleCollider2D : public Collider2D {
public:
    CircleCollider2D() : Collider2D(Kind::Circle) {}
    float radius = 0.5f;
    // The radius times the world scale's x, as the contact test reads it.
    float WorldRadius() const;

protected:
    engine::Vector2 WorldHalfExtents() const override { return {WorldRadius(), WorldRadius()}; }
};

class BoxCollider2D : public Collider2D {
public:
    BoxCollider2D() : Collider2D(Kind::Box) {}
    engine::Vector2 size{1, 1};

protected:
    engine::Vector2 WorldHalfExtents() const override;
};

} // namespace KeloLib::KeloAds::CrossPromotion
