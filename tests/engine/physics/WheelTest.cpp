// The ray-cast wheel on a 1200 kg car: ride height, drive, brakes, steering, own colliders and layers.
#include "PhysicsTestSupport.h"

#include <cmath>

using namespace engine;
using namespace physics_test;

namespace {

// Builds a four-wheel car, steps the physics and compares what the body and its wheels report with
// figures worked out by hand. Each test calls BuildCar first, because it fills the car, body and
// wheels members that the rest of the test uses. It then sets torque, brake or steering on the
// wheels and advances time with Run, whose 100 steps make 2 s.
constexpr float kRadius = 0.35f;

class WheelTest : public PhysicsFixture {
protected:
    // Suspension tops at the car's origin height, 0.3 m of travel resting half way: the wheel centres sit
    // 0.15 m below the origin and the tyres touch 0.5 m below it.
    void BuildCar(const Vector3& at, bool skirt = false) {
        car = Object("car", at);
        body = AddBody(car, 1200);
        GameObject* hull = Object("hull", Vector3(0, 0.45f, 0), &car->transform());
        AddBox(hull, Vector3(1.8f, 0.6f, 4.2f));
        if (skirt) {
            // Right where the suspension rays start: they must pass through the car's own parts.
            GameObject* s = Object("skirt", Vector3(0, -0.2f, 0), &car->transform());
            AddBox(s, Vector3(2.0f, 0.1f, 4.4f));
        }
        // The order is relied on by index: 0 and 1 are the front pair that steers, 2 and 3 the
        // rear pair that Rear drives. Forward is +z and right is +x.
        const Vector3 spots[4] = {{-0.8f, 0, 1.4f}, {0.8f, 0, 1.4f}, {-0.8f, 0, -1.4f}, {0.8f, 0, -1.4f}};
        const char* names[4] = {"FL", "FR", "RL", "RR"};
        for (int i = 0; i < 4; ++i) {
            GameObject* w = Object(names[i], spots[i], &car->transform());
            wheels[i] = w->AddComponent<WheelCollider>();
            wheels[i]->setRadius(kRadius);
            wheels[i]->setSuspensionDistance(0.3f);
        }
    }
    // The torque is set on each rear wheel, not shared between them, so Rear(600) puts 1200 N·m on
    // the car.
    void Rear(float motor) {
        wheels[2]->setMotorTorque(motor);
        wheels[3]->setMotorTorque(motor);
    }
    // Signed speed along the car's own forward axis: negative when it rolls back, and blind to
    // sideways motion.
    float Speed() const { return glm::dot(body->velocity(), car->transform().forward()); }

