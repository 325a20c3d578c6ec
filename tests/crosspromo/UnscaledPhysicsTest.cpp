// The real-time physics in a real engine: bodies on the unscaled clock, the throttled detection step
// with its enter / stay / exit sets, and the 3D and 2D contact tests against real shapes.
#include "crosspromo/BubbleController.h"
#include "crosspromo/Collider2D.h"
#include "crosspromo/IUnscaledCollisionListener.h"
#include "crosspromo/UnscaledCollision.h"
#include "crosspromo/UnscaledPhysicsController.h"
#include "crosspromo/UnscaledPhysicsObject.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/SphereCollider.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace KeloLib::KeloAds::CrossPromotion;
using engine::GameObject;
using engine::Vector3;

// Writes each event as "enter A>B" (this object > other object), in order, into a shared log.
class Recorder : public engine::Component, public IUnscaledCollisionListener {
public:
    // May stay null: events are then kept in records only.
    std::vector<std::string>* log = nullptr;
    // Shared ownership keeps every record alive after its contact ends, so tests can compare
    // pointers to see whether two events carried the same record.
    std::vector<std::shared_ptr<UnscaledCollision>> records;
    void Note(const char* what, const std::shared_ptr<UnscaledCollision>& r) {
        records.push_back(r);
        if (log)
            log->push_back(std::string(what) + " " + name() + ">" + (r->otherObject ? r->otherObject->name() : "?"));
    }
    void OnUnscaledCollisionEnter(const std::shared_ptr<UnscaledCollision>& r) override { Note("enter", r); }
    void OnUnscaledCollisionStay(const std::shared_ptr<UnscaledCollision>& r) override { Note("stay", r); }
    void OnUnscaledCollisionExit(const std::shared_ptr<UnscaledCollision>& r) override { Note("exit", r); }
};

class UnscaledPhysicsTest : public ::testing::Test {
protected:
    UnscaledPhysicsTest() {
        engine.Add(std::make_unique<engine::PhysicsWorld>());
        world = GameObject::Create("World")->AddComponent<UnscaledPhysicsController>();
        // Wide enough to hold every body the tests place, the farthest being at x = 10. The
        // play-area test sets smaller bounds of its own.
        world->cameraBounds = {{0, 0, 0}, {100, 100, 100}};
    }
    UnscaledPhysicsObject* Sphere(const char* name, Vector3 at, float radius = 0.5f) {
        GameObject* go = GameObject::Create(name);
        go->transform().setPosition(at);
        go->AddComponent<engine::SphereCollider>()->setRadius(radius);
        return Body(go);
    }
    UnscaledPhysicsObject* Box(const char* name, Vector3 at, Vector3 size) {
        GameObject* go = GameObject::Create(name);
        go->transform().setPosition(at);
        go->AddComponent<engine::BoxCollider>()->setSize(size);
        return Body(go);
    }
    UnscaledPhysicsObject* Circle(const char* name, Vector3 at, float radius = 0.5f) {
        GameObject* go = GameObject::Create(name);
        go->transform().setPosition(at);
        go->AddComponent<CircleCollider2D>()->radius = radius;
        UnscaledPhysicsObject* b = Body(go);
        // Selects the 2D contact test, which is the one that works with the 2D colliders. It is
        // cleared before the world's first step.
        b->is3D = false;
        return b;
    }
    UnscaledPhysicsObject* Box2D(const char* name, Vector3 at, engine::Vector2 size) {
        GameObject* go = GameObject::Create(name);
        go->transform().setPosition(at);
        go->AddComponent<BoxCollider2D>()->size = size;
        UnscaledPhysicsObject* b = Body(go);
        b->is3D = false;
        return b;
    }
    // Shared last step of the four builders, each of which has already added its collider. Every
    // body gets a recorder writing into the one log, so the log also shows the order of events
    // between bodies.
    UnscaledPhysicsObject* Body(GameObject* go) {
        auto* body = go->AddComponent<UnscaledPhysicsObject>();
        go->AddComponent<Recorder>()->log = &log;
        return body;
    }
    Recorder* Rec(UnscaledPhysicsObject* b) { return b->GetComponent<Recorder>(); }
    void Frame(float dt = 0.05f) { engine.Frame(dt); }

    engine::Engine engine;
    UnscaledPhysicsController* world = nullptr;
    std::vector<std::string> log;
};

