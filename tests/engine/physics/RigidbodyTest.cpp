// Rigidbody behaviour: forces, drag, kinematic switching, adding and removing bodies at run time.
#include "PhysicsTestSupport.h"

#include <cmath>

using namespace engine;
using namespace physics_test;

namespace {

class RigidbodyTest : public PhysicsFixture {
protected:
    // A floating 1 m cube of the given mass, no gravity, no drag.
    Rigidbody* Floater(float mass, const Vector3& at = Vector3(0)) {
        GameObject* go = Object("floater", at);
        AddBox(go, Vector3(1, 1, 1));
        Rigidbody* rb = AddBody(go, mass);
        rb->setUseGravity(false);
        // Only angular drag is cleared. Linear drag keeps its default, and the steady speeds
        // expected in the force test need that to be practically zero.
        rb->setAngularDrag(0);
        return rb;
    }
};

struct ForceCase {
    const char* name;
    ForceMode mode;
    float expectedSpeed; // after one step, for 4 N·(whatever the mode) on 2 kg
};

class RigidbodyForceTest : public RigidbodyTest, public ::testing::WithParamInterface<ForceCase> {};

// The first frame lets the body settle into the world, the second applies the push and the third
// must leave the speed alone. A Force that carried over would show 0.08 instead of 0.04.
TEST_P(RigidbodyForceTest, ForceModesChangeVelocityAsDocumented) {
    Rigidbody* rb = Floater(2);
    Run(1);
    rb->AddForce(Vector3(4, 0, 0), GetParam().mode);
    Run(1);
    EXPECT_NEAR(rb->velocity().x, GetParam().expectedSpeed, 1e-4f);
    Run(1);
    EXPECT_NEAR(rb->velocity().x, GetParam().expectedSpeed, 1e-4f) << "forces last one step only";
}

// For 4 on 2 kg: Force gives 4 / 2 × 0.02 = 0.04 and Impulse 4 / 2 = 2. Acceleration (0.08) and
// VelocityChange (4) leave the mass out.
INSTANTIATE_TEST_SUITE_P(Rigidbody, RigidbodyForceTest,
                         ::testing::Values(ForceCase{"Force", ForceMode::Force, 4.f / 2 * 0.02f},
                                           ForceCase{"Acceleration", ForceMode::Acceleration, 4.f * 0.02f},
                                           ForceCase{"Impulse", ForceMode::Impulse, 4.f / 2},
                                           ForceCase{"VelocityChange", ForceMode::VelocityChange, 4.f}),
                         [](const auto& shown) { return std::string(shown.param.name); });

TEST_F(RigidbodyTest, TorqueAndOffCentreForcesSpinTheBody) {
    Rigidbody* rb = Floater(6);
    Run(1);
    // A 1 m cube of 6 kg has I = 6 (1 + 1) / 12 = 1 about each axis.
    EXPECT_TRUE(Near(rb->inertiaTensor(), Vector3(1), 1e-3f));
    // VelocityChange adds straight to the spin, so inertia does not enter into the expected 2
    // rad/s.
    rb->AddTorque(Vector3(0, 2, 0), ForceMode::VelocityChange);
    Run(1);
    EXPECT_TRUE(Near(rb->angularVelocity(), Vector3(0, 2, 0), 1e-3f));
    // The point 1 m to the right moves at ω × r = (0,2,0) × (1,0,0) = (0,0,-2).
    Vector3 right = rb->worldCenterOfMass() + rb->rotation() * Vector3(1, 0, 0);
    // Subtracting the body's own velocity leaves just the part that comes from spin.
    EXPECT_TRUE(Near(rb->GetPointVelocity(right) - rb->velocity(),
                     glm::cross(rb->angularVelocity(), right - rb->worldCenterOfMass()), 1e-4f));
    EXPECT_NEAR(glm::length(rb->GetPointVelocity(right) - rb->velocity()), 2, 1e-3f);

    // Ten metres away, so it cannot touch the first cube, which is still spinning.
    Rigidbody* other = Floater(6, Vector3(10, 0, 0));
    Run(1);
    other->AddForceAtPosition(Vector3(0, 0, 1), other->worldCenterOfMass() + Vector3(1, 0, 0), ForceMode::Impulse);
    Run(1);
    // Impulse 1 at 1 m: spin (0,-1,0) about y (r × J = (1,0,0) × (0,0,1) = (0,-1,0)), and 1/6 m/s ahead.
    EXPECT_TRUE(Near(other->angularVelocity(), Vector3(0, -1, 0), 1e-3f));
    EXPECT_TRUE(Near(other->velocity(), Vector3(0, 0, 1.f / 6), 1e-4f));
}

TEST_F(RigidbodyTest, DragSlowsByOneOverOnePlusDragTimesDt) {
    Rigidbody* rb = Floater(1);
    rb->setDrag(1);
    rb->setVelocity(Vector3(10, 0, 0));
    Run(1);
    // One step divides the speed by 1 + drag × dt: 10 / 1.02 is about 9.804.
    EXPECT_NEAR(rb->velocity().x, 10 / 1.02f, 1e-3f);
    Run(49);
    // With the step above that makes 50 steps, leaving about 3.715. The exact exponential would
    // give 3.679, outside the tolerance, so this pins the per-step formula.
    EXPECT_NEAR(rb->velocity().x, 10 / std::pow(1.02f, 50.f), 1e-2f);
    rb->setAngularDrag(2);
    rb->setAngularVelocity(Vector3(0, 5, 0));
    Run(1);
    // Angular drag follows the same rule: 5 / (1 + 2 × 0.02) is about 4.808.
    EXPECT_NEAR(rb->angularVelocity().y, 5 / 1.04f, 1e-3f);
}

TEST_F(RigidbodyTest, ValuesSetWhileInactiveApplyOnActivation) {
    GameObject* go = Object("late", Vector3(0));
    go->SetActive(false);
    AddBox(go, Vector3(1, 1, 1));
    Rigidbody* rb = AddBody(go, 3);
    rb->setUseGravity(false);
    rb->setVelocity(Vector3(0, 0, 2));
    // The velocity is already set, but an inactive body must not move.
    Run(5);
    EXPECT_TRUE(Near(go->transform().position(), Vector3(0), 1e-6f));
    go->SetActive(true);
    Run(50);
    // 50 frames are one second, so 2 m/s gives exactly 2 m; the five inactive frames add nothing
    // and the stored velocity is not lost.
    EXPECT_NEAR(go->transform().position().z, 2, 1e-3f);
}

TEST_F(RigidbodyTest, AddingABodyAtRunTimeMakesStaticCollidersFallRemovingStopsThem) {
    Ground();
    GameObject* car = Object("car", Vector3(0, 5, 0));
    AddBox(car, Vector3(2, 1, 4));
    // The roof sits at world y = 5 + 1 = 6 and has no body of its own, so it can only attach to
    // one on the car.
    GameObject* roof = Object("roof", Vector3(0, 1, 0), &car->transform());
    BoxCollider* roofBox = AddBox(roof, Vector3(1.5f, 0.5f, 2));
    Run(10);
    EXPECT_NEAR(car->transform().position().y, 5, 1e-6f) << "static colliders stay put";
    EXPECT_EQ(roofBox->attachedRigidbody(), nullptr);

    Rigidbody* rb = AddBody(car, 1000);
    // Checked before any frame runs: adding the body must take over the colliders of the object
    // and its children at once.
    EXPECT_EQ(roofBox->attachedRigidbody(), rb);
    EXPECT_EQ(car->GetComponent<Collider>()->attachedRigidbody(), rb);
    Run(20);
    float fallen = car->transform().position().y;
    // 20 frames are 0.4 s of falling, enough to drop more than half a metre but too short to reach
    // the ground.
    EXPECT_LT(fallen, 4.5f);
    EXPECT_NEAR(roof->transform().position().y, fallen + 1, 1e-4f) << "the child is part of the body";

    Destroy(rb);
    // One frame passes before the checks, so removal may wait for the frame. The resting height is
    // read after it, as the car may move until then.
    Run(1);
    EXPECT_EQ(roofBox->attachedRigidbody(), nullptr);
    float stopped = car->transform().position().y;
    Run(20);
    EXPECT_NEAR(car->transform().position().y, stopped, 1e-6f);
    // Static again, and solid: a ray and a dropped ball both meet the roof.
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(Vector3(0, 20, 0), Vector3(0, -1, 0), hit));
    // The roof's top is above the car's own box on this line, so it must be the nearest hit, now
    // without a body.
    EXPECT_EQ(hit.collider, roofBox);
    EXPECT_EQ(hit.rigidbody, nullptr);
    GameObject* ball = Object("ball", Vector3(0, 10, 0));
    AddSphere(ball, 0.5f);
    AddBody(ball);
    Run(100);
    // Roof centre 1 above the car, plus half its height 0.25, plus the ball's radius 0.5. The
    // tolerance leaves room for contact settling.
    EXPECT_NEAR(ball->transform().position().y, stopped + 1.25f + 0.5f, 0.03f);
}

