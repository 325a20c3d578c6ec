#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/physics/Ray.h"
#include "engine/physics/RaycastHit.h"

#include <cstdint>
#include <memory>

class btCollisionShape;
class btCollisionObject;

namespace engine {

class PhysicsWorld;
class Rigidbody;

// Base of the shapes the physics world knows. A collider joins the world while its object is active and it
// is enabled. It belongs to the nearest Rigidbody on its own object or an ancestor (and then moves with that
// body); without one it is static and follows its transform when that changes. Its layer is its object's.
// The shape is scaled by the object's lossy scale (absolute values; no skew).
// A trigger never pushes anything; it reports OnTriggerEnter/Stay/Exit when the other side or itself has a
// Rigidbody.
class Collider : public Component {
public:
    Collider();
    ~Collider() override;

    bool isTrigger() const { return isTrigger_; }
    void setIsTrigger(bool trigger);
    // Centre of the shape in the object's local space.
    const Vector3& center() const { return center_; }
    void setCenter(const Vector3& center);

    // The body this collider is part of; nullptr when static or not in a physics world.
    Rigidbody* attachedRigidbody() const { return body_; }
    // Centre of the shape in world space.
    Vector3 worldCenter() const;
    // Ray against this collider alone, at its current transform; false when the ray starts inside or misses.
    bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance) const;

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

protected:
    // Shape for a (positive) scale. Called again whenever the size or scale changes.
    virtual std::unique_ptr<btCollisionShape> CreateShape(const Vector3& scale) const = 0;
    // Ray in the shape's frame (origin at the shape's centre, axes of the object) against the shape scaled by
    // `scale`; `direction` is unit length. Returns the entry distance and the outward normal.
    virtual bool IntersectLocal(const Vector3& origin, const Vector3& direction, const Vector3& scale,
                                float maxDistance, float& distance, Vector3& normal) const = 0;
    // Fits `shape`, made by CreateShape, to a new (positive) scale without making another, so a collider
    // whose scale is animated (a button's press) costs no allocation. False when only a new shape will do.
    virtual bool RescaleShape(btCollisionShape& /*shape*/, const Vector3& /*scale*/) const { return false; }
    // Scaled volume; weighs this collider in a body's automatic centre of mass.
    virtual float Volume(const Vector3& scale) const = 0;
    // Subclasses call this when their size changes, so the world rebuilds the shape.
    void ShapeChanged();

private:
    friend class PhysicsWorld;
    friend class Rigidbody;
    friend class ContactTracker;

    std::uint32_t id_;
    bool isTrigger_ = false;
    Vector3 center_{0};

    // Physics world state, owned by PhysicsWorld.
    PhysicsWorld* world_ = nullptr;
    Rigidbody* body_ = nullptr; // home body (compound child, or an attached trigger)
    std::unique_ptr<btCollisionShape> shape_;
    std::unique_ptr<btCollisionObject> object_; // own object while static or an attached trigger
    int worldIndex_ = -1;
    int childIndex_ = -1; // index in the body's compound shape
    Vector3 scale_{1};
    Vector3 relPosition_{0}; // pose in the body object's frame (unscaled)
    Quaternion relRotation_{1, 0, 0, 0};
    std::uint64_t syncedVersion_ = 0;
    int syncedLayer_ = -1;
};

} // namespace engine
