/*
 * Simulates a car wheel as one downward ray per fixed step. Simulate turns the hit distance into a
 * suspension extension, derives suspension, drive, brake and side forces from it, and applies
 * their sum to the body at the contact point. The extension, rpm and contact it stores are what
 * compression, GetGroundHit and GetWorldPose report until the next step. Enabling, disabling and
 * destruction only join or leave the PhysicsWorld, and world_ is tested before leaving.
 */
#include "engine/physics/WheelCollider.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/BulletConvert.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RaycastHit.h"
#include "engine/physics/Rigidbody.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
constexpr float kTwoPi = 6.28318530718f;
}

WheelCollider::~WheelCollider() {
    if (world_) world_->RemoveWheel(*this);
}

void WheelCollider::OnEnable() {
    // Starts at full droop, so compression reads 0 until a step has measured the ground.
    extension_ = suspensionDistance_;
    PhysicsWorld* world = PhysicsWorld::Current();
    if (!world) {
        Log::Error("WheelCollider on '" + gameObject().name() + "' has no physics world to join");
        return;
    }
    world->AddWheel(*this);
}

void WheelCollider::OnDisable() {
    if (world_) world_->RemoveWheel(*this);
    grounded_ = false;
}

float WheelCollider::compression() const {
    // An extension of 0.12 over a travel of 0.3 gives 0.6. The clamp matters when the travel was
    // shortened after the last step, as extension_ may then exceed it.
    return suspensionDistance_ > 0 ? std::clamp(1.f - extension_ / suspensionDistance_, 0.f, 1.f) : 0.f;
}

Rigidbody* WheelCollider::attachedRigidbody() const { return world_ ? world_->NearestBody(gameObject()) : nullptr; }

bool WheelCollider::GetGroundHit(WheelHit& hit) const {
    if (!grounded_) return false;
    hit = hit_;
    return true;
}

void WheelCollider::GetWorldPose(Vector3& position, Quaternion& rotation) const {
    const Transform& t = transform();
    const Vector3 up = t.up();
    position = t.TransformPoint(center_) - up * extension_;
    // Applies right to left: spin about the wheel's own x axis, then the object's rotation, then
    // steering about the world-space up.
    rotation = glm::normalize(math::AngleAxis(steerAngle_, up) * t.rotation() *
                              math::AngleAxis(spinDegrees_, Vector3(1, 0, 0)));
}

