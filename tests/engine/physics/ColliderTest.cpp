// Collider shapes and homes: scale, size changes, static colliders following their transform, reparenting.
#include "PhysicsTestSupport.h"

using namespace engine;
using namespace physics_test;

namespace {

class ColliderTest : public PhysicsFixture {
protected:
    // Where a ball dropped at (x, 10, z) comes to rest (its centre height).
    float RestHeight(float x, float z) {
        GameObject* ball = Object("ball", Vector3(x, 10, z));
        AddSphere(ball, 0.25f);
        AddBody(ball);
        Run(120);
        float y = ball->transform().position().y;
        DestroyImmediate(ball);
        return y;
    }
};

TEST_F(ColliderTest, ShapesFollowTheLossyScale) {
    GameObject* parent = Object("parent", Vector3(0, 0, 0));
    parent->transform().setLocalScale(Vector3(1, 2, 1));
    GameObject* block = Object("block", Vector3(0, 0.5f, 0), &parent->transform());
    block->transform().setLocalScale(Vector3(1, 1.5f, 1));
    auto* box = AddBox(block, Vector3(4, 1, 4));
    box->setCenter(Vector3(0, 0.5f, 0));
    // Local centre 0.5 up → world y = 2·(0.5 + 1.5·0.5) = 2.5; height 1·1.5·2 = 3 → top at 4.
    EXPECT_TRUE(Near(box->worldCenter(), Vector3(0, 2.5f, 0), 1e-5f));
    EXPECT_NEAR(RestHeight(0, 0), 4.25f, 0.03f);
}

TEST_F(ColliderTest, ChangingSizeOrScaleRebuildsTheShape) {
    GameObject* block = Object("block", Vector3(0, -0.5f, 0));
    auto* box = AddBox(block, Vector3(4, 1, 4));
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(Vector3(0, 10, 0), Vector3(0, -1, 0), hit));
    EXPECT_NEAR(hit.distance, 10, 1e-4f);
    box->setSize(Vector3(4, 3, 4));
    ASSERT_TRUE(Physics::Raycast(Vector3(0, 10, 0), Vector3(0, -1, 0), hit));
    EXPECT_NEAR(hit.distance, 9, 1e-4f);
    EXPECT_NEAR(RestHeight(0, 0), 1.25f, 0.03f);
    block->transform().setLocalScale(Vector3(1, 2, 1));
    EXPECT_NEAR(RestHeight(0, 0), 2.75f, 0.03f);
    auto* ball = Object("sphere", Vector3(10, 0, 0))->AddComponent<SphereCollider>();
    ball->setRadius(2);
    ASSERT_TRUE(Physics::Raycast(Vector3(10, 10, 0), Vector3(0, -1, 0), hit));
    EXPECT_NEAR(hit.distance, 8, 1e-4f);
}

TEST_F(ColliderTest, AStaticBoxRescaledUpAndDownStaysExactForRaysAndBodies) {
    GameObject* block = Object("block", Vector3(0, -0.5f, 0));
    AddBox(block, Vector3(4, 1, 4));
    struct Case {
        float scaleY;
        float top; // of the box, seen by a ray from above and by a ball laid on it
    };
    // A press's small steps are fitted in place; shrinking far below the margin the box was made with
    // needs a new shape, and growing back works from either.
    for (const Case c : {Case{1.07f, 0.035f}, Case{1.0f, 0}, Case{1.5f, 0.25f}, Case{0.02f, -0.49f}, Case{1.0f, 0}}) {
        SCOPED_TRACE(c.scaleY);
        block->transform().setLocalScale(Vector3(1, c.scaleY, 1));
        Run(1); // the world takes up transform changes once a frame
        RaycastHit hit;
        ASSERT_TRUE(Physics::Raycast(Vector3(0, 10, 0), Vector3(0, -1, 0), hit));
        EXPECT_NEAR(hit.distance, 10 - c.top, 1e-4f);
        EXPECT_NEAR(RestHeight(0, 0), c.top + 0.25f, 0.03f);
    }
}

TEST_F(ColliderTest, StaticColliderFollowsItsTransform) {
    GameObject* shelf = Object("shelf", Vector3(0, 2, 0));
    AddBox(shelf, Vector3(2, 0.2f, 2));
    EXPECT_NEAR(RestHeight(0, 0), 2.35f, 0.03f);
    shelf->transform().setPosition(Vector3(5, 1, 0));
    shelf->transform().setEulerAngles(Vector3(0, 45, 0));
    EXPECT_NEAR(RestHeight(5, 0.8f), 1.35f, 0.03f) << "rotated 45°: reaches 1.41 m from its centre along z";
    EXPECT_LT(RestHeight(0, 0), -5.f) << "gone from the old place";
}

TEST_F(ColliderTest, ReparentingUnderABodyMakesThePartMoveWithIt) {
    GameObject* car = Object("car", Vector3(0, 10, 0));
    AddBox(car, Vector3(1, 1, 1));
    Rigidbody* rb = AddBody(car);
    rb->setUseGravity(false);
    GameObject* part = Object("part", Vector3(0, 10, 3));
    BoxCollider* box = AddBox(part, Vector3(1, 1, 1));
    Run(1);
    EXPECT_EQ(box->attachedRigidbody(), nullptr);
    part->transform().SetParent(&car->transform(), true);
    rb->setVelocity(Vector3(0, 0, 1));
    Run(50);
    EXPECT_EQ(box->attachedRigidbody(), rb);
    EXPECT_NEAR(part->transform().position().z, 4, 0.02f);
    part->transform().SetParent(nullptr, true);
    Run(2);
    EXPECT_EQ(box->attachedRigidbody(), nullptr);
    float z = part->transform().position().z;
    Run(10);
    EXPECT_NEAR(part->transform().position().z, z, 1e-6f);
}

} // namespace
