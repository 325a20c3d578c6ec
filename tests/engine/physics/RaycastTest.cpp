// Ray casts: nearest and all hits, distance limits, layer masks, triggers, scale and moving targets.
#include "PhysicsTestSupport.h"

#include "engine/core/Time.h"

#include <cmath>

using namespace engine;
using namespace physics_test;

namespace {

class RaycastTest : public PhysicsFixture {
protected:
    // Unit cubes on the z axis at the given distances (created in the given order) and layers.
    void Cubes(const std::vector<std::pair<float, int>>& placement) {
        for (auto [z, layer] : placement) {
            // The name drops the fraction of z, so a cube at 10 is "cube10", the name later
            // lookups use. Its near face is at z - 0.5, hence the 9.5 expected for it.
            GameObject* c = Object("cube" + std::to_string(static_cast<int>(z)), Vector3(0, 0, z));
            AddBox(c, Vector3(1, 1, 1));
            c->setLayer(layer);
        }
    }
};

struct MaskCase {
    const char* name;
    std::uint32_t mask;
    // Expected hit distances, nearest first; the count matters as well as the values.
    std::vector<float> distances;
};

class RaycastAllMaskTest : public RaycastTest, public ::testing::WithParamInterface<MaskCase> {};

// The cubes are created out of distance order (30, 10, 40, 20, 50), so a sorted result cannot come
// from creation order.
TEST_P(RaycastAllMaskTest, SortedNearestFirstAndOnlyMaskedLayers) {
    Cubes({{30, 0}, {10, 8}, {40, 0}, {20, 9}, {50, Layers::IgnoreRaycast}});
    Run(1);
    std::vector<RaycastHit> hits;
    int n = Physics::RaycastAll(Vector3(0), Vector3(0, 0, 1), hits, Physics::Infinity, GetParam().mask);
    // Stops the test on a wrong count, since the loop below indexes both lists up to n.
    ASSERT_EQ(n, static_cast<int>(GetParam().distances.size()));
    for (int i = 0; i < n; ++i) {
        EXPECT_NEAR(hits[static_cast<size_t>(i)].distance, GetParam().distances[static_cast<size_t>(i)], 1e-4f);
        // The normal of the near face points back towards the ray's origin.
        EXPECT_TRUE(Near(hits[static_cast<size_t>(i)].normal, Vector3(0, 0, -1), 1e-5f));
    }
    // The allocating form agrees.
    auto again = Physics::RaycastAll(Ray(Vector3(0), Vector3(0, 0, 1)), Physics::Infinity, GetParam().mask);
    ASSERT_EQ(again.size(), hits.size());
    // Comparing collider pointers index by index checks the order as well as the set of hits.
    for (size_t i = 0; i < hits.size(); ++i) EXPECT_EQ(again[i].collider, hits[i].collider);
}

// OnlyDefault keeps layer 0, the cubes at 30 and 40, so 29.5 and 39.5; EightAndNine keeps those at
// 10 and 20. An empty mask must return 0 hits. The lambda turns each case name into the test's
// name, so names must be unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(
    Raycast, RaycastAllMaskTest,
    ::testing::Values(MaskCase{"DefaultSkipsIgnoreRaycast", Layers::DefaultRaycastMask, {9.5f, 19.5f, 29.5f, 39.5f}},
                      MaskCase{"Everything", Layers::AllMask, {9.5f, 19.5f, 29.5f, 39.5f, 49.5f}},
                      MaskCase{"OnlyDefault", Layers::Mask(0), {29.5f, 39.5f}},
                      MaskCase{"EightAndNine", Layers::Mask(8) | Layers::Mask(9), {9.5f, 19.5f}},
                      MaskCase{"Nothing", 0u, {}}),
    [](const auto& shown) { return std::string(shown.param.name); });

struct DistanceCase {
    float maxDistance;
    bool hit;
};

class RaycastDistanceTest : public RaycastTest, public ::testing::WithParamInterface<DistanceCase> {};

// The direction is 5 long, yet distances stay in world units: a distance counted in direction
// lengths would be 9.5 / 5 = 1.9.
TEST_P(RaycastDistanceTest, MaxDistanceIsHonouredAndDirectionNeedNotBeUnit) {
    Cubes({{10, 0}});
    RaycastHit hit;
    bool got = Physics::Raycast(Vector3(0), Vector3(0, 0, 5), hit, GetParam().maxDistance);
    EXPECT_EQ(got, GetParam().hit);
    if (got) {
        EXPECT_NEAR(hit.distance, 9.5f, 1e-4f);
        EXPECT_TRUE(Near(hit.point, Vector3(0, 0, 9.5f), 1e-4f));
    }
    std::vector<RaycastHit> all;
    // The all-hits form must obey the same limit, finding the one cube or nothing.
    EXPECT_EQ(Physics::RaycastAll(Vector3(0), Vector3(0, 0, 5), all, GetParam().maxDistance), GetParam().hit ? 1 : 0);
}

