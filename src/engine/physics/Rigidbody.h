#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"

#include <cstdint>
#include <memory>
#include <vector>

class btRigidBody;
class btCompoundShape;

namespace engine {

class Collider;
class PhysicsWorld;

enum class ForceMode {
    Force,         // newtons, over the step (mass matters)
    Acceleration,  // m/s², over the step (mass ignored)
    Impulse,       // N·s, at once (mass matters)
    VelocityChange // m/s, at once (mass ignored)
};

enum class CollisionDetectionMode { Discrete, Continuous };

// Bit flags for Rigidbody::setConstraints, combinable with |.
struct RigidbodyConstraints {
    static constexpr std::uint32_t None = 0;
    static constexpr std::uint32_t FreezePositionX = 1u << 1;
    static constexpr std::uint32_t FreezePositionY = 1u << 2;
    static constexpr std::uint32_t FreezePositionZ = 1u << 3;
    static constexpr std::uint32_t FreezeRotationX = 1u << 4;
    static constexpr std::uint32_t FreezeRotationY = 1u << 5;
    static constexpr std::uint32_t FreezeRotationZ = 1u << 6;
    static constexpr std::uint32_t FreezePosition = FreezePositionX | FreezePositionY | FreezePositionZ;
    static constexpr std::uint32_t FreezeRotation = FreezeRotationX | FreezeRotationY | FreezeRotationZ;
    static constexpr std::uint32_t FreezeAll = FreezePosition | FreezeRotation;
};

// A simulated body made of the colliders on its object and on its children (those without a nearer
// Rigidbody). Dynamic bodies are moved by the simulation and write their pose to the transform after each
// step; setting the transform of a dynamic body teleports it. Kinematic bodies follow their transform (or
// MovePosition/MoveRotation) and push dynamic bodies; they also report contacts and triggers with static
// and other kinematic colliders. Adding this component makes the object's static colliders part of the
// body; removing it makes them static again.
//
// Units: kilograms, metres, seconds; angular velocity in radians per second.
// Drag: each step velocity *= 1 / (1 + drag * dt) (the same for angularDrag), mapped onto Bullet's damping.
// Values set while the object is inactive are kept and used when it becomes active.
class Rigidbody : public Component {
public:
    Rigidbody();
    ~Rigidbody() override;

    float mass() const { return mass_; }
    void setMass(float mass);
    Vector3 velocity() const;
    void setVelocity(const Vector3& velocity);
    Vector3 angularVelocity() const;
    void setAngularVelocity(const Vector3& radiansPerSecond);
    float drag() const { return drag_; }
    void setDrag(float drag);
    float angularDrag() const { return angularDrag_; }
    void setAngularDrag(float drag);
    bool useGravity() const { return useGravity_; }
    void setUseGravity(bool use);
    bool isKinematic() const { return isKinematic_; }
    void setIsKinematic(bool kinematic);
    // Local to the object. Computed from the colliders (volume weighted) until set; ResetCenterOfMass
    // goes back to the computed one.
    Vector3 centerOfMass() const { return centerOfMass_; }
    void setCenterOfMass(const Vector3& local);
    void ResetCenterOfMass();
    Vector3 worldCenterOfMass() const;
    // Diagonal of the inertia tensor about the centre of mass (kg·m²), from the colliders' bounds.
    Vector3 inertiaTensor() const;
    CollisionDetectionMode collisionDetectionMode() const { return detection_; }
    void setCollisionDetectionMode(CollisionDetectionMode mode);
    std::uint32_t constraints() const { return constraints_; }
    void setConstraints(std::uint32_t constraints);
    bool freezeRotation() const;
    void setFreezeRotation(bool freeze);

    // Forces are ignored by kinematic bodies. They wake the body.
    void AddForce(const Vector3& force, ForceMode mode = ForceMode::Force);
    void AddRelativeForce(const Vector3& localForce, ForceMode mode = ForceMode::Force);
    void AddTorque(const Vector3& torque, ForceMode mode = ForceMode::Force);
    void AddRelativeTorque(const Vector3& localTorque, ForceMode mode = ForceMode::Force);
    void AddForceAtPosition(const Vector3& force, const Vector3& worldPosition, ForceMode mode = ForceMode::Force);
    // Velocity of a world point moving with the body.
    Vector3 GetPointVelocity(const Vector3& worldPoint) const;

    // Kinematic: moves there during the next step (pushing what is in the way) and the transform follows.
    // Dynamic: teleports at the next step, keeping the velocity.
    void MovePosition(const Vector3& position);
    void MoveRotation(const Quaternion& rotation);
    // Pose as the simulation knows it (the object's pose, not the centre of mass). Setting teleports (a
    // kinematic body gets no velocity from it; moving its transform more than 10 m in a step does the same).
    Vector3 position() const;
    void setPosition(const Vector3& position);
    Quaternion rotation() const;
    void setRotation(const Quaternion& rotation);

    void Sleep();
    void WakeUp();
    bool IsSleeping() const;

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    friend class PhysicsWorld;
    friend class ContactTracker;
    friend class WheelCollider;

    bool InWorld() const { return world_ && body_; }
    // Pose of the object frame (centre of mass offset removed) from the Bullet body.
    void BodyObjectPose(Vector3& position, Quaternion& rotation) const;
    void ApplyMass();
    void ApplyDamping(float dt);
    void ApplyConstraints();
    void ApplyDetectionMode();
    void ApplyForceAtPoint(const Vector3& force, const Vector3& worldPoint);

    float mass_ = 1;
    float drag_ = 0;
    float angularDrag_ = 0.05f;
    bool useGravity_ = true;
    bool isKinematic_ = false;
    bool customCenterOfMass_ = false;
    Vector3 centerOfMass_{0};
    CollisionDetectionMode detection_ = CollisionDetectionMode::Discrete;
    std::uint32_t constraints_ = 0;
    Vector3 velocity_{0}; // kept while not in a world
    Vector3 angularVelocity_{0};

    // Physics world state, owned by PhysicsWorld.
    PhysicsWorld* world_ = nullptr;
    std::unique_ptr<btCompoundShape> compound_;
    std::unique_ptr<btRigidBody> body_;
    std::vector<Collider*> colliders_; // solid ones in the compound and attached triggers
    int worldIndex_ = -1;
    int wheelCount_ = 0;
    std::uint64_t syncedVersion_ = 0;
    int syncedLayer_ = -1;
    float dampingDt_ = 0;
    bool hasMovePosition_ = false;
    bool hasMoveRotation_ = false;
    bool wasActive_ = false;
    Vector3 movePosition_{0};
    Quaternion moveRotation_{1, 0, 0, 0};
    Vector3 preStepVelocity_{0};
    Vector3 preStepAngularVelocity_{0};
    Vector3 preStepCenter_{0};
};

} // namespace engine