// dt must be above zero, because the brake and side force limits divide by it.
void WheelCollider::Simulate(PhysicsWorld& world, Rigidbody* body, float dt) {
    const Transform& t = transform();
    const Vector3 up = t.up();
    const Vector3 top = t.TransformPoint(center_);
    const Vector3 forward = math::AngleAxis(steerAngle_, up) * t.forward();
    const float travel = suspensionDistance_;
    const std::uint32_t mask = layerMask_ & world.CollisionMask(gameObject().layer());

    RaycastHit ground;
    bool found = false;
    world.Cast(top, -up, travel + radius_, mask, false, body, &ground, nullptr, found);
    sprungMass_ = body && body->wheelCount_ > 0 ? body->mass_ / static_cast<float>(body->wheelCount_) : 0.f;
    // Without a dynamic body no force is applied, but contact, extension and rpm are still updated
    // below.
    const bool drivesBody = body && !body->isKinematic_ && body->InWorld();

    if (!found) {
        grounded_ = false;
        extension_ = travel;
        hit_ = WheelHit{};
        // In the air the wheel spins up from the motor and slows from brake and bearing damping.
        const float inertia = 0.5f * mass_ * radius_ * radius_;
        float omega = rpm_ * kTwoPi / 60.f;
        omega += motorTorque_ / inertia * dt;
        const float slow = (brakeTorque_ + dampingRate_ * std::abs(omega)) / inertia * dt;
        // Stops at zero instead of reversing: with slow at 3, an omega of -5 becomes -2 and an
        // omega of 2 becomes 0.
        omega = std::abs(omega) <= slow ? 0.f : omega - std::copysign(slow, omega);
        rpm_ = omega * 60.f / kTwoPi;
    } else {
        grounded_ = true;
        // With radius 0.5, a hit at 0.65 gives 0.15; a hit nearer than the radius counts as fully
        // compressed.
        extension_ = std::clamp(ground.distance - radius_, 0.f, travel);
        const float compression = travel - extension_;
        const Vector3 n = ground.normal;
        Vector3 fwd = forward - n * glm::dot(forward, n);
        // If forward points almost straight along the normal, the projection is too short to
        // normalise, so the unprojected direction is used.
        fwd = glm::length(fwd) > 1e-4f ? glm::normalize(fwd) : forward;
        const Vector3 side = glm::normalize(glm::cross(n, fwd));
        // Speeds are measured relative to the ground, so a car at rest on a moving platform has no
        // slip.
        const Vector3 groundVelocity = ground.rigidbody ? ground.rigidbody->GetPointVelocity(ground.point) : Vector3(0);
        const Vector3 v = (body ? body->GetPointVelocity(ground.point) : Vector3(0)) - groundVelocity;
        const float vLong = glm::dot(v, fwd);
        const float vLat = glm::dot(v, side);

        float load = 0;
        float forwardSlip = 0;
        if (drivesBody) {
            // The sprung weight holds the car at targetPosition; spring and damper act about that point.
            const float weight = body->useGravity_ ? sprungMass_ * std::max(0.f, glm::dot(-world.gravity(), up)) : 0.f;
            const float compressionSpeed = -glm::dot(v, up);
            // At the target compression with no vertical speed, load equals weight. With the
            // default spring, 0.02 m further in adds 700 N.
            load = std::max(0.f, weight + spring_.spring * (compression - spring_.targetPosition * travel) +
                                     spring_.damper * compressionSpeed);

            const float grip = forwardStiffness_ * load;
            const float drive = motorTorque_ / radius_;
            // Braking stops the wheel's share of the mass at most, never drives it backwards.
            const float stop = std::abs(vLong) * sprungMass_ / dt;
            // At 0.1 m/s with 300 kg and a 0.02 s step, stop is 1500 N, so a 2000 N brake is cut
            // to 1500 N.
            const float brake = -std::copysign(std::min(brakeTorque_ / radius_, stop), vLong);
            const float wanted = drive + brake;
            const float longForce = std::clamp(wanted, -grip, grip);
            // Slip uses the demand before clamping, so 3000 N wanted over 4000 N of grip reads
            // 0.75. Without grip, any demand counts as full slip.
            if (grip > 0)
                forwardSlip = std::clamp(wanted / grip, -1.f, 1.f);
            else if (wanted != 0)
                forwardSlip = std::copysign(1.f, wanted);

            // Side grip cancels this wheel's share of the sideways slide within the step, up to the tyre's grip.
            const float sideGrip = sidewaysStiffness_ * load;
            const float latForce = std::clamp(-vLat * sprungMass_ / dt, -sideGrip, sideGrip);

            body->ApplyForceAtPoint(up * load + fwd * longForce + side * latForce, ground.point);
            if (motorTorque_ != 0) body->WakeUp();
        }
        // Taken from ground speed, not torque, so wheel spin or lock shows only in forwardSlip. At
        // 10 m/s and radius 0.5 this is about 191 rpm.
        rpm_ = vLong / (kTwoPi * radius_) * 60.f;
        hit_.point = ground.point;
        hit_.normal = n;
        hit_.forwardDir = fwd;
        hit_.sidewaysDir = side;
        hit_.force = load;
        hit_.forwardSlip = forwardSlip;
        // The 0.5 floor keeps the angle small near standstill, where a tiny sideways drift would
        // otherwise read as 90 degrees.
        hit_.sidewaysSlip = std::atan2(vLat, std::max(std::abs(vLong), 0.5f));
        hit_.collider = ground.collider;
    }
    // One rpm is 360 degrees per 60 seconds, hence the factor 6.
    spinDegrees_ = math::WrapDegrees(spinDegrees_ + rpm_ * 6.f * dt);
}

} // namespace engine
