/*
 * Connects a collider component to the physics world and tests rays against its shape alone.
 * Enabling adds it to the current world; disabling, destroying and the destructor each remove it
 * while world_ is set. Changed properties pass through ShapeChanged, which does nothing outside a
 * world.
 */
#include "engine/physics/Collider.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/BulletConvert.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

#include <atomic>

namespace engine {

namespace {

// ContactTracker orders the two sides of a pair by these ids and builds its key from them, so they
// must differ.
std::uint32_t NextColliderId() {
    static std::atomic<std::uint32_t> next{1};
    return next++;
}

} // namespace

Collider::Collider() : id_(NextColliderId()) {}

Collider::~Collider() {
    // Normally OnDisable took it out already; a physics world never keeps a pointer to a dead collider.
    if (world_) world_->RemoveCollider(*this);
}

void Collider::setIsTrigger(bool trigger) {
    if (isTrigger_ == trigger) return;
    isTrigger_ = trigger;
    ShapeChanged();
}

void Collider::setCenter(const Vector3& center) {
    if (center_ == center) return;
    center_ = center;
    ShapeChanged();
}

void Collider::ShapeChanged() {
    if (world_) world_->RebuildCollider(*this);
}

Vector3 Collider::worldCenter() const { return transform().TransformPoint(center_); }

bool Collider::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance) const {
    float len = glm::length(ray.direction);
    // The negated tests turn away NaN as well as zero.
    if (!(len > 1e-12f) || !(maxDistance > 0)) return false;
    Vector3 dir = ray.direction / len;
    // The floor keeps an axis scaled to zero from handing the shape a zero scale.
    Vector3 scale = glm::max(glm::abs(transform().lossyScale()), Vector3(1e-6f));
    Quaternion rot = transform().rotation();
    Quaternion inv = glm::inverse(rot);
    Vector3 center = worldCenter();
    float distance = 0;
    Vector3 normal(0);
    // The ray is moved and rotated into the shape's frame but not scaled, so the returned distance
    // is already in world units.
    if (!IntersectLocal(inv * (ray.origin - center), inv * dir, scale, maxDistance, distance, normal)) return false;
    hit.distance = distance;
    hit.point = ray.origin + dir * distance;
    hit.normal = rot * normal;
    hit.collider = const_cast<Collider*>(this);
    hit.rigidbody = body_;
    hit.transform = body_ ? &body_->transform() : &transform();
    return true;
}

void Collider::OnEnable() {
    PhysicsWorld* world = PhysicsWorld::Current();
    if (!world) {
        Log::Error("Collider on '" + gameObject().name() + "' has no physics world to join");
        return;
    }
    world->AddCollider(*this);
}

void Collider::OnDisable() {
    if (world_) world_->RemoveCollider(*this);
}

void Collider::OnDestroy() {
    if (world_) world_->RemoveCollider(*this);
}

} // namespace engine