TEST_F(RigidbodyTest, CrashingTrafficCarKeepsItsSpeedWhenItBecomesDynamic) {
    Ground();
    GameObject* car = Object("traffic", Vector3(0, 0.5f, 0));
    AddBox(car, Vector3(2, 1, 4));
    Rigidbody* rb = AddBody(car, 1000, true);
    for (int i = 0; i < 10; ++i) {
        // 0.4 m per 0.02 s frame is 20 m/s; ten frames bring the car to z = 4.
        car->transform().Translate(Vector3(0, 0, 0.4f), false); // 20 m/s
        Run(1);
    }
    EXPECT_NEAR(rb->velocity().z, 20, 0.05f) << "a kinematic body's velocity follows its motion";
    rb->setIsKinematic(false);
    Run(1);
    EXPECT_GT(rb->velocity().z, 15.f);
    // One step at full speed would reach 4.4, so passing 4.2 shows the car kept moving, with some
    // allowance for ground friction.
    EXPECT_GT(car->transform().position().z, 4.2f);
    rb->setIsKinematic(true);
    // Read after the switch back, so any leftover speed would show as drift over the next ten
    // frames.
    float z = car->transform().position().z;
    Run(10);
    EXPECT_NEAR(car->transform().position().z, z, 1e-5f) << "kinematic again: only its transform moves it";
}