TEST_F(UnscaledPhysicsTest, BodiesMoveAndContactsComeAtTimeScaleZero) {
    UnscaledPhysicsObject* a = Sphere("A", {0, 0, 0});
    Sphere("B", {2.5f, 0, 0});
    world->Init();
    // Lets the bodies start and register while time still runs normally. From the next line on,
    // only the unscaled clock moves anything.
    Frame();
    engine::Time::setTimeScale(0);
    a->velocity = {10, 0, 0};
    // Each 0.05 s frame multiplies the speed by 1 - 0.5 × 0.05 = 0.975. After three frames A is at
    // about 1.43, still 1.07 from B. After the fourth it is at about 1.88, 0.62 away, which is
    // inside the radii's sum of 1.
    a->drag = 0.5f;
    for (int i = 0; i < 4; ++i) Frame(0.05f);
    // v falls by drag × dt each frame: 9.75, 9.506, 9.269, 9.037; moved by each.
    EXPECT_NEAR(a->transform().position().x, 0.05f * (9.75f + 9.50625f + 9.26859f + 9.03688f), 1e-3);
    Frame(0.05f); // the world may step before the body moves within a frame
    EXPECT_NE(std::find(log.begin(), log.end(), "enter A>B"), log.end()) << testing::PrintToString(log);
    // The scale is set through a static call and not through this fixture, so it is put back for
    // whatever runs next.
    engine::Time::setTimeScale(1);
}

TEST_F(UnscaledPhysicsTest, DetectionStepIsThrottledAndTheRemainderDropped) {
    Sphere("A", {0, 0, 0});
    Sphere("B", {0.8f, 0, 0});
    world->_timeStep = 0.1f;
    Frame(0.06f); // Start: bodies register
    // Time before Init does not count towards the step: otherwise the 0.06 s already run plus the
    // loop's first 0.06 s would bring events on its first frame.
    world->Init();
    std::vector<std::size_t> sizes;
    // Each step adds two entries, one per body. Six frames tell the two ways of counting apart: if
    // the 0.02 s left over were carried on, the fifth frame would reach about 0.1 and step, giving
    // 6 there instead of 4.
    for (int i = 0; i < 6; ++i) {
        Frame(0.06f);
        sizes.push_back(log.size());
    }
    // 0.06 < 0.1; 0.12 steps (restart from 0); 0.06; 0.12 steps; ...
    EXPECT_EQ(sizes, (std::vector<std::size_t>{0, 2, 2, 4, 4, 6}));

    // With a step of 0 any frame time is enough, however short.
    world->_timeStep = 0;
    log.clear();
    Frame(0.01f);
    Frame(0.01f);
    EXPECT_EQ(log.size(), 4u); // a step each frame, A>B and B>A
}

TEST_F(UnscaledPhysicsTest, StayCarriesTheFirstRecordAndItsAgeGrows) {
    UnscaledPhysicsObject* a = Sphere("A", {0, 0, 0});
    UnscaledPhysicsObject* b = Sphere("B", {0.8f, 0, 0});
    world->Init();
    Frame(0.05f);
    // 0.2 × 0.05 is 0.01 a frame, so after three frames the centres are at most 0.83 apart, still
    // under the radii's sum of 1.
    b->velocity = {0.2f, 0, 0}; // moves a little but stays in contact
    Frame(0.05f);
    Frame(0.05f);
    Frame(0.05f);
    const auto& recs = Rec(a)->records;
    ASSERT_GE(recs.size(), 3u);
    // The very same object is handed over each time, so a listener that keeps a record sees its
    // age change later.
    EXPECT_EQ(recs[1].get(), recs[0].get());
    EXPECT_EQ(recs[2].get(), recs[0].get());
    // Made when the contact began: hit point of that moment, A's probe towards B.
    EXPECT_NEAR(recs[0]->point.x, 0.3f, 1e-3);
    // Points from B back towards A. The hit point checked above is B's near side, 0.8 - 0.5 = 0.3;
    // had it been worked out again after B moved, it would be outside the tolerance.
    EXPECT_NEAR(recs[0]->normal.x, -1, 1e-4);
    // The contact begins in the first frame, and the three after it add 3 × 0.05 s.
    EXPECT_NEAR(recs[0]->collisionTime(), 0.15f, 1e-4);
    // Registered twice is one entry; removing a stranger changes nothing.
    world->AddPhysicsObject(a);
    world->RemovePhysicsObject(nullptr);
    EXPECT_EQ(world->physicsObjects().size(), 2u);
}

TEST_F(UnscaledPhysicsTest, DockedBodyNeitherTestsNorIsHitAndItsContactsExit) {
    UnscaledPhysicsObject* a = Sphere("A", {0, 0, 0});
    UnscaledPhysicsObject* b = Sphere("B", {0.8f, 0, 0});
    world->Init();
    Frame();
    Frame();
    // Each body tests for itself, in the order of registration, so one touching pair gives two
    // events per step.
    EXPECT_EQ(log, (std::vector<std::string>{"enter A>B", "enter B>A", "stay A>B", "stay B>A"}));
    log.clear();
    b->SetCollisionDisabled(true);
    EXPECT_TRUE(b->isKinematic);
    Frame();
    // B's record of A still comes to B: it is delivered to the receiver, registered or not.
    EXPECT_EQ(log, (std::vector<std::string>{"exit A>B", "exit B>A"}));
    log.clear();
    Frame();
    EXPECT_TRUE(log.empty());
    // Neither body has moved, yet the contact starts again with an enter and not a stay, because
    // docking ended the old one.
    b->SetCollisionDisabled(false);
    Frame();
    EXPECT_EQ(log, (std::vector<std::string>{"enter A>B", "enter B>A"}));
    (void)a;
}

