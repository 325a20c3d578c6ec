// Solid contacts in a real Bullet world: enter/stay/exit, contact data, removal while touching.
#include "PhysicsTestSupport.h"

#include <cmath>

using namespace engine;
using namespace physics_test;

namespace {

// Puts balls, boxes and kinematic bodies into a stepped world and checks what the collision
// callbacks report. Recorders attached to the objects write lines such as
// "ball:CollisionEnter:ground" into one shared journal, and keep the last enter, stay and exit for
// checks of contact data. DropBallAndSettle builds the usual scene and fills the four pointers.
// Tests that build their own scene leave them null, or set only ground, so the helper must run
// before a test uses ball, body or ballLog. The parameterized fixtures further down derive from
// this one to run the same scene through several ways of ending a contact.
class PhysicsCollisionTest : public PhysicsFixture {
protected:
    // A unit ball dropped from 2 m above the ground, left to settle (and fall asleep).
    void DropBallAndSettle(int frames = 200) {
        ground = Ground();
        Record(ground);
        // The centre at 2.5 less the radius of 0.5 leaves the 2 m gap, and the resting centre
        // height is 0.5.
        ball = Object("ball", Vector3(0, 2.5f, 0));
        AddSphere(ball, 0.5f);
        body = AddBody(ball, 1);
        ballLog = Record(ball);
        // With 0 frames the scene exists but has not been stepped, so a test can still change
        // layers before the first contact.
        Run(frames);
    }
    GameObject* ground = nullptr;
    GameObject* ball = nullptr;
    Rigidbody* body = nullptr;
    Recorder* ballLog = nullptr;
};

TEST_F(PhysicsCollisionTest, FreeFallTakesOneStepOfTheFixedStepPerFrame) {
    GameObject* go = Object("faller", Vector3(0, 100, 0));
    AddSphere(go, 0.5f);
    Rigidbody* rb = AddBody(go);
    rb->setAngularDrag(0);
    Run(10);
    // Semi-implicit Euler with dt = 0.02 and no substeps: v = -g n dt, y = y0 - g dt² n(n+1)/2.
    const float g = 9.81f, dt = 0.02f;
    EXPECT_NEAR(rb->velocity().y, -g * 10 * dt, 1e-3f);
    // 55 is 10·11/2, a drop of about 0.216 m. Updating position before velocity would give 45
    // instead and a drop of 0.177 m, far outside the tolerance, so this line pins the order of
    // integration as well as the step count.
    EXPECT_NEAR(go->transform().position().y, 100 - g * dt * dt * 55, 1e-3f);
}

TEST_F(PhysicsCollisionTest, GravityIsSettable) {
    physics.setGravity(Vector3(0, 0, 9.81f));
    EXPECT_TRUE(Near(Physics::gravity(), Vector3(0, 0, 9.81f), 1e-6f));
    GameObject* go = Object("faller", Vector3(0, 10, 0));
    AddSphere(go, 0.5f);
    Rigidbody* rb = AddBody(go);
    Run(25);
    // 25 steps of 0.02 s make 0.5 s, so the speed along z should be about 4.9 m/s.
    EXPECT_NEAR(rb->velocity().z, 9.81f * 0.5f, 1e-2f);
    // An unchanged height shows that the new vector replaces the downward pull and is not added to
    // it.
    EXPECT_NEAR(go->transform().position().y, 10, 1e-4f);
}

TEST_F(PhysicsCollisionTest, BallRestsOnGroundWithOneEnterAndStaysWhileResting) {
    DropBallAndSettle();
    EXPECT_NEAR(ball->transform().position().y, 0.5f, 0.02f);
    // Exactly one enter on each side, with no exit, also means that the landing does not bounce
    // the ball clear of the ground.
    EXPECT_EQ(journal.Count("ball:CollisionEnter:ground"), 1);
    EXPECT_EQ(journal.Count("ground:CollisionEnter:ball"), 1);
    EXPECT_EQ(journal.CountPrefix("ball:CollisionExit"), 0);
    // Falling takes about 0.6 s of the 4 s; every later step is a stay, asleep or not.
    EXPECT_GT(journal.Count("ball:CollisionStay:ground"), 150);
    EXPECT_TRUE(body->IsSleeping()) << "a resting ball falls asleep and still reports its contact";

    const Collision& c = ballLog->lastStay;
    EXPECT_EQ(c.gameObject, ground);
    // The ground carries a collider but no body, so the other side's rigidbody is null while its
    // object and transform are still filled in.
    EXPECT_EQ(c.rigidbody, nullptr);
    EXPECT_EQ(c.transform, &ground->transform());
    // This has to stop the test when it fails, because the lines below read contact 0.
    ASSERT_GE(c.contactCount(), 1);
    EXPECT_TRUE(Near(c.GetContact(0).point, Vector3(0, 0, 0), 0.03f));
    EXPECT_TRUE(Near(c.GetContact(0).normal, Vector3(0, 1, 0), 1e-3f)) << "normal points from the ground to the ball";
    EXPECT_EQ(c.GetContact(0).thisCollider, ball->GetComponent<Collider>());
    EXPECT_EQ(c.GetContact(0).otherCollider, ground->GetComponent<Collider>());
    EXPECT_LE(c.GetContact(0).separation, 0.01f);
}

TEST_F(PhysicsCollisionTest, ImpactReportsClosingSpeedAndImpulseOnEnter) {
    // The fall takes about 0.64 s, or 32 steps, so 60 frames are enough to include the landing.
    // Later stays do not matter here, since the enter is kept separately.
    DropBallAndSettle(60);
    auto* groundLog = ground->GetComponent<Recorder>();
    // Dropped 2 m: about 6.3 m/s at impact.
    EXPECT_NEAR(ballLog->lastEnter.relativeVelocity.y, 6.3f, 0.6f) << "other minus this: the ground rises at the ball";
    EXPECT_NEAR(groundLog->lastEnter.relativeVelocity.y, -6.3f, 0.6f);
    // A mass of 1 at 6.3 m/s carries about 6.3 N·s. The bound of 3 is loose: it checks the
    // direction and rough size, not an exact value.
    EXPECT_GT(ballLog->lastEnter.impulse.y, 3.f) << "the ground stops about 6 N·s of fall";
    EXPECT_LT(groundLog->lastEnter.impulse.y, -3.f);
    EXPECT_EQ(groundLog->lastEnter.rigidbody, body);
    ASSERT_GE(groundLog->lastEnter.contactCount(), 1);
    EXPECT_TRUE(Near(groundLog->lastEnter.GetContact(0).normal, Vector3(0, -1, 0), 1e-3f));
}

// One way to pull the resting pair apart. The name becomes the suffix of the generated test, so it
// must be unique and made of characters GoogleTest accepts. The action is a plain function
// pointer, so only lambdas without captures fit.
struct SeparationCase {
    const char* name;
    void (*separate)(GameObject* ball, GameObject* ground);
};

class PhysicsSeparationTest : public PhysicsCollisionTest, public ::testing::WithParamInterface<SeparationCase> {};

TEST_P(PhysicsSeparationTest, ExitOnceWhenTheyComeApart) {
    DropBallAndSettle();
    // The cases are only meaningful from sleep: they check that a contact which is no longer being
    // simulated still ends when either side moves.
    ASSERT_TRUE(body->IsSleeping());
    GetParam().separate(ball, ground);
    Run(3);
    EXPECT_EQ(journal.Count("ball:CollisionExit:ground"), 1);
    EXPECT_EQ(journal.Count("ground:CollisionExit:ball"), 1);
    // An exit has no touching points left to report, so its contact list is empty.
    EXPECT_EQ(ballLog->lastExit.contactCount(), 0);
    journal.lines.clear();
    // The window is short enough that the ball cannot land again. At 8 m/s upwards it needs about
    // 1.6 s to return, and from a height of 10 about 1.4 s, while the 33 frames since the
    // separation cover only 0.66 s.
    Run(30);
    EXPECT_EQ(journal.CountPrefix("ball:Collision"), 0) << "nothing after the exit";
}

INSTANTIATE_TEST_SUITE_P(
    Physics, PhysicsSeparationTest,
    ::testing::Values(SeparationCase{"TeleportBallUp",
                                     [](GameObject* b, GameObject*) { b->transform().setPosition(Vector3(0, 10, 0)); }},
                      SeparationCase{
                          "MoveGroundAway",
                          [](GameObject*, GameObject* g) { g->transform().setPosition(Vector3(50, -0.5f, 0)); }},
                      SeparationCase{"LiftWithVelocity",
                                     [](GameObject* b, GameObject*) {
                                         b->GetComponent<Rigidbody>()->setVelocity(Vector3(0, 8, 0));
                                     }}),
    [](const auto& shown) { return std::string(shown.param.name); });

TEST_F(PhysicsCollisionTest, MovingTheGroundAwayWakesTheSleeperWhichFalls) {
    DropBallAndSettle();
    ASSERT_TRUE(body->IsSleeping());
    ground->transform().setPosition(Vector3(50, -0.5f, 0));
    // Half a second of free fall is about 1.27 m, which takes the centre from 0.5 to roughly
    // -0.77. A ball that stayed asleep would still be at 0.5.
    Run(25);
    EXPECT_LT(ball->transform().position().y, -0.5f);
}

TEST_F(PhysicsCollisionTest, IgnoredLayersFallThroughWithoutContacts) {
    Physics::IgnoreLayerCollision(8, 9, true);
    // Asked with the layers swapped, because the setting has to hold for the pair in either order.
    EXPECT_TRUE(Physics::GetIgnoreLayerCollision(9, 8));
    // No frames are run yet: the layers are assigned below, and a step before that would use the
    // layers the objects were created with.
    DropBallAndSettle(0);
    ground->setLayer(9);
    ball->setLayer(8);
    Run(60);
    EXPECT_LT(ball->transform().position().y, -1.f);
    EXPECT_EQ(journal.CountPrefix("ball:Collision"), 0);
    EXPECT_EQ(journal.CountPrefix("ground:Collision"), 0);
}

TEST_F(PhysicsCollisionTest, IgnoringLayersWhileTouchingEndsTheContact) {
    DropBallAndSettle();
    ground->setLayer(9);
    ball->setLayer(8);
    Run(2);
    EXPECT_EQ(journal.CountPrefix("ball:CollisionExit"), 0) << "changing layers alone keeps the contact";
    // Layers 8 and 9 still collide up to here, so it is the change to the ignored pairs that must
    // end the contact and wake the ball.
    Physics::IgnoreLayerCollision(8, 9, true);
    Run(30);
    EXPECT_EQ(journal.Count("ball:CollisionExit:ground"), 1);
    EXPECT_LT(ball->transform().position().y, -0.5f);
}

// Removing one side while touching: the other side hears an exit at once; the removed one hears nothing.
struct RemovalCase {
    const char* name;
    bool removeBall; // else the ground goes
    void (*remove)(GameObject* go);
    bool removedStillHears; // a disabled collider's object is still active and hears its own exit
    int staysFirst = 0;     // a destroyed component lasts until the end of the frame: one more stay
};

class PhysicsRemovalTest : public PhysicsCollisionTest, public ::testing::WithParamInterface<RemovalCase> {};

TEST_P(PhysicsRemovalTest, OtherSideHearsExitRemovedSideNothingAfter) {
    DropBallAndSettle(60);
    const RemovalCase& rc = GetParam();
    GameObject* gone = rc.removeBall ? ball : ground;
    GameObject* stays = rc.removeBall ? ground : ball;
    // The names are copied before the removal, because the expected journal lines are put together
    // after the object may have been destroyed.
    const std::string goneName = gone->name(), staysName = stays->name();
    Ref<GameObject> goneRef(gone);
    // Cleared before the removal and not after it, so that an exit sent from inside the removal
    // call itself is counted, while the landing messages are not.
    journal.lines.clear();
    rc.remove(gone);
    Run(1);
    EXPECT_EQ(journal.Count(staysName + ":CollisionExit:" + goneName), 1);
    EXPECT_EQ(journal.Count(goneName + ":CollisionExit:" + staysName), rc.removedStillHears ? 1 : 0);
    // Only the destroyed component expects a stay here. In the other cases the removed side must
    // not report another one.
    EXPECT_EQ(journal.CountPrefix(goneName + ":CollisionStay"), rc.staysFirst);
    journal.lines.clear();
    Run(30);
    EXPECT_EQ(journal.CountPrefix(staysName + ":Collision"), 0);
    EXPECT_EQ(journal.CountPrefix(goneName + ":"), 0);
    if (!rc.removeBall) {
        EXPECT_LT(ball->transform().position().y, -0.5f) << "nothing holds the ball up any more";
    }
}

// The first five cases take away the whole object, so the removed side must stay silent. The last
// two take away only the collider: the object remains active and is expected to hear its own exit.
INSTANTIATE_TEST_SUITE_P(
    Physics, PhysicsRemovalTest,
    ::testing::Values(RemovalCase{"DestroyBall", true, [](GameObject* g) { Destroy(g); }, false},
                      RemovalCase{"DestroyGround", false, [](GameObject* g) { Destroy(g); }, false},
                      RemovalCase{"DestroyImmediateGround", false, [](GameObject* g) { DestroyImmediate(g); }, false},
                      RemovalCase{"DeactivateBall", true, [](GameObject* g) { g->SetActive(false); }, false},
                      RemovalCase{"DeactivateGround", false, [](GameObject* g) { g->SetActive(false); }, false},
                      RemovalCase{"DisableBallCollider", true,
                                  [](GameObject* g) { g->GetComponent<Collider>()->setEnabled(false); }, true},
                      RemovalCase{"DestroyGroundCollider", false,
                                  [](GameObject* g) { Destroy(g->GetComponent<Collider>()); }, true, 1}),
    [](const auto& shown) { return std::string(shown.param.name); });

TEST_F(PhysicsCollisionTest, ReactivatedObjectTouchesAgainWithANewEnter) {
    DropBallAndSettle(60);
    ground->SetActive(false);
    // No frame runs between the two calls, so the object is active again by the next step. The old
    // contact must still be closed with an exit and a second enter sent, rather than being carried
    // on as if nothing had happened.
    ground->SetActive(true);
    Run(2);
    EXPECT_EQ(journal.Count("ball:CollisionEnter:ground"), 2);
    EXPECT_EQ(journal.Count("ball:CollisionExit:ground"), 1);
}

// Changes made from inside a callback wait until the dispatch is over.
struct Reactor : Component {
    Journal* journal = nullptr;
    int mode = 0; // 0: deactivate own object, 1: disable own collider, 2: destroy the other's object
    // The landing is logged before the reaction, so the line is there whatever the reaction does.
    // Both balls log under the same "reactor" name, which is why the test expects a count of two.
    void OnCollisionEnter(const Collision& c) override {
        if (journal) journal->lines.push_back("reactor:CollisionEnter:" + c.gameObject->name());
        if (mode == 0) gameObject().SetActive(false);
        if (mode == 1) gameObject().GetComponent<Collider>()->setEnabled(false);
        if (mode == 2) Destroy(c.gameObject);
    }
};

// The parameter is the Reactor mode.
class PhysicsDispatchTest : public PhysicsCollisionTest, public ::testing::WithParamInterface<int> {};

TEST_P(PhysicsDispatchTest, RemovalFromACallbackIsSafeAndExitsComeAfterTheEnter) {
    ground = Ground();
    Record(ground);
    // Two balls land in the same step; the first one's reaction must not disturb the second one's messages.
    for (float x : {-2.f, 2.f}) {
        // Equal heights and radii make both balls fall 1 m and land in the same step, at about
        // 0.45 s, so one dispatch holds both enters.
        GameObject* b = Object(x < 0 ? "left" : "right", Vector3(x, 1.5f, 0));
        AddSphere(b, 0.5f);
        AddBody(b);
        auto* r = b->AddComponent<Reactor>();
        r->journal = &journal;
        r->mode = GetParam();
    }
    Run(60);
    EXPECT_EQ(journal.Count("reactor:CollisionEnter:ground"), 2) << "both balls hear their landing";
    auto edges = journal.Edges();
    if (GetParam() == 2) {
        // The ground is queued for destruction by the first landing: it hears no more after that, and the
        // balls fall once it is gone.
        EXPECT_EQ(journal.CountPrefix("ground:CollisionEnter"), 1);
        EXPECT_EQ(journal.CountPrefix("ground:CollisionExit"), 0);
        EXPECT_EQ(GameObject::Find("ground"), nullptr);
        // Landing uses up about 0.45 s of the 1.2 s. The remaining 0.75 s of fall takes the ball
        // some 2.7 m below its resting height of 0.5, well past this bound.
        EXPECT_LT(GameObject::Find("left")->transform().position().y, -1.f);
        return;
    }
    // The order is checked on the ground's messages, since the ground has a recorder and stays
    // active in both of these modes.
    for (const char* name : {"left", "right"}) {
        std::string enter = std::string("ground:CollisionEnter:") + name;
        std::string exit = std::string("ground:CollisionExit:") + name;
        auto e = std::find(edges.begin(), edges.end(), enter);
        auto x = std::find(edges.begin(), edges.end(), exit);
        ASSERT_NE(e, edges.end()) << name;
        ASSERT_NE(x, edges.end()) << name;
        EXPECT_LT(e - edges.begin(), x - edges.begin());
        EXPECT_EQ(std::count(edges.begin(), edges.end(), exit), 1);
    }
    // Both exits follow both enters: the removals waited for the dispatch to end.
    int lastEnter = -1, firstExit = static_cast<int>(edges.size());
    // The assertions above have already found an enter and an exit for both balls, so neither
    // starting value can survive this loop and make the final comparison pass by default.
    for (int i = 0; i < static_cast<int>(edges.size()); ++i) {
        if (edges[static_cast<size_t>(i)].find("Enter") != std::string::npos) lastEnter = i;
        if (edges[static_cast<size_t>(i)].find("Exit") != std::string::npos) firstExit = std::min(firstExit, i);
    }
    EXPECT_LT(lastEnter, firstExit);
}

// The parameter is used directly as an index, so the names must keep the order of the Reactor
// modes, and a new mode needs an entry here.
std::string ReactionName(const ::testing::TestParamInfo<int>& info) {
    static const char* const names[] = {"DeactivateSelf", "DisableOwnCollider", "DestroyOther"};
    return names[info.param];
}

INSTANTIATE_TEST_SUITE_P(Physics, PhysicsDispatchTest, ::testing::Values(0, 1, 2), ReactionName);

TEST_F(PhysicsCollisionTest, ChildColliderMessagesReachTheChildAndTheBodyObject) {
    ground = Ground();
    Record(ground);
    GameObject* car = Object("car", Vector3(0, 2, 0));
    // The body's object has no collider of its own. Its only shape is on the child, so each
    // message the car receives has to be passed up from the hull.
    Rigidbody* rb = AddBody(car, 100);
    GameObject* hull = Object("hull", Vector3(0, -0.5f, 0), &car->transform());
    BoxCollider* hullBox = AddBox(hull, Vector3(2, 0.5f, 4));
    Recorder* carLog = Record(car);
    Record(hull);
    EXPECT_EQ(hullBox->attachedRigidbody(), rb);
    Run(100);
    EXPECT_EQ(journal.Count("car:CollisionEnter:ground"), 1);
    EXPECT_EQ(journal.Count("hull:CollisionEnter:ground"), 1);
    // The ground is told about the object that holds the collider, not only about the one that
    // holds the body.
    EXPECT_EQ(journal.Count("ground:CollisionEnter:hull"), 1);
    ASSERT_GE(carLog->lastStay.contactCount(), 1);
    EXPECT_EQ(carLog->lastStay.GetContact(0).thisCollider, hullBox);
    // The hull's bottom is 0.75 below the car's origin.
    EXPECT_NEAR(car->transform().position().y, 0.75f, 0.03f);
}

TEST_F(PhysicsCollisionTest, KinematicBodyReportsContactWithStaticAndKinematic) {
    GameObject* wall = Object("wall", Vector3(0, 0, 5));
    AddBox(wall, Vector3(4, 4, 1));
    Record(wall);
    GameObject* other = Object("other", Vector3(5, 0, 0));
    AddBox(other, Vector3(1, 1, 1));
    AddBody(other, 1, true);
    Record(other);
    GameObject* mover = Object("mover", Vector3(0, 0, 0));
    AddBox(mover, Vector3(1, 1, 1));
    AddBody(mover, 1, true);
    Record(mover);
    // The mover covers 20 · 0.25 = 5 m. Its front face reaches the wall's near face at z = 4.5
    // when its centre is at 4, and it then goes on into the wall, since nothing stops a kinematic
    // body. The overlap must still count as a single enter.
    for (int i = 0; i < 20; ++i) {
        mover->transform().Translate(Vector3(0, 0, 0.25f), false);
        Run(1);
    }
    EXPECT_EQ(journal.Count("mover:CollisionEnter:wall"), 1);
    EXPECT_EQ(journal.Count("wall:CollisionEnter:mover"), 1);
    // The first position, at x = 5, is already clear of the wall, which ends that contact. The
    // mover then goes from z = -2 to 1.8 past the other box, overlapping it only between about -1
    // and 1, so both an enter and an exit fall within the loop.
    for (int i = 0; i < 20; ++i) {
        mover->transform().setPosition(Vector3(5, 0, 0.2f * i - 2));
        Run(1);
    }
    EXPECT_EQ(journal.Count("mover:CollisionExit:wall"), 1);
    EXPECT_EQ(journal.Count("mover:CollisionEnter:other"), 1);
    EXPECT_EQ(journal.Count("other:CollisionExit:mover"), 1);
    EXPECT_TRUE(Near(other->transform().position(), Vector3(5, 0, 0), 1e-5f))
        << "kinematic bodies push nothing kinematic";
}

TEST_F(PhysicsCollisionTest, ContactsAtZeroDistanceDoNotFlicker) {
    // A traffic car driven along the road sitting in its surface by a millimetre give or take one (float noise
    // far down a road), a crate resting on a crate, and a crate on a slightly tilted ramp: one enter each
    // and no exit. (Hovering clear of the road by a hair does flicker: Bullet's compound and box-box tests
    // only report boxes that overlap, so a kinematic box is either kept in contact or kept clear.)
    Ground();
    GameObject* car = Object("car", Vector3(-5, 0.75f, 0));
    AddBox(car, Vector3(2, 1.5f, 4.5f));
    AddBody(car, 1000, true);
    Record(car);
    GameObject* lower = Object("lower", Vector3(5, 0.5f, 0));
    AddBox(lower, Vector3(1, 1, 1));
    AddBody(lower, 5);
    // The upper crate's bottom starts at exactly the height of the lower one's top, 1.0, so this
    // pair begins at zero distance.
    GameObject* upper = Object("upper", Vector3(5, 1.5f, 0));
    AddBox(upper, Vector3(1, 1, 1));
    AddBody(upper, 5);
    Record(upper);
    GameObject* ramp = Object("ramp", Vector3(0, 0.5f, -8));
    AddBox(ramp, Vector3(4, 1, 4));
    ramp->transform().setEulerAngles(Vector3(3, 0, 0));
    // The bottom of the crate starts at 1.1, about 0.1 above the middle of the ramp, so it makes a
    // short drop before it rests on the slope.
    GameObject* crate = Object("crate", Vector3(0, 1.6f, -8));
    AddBox(crate, Vector3(1, 1, 1));
    AddBody(crate, 5);
    Record(crate);
    for (int i = 0; i < 300; ++i) {
        Vector3 p = car->transform().position();
        const float f = static_cast<float>(i);
        // Half the car's height is 0.75, so its bottom moves between about -0.0019 and -0.0001:
        // the depth changes every frame but the boxes never come apart. An amplitude above 0.001
        // would lift the car clear of the road and bring exits.
        car->transform().setPosition(Vector3(p.x, 0.749f + 0.0009f * std::sin(f), 5 * std::sin(0.05f * f)));
        Run(1);
    }
    EXPECT_EQ(journal.Count("car:CollisionEnter:ground"), 1);
    EXPECT_EQ(journal.CountPrefix("car:CollisionExit"), 0);
    EXPECT_EQ(journal.Count("upper:CollisionEnter:lower"), 1);
    EXPECT_EQ(journal.CountPrefix("upper:CollisionExit"), 0);
    EXPECT_EQ(journal.Count("crate:CollisionEnter:ramp"), 1);
    EXPECT_EQ(journal.CountPrefix("crate:CollisionExit"), 0);
}

TEST_F(PhysicsCollisionTest, KinematicBodyPushesADynamicOne) {
    Ground();
    GameObject* crate = Object("crate", Vector3(0, 0.5f, 3));
    AddBox(crate, Vector3(1, 1, 1));
    AddBody(crate, 10);
    GameObject* pusher = Object("pusher", Vector3(0, 0.6f, 0));
    AddBox(pusher, Vector3(1, 1, 1));
    AddBody(pusher, 1, true);
    // Lets the crate settle on the ground before the pusher starts to move.
    Run(10);
    for (int i = 0; i < 100; ++i) {
        pusher->transform().Translate(Vector3(0, 0, 0.05f), false);
        Run(1);
    }
    // The pusher's centre ends at z = 5 and its front face at 5.5, so a crate pushed without
    // overlap would be centred at 6 or beyond. The bound allows 0.2 m of penetration, while an
    // untouched crate would still be at 3.
    EXPECT_GT(crate->transform().position().z, 5.8f);
}

} // namespace