    GameObject* car = nullptr;
    Rigidbody* body = nullptr;
    WheelCollider* wheels[4] = {};
};

TEST_F(WheelTest, CarSettlesAtItsRideHeightAndStaysStill) {
    GameObject* ground = Ground();
    BuildCar(Vector3(0, 0.8f, 0));
    Run(150);
    float maxSpeed = 0, maxSpin = 0;
    // Speed and spin are sampled after each of 50 more steps, since a car still bouncing could
    // pass through zero speed at a single sample.
    for (int i = 0; i < 50; ++i) {
        Run(1);
        maxSpeed = std::max(maxSpeed, glm::length(body->velocity()));
        maxSpin = std::max(maxSpin, glm::length(body->angularVelocity()));
    }
    EXPECT_NEAR(car->transform().position().y, 0.5f, 0.02f);
    EXPECT_LT(maxSpeed, 0.02f);
    EXPECT_LT(maxSpin, 0.02f);
    EXPECT_NEAR(math::Angle(car->transform().rotation(), math::Identity()), 0, 0.5f);
    for (WheelCollider* w : wheels) {
        EXPECT_TRUE(w->isGrounded());
        EXPECT_EQ(w->attachedRigidbody(), body);
        // A quarter of 1200 kg rests on each wheel, 300 kg, and its ground force is then 300 ×
        // 9.81 = 2943 N.
        EXPECT_NEAR(w->sprungMass(), 300, 1e-3f);
        EXPECT_NEAR(w->compression(), 0.5f, 0.08f);
        WheelHit hit;
        ASSERT_TRUE(w->GetGroundHit(hit));
        EXPECT_EQ(hit.collider, ground->GetComponent<Collider>());
        EXPECT_NEAR(hit.force, 300 * 9.81f, 150);
        EXPECT_TRUE(Near(hit.normal, Vector3(0, 1, 0), 1e-4f));
        EXPECT_NEAR(w->rpm(), 0, 1);
        Vector3 p;
        Quaternion q;
        w->GetWorldPose(p, q);
        EXPECT_NEAR(p.y, kRadius, 0.03f) << "the tyre touches the ground";
    }
}

TEST_F(WheelTest, MotorTorqueDrivesForwardAndRpmFollowsTheSpeed) {
    Ground();
    BuildCar(Vector3(0, 0.55f, -5));
    Run(50);
    Rear(600);
    Run(100);
    // 3429 N on 1200 kg for 2 s would give 5.7 m/s; the bounds leave room for losses on the way.
    const float v = Speed();
    // 2 × 600 N·m / 0.35 m on 1200 kg: 2.9 m/s² for 2 s.
    EXPECT_GT(v, 4.5f);
    EXPECT_LT(v, 6.5f);
    EXPECT_LT(std::abs(body->velocity().x), 0.05f) << "straight ahead";
    // One turn covers 2π × 0.35 = 2.2 m, so 5.7 m/s would be about 156 rpm.
    const float expectedRpm = v / (2 * 3.14159265f * kRadius) * 60;
    for (WheelCollider* w : wheels) {
        EXPECT_TRUE(w->isGrounded());
        EXPECT_NEAR(w->rpm(), expectedRpm, expectedRpm * 0.03f);
    }
    WheelHit hit;
    ASSERT_TRUE(wheels[2]->GetGroundHit(hit));
    EXPECT_GT(hit.forwardSlip, 0.f);
    EXPECT_LT(hit.forwardSlip, 1.f) << "600 N·m is within the tyre's grip";
    EXPECT_NEAR(car->transform().position().y, 0.5f, 0.05f);
}

TEST_F(WheelTest, BrakesStopTheCarWithoutReversingIt) {
    Ground();
    BuildCar(Vector3(0, 0.55f, -8));
    Run(30);
    Rear(900);
    Run(100);
    // The car must really be moving here, or the checks on stopping would pass for one that never
    // left.
    ASSERT_GT(Speed(), 5.f);
    Rear(0);
    for (WheelCollider* w : wheels) w->setBrakeTorque(3000);
    // The body pitches forward and rocks back as it stops; the tyres themselves must never roll back.
    float furthest = -1e9f, slowestWheel = 1e9f;
    for (int i = 0; i < 100; ++i) {
        Run(1);
        furthest = std::max(furthest, car->transform().position().z);
        // The minimum over all four wheels and all steps, because a short roll backwards would no
        // longer show in the final state.
        for (WheelCollider* w : wheels) slowestWheel = std::min(slowestWheel, w->rpm());
    }
    EXPECT_GT(slowestWheel, -3.f) << "rpm -3 is 0.1 m/s backwards";
    EXPECT_GT(car->transform().position().z, furthest - 0.05f) << "only the rocking of the body";
    EXPECT_LT(std::abs(Speed()), 0.05f);
    for (WheelCollider* w : wheels) EXPECT_NEAR(w->rpm(), 0, 2);
}

TEST_F(WheelTest, SteeringRightTurnsTheCarRight) {
    Ground();
    BuildCar(Vector3(0, 0.55f, -8));
    Run(30);
    wheels[0]->setSteerAngle(15);
    wheels[1]->setSteerAngle(15);
    Rear(500);
    Run(100);
    EXPECT_GT(car->transform().position().x, 0.3f);
    // A small turn to the left would read either below zero or just under 360, and both lie
    // outside the 5 to 120 accepted here.
    float heading = car->transform().eulerAngles().y;
    EXPECT_GT(heading, 5.f);
    EXPECT_LT(heading, 120.f);
    Vector3 p;
    Quaternion q;
    wheels[0]->GetWorldPose(p, q);
    // The wheel's axle (its x axis, untouched by the spin) is turned 15° from the car's.
    EXPECT_NEAR(math::AngleBetween(q * Vector3(1, 0, 0), car->transform().right()), 15, 0.5f);
    // The angle check above has no sign and would pass for a left turn too. Turning right by 15°
    // gives the axle a forward part of -sin 15° = -0.26.
    EXPECT_LT(glm::dot(q * Vector3(1, 0, 0), car->transform().forward()), 0.f)
        << "turned right: the axle's outer end swings back";
}

TEST_F(WheelTest, SuspensionRaysIgnoreTheCarsOwnColliders) {
    Ground();
    BuildCar(Vector3(0, 0.8f, 0), true);
    Run(150);
    EXPECT_NEAR(car->transform().position().y, 0.5f, 0.02f);
    for (WheelCollider* w : wheels) {
        WheelHit hit;
        ASSERT_TRUE(w->GetGroundHit(hit));
        EXPECT_EQ(hit.collider->gameObject().name(), "ground");
    }
}

struct LayerCase {
    const char* name;
    void (*setUp)(WheelCollider* w, GameObject* ground);
};

class WheelLayerTest : public WheelTest, public ::testing::WithParamInterface<LayerCase> {};

TEST_P(WheelLayerTest, GroundOutsideTheWheelsLayersIsNotFelt) {
    GameObject* ground = Ground();
    ground->setLayer(8);
    BuildCar(Vector3(0, 0.8f, 0));
    for (WheelCollider* w : wheels) GetParam().setUp(w, ground);
    Run(100);
    for (WheelCollider* w : wheels) EXPECT_FALSE(w->isGrounded());
    // The car sits on its hull instead (hull bottom 0.15 above the origin).
    EXPECT_NEAR(car->transform().position().y, -0.15f, 0.03f);
}

INSTANTIATE_TEST_SUITE_P(
    Wheel, WheelLayerTest,
    ::testing::Values(LayerCase{"LayerMask", [](WheelCollider* w, GameObject*) { w->setLayerMask(~Layers::Mask(8)); }},
                      LayerCase{"LayerMatrix",
                                [](WheelCollider* w, GameObject*) {
                                    // Only the wheel objects move to layer 9. The hull is an
                                    // object of its own and keeps its layer, so it still lands on
                                    // the ground.
                                    w->gameObject().setLayer(9);
                                    Physics::IgnoreLayerCollision(8, 9, true);
                                }}),
    [](const auto& shown) { return std::string(shown.param.name); });

TEST_F(WheelTest, AirborneWheelsSpinUpFromTheMotorAndStopOnTheBrake) {
    BuildCar(Vector3(0, 20, 0));
    body->setUseGravity(false);
    wheels[2]->setMotorTorque(50);
    Run(25);
    float spun = wheels[2]->rpm();
    EXPECT_GT(spun, 100.f);
    EXPECT_NEAR(wheels[3]->rpm(), 0, 1e-3f);
    Run(25);
    EXPECT_GT(wheels[2]->rpm(), spun);
    // The motor goes off before the brake goes on; the brake must then hold the wheel at zero, not
    // push it into reverse spin.
    wheels[2]->setMotorTorque(0);
    wheels[2]->setBrakeTorque(200);
    Run(25);
    EXPECT_NEAR(wheels[2]->rpm(), 0, 1e-3f);
    EXPECT_FALSE(wheels[2]->isGrounded());
    EXPECT_NEAR(wheels[2]->compression(), 0, 1e-6f) << "hangs fully extended";
}

} // namespace
