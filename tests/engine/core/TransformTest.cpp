/*
 * Checks the rotation helpers and the transform hierarchy against poses worked out by hand. The
 * math tests fix the direction and order of Euler turns and the range in which angles are read
 * back. The transform tests build small parent and child chains, for which an Engine must be alive
 * first, and compare world and local values after moves and changes of parent.
 */
#include "engine/core/Engine.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

// Compares each axis on its own, so eps limits the error per component and not the distance
// between the points.
void ExpectNear(const Vector3& a, const Vector3& b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

TEST(MathTest, EulerRotationsFollowTheLeftHandedConvention) {
    // Yaw turns forward towards +x, pitch turns it down, roll turns right towards up.
    ExpectNear(math::Euler(0, 90, 0) * Vector3(0, 0, 1), {1, 0, 0});
    ExpectNear(math::Euler(90, 0, 0) * Vector3(0, 0, 1), {0, -1, 0});
    ExpectNear(math::Euler(0, 0, 90) * Vector3(1, 0, 0), {0, 1, 0});
    // Applied z, then x, then y.
    Quaternion q = math::Euler(30, 40, 50);
    // In a product the rightmost rotation acts first, so this applies z, then x, then y.
    Quaternion manual = math::Euler(0, 40, 0) * math::Euler(30, 0, 0) * math::Euler(0, 0, 50);
    ExpectNear(q * Vector3(0.3f, 0.5f, 0.7f), manual * Vector3(0.3f, 0.5f, 0.7f));
}

TEST(MathTest, EulerReadBackIsInZeroTo360) {
    struct Case {
        Vector3 in, out;
    };
    const Case cases[] = {
        {{0, 0, 0}, {0, 0, 0}},         {{10, 20, 30}, {10, 20, 30}}, {{0, -90, 0}, {0, 270, 0}},
        {{-10, 0, 0}, {350, 0, 0}},     {{0, 0, -45}, {0, 0, 315}},   {{0, 450, 0}, {0, 90, 0}},
        {{45, 180, 10}, {45, 180, 10}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.in.x << "," << c.in.y << "," << c.in.z);
        ExpectNear(math::ToEuler(math::Euler(c.in)), c.out, 1e-2f);
    }
    // A tiny negative yaw must wrap into the half-open range: neither a negative angle nor 360
    // itself may come back.
    Vector3 e = math::ToEuler(math::Euler(0, -0.0001f, 0));
    EXPECT_GE(e.y, 0.f);
    EXPECT_LT(e.y, 360.f);
}

TEST(TransformTest, HierarchyComposesAndSetParentKeepsWorldPose) {
    Engine engine;
    auto* parent = GameObject::Create("p");
    auto* child = GameObject::Create("c", &parent->transform());
    parent->transform().setPosition({10, 0, 0});
    parent->transform().setRotation(math::Euler(0, 90, 0));
    parent->transform().setLocalScale({2, 2, 2});
    child->transform().setLocalPosition({0, 0, 1});
    // The local point (0, 0, 1) is scaled to (0, 0, 2), turned by the yaw to (2, 0, 0) and then
    // moved by 10 along x.
    ExpectNear(child->transform().position(), {12, 0, 0});
    ExpectNear(child->transform().forward(), {1, 0, 0});
    ExpectNear(parent->transform().InverseTransformPoint({12, 0, 0}), {0, 0, 1});

    // With true the world pose is kept, so the child's local values take over the parent's scale
    // and offset. With false, further down, the local values are kept and the world pose changes
    // instead.
    child->transform().SetParent(nullptr, true);
    ExpectNear(child->transform().position(), {12, 0, 0});
    ExpectNear(child->transform().lossyScale(), {2, 2, 2});
    child->transform().SetParent(&parent->transform(), false);
    ExpectNear(child->transform().localPosition(), {12, 0, 0});

    auto* grand = GameObject::Create("g", &child->transform());
    // Find follows a path that starts at the direct children, so "g" alone gives null, while
    // FindDeep looks for the name at greater depth.
    EXPECT_EQ(parent->transform().Find("c/g"), &grand->transform());
    EXPECT_EQ(parent->transform().FindDeep("g"), &grand->transform());
    EXPECT_EQ(parent->transform().Find("g"), nullptr);
    // A cycle is refused.
    parent->transform().SetParent(&grand->transform());
    EXPECT_EQ(parent->transform().parent(), nullptr);
}

TEST(TransformTest, VersionChangesWhenAnAncestorMoves) {
    Engine engine;
    auto* parent = GameObject::Create("p");
    auto* child = GameObject::Create("c", &parent->transform());
    (void)child->transform().position();
    // Taken after the position has been read, so the change seen below can come only from moving
    // the parent.
    auto v = child->transform().version();
    parent->transform().Translate({1, 0, 0});
    EXPECT_NE(child->transform().version(), v);
    ExpectNear(child->transform().position(), {1, 0, 0});
}

} // namespace
