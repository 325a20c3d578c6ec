#pragma once
#include "engine/core/Component.h"
#include "engine/core/Layers.h"
#include "engine/core/Math.h"

#include <cstdint>

namespace engine {

class Collider;
class PhysicsWorld;
class Rigidbody;

// Suspension spring: `spring` in N/m, `damper` in N·s/m, `targetPosition` the rest point along the
// suspension travel (0 fully extended, 1 fully compressed).
struct JointSpring {
    float spring = 35000;
    float damper = 4500;
    float targetPosition = 0.5f;
};

// The wheel's contact with the ground after the last step.
// `force` is the suspension force (N). `forwardSlip` is the longitudinal tyre force over the grip it may use
// (signed, reaching ±1 at the grip limit: wheel spin or lock); `sidewaysSlip` is the slip angle in radians
// (signed, positive when the contact slides towards the wheel's right).
struct WheelHit {
    Vector3 point{0};
    Vector3 normal{0};
    Vector3 forwardDir{0};
    Vector3 sidewaysDir{0};
    float force = 0;
    float forwardSlip = 0;
    float sidewaysSlip = 0;
    Collider* collider = nullptr;
};

// A ray-cast wheel on a child object of a car whose Rigidbody is on an ancestor (or the same object).
// Each fixed step, before the physics step, it casts a ray along the object's -up from the top of the
// suspension (`center`, where the wheel centre sits when fully compressed) over suspensionDistance + radius,
// ignoring the car's own colliders and triggers, and pushes the body at the contact point:
//  - suspension: the sprung weight (the body's mass shared by its wheels) plus spring and damper about
//    targetPosition, never pulling; so the car rests at targetPosition whatever the spring stiffness;
//  - drive: motorTorque / radius along the wheel's forward projected on the ground;
//  - brake: brakeTorque / radius against the rolling direction, never reversing it;
//  - side grip: the force that stops the sideways slide of this wheel's share of the mass within the step;
//  drive/brake and side forces are each limited to stiffness × suspension force.
// rpm follows the ground speed along the wheel's forward while grounded and spins freely from the torques
// while airborne.
class WheelCollider : public Component {
public:
    ~WheelCollider() override;

    float radius() const { return radius_; }
    void setRadius(float radius) { radius_ = radius > 0.001f ? radius : 0.001f; }
    float suspensionDistance() const { return suspensionDistance_; }
    void setSuspensionDistance(float distance) { suspensionDistance_ = distance > 0 ? distance : 0; }
    // Local position of the suspension top (wheel centre at full compression).
    const Vector3& center() const { return center_; }
    void setCenter(const Vector3& center) { center_ = center; }
    const JointSpring& suspensionSpring() const { return spring_; }
    void setSuspensionSpring(const JointSpring& spring) { spring_ = spring; }
    // Wheel mass (kg): its inertia for free spin in the air.
    float mass() const { return mass_; }
    void setMass(float mass) { mass_ = mass > 0.01f ? mass : 0.01f; }
    float wheelDampingRate() const { return dampingRate_; }
    void setWheelDampingRate(float rate) { dampingRate_ = rate > 0 ? rate : 0; }
    // N·m; positive drives forward.
    float motorTorque() const { return motorTorque_; }
    void setMotorTorque(float torque) { motorTorque_ = torque; }
    // N·m, >= 0.
    float brakeTorque() const { return brakeTorque_; }
    void setBrakeTorque(float torque) { brakeTorque_ = torque > 0 ? torque : 0; }
    // Degrees about the wheel's up; positive turns right.
    float steerAngle() const { return steerAngle_; }
    void setSteerAngle(float degrees) { steerAngle_ = degrees; }
    // Grip multipliers of the tyre (friction coefficient against the suspension force).
    float forwardStiffness() const { return forwardStiffness_; }
    void setForwardStiffness(float stiffness) { forwardStiffness_ = stiffness > 0 ? stiffness : 0; }
    float sidewaysStiffness() const { return sidewaysStiffness_; }
    void setSidewaysStiffness(float stiffness) { sidewaysStiffness_ = stiffness > 0 ? stiffness : 0; }
    // Layers the suspension ray sees (the wheel's layer collision matrix applies on top).
    std::uint32_t layerMask() const { return layerMask_; }
    void setLayerMask(std::uint32_t mask) { layerMask_ = mask; }

    float rpm() const { return rpm_; }
    bool isGrounded() const { return grounded_; }
    // Share of the body's mass this wheel carries (kg); 0 before the first step.
    float sprungMass() const { return sprungMass_; }
    // Fraction of the suspension travel in use (0 fully extended, 1 fully compressed).
    float compression() const;
    Rigidbody* attachedRigidbody() const;
    // False (hit untouched) while airborne.
    bool GetGroundHit(WheelHit& hit) const;
    // Where the wheel's visual belongs: centre on the suspension, rotation with steering and spin.
    void GetWorldPose(Vector3& position, Quaternion& rotation) const;

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class PhysicsWorld;
    // One fixed step, before the Bullet step. `body` is the registered body carrying this wheel (or null).
    void Simulate(PhysicsWorld& world, Rigidbody* body, float dt);

    float radius_ = 0.5f;
    float suspensionDistance_ = 0.3f;
    Vector3 center_{0};
    JointSpring spring_;
    float mass_ = 20;
    float dampingRate_ = 0.25f;
    float motorTorque_ = 0;
    float brakeTorque_ = 0;
    float steerAngle_ = 0;
    float forwardStiffness_ = 1;
    float sidewaysStiffness_ = 1;
    std::uint32_t layerMask_ = Layers::DefaultRaycastMask;

    PhysicsWorld* world_ = nullptr;
    int worldIndex_ = -1;
    bool grounded_ = false;
    float rpm_ = 0;
    float spinDegrees_ = 0;
    float extension_ = 0; // wheel centre below the suspension top, 0..suspensionDistance
    float sprungMass_ = 0;
    WheelHit hit_;
};

} // namespace engine