TEST_F(UnscaledPhysicsTest, BordersNeverTestButBubblesOverlappingThemGetARecord) {
    Sphere("A", {0, 0, 0});
    // The box's near face is at 0.9 - 0.5 = 0.4, inside A's radius of 0.5.
    UnscaledPhysicsObject* border = Box("Border", {0.9f, 0, 0}, {1, 10, 1});
    world->Init();
    Frame();
    EXPECT_EQ(log, (std::vector<std::string>{"enter A>Border"}));
    EXPECT_TRUE(Rec(border)->records.empty());
    const auto& r = Rec(border->GetComponent<UnscaledPhysicsObject>())->records;
    EXPECT_TRUE(r.empty());
}

TEST_F(UnscaledPhysicsTest, SphereInsideABoxGetsTheBoxPointAndAnUnnormalisedNormal) {
    // A's centre lies well within the box, which reaches 3 units each way. The normal is then
    // simply the offset (2, 0.5, 0), about 2.06 long, so code that uses it must not assume unit
    // length.
    UnscaledPhysicsObject* a = Sphere("A", {2, 0.5f, 0});
    Box("Border", {0, 0, 0}, {6, 6, 6});
    world->Init();
    Frame();
    ASSERT_EQ(Rec(a)->records.size(), 1u);
    EXPECT_NEAR(Rec(a)->records[0]->normal.x, 2, 1e-4); // closest point (the centre itself) minus the box's position
    EXPECT_NEAR(Rec(a)->records[0]->normal.y, 0.5f, 1e-4);
}

TEST_F(UnscaledPhysicsTest, SamePlaceSpheresGiveNoRecordCirclesGiveTheForwardAxis) {
    Sphere("A", {0, 0, 0});
    Sphere("B", {0, 0, 0});
    // Five units from the spheres, so the two pairs cannot touch each other. Coinciding centres
    // give no direction to build a normal from: the 3D test then reports no contact, while the 2D
    // test reports one with a fixed normal.
    UnscaledPhysicsObject* c = Circle("C", {5, 0, 0});
    Circle("D", {5, 0, 0});
    world->Init();
    Frame();
    EXPECT_EQ(log, (std::vector<std::string>{"enter C>D", "enter D>C"}));
    ASSERT_EQ(Rec(c)->records.size(), 1u);
    EXPECT_EQ(Rec(c)->records[0]->normal, Vector3(0, 0, 1));
}

TEST_F(UnscaledPhysicsTest, CircleAgainstCircleAndBoxProbes) {
    UnscaledPhysicsObject* c = Circle("C", {0, 0, 0});
    // D's near side is at 0.9 - 0.5 = 0.4, which is the hit point expected for C.
    Circle("D", {0.9f, 0, 0});
    UnscaledPhysicsObject* e = Circle("E", {10, 0, 0});
    // The wall's top is at -0.9 + 0.5 = -0.4, while E reaches down to -0.5, so they overlap by
    // 0.1. The normal points up from the wall to E.
    Box2D("Wall", {10, -0.9f, 0}, {4, 1}); // just below E: the first probe (+x) misses, -y hits
    world->Init();
    Frame();
    ASSERT_EQ(Rec(c)->records.size(), 1u);
    EXPECT_NEAR(Rec(c)->records[0]->point.x, 0.4f, 1e-4);
    EXPECT_NEAR(Rec(c)->records[0]->normal.x, -1, 1e-4);
    ASSERT_EQ(Rec(e)->records.size(), 1u);
    EXPECT_NEAR(Rec(e)->records[0]->normal.y, 1, 1e-4);
    EXPECT_NEAR(Rec(e)->records[0]->point.y, -0.4f, 1e-4);
}

TEST_F(UnscaledPhysicsTest, BubbleOutsideThePlayAreaIsPulledBackEachStep) {
    GameObject* field = GameObject::Create("Field");
    world->cameraBounds = {{0, 0, 0}, {2, 2, 1}};
    UnscaledPhysicsObject* a = Sphere("A", {3, 1, 0});
    a->transform().SetParent(&field->transform());
    auto* bubble = a->gameObject().AddComponent<BubbleController>();
    bubble->_paused = true; // only the pull changes its velocity here
    world->Init();
    Frame();
    // The pull is 0.2 of the way back to the centre, on both axes: from (3, 1) it is (-0.6, -0.2),
    // although only x is out of bounds. The next step adds the same amount again, since the paused
    // bubble has not moved.
    EXPECT_NEAR(bubble->_velocity.x, -0.6f, 1e-5);
    EXPECT_NEAR(bubble->_velocity.y, -0.2f, 1e-5);
    Frame();
    EXPECT_NEAR(bubble->_velocity.x, -1.2f, 1e-5);
    a->transform().setLocalPosition({1, 1, 0});
    Frame();
    EXPECT_NEAR(bubble->_velocity.x, -1.2f, 1e-5); // back inside: no more pull
}

} // namespace