// 9.49 and 9.51 bracket the cube's near face at 9.5, so the limit is tested just short of the
// surface and just past it.
INSTANTIATE_TEST_SUITE_P(Raycast, RaycastDistanceTest,
                         ::testing::Values(DistanceCase{9.f, false}, DistanceCase{9.49f, false},
                                           DistanceCase{9.51f, true}, DistanceCase{1000.f, true},
                                           DistanceCase{Physics::Infinity, true}));

// No frame runs here, so objects must be visible to queries as soon as they are built. The ball's
// near side is at z = 5 - 1 = 4, which is 9 from the origin at z = -5 and nearer than both cubes.
TEST_F(RaycastTest, NearestHitAndWhatItReports) {
    Cubes({{20, 0}, {10, 0}});
    GameObject* ball = Object("ball", Vector3(0, 0, 5));
    AddSphere(ball, 1);
    Rigidbody* rb = AddBody(ball);
    rb->setUseGravity(false);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(Vector3(0, 0, -5), Vector3(0, 0, 1), hit));
    EXPECT_NEAR(hit.distance, 9, 1e-4f);
    EXPECT_EQ(hit.collider, ball->GetComponent<Collider>());
    EXPECT_EQ(hit.rigidbody, rb);
    EXPECT_EQ(hit.transform, &ball->transform());
    EXPECT_TRUE(Near(hit.normal, Vector3(0, 0, -1), 1e-4f));
    // A ray starting inside a collider does not see that one.
    ASSERT_TRUE(Physics::Raycast(Vector3(0, 0, 5), Vector3(0, 0, 1), hit));
    EXPECT_EQ(hit.collider->gameObject().name(), "cube10");
    // The ray points away from everything, so it must miss.
    EXPECT_FALSE(Physics::Raycast(Vector3(0, 0, -5), Vector3(0, 0, -1), hit));
    EXPECT_FALSE(Physics::Raycast(Vector3(0), Vector3(0), hit)) << "no direction, no hit";
}

// The zone's near face is at z = 4 and the cube's at 9.5. The last argument decides whether the
// ray stops at the trigger or goes on to the solid cube behind it.
TEST_F(RaycastTest, TriggersOnlyWhenAsked) {
    GameObject* zone = Object("zone", Vector3(0, 0, 5));
    AddBox(zone, Vector3(2, 2, 2), true);
    Cubes({{10, 0}});
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(Vector3(0), Vector3(0, 0, 1), hit, 100, Layers::AllMask, true));
    EXPECT_EQ(hit.collider->gameObject().name(), "zone");
    ASSERT_TRUE(Physics::Raycast(Vector3(0), Vector3(0, 0, 1), hit, 100, Layers::AllMask, false));
    EXPECT_EQ(hit.collider->gameObject().name(), "cube10");
}

TEST_F(RaycastTest, RotatedAndScaledShapes) {
    // A box turned 45° about y: the ray along x meets its edge at sqrt(0.5) from the centre.
    GameObject* turned = Object("turned", Vector3(10, 0, 0));
    AddBox(turned, Vector3(1, 1, 1));
    turned->transform().setEulerAngles(Vector3(0, 45, 0));
    // A cube under a parent scaled ×4 along z: 4 m deep.
    GameObject* parent = Object("parent", Vector3(0, 0, 20));
    parent->transform().setLocalScale(Vector3(1, 1, 4));
    // The local position is zero, so the centre is at the parent's z = 20. The scaled depth of 4
    // puts the near face at 20 - 2 = 18.
    GameObject* child = Object("child", Vector3(0), &parent->transform());
    AddBox(child, Vector3(1, 1, 1));
    // A sphere scaled ×3 (largest axis counts).
    GameObject* ball = Object("ball", Vector3(0, 20, 0));
    ball->transform().setLocalScale(Vector3(1, 3, 2));
    // The radius becomes 0.5 × 3 = 1.5, so the underside is at y = 20 - 1.5 = 18.5.
    AddSphere(ball, 0.5f);
    Run(1);

    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(Vector3(0), Vector3(1, 0, 0), hit));
    // Half the diagonal of a unit square is sqrt(0.5), about 0.707, so the edge is met at about
    // 9.293.
    EXPECT_NEAR(hit.distance, 10 - std::sqrt(0.5f), 1e-4f);
    ASSERT_TRUE(Physics::Raycast(Vector3(0), Vector3(0, 0, 1), hit));
    EXPECT_NEAR(hit.distance, 18, 1e-4f);
    ASSERT_TRUE(Physics::Raycast(Vector3(0), Vector3(0, 1, 0), hit));
    EXPECT_NEAR(hit.distance, 18.5f, 1e-4f);
    EXPECT_TRUE(Near(hit.normal, Vector3(0, -1, 0), 1e-4f));

    // The same answers from the collider alone.
    ASSERT_TRUE(child->GetComponent<Collider>()->Raycast(Ray(Vector3(0), Vector3(0, 0, 1)), hit, 100));
    EXPECT_NEAR(hit.distance, 18, 1e-4f);
    // The face is 18 away, so a limit of 17 must give no hit.
    EXPECT_FALSE(child->GetComponent<Collider>()->Raycast(Ray(Vector3(0), Vector3(0, 0, 1)), hit, 17));
}

