#include "content/roads/FlushRow.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace {

using engine::Vector3;

struct Before {
    float end, near, far, solid;
};

} // namespace

TEST(FlushRow, CoversOnlyWhatTheBuildingBeforeHidesOfAFlushFrontWall) {
    struct Case {
        const char* what;
        float dir;
        bool placed;
        Before before;
        float z, near, far;
        roads::WallCover cover;
    };
    const Case cases[] = {
        {"first building of the row", 1, false, {}, 0, 0, 20, {}},
        {"as deep as the one before", 1, true, {10, 0, 20, 30}, 10, 0, 20, {-10, 10, 30}},
        {"shallower one before, right of the road", 1, true, {10, 0, 10, 30}, 10, 0, 20, {-10, 0, 30}},
        {"shallower one before, left of the road", -1, true, {10, 0, 10, 30}, 10, 0, 20, {0, 10, 30}},
        {"rows set back, overlapping in part", 1, true, {10, 30, 50, 60}, 10, 35, 60, {-12.5f, 2.5f, 60}},
        {"a side street between them", 1, true, {10, 0, 20, 30}, 14, 0, 20, {}},
        {"side by side across the row", 1, true, {10, 0, 10, 30}, 10, 10, 20, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        roads::FlushRow row(c.dir);
        if (c.placed) row.Placed(c.before.end, c.before.near, c.before.far, c.before.solid);
        const roads::WallCover got = row.Cover(c.z, c.near, c.far);
        EXPECT_NEAR(got.height, c.cover.height, 1e-4f);
        if (c.cover.height > 0) {
            EXPECT_NEAR(got.x0, c.cover.x0, 1e-4f);
            EXPECT_NEAR(got.x1, c.cover.x1, 1e-4f);
        }
    }
}

// Two real buildings on each side of the road, the second flush behind a shallower, lower first one: what
// is left of its front wall lies outside the first one's footprint or above it, and nothing else is cut.
TEST(FlushRow, TheWallLeftOutLiesInsideTheBuildingBeforeOnBothSides) {
    const float edge[2] = {-6, 26};
    for (int side = 0; side < 2; ++side) {
        SCOPED_TRACE(side == 0 ? "left" : "right");
        const float dir = side == 0 ? -1.f : 1.f;
        roads::SceneryKit kit(60, 1);
        roads::FlushRow row(dir);
        // The first: 10 deep, 12 high, z 0..20; the second: 20 deep, 30 high, z 20..40.
        const float depth[2] = {10, 20}, height[2] = {12, 30};
        for (int i = 0; i < 2; ++i) {
            const float z = 20.f * i;
            kit.FacadeBlock(roads::Layer::HouseFacade, {edge[side] + dir * depth[i] * 0.5f, 0, z + 10},
                            {depth[i], height[i], 20}, engine::Color::White(), engine::Color::White(), 2.f, 2.5f, 0, 0,
                            row.Cover(z, 0, depth[i]));
            row.Placed(z + 20, 0, depth[i], height[i]);
        }
        float front = 0;
        for (const roads::ChunkMeshes& ch : kit.Build("row")) {
            const auto& mesh = ch.layers[static_cast<size_t>(roads::Layer::HouseFacade)];
            if (!mesh) continue;
            const auto& v = mesh->vertices();
            const auto& n = mesh->normals();
            const auto& t = mesh->triangles();
            for (size_t i = 0; i + 2 < t.size(); i += 3) {
                const Vector3 &a = v[t[i]], &b = v[t[i + 1]], &d = v[t[i + 2]];
                if (n[t[i]].z > -0.99f || std::fabs(a.z - 20) > 1e-3f) continue; // the second one's front wall only
                front += 0.5f * glm::length(glm::cross(b - a, d - a));
                const Vector3 mid = (a + b + d) / 3.f;
                const float out = (mid.x - edge[side]) * dir; // how far out from the edge
                EXPECT_FALSE(out < depth[0] && mid.y < height[0]) << "cut wall left at x " << mid.x << " y " << mid.y;
            }
        }
        EXPECT_NEAR(front, 20 * 30 - 10 * 12, 0.01f);
    }
}

// Sight lines from eyes all over a camera's box to walls behind a row: below the hidden height every one
// passes through the row's street face below its top and no further back than the shield length; just
// above it, the camera's highest and farthest eye looks over the row. With two cameras the lower bound
// holds.
TEST(FlushRow, EveryEyeSeesAWallBelowItsHiddenHeightOnlyThroughTheRowInFront) {
    const roads::StreetEyes low{7.5f, 4.5f, 24.5f, 480}, high{11.5f, 13, 16, 480};
    const roads::StreetEyes both[] = {low, high};
    const float rowHeight = 25;
    for (float setback : {28.f, 46.f, 80.f, 140.f}) {
        SCOPED_TRACE(setback);
        const float hidden = roads::HiddenBehindRow(setback, rowHeight, both);
        const float shield = roads::ShieldLength(setback, both);
        ASSERT_GT(hidden, rowHeight);
        ASSERT_LE(shield, low.reach);
        EXPECT_EQ(hidden, std::min(roads::HiddenBehindRow(setback, rowHeight, {&low, 1}),
                                   roads::HiddenBehindRow(setback, rowHeight, {&high, 1})));
        int lines = 0;
        for (const roads::StreetEyes& eyes : both) {
            for (float across = eyes.nearest; across <= eyes.farthest + 1e-3f; across += 1.5f)
                for (float eyeY = 0; eyeY <= eyes.height + 1e-3f; eyeY += 2)
                    for (float back : {1.f, 40.f, 200.f, eyes.reach})
                        for (float y = 0; y <= hidden; y += hidden / 8) {
                            // The eye `back` metres before the wall along the road, `across` from the face.
                            const float t = across / (across + setback); // where the line crosses the face
                            const float crossY = eyeY + (y - eyeY) * t, crossBack = back * (1 - t);
                            EXPECT_LE(crossY, rowHeight + 1e-3f) << "eye " << across << "," << eyeY << " point " << y;
                            EXPECT_LE(crossBack, shield + 1e-3f);
                            ++lines;
                        }
        }
        EXPECT_GT(lines, 1000);
        // Just above it, the worst eye of the camera that sets the bound sees over the row.
        bool seen = false;
        for (const roads::StreetEyes& eyes : both) {
            const float t = eyes.farthest / (eyes.farthest + setback);
            seen = seen || eyes.height + (hidden + 1 - eyes.height) * t > rowHeight;
        }
        EXPECT_TRUE(seen) << "the bound is not the tightest";
    }
    // An eye above the row's top sees over it: nothing is hidden.
    EXPECT_EQ(roads::HiddenBehindRow(30, 10, both), 0);
}