TEST_F(RigidbodyTest, RecycledKinematicCarDoesNotFlingWhatItLandsBeside) {
    Ground();
    GameObject* crate = Object("crate", Vector3(0, 0.5f, 0));
    AddBox(crate, Vector3(1, 1, 1));
    Rigidbody* crateBody = AddBody(crate, 10);
    GameObject* car = Object("traffic", Vector3(0, 0.6f, -200));
    AddBox(car, Vector3(2, 1, 4));
    Rigidbody* carBody = AddBody(car, 1000, true);
    // Gives the crate a second to settle, so later movement comes from the car.
    Run(50);
    // Put back in the pool 200 m on, just touching the crate: a jump, not a 10 km/s drive.
    car->transform().setPosition(Vector3(0, 0.6f, -2.49f));
    Run(1);
    // Taken as a drive, about 197.5 m in one 0.02 s step would be nearly 10000 m/s, and the crate
    // would be hit at that speed.
    EXPECT_LT(glm::length(carBody->velocity()), 0.1f);
    Run(10);
    EXPECT_LT(glm::length(crateBody->velocity()), 1.f);
    EXPECT_LT(crate->transform().position().z, 0.5f);
    // Driving on from there carries its speed again.
    for (int i = 0; i < 5; ++i) {
        car->transform().Translate(Vector3(0, 0, -0.2f), false);
        Run(1);
    }
    // 0.2 m per frame is 10 m/s, backwards here. The earlier jump must not switch off velocity
    // tracking for ordinary moves.
    EXPECT_NEAR(carBody->velocity().z, -10, 0.05f);
}

TEST_F(RigidbodyTest, KinematicMovePositionMovesTheTransformAfterTheStep) {
    GameObject* go = Object("lift", Vector3(0));
    AddBox(go, Vector3(1, 1, 1));
    Rigidbody* rb = AddBody(go, 1, true);
    Run(1);
    // Sets a target for the next step rather than moving now, so the transform must still read the
    // old pose below.
    rb->MovePosition(Vector3(0, 1, 0));
    rb->MoveRotation(math::Euler(0, 90, 0));
    EXPECT_TRUE(Near(go->transform().position(), Vector3(0), 1e-6f)) << "not before the step";
    Run(1);
    EXPECT_TRUE(Near(go->transform().position(), Vector3(0, 1, 0), 1e-5f));
    EXPECT_NEAR(math::Angle(go->transform().rotation(), math::Euler(0, 90, 0)), 0, 0.01f);
    EXPECT_NEAR(rb->velocity().y, 50, 0.1f) << "1 m in one 0.02 s step";
    EXPECT_TRUE(Near(rb->position(), Vector3(0, 1, 0), 1e-5f));
}

