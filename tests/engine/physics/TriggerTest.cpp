// Trigger volumes: who hears enter/stay/exit, and that a trigger never pushes.
#include "PhysicsTestSupport.h"

using namespace engine;
using namespace physics_test;

namespace {

class TriggerTest : public PhysicsFixture {
protected:
    // Moves `go` by its transform along z from `from` to `to` in `steps` frames.
    void Sweep(GameObject* go, float from, float to, int steps) {
        // Both ends are included, so this runs steps + 1 frames, the first at `from`. steps must
        // be above zero, as it is a divisor.
        for (int i = 0; i <= steps; ++i) {
            Vector3 p = go->transform().position();
            // Each frame moves by (to - from) / steps. That stride must stay shorter than the
            // overlap under test, or the object could jump across without ever touching.
            p.z = from + (to - from) * static_cast<float>(i) / static_cast<float>(steps);
            go->transform().setPosition(p);
            Run(1);
        }
    }
};

TEST_F(TriggerTest, KinematicTriggerMovedByTransformPassesThroughADynamicBody) {
    GameObject* ball = Object("ball", Vector3(0, 0, 5));
    AddSphere(ball, 0.5f);
    Rigidbody* ballBody = AddBody(ball);
    // Without gravity the ball stays at z = 5, so any movement would have to come from the gate.
    ballBody->setUseGravity(false);
    Record(ball);
    GameObject* gate = Object("gate", Vector3(0, 0, 0));
    AddBox(gate, Vector3(3, 3, 1), true);
    AddBody(gate, 1, true);
    Record(gate);

    // 0.25 m per frame. Half the gate's depth plus the ball's radius is 1, so they overlap from z
    // = 4 to 6, about eight frames, well above the two stays required below.
    Sweep(gate, 0, 10, 40);
    EXPECT_EQ(journal.Count("ball:TriggerEnter:gate"), 1);
    EXPECT_EQ(journal.Count("gate:TriggerEnter:ball"), 1);
    EXPECT_GT(journal.Count("ball:TriggerStay:gate"), 2);
    EXPECT_EQ(journal.Count("ball:TriggerExit:gate"), 1);
    EXPECT_EQ(journal.Count("gate:TriggerExit:ball"), 1);
    // The prefix covers Enter, Stay and Exit, so none of the solid contact messages may arrive.
    EXPECT_EQ(journal.CountPrefix("ball:Collision"), 0) << "a trigger is not a solid contact";
    EXPECT_TRUE(Near(ball->transform().position(), Vector3(0, 0, 5), 1e-4f)) << "a trigger never pushes";
    EXPECT_TRUE(Near(ballBody->velocity(), Vector3(0), 1e-5f));
}

TEST_F(TriggerTest, KinematicBodyThroughAStaticTrigger) {
    GameObject* zone = Object("zone", Vector3(0, 0, 5));
    AddBox(zone, Vector3(4, 4, 2), true);
    Record(zone);
    GameObject* car = Object("car", Vector3(0, 0, 0));
    AddBox(car, Vector3(1, 1, 2));
    // Neither side is dynamic: the zone has no body and the car is kinematic. The pair must still
    // be reported.
    AddBody(car, 1, true);
    Record(car);

    Sweep(car, 0, 10, 50);
    auto edges = journal.Edges();
    // An exact comparison: it fixes the order, with the zone told first on both edges, and rules
    // out repeats and collision messages.
    EXPECT_EQ(edges, (std::vector<std::string>{"zone:TriggerEnter:car", "car:TriggerEnter:zone", "zone:TriggerExit:car",
                                               "car:TriggerExit:zone"}));
    // Overlapping from z = 3 to z = 7 (2 m halves of both): about 20 frames of stay.
    EXPECT_NEAR(journal.Count("car:TriggerStay:zone"), 20, 3);
}

TEST_F(TriggerTest, NothingWithoutARigidbodyOnEitherSide) {
    GameObject* zone = Object("zone", Vector3(0, 0, 5));
    AddBox(zone, Vector3(4, 4, 2), true);
    Record(zone);
    GameObject* block = Object("block", Vector3(0, 0, 0));
    AddBox(block, Vector3(1, 1, 1));
    Record(block);
    // Starts where the block starts and later sweeps to where the block ended, so trigger against
    // solid and trigger against trigger are both tried without a body.
    GameObject* otherZone = Object("otherZone", Vector3(0, 0, 0));
    AddBox(otherZone, Vector3(1, 1, 1), true);
    Record(otherZone);

    Sweep(block, 0, 10, 20);
    Sweep(otherZone, 0, 10, 20);
    // The first line is read only if the check fails, when the list cannot be empty.
    EXPECT_TRUE(journal.lines.empty()) << journal.lines.front();
}

TEST_F(TriggerTest, DynamicBodyFallsThroughAStaticTrigger) {
    GameObject* zone = Object("zone", Vector3(0, 5, 0));
    AddBox(zone, Vector3(4, 1, 4), true);
    Record(zone);
    GameObject* ball = Object("ball", Vector3(0, 8, 0));
    AddSphere(ball, 0.5f);
    AddBody(ball);
    Record(ball);
    // 1.8 s of falling, enough to drop from 8 through the zone between 4.5 and 5.5 and on below
    // zero; there is no ground.
    Run(90);
    EXPECT_EQ(journal.Edges(), (std::vector<std::string>{"zone:TriggerEnter:ball", "ball:TriggerEnter:zone",
                                                         "zone:TriggerExit:ball", "ball:TriggerExit:zone"}));
    EXPECT_LT(ball->transform().position().y, 0.f) << "fell through: the trigger holds nothing up";
}

TEST_F(TriggerTest, TriggerOnAChildOfABodyTellsTheChildAndTheBodyButNotItself) {
    GameObject* car = Object("car", Vector3(0, 0, 0));
    AddBox(car, Vector3(1, 1, 2));
    Rigidbody* rb = AddBody(car, 1, true);
    GameObject* sensor = Object("sensor", Vector3(0, 0, 2), &car->transform());
    Collider* sensorBox = AddBox(sensor, Vector3(2, 2, 2), true);
    EXPECT_EQ(sensorBox->attachedRigidbody(), rb);
    Record(car);
    Record(sensor);
    GameObject* cone = Object("cone", Vector3(0, 0, 8));
    AddBox(cone, Vector3(0.5f, 0.5f, 0.5f));
    Record(cone);

    Run(3);
    EXPECT_TRUE(journal.lines.empty()) << "the sensor overlaps its own body's box and says nothing";
    // At z = 5 the sensor reaches 5 + 3 = 8, past the cone's near face at 7.75, while the car's
    // own box ends at 6.
    Sweep(car, 0, 5, 20);
    EXPECT_EQ(journal.Count("sensor:TriggerEnter:cone"), 1);
    // The car holds the body the sensor belongs to, so it hears the message as well.
    EXPECT_EQ(journal.Count("car:TriggerEnter:cone"), 1);
    // The cone is told of the collider's own object, the sensor, not of the car carrying it.
    EXPECT_EQ(journal.Count("cone:TriggerEnter:sensor"), 1);
    EXPECT_EQ(journal.CountPrefix("car:CollisionEnter"), 0) << "the car's own box stops short of the cone";
}

TEST_F(TriggerTest, IgnoredLayersNeverTrigger) {
    physics.IgnoreLayerCollision(10, 11, true);
    GameObject* zone = Object("zone", Vector3(0, 0, 5));
    AddBox(zone, Vector3(4, 4, 2), true);
    zone->setLayer(10);
    Record(zone);
    GameObject* car = Object("car", Vector3(0, 0, 0));
    AddBox(car, Vector3(1, 1, 2));
    AddBody(car, 1, true);
    car->setLayer(11);
    Record(car);
    // The zone and car have the same sizes and path as in the static trigger test, which does
    // report contacts, so the silence here comes from the layer rule.
    Sweep(car, 0, 10, 30);
    EXPECT_TRUE(journal.lines.empty());
}

TEST_F(TriggerTest, DeactivatingInsideSendsExitToTheOtherSide) {
    GameObject* zone = Object("zone", Vector3(0, 0, 0));
    AddBox(zone, Vector3(4, 4, 4), true);
    Record(zone);
    GameObject* car = Object("car", Vector3(0, 0, 0));
    AddBox(car, Vector3(1, 1, 1));
    AddBody(car, 1, true);
    Record(car);
    Run(3);
    ASSERT_EQ(journal.Count("zone:TriggerEnter:car"), 1);
    car->SetActive(false);
    // No frame runs after SetActive, so the exit must be sent from within that call.
    EXPECT_EQ(journal.Count("zone:TriggerExit:car"), 1) << "at once, outside a dispatch";
    EXPECT_EQ(journal.Count("car:TriggerExit:zone"), 0) << "an inactive object hears nothing";
    Run(3);
    car->SetActive(true);
    Run(2);
    // The count is for the whole test: one enter from the start and one more because reactivating
    // inside the zone counts as entering again.
    EXPECT_EQ(journal.Count("zone:TriggerEnter:car"), 2);
}

TEST_F(TriggerTest, FlippingIsTriggerWhileTouchingEndsOneKindAndStartsTheOther) {
    GameObject* zone = Object("zone", Vector3(0, 0, 0));
    BoxCollider* box = AddBox(zone, Vector3(4, 4, 4), true);
    Record(zone);
    GameObject* car = Object("car", Vector3(0, 0, 0));
    AddBox(car, Vector3(1, 1, 1));
    AddBody(car, 1, true);
    Record(car);
    Run(2);
    // Nothing moves, so the change of kind alone must end the trigger contact and start a solid
    // one.
    box->setIsTrigger(false);
    Run(2);
    EXPECT_EQ(journal.Count("car:TriggerExit:zone"), 1);
    // Reported although the car is kinematic and the zone has no body, so neither can be pushed.
    EXPECT_EQ(journal.Count("car:CollisionEnter:zone"), 1);
}

} // namespace