// The box runs from z = 0 to 2000 with its top at y = 0, so each ray from y = 2 must measure
// exactly 2, near both ends as well as in the middle.
TEST_F(RaycastTest, LongRoadBoxStaysExactFarAlong) {
    GameObject* road = Object("road", Vector3(0, -0.5f, 1000));
    AddBox(road, Vector3(12, 1, 2000));
    RaycastHit hit;
    for (float z : {5.f, 500.f, 900.f, 1500.f, 1995.f}) {
        ASSERT_TRUE(Physics::Raycast(Vector3(3, 2, z), Vector3(0, -1, 0), hit)) << z;
        EXPECT_NEAR(hit.distance, 2, 1e-4f) << z;
    }
}

TEST_F(RaycastTest, SeesMovedCollidersWithoutAFixedStep) {
    Cubes({{10, 0}});
    GameObject* cube = GameObject::Find("cube10");
    Run(1);
    // Time all but stopped (a pause): no fixed steps run, yet queries in the next frame see the move.
    Time::setTimeScale(0.00001f);
    cube->transform().setPosition(Vector3(0, 0, 20));
    // Only 0.02 × 0.00001 s of scaled time passes, far less than a step, so the new position must
    // reach the queries by another path than stepping.
    engine.Frame(0.02f);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(Vector3(0), Vector3(0, 0, 1), hit));
    EXPECT_NEAR(hit.distance, 19.5f, 1e-4f);
    // Within the same frame only with autoSyncTransforms (or an explicit sync).
    cube->transform().setPosition(Vector3(0, 0, 30));
    ASSERT_TRUE(Physics::Raycast(Vector3(0), Vector3(0, 0, 1), hit));
    // The transform already says z = 30, but the query still answers for the cube at 20.
    EXPECT_NEAR(hit.distance, 19.5f, 1e-4f);
    // With this on, the query picks up the pending move itself: 30 - 0.5 = 29.5.
    Physics::setAutoSyncTransforms(true);
    ASSERT_TRUE(Physics::Raycast(Vector3(0), Vector3(0, 0, 1), hit));
    EXPECT_NEAR(hit.distance, 29.5f, 1e-4f);
    Time::setTimeScale(1);
}

// Each change must show in the very next query, as no frame runs between them.
TEST_F(RaycastTest, InactiveAndDisabledCollidersAreNotHit) {
    Cubes({{10, 0}, {20, 0}});
    GameObject* near = GameObject::Find("cube10");
    RaycastHit hit;
    near->SetActive(false);
    ASSERT_TRUE(Physics::Raycast(Vector3(0), Vector3(0, 0, 1), hit));
    EXPECT_NEAR(hit.distance, 19.5f, 1e-4f);
    near->SetActive(true);
    ASSERT_TRUE(Physics::Raycast(Vector3(0), Vector3(0, 0, 1), hit));
    EXPECT_NEAR(hit.distance, 9.5f, 1e-4f);
    // The object stays active here; switching off the collider alone must be enough to let the ray
    // through to the cube at 20.
    near->GetComponent<Collider>()->setEnabled(false);
    ASSERT_TRUE(Physics::Raycast(Vector3(0), Vector3(0, 0, 1), hit));
    EXPECT_NEAR(hit.distance, 19.5f, 1e-4f);
}

TEST_F(RaycastTest, FallingBodyIsHitWhereItIsNow) {
    GameObject* ball = Object("ball", Vector3(0, 50, 0));
    AddSphere(ball, 0.5f);
    AddBody(ball);
    Run(100);
    float y = ball->transform().position().y;
    // Makes sure the ball has really fallen, or the distance check below would also pass for one
    // that never moved.
    ASSERT_LT(y, 40.f);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(Vector3(0, 100, 0), Vector3(0, -1, 0), hit));
    // The ray meets the top of the ball, one radius above its centre. A query using a stale
    // position would be off by far more than the tolerance.
    EXPECT_NEAR(hit.distance, 100 - (y + 0.5f), 1e-3f);
}

} // namespace