TEST_F(RigidbodyTest, SettingTheTransformOfADynamicBodyTeleportsIt) {
    Rigidbody* rb = Floater(1);
    rb->setVelocity(Vector3(1, 0, 0));
    Run(5);
    rb->transform().setPosition(Vector3(100, 0, 0));
    Run(1);
    // The step after the teleport still adds 1 m/s × 0.02 s = 0.02 m. Unlike a kinematic body, the
    // jump itself must not alter the velocity.
    EXPECT_NEAR(rb->transform().position().x, 100.02f, 1e-4f);
    EXPECT_NEAR(rb->velocity().x, 1, 1e-5f) << "keeps its velocity";
    rb->setPosition(Vector3(0, 7, 0));
    EXPECT_TRUE(Near(rb->position(), Vector3(0, 7, 0), 1e-5f)) << "at once through the body";
}

TEST_F(RigidbodyTest, CentreOfMassFromCollidersOrSet) {
    GameObject* go = Object("dumbbell", Vector3(0, 10, 0));
    // The body comes before its colliders, so each box added to a child afterwards must update the
    // centre of mass, with no frame in between.
    Rigidbody* rb = AddBody(go, 2);
    rb->setUseGravity(false);
    GameObject* big = Object("big", Vector3(2, 0, 0), &go->transform());
    AddBox(big, Vector3(2, 2, 2)); // 8 m³
    GameObject* small = Object("small", Vector3(-2, 0, 0), &go->transform());
    AddBox(small, Vector3(1, 1, 1)); // 1 m³
    // Volume weighted: (8·2 + 1·(-2)) / 9.
    EXPECT_TRUE(Near(rb->centerOfMass(), Vector3(14.f / 9, 0, 0), 1e-4f));
    EXPECT_TRUE(Near(rb->worldCenterOfMass(), Vector3(14.f / 9, 10, 0), 1e-4f));
    // Given in the body's local space: 10 - 0.5 = 9.5 in the world. It overrides the centre worked
    // out from the colliders.
    rb->setCenterOfMass(Vector3(0, -0.5f, 0));
    EXPECT_TRUE(Near(rb->worldCenterOfMass(), Vector3(0, 9.5f, 0), 1e-4f));
    EXPECT_TRUE(Near(go->transform().position(), Vector3(0, 10, 0), 1e-5f)) << "the object stays where it was";
    Run(5);
    // Stepping with a shifted centre must not leak the offset into the object's position.
    EXPECT_TRUE(Near(go->transform().position(), Vector3(0, 10, 0), 1e-4f));
    // Pushing at the centre of mass does not spin it.
    rb->AddForceAtPosition(Vector3(100, 0, 0), rb->worldCenterOfMass());
    Run(1);
    EXPECT_LT(glm::length(rb->angularVelocity()), 1e-4f);
    // Goes back to the centre derived from the colliders, not to the object's origin.
    rb->ResetCenterOfMass();
    EXPECT_TRUE(Near(rb->centerOfMass(), Vector3(14.f / 9, 0, 0), 1e-4f));
}

TEST_F(RigidbodyTest, FrozenRotationAndSleep) {
    Ground();
    GameObject* go = Object("crate", Vector3(0, 3, 0));
    AddBox(go, Vector3(1, 1, 1));
    Rigidbody* rb = AddBody(go, 1);
    rb->setFreezeRotation(true);
    EXPECT_TRUE(rb->freezeRotation());
    // Must have no effect, since rotation is frozen; the angle check after landing also covers any
    // spin from the impact.
    rb->AddTorque(Vector3(0, 10, 0), ForceMode::VelocityChange);
    Run(200);
    EXPECT_NEAR(math::Angle(go->transform().rotation(), math::Identity()), 0, 0.01f);
    // Four seconds are enough to fall, land and come to rest, after which the body must have gone
    // to sleep by itself.
    EXPECT_TRUE(rb->IsSleeping());
    rb->WakeUp();
    EXPECT_FALSE(rb->IsSleeping());
    rb->Sleep();
    EXPECT_TRUE(rb->IsSleeping());
    rb->AddForce(Vector3(0, 100, 0), ForceMode::Impulse);
    // No frame has run since the push, so the waking happens in AddForce itself.
    EXPECT_FALSE(rb->IsSleeping()) << "a push wakes it";
}

} // namespace
