/*
 * Carries a body's settings and forces between the component's fields and its Bullet rigid body.
 * Setters store the value first and pass it on if a world and a Bullet body exist, so values given
 * earlier are still there when the body joins one. PhysicsWorld creates and owns that link:
 * enabling joins it, and disabling or destruction leaves it. Changes that alter the body's shape
 * layout or mode go back to the world, while mass, damping, constraints and sweeping are applied
 * here. Bullet tracks the centre of mass, so pose reads convert back to the object's origin.
 */
#include "engine/physics/Rigidbody.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/BulletConvert.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>

namespace engine {

using namespace bullet;

namespace {

// Bullet damps as v *= (1 - d)^dt; this d gives v *= 1 / (1 + drag * dt) for a step of dt.
float DampingFor(float drag, float dt) {
    // The negated tests also turn NaN into no damping.
    if (!(drag > 0) || !(dt > 0)) return 0;
    // For drag 1 and dt 0.02, keep is 1 / 1.02 = 0.9804 and the result is 1 - 0.9804^50, about
    // 0.63; Bullet's 0.37^0.02 then gives 0.98 again.
    float keep = 1.f / (1.f + drag * dt);
    return std::clamp(1.f - std::pow(keep, 1.f / dt), 0.f, 1.f);
}

// World inertia tensor times a vector: R * diag(I) * R^T * v.
btVector3 WorldInertiaTimes(const btRigidBody& b, const btVector3& v) {
    // Bullet stores the inertia as a diagonal in the body's axes, so the vector is turned into
    // those axes, scaled per axis and turned back.
    const btMatrix3x3& r = b.getWorldTransform().getBasis();
    btVector3 local = v * r; // R^T v
    btVector3 inertia = b.getLocalInertia();
    return r * (local * inertia);
}

} // namespace

// Defined here because the unique_ptr members need the complete Bullet types.
Rigidbody::Rigidbody() = default;

// The world lists bodies by raw pointer, so this one must leave before its members, the Bullet
// body among them, are freed.
Rigidbody::~Rigidbody() {
    if (world_) world_->RemoveBody(*this);
}

void Rigidbody::OnEnable() {
    PhysicsWorld* world = PhysicsWorld::Current();
    if (!world) {
        // Without a world the component stays out of the simulation: forces are dropped and
        // setters only store.
        Log::Error("Rigidbody on '" + gameObject().name() + "' has no physics world to join");
        return;
    }
    world->AddBody(*this);
}

void Rigidbody::OnDisable() {
    if (world_) world_->RemoveBody(*this);
}

void Rigidbody::OnDestroy() {
    if (world_) world_->RemoveBody(*this);
}

// Needs both body_ and compound_. The shapes must be in the compound before this runs, as the
// inertia is computed from them.
void Rigidbody::ApplyMass() {
    btRigidBody& b = *body_;
    if (isKinematic_) {
        b.setMassProps(0, btVector3(0, 0, 0));
        // setMassProps marks a massless body static; a kinematic one must stay movable.
        b.setCollisionFlags(b.getCollisionFlags() & ~btCollisionObject::CF_STATIC_OBJECT);
    } else {
        btVector3 inertia(0, 0, 0);
        if (compound_->getNumChildShapes() > 0) compound_->calculateLocalInertia(mass_, inertia);
        // No colliders (or flat ones): a half-metre ball's inertia, so it still turns sensibly.
        const float fallback = 0.1f * mass_;
        // Axes are tested one by one, so a flat shape keeps its good values. The fallback is 2/5 m
        // r² with r = 0.5, which is 0.1 m.
        for (int i = 0; i < 3; ++i)
            if (!(inertia[i] > 1e-6f * mass_)) inertia[i] = fallback;
        b.setMassProps(mass_, inertia);
    }
    // Bullet keeps a separate world-space inverse inertia, which would otherwise still hold the
    // old values.
    b.updateInertiaTensor();
    ApplyConstraints();
}

// Bullet's damping depends on the step length, so dt is remembered for drag changes made between
// steps.
void Rigidbody::ApplyDamping(float dt) {
    dampingDt_ = dt;
    if (body_) body_->setDamping(DampingFor(drag_, dt), DampingFor(angularDrag_, dt));
}

void Rigidbody::ApplyConstraints() {
    if (!body_) return;
    const std::uint32_t c = constraints_;
    // Bullet multiplies motion by these factors per world axis: 0 freezes the axis, 1 leaves it
    // free.
    auto free = [c](std::uint32_t flag) { return (c & flag) ? 0.f : 1.f; };
    body_->setLinearFactor(btVector3(free(RigidbodyConstraints::FreezePositionX),
                                     free(RigidbodyConstraints::FreezePositionY),
                                     free(RigidbodyConstraints::FreezePositionZ)));
    body_->setAngularFactor(btVector3(free(RigidbodyConstraints::FreezeRotationX),
                                      free(RigidbodyConstraints::FreezeRotationY),
                                      free(RigidbodyConstraints::FreezeRotationZ)));
}

void Rigidbody::ApplyDetectionMode() {
    if (!body_) return;
    if (detection_ == CollisionDetectionMode::Continuous && compound_->getNumChildShapes() > 0) {
        // Sweep a sphere a bit smaller than the thinnest part when a step moves further than that part.
        btVector3 lo, hi;
        // Measured along the compound's own axes, so a thin shape set at an angle counts as
        // thicker. Bounds of 2 x 0.1 x 1 m give a threshold of 0.05 m and a sphere radius of 0.04
        // m.
        compound_->getAabb(btTransform::getIdentity(), lo, hi);
        btVector3 size = hi - lo;
        float thinnest = std::min({size.x(), size.y(), size.z()});
        body_->setCcdMotionThreshold(0.5f * thinnest);
        body_->setCcdSweptSphereRadius(0.4f * thinnest);
    } else {
        // A zero threshold turns Bullet's sweep off.
        body_->setCcdMotionThreshold(0);
        body_->setCcdSweptSphereRadius(0);
    }
}

void Rigidbody::BodyObjectPose(Vector3& position, Quaternion& rotation) const {
    const btTransform& t = body_->getCenterOfMassTransform();
    rotation = glm::normalize(FromBt(t.getRotation()));
    // With a centre of mass at (0, -0.5, 0) and an unrotated body at (0, 1, 0), the object's
    // origin is (0, 1.5, 0).
    position = FromBt(t.getOrigin()) - rotation * centerOfMass_;
}

void Rigidbody::setMass(float mass) {
    // Bullet treats zero mass as immovable, so 0 or less becomes 0.0001 kg.
    mass_ = std::max(mass, 1e-4f);
    if (InWorld()) {
        ApplyMass();
        body_->activate();
    }
}

Vector3 Rigidbody::velocity() const { return InWorld() ? FromBt(body_->getLinearVelocity()) : velocity_; }

void Rigidbody::setVelocity(const Vector3& v) {
    // Stored even when the body cannot take it; for a kinematic body in a world, velocity() still
    // reports Bullet's value.
    velocity_ = v;
    if (!InWorld() || isKinematic_) return;
    body_->setLinearVelocity(ToBt(v));
    body_->activate();
}

Vector3 Rigidbody::angularVelocity() const {
    return InWorld() ? FromBt(body_->getAngularVelocity()) : angularVelocity_;
}

void Rigidbody::setAngularVelocity(const Vector3& w) {
    angularVelocity_ = w;
    if (!InWorld() || isKinematic_) return;
    body_->setAngularVelocity(ToBt(w));
    body_->activate();
}

void Rigidbody::setDrag(float drag) {
    drag_ = std::max(drag, 0.f);
    // Both drags are sent together; 0.02 s stands in until a step length is known.
    if (InWorld()) ApplyDamping(dampingDt_ > 0 ? dampingDt_ : 0.02f);
}

void Rigidbody::setAngularDrag(float drag) {
    angularDrag_ = std::max(drag, 0.f);
    if (InWorld()) ApplyDamping(dampingDt_ > 0 ? dampingDt_ : 0.02f);
}

void Rigidbody::setUseGravity(bool use) {
    if (useGravity_ == use) return;
    useGravity_ = use;
    if (!InWorld()) return;
    if (use) {
        // The flag only stops the world from assigning its gravity. The body keeps the last vector
        // it was given, so that has to be set as well.
        body_->setFlags(body_->getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
        body_->setGravity(ToBt(world_->gravity()));
    } else {
        body_->setFlags(body_->getFlags() | BT_DISABLE_WORLD_GRAVITY);
        body_->setGravity(btVector3(0, 0, 0));
    }
    body_->activate();
}

void Rigidbody::setIsKinematic(bool kinematic) {
    if (isKinematic_ == kinematic) return;
    isKinematic_ = kinematic;
    if (InWorld()) world_->RefreshBodyMode(*this);
}

void Rigidbody::setCenterOfMass(const Vector3& local) {
    customCenterOfMass_ = true;
    centerOfMass_ = local;
    // Bullet's body origin is the centre of mass, so moving it shifts every shape relative to the
    // body.
    if (InWorld()) world_->RebuildBody(*this);
}

void Rigidbody::ResetCenterOfMass() {
    // Only the flag changes here; outside a world, centerOfMass() keeps returning the value set
    // before.
    customCenterOfMass_ = false;
    if (InWorld()) world_->RebuildBody(*this);
}

Vector3 Rigidbody::worldCenterOfMass() const {
    if (InWorld()) return FromBt(body_->getCenterOfMassPosition());
    // The offset is rotated but not scaled by the transform.
    return transform().position() + transform().rotation() * centerOfMass_;
}

Vector3 Rigidbody::inertiaTensor() const { return InWorld() ? FromBt(body_->getLocalInertia()) : Vector3(0); }

void Rigidbody::setCollisionDetectionMode(CollisionDetectionMode mode) {
    detection_ = mode;
    ApplyDetectionMode();
}

void Rigidbody::setConstraints(std::uint32_t constraints) {
    // Bits outside the six freeze flags are dropped.
    constraints_ = constraints & RigidbodyConstraints::FreezeAll;
    ApplyConstraints();
}

bool Rigidbody::freezeRotation() const {
    // True only when all three axes are frozen.
    return (constraints_ & RigidbodyConstraints::FreezeRotation) == RigidbodyConstraints::FreezeRotation;
}

// Unfreezing also clears rotation axes that were frozen singly; position flags are kept.
void Rigidbody::setFreezeRotation(bool freeze) {
    setConstraints(freeze ? (constraints_ | RigidbodyConstraints::FreezeRotation)
                          : (constraints_ & ~RigidbodyConstraints::FreezeRotation));
}

void Rigidbody::AddForce(const Vector3& force, ForceMode mode) {
    if (!InWorld() || isKinematic_) return;
    btRigidBody& b = *body_;
    switch (mode) {
    case ForceMode::Force: b.applyCentralForce(ToBt(force)); break;
    // Bullet divides by mass, so multiplying first cancels it: 2 m/s² on 1200 kg is 2400 N, or
    // 0.04 m/s over a 0.02 s step.
    case ForceMode::Acceleration: b.applyCentralForce(ToBt(force * mass_)); break;
    case ForceMode::Impulse: b.applyCentralImpulse(ToBt(force)); break;
    case ForceMode::VelocityChange: b.applyCentralImpulse(ToBt(force * mass_)); break;
    }
    b.activate();
}

void Rigidbody::AddRelativeForce(const Vector3& localForce, ForceMode mode) { AddForce(rotation() * localForce, mode); }

void Rigidbody::AddTorque(const Vector3& torque, ForceMode mode) {
    if (!InWorld() || isKinematic_) return;
    btRigidBody& b = *body_;
    switch (mode) {
    case ForceMode::Force: b.applyTorque(ToBt(torque)); break;
    // Torque is inertia times angular acceleration, so the inertia tensor plays the part mass has
    // in AddForce.
    case ForceMode::Acceleration: b.applyTorque(WorldInertiaTimes(b, ToBt(torque))); break;
    case ForceMode::Impulse: b.applyTorqueImpulse(ToBt(torque)); break;
    case ForceMode::VelocityChange: b.applyTorqueImpulse(WorldInertiaTimes(b, ToBt(torque))); break;
    }
    b.activate();
}

void Rigidbody::AddRelativeTorque(const Vector3& localTorque, ForceMode mode) {
    AddTorque(rotation() * localTorque, mode);
}

void Rigidbody::AddForceAtPosition(const Vector3& force, const Vector3& worldPosition, ForceMode mode) {
    if (!InWorld() || isKinematic_) return;
    btRigidBody& b = *body_;
    // Bullet wants the offset from the centre of mass, in world axes.
    btVector3 rel = ToBt(worldPosition) - b.getCenterOfMassPosition();
    switch (mode) {
    case ForceMode::Force: b.applyForce(ToBt(force), rel); break;
    // Only mass is cancelled; the turning effect still depends on the body's inertia.
    case ForceMode::Acceleration: b.applyForce(ToBt(force * mass_), rel); break;
    case ForceMode::Impulse: b.applyImpulse(ToBt(force), rel); break;
    case ForceMode::VelocityChange: b.applyImpulse(ToBt(force * mass_), rel); break;
    }
    b.activate();
}

// Has no checks and does not wake the body: the caller must know that body_ exists and is awake.
void Rigidbody::ApplyForceAtPoint(const Vector3& force, const Vector3& worldPoint) {
    body_->applyForce(ToBt(force), ToBt(worldPoint) - body_->getCenterOfMassPosition());
}

Vector3 Rigidbody::GetPointVelocity(const Vector3& worldPoint) const {
    // Spinning at 2 rad/s about Y, a point 1.5 m along +X from the centre gains 3 m/s along -Z.
    if (!InWorld()) return velocity_ + glm::cross(angularVelocity_, worldPoint - worldCenterOfMass());
    return FromBt(body_->getVelocityInLocalPoint(ToBt(worldPoint) - body_->getCenterOfMassPosition()));
}

// Only records the target, so a later call before the step replaces it. Position and rotation have
// separate flags and can be set alone.
void Rigidbody::MovePosition(const Vector3& position) {
    movePosition_ = position;
    hasMovePosition_ = true;
}

void Rigidbody::MoveRotation(const Quaternion& rotation) {
    moveRotation_ = glm::normalize(rotation);
    hasMoveRotation_ = true;
}

Vector3 Rigidbody::position() const {
    if (!InWorld()) return transform().position();
    Vector3 p;
    Quaternion q;
    BodyObjectPose(p, q);
    return p;
}

Quaternion Rigidbody::rotation() const {
    if (!InWorld()) return transform().rotation();
    Vector3 p;
    Quaternion q;
    BodyObjectPose(p, q);
    return q;
}

void Rigidbody::setPosition(const Vector3& position) {
    // SyncBody receives no pose, so the transform has to be written before it is called.
    transform().setPosition(position);
    if (InWorld()) world_->SyncBody(*this, true);
}

void Rigidbody::setRotation(const Quaternion& rotation) {
    transform().setRotation(rotation);
    if (InWorld()) world_->SyncBody(*this, true);
}

void Rigidbody::Sleep() {
    if (!InWorld() || isKinematic_) return;
    // Cleared so that the body does not resume its old motion when woken.
    body_->setLinearVelocity(btVector3(0, 0, 0));
    body_->setAngularVelocity(btVector3(0, 0, 0));
    body_->setActivationState(ISLAND_SLEEPING);
}

void Rigidbody::WakeUp() {
    if (InWorld() && !isKinematic_) body_->activate(true);
}

// Kinematic bodies and those outside a world never count as sleeping.
bool Rigidbody::IsSleeping() const { return InWorld() && !isKinematic_ && !body_->isActive(); }

} // namespace engine
