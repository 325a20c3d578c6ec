#include "content/roads/SceneryKit.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using engine::Vector3;

struct GroundFaces {
    int triangles = 0;
    float area = 0;
    float widestInBand = 0, longestInBand = 0; // largest triangle extents among those inside the band
};

// What the kit holds in the plain layer, summed over its stretches: as drawn near the camera (main and
// near stretches) or far from it (main and far ones).
GroundFaces Faces(const roads::SceneryKit& kit, float band0, float band1, bool far = false) {
    GroundFaces f;
    for (const roads::ChunkMeshes& ch : kit.Build("ground")) {
        if (ch.reach == (far ? roads::ChunkReach::Near : roads::ChunkReach::Far)) continue;
        const auto& mesh = ch.layers[static_cast<size_t>(roads::Layer::Plain)];
        if (!mesh) continue;
        const auto& v = mesh->vertices();
        const auto& t = mesh->triangles();
        for (size_t i = 0; i + 2 < t.size(); i += 3) {
            const Vector3 &a = v[t[i]], &b = v[t[i + 1]], &c = v[t[i + 2]];
            ++f.triangles;
            f.area += 0.5f * glm::length(glm::cross(b - a, c - a));
            const float x0 = std::min({a.x, b.x, c.x}), x1 = std::max({a.x, b.x, c.x});
            const float z0 = std::min({a.z, b.z, c.z}), z1 = std::max({a.z, b.z, c.z});
            if (x0 >= band0 - 1e-3f && x1 <= band1 + 1e-3f) {
                f.widestInBand = std::max(f.widestInBand, x1 - x0);
                f.longestInBand = std::max(f.longestInBand, z1 - z0);
            }
        }
    }
    return f;
}

TEST(SceneryKitGround, CellsOnlyWhereTheBandReachesAndTheSameGroundCovered) {
    // A 120 m kit in three stretches, cells of 4 m between x = -10 and x = 30.
    struct Case {
        const char* what;
        float x0, x1;
        int triangles; // 2 per quad
    };
    const Case cases[] = {
        // 30 rows of 10 cells (40 m at 4 m; rows of 40 m stretches / 4 m).
        {"inside the band", -10, 30, 2 * 30 * 10},
        // The band part in cells, each side outside it one strip per row.
        {"wider than the band", -60, 80, 2 * 30 * (10 + 2)},
        // Narrower than a cell: one cell across, still cut along.
        {"a painted line", 5, 5.15f, 2 * 30},
        // Nothing of it in the band: one quad per stretch, as by day.
        {"far field", 200, 400, 2 * 3},
    };
    for (const Case& c : cases) {
        roads::SceneryKit kit(120, 3);
        kit.SetGroundCell(4, -10, 30);
        kit.Ground(roads::Layer::Plain, c.x0, c.x1, 0, 120, 0, engine::Color::White());
        const GroundFaces f = Faces(kit, -10, 30);
        EXPECT_EQ(f.triangles, c.triangles) << c.what;
        EXPECT_NEAR(f.area, (c.x1 - c.x0) * 120, 0.01f * (c.x1 - c.x0) * 120) << c.what;
        EXPECT_LE(f.widestInBand, 4.001f) << c.what;
        EXPECT_LE(f.longestInBand, 4.001f) << c.what;
        // Far off the same ground in one quad per piece and stretch.
        const GroundFaces far = Faces(kit, -10, 30, true);
        EXPECT_LE(far.triangles, 2 * 3 * 3) << c.what;
        EXPECT_NEAR(far.area, f.area, 0.01f * f.area) << c.what;
    }
}

TEST(SceneryKitGround, CutGroundHasANearAndAFarTwinOverTheSameBoundsPerStretch) {
    roads::SceneryKit kit(120, 3);
    kit.SetFineDetail(3.2f, 6);
    kit.SetGroundCell(4, -10, 30);
    kit.Ground(roads::Layer::Plain, -60, 80, 0, 120, 0, engine::Color::White());
    kit.Block(roads::Layer::Plain, {50, 0, 20}, {10, 10, 10}, engine::Color::White()); // stays in the main stretch
    kit.Ground(roads::Layer::Plain, 5, 5.16f, 10, 13, 0.02f, engine::Color::White());  // a lane dash: fine detail
    const auto chunks = kit.Build("twins");
    ASSERT_EQ(chunks.size(), 3u + 1u + 6u);
    const auto plain = [](const roads::ChunkMeshes& ch) { return ch.layers[static_cast<size_t>(roads::Layer::Plain)]; };
    EXPECT_EQ(plain(chunks[0])->triangleCount(), 12);
    ASSERT_EQ(chunks[3].reach, roads::ChunkReach::Fine);
    EXPECT_EQ(plain(chunks[3])->triangleCount(), 2);
    for (int i = 0; i < 3; ++i) {
        const roads::ChunkMeshes& nearCh = chunks[4 + 2 * static_cast<size_t>(i)];
        const roads::ChunkMeshes& farCh = chunks[5 + 2 * static_cast<size_t>(i)];
        ASSERT_EQ(nearCh.reach, roads::ChunkReach::Near);
        ASSERT_EQ(farCh.reach, roads::ChunkReach::Far);
        EXPECT_FLOAT_EQ(nearCh.z0, farCh.z0);
        EXPECT_FLOAT_EQ(nearCh.z1, farCh.z1);
        const engine::Bounds a = plain(nearCh)->bounds(), b = plain(farCh)->bounds();
        EXPECT_NEAR(glm::length(a.center - b.center), 0, 1e-3f) << i;
        EXPECT_NEAR(glm::length(a.extents - b.extents), 0, 1e-3f) << i;
        EXPECT_EQ(plain(farCh)->triangleCount(), 2 * 3) << "band and one piece each side";
        EXPECT_GT(plain(nearCh)->triangleCount(), 10 * plain(farCh)->triangleCount());
    }
}

TEST(SceneryKitGround, WithoutCellsGroundIsOneQuadPerStretch) {
    roads::SceneryKit kit(120, 3);
    kit.Ground(roads::Layer::Plain, -10, 30, 0, 120, 0, engine::Color::White());
    EXPECT_EQ(Faces(kit, -10, 30).triangles, 6);
}

TEST(SceneryKitFineDetail, SmallUnlitShapesGoToFineStretchesWholeObjectsAndLitLayersStay) {
    using roads::Layer;
    const engine::Color c = engine::Color::White();
    auto plainTriangles = [](const roads::ChunkMeshes& ch, Layer layer = Layer::Plain) {
        const auto& mesh = ch.layers[static_cast<size_t>(layer)];
        return mesh ? mesh->triangleCount() : 0;
    };
    for (const bool fineOn : {true, false}) {
        SCOPED_TRACE(fineOn ? "fine detail on" : "fine detail off");
        // 120 m in three main stretches of 40 m; fine shapes below 3 m in six stretches of 20 m.
        roads::SceneryKit kit(120, 3);
        kit.SetFineDetail(fineOn ? 3.f : 0.f, 6);
        kit.OpenBlock(Layer::Plain, {5, 0, 10}, {0.2f, 1, 0.2f}, c); // a post: 10 triangles
        kit.Box(Layer::Plain, {5, 0.5f, 50}, {0.6f, 0.5f, 2}, c);    // a bench: 12
        kit.Block(Layer::Plain, {30, 0, 50}, {10, 10, 10}, c);       // a building: 12
        kit.Box(Layer::Windows, {5, 2, 100}, {1, 1, 0.1f}, c);       // a small lit window: 12, stays
        {
            const roads::SceneryKit::Piece tree(kit, 6);             // trunk and crown stay together
            kit.Prism(Layer::Plain, {5, 0, 110}, 0.25f, 2.5f, 4, c); // 8
            kit.Crown(Layer::Plain, {5, 3.5f, 110}, 1.5f, c);        // 24
        }
        const auto chunks = kit.Build("fine");
        EXPECT_EQ(kit.triangleCount(), 10 + 12 + 12 + 12 + 32);
        if (!fineOn) {
            EXPECT_EQ(kit.fineTriangleCount(), 0);
            ASSERT_EQ(chunks.size(), 3u);
            EXPECT_EQ(plainTriangles(chunks[0]), 10);
            EXPECT_EQ(plainTriangles(chunks[1]), 24);
            continue;
        }
        EXPECT_EQ(kit.fineTriangleCount(), 22);
        // The three main stretches, then only the fine stretches holding something.
        ASSERT_EQ(chunks.size(), 5u);
        for (int i = 0; i < 3; ++i) EXPECT_EQ(chunks[static_cast<size_t>(i)].reach, roads::ChunkReach::Always);
        EXPECT_EQ(plainTriangles(chunks[0]), 0);
        EXPECT_EQ(plainTriangles(chunks[1]), 12);
        EXPECT_EQ(plainTriangles(chunks[2]), 32);
        EXPECT_EQ(plainTriangles(chunks[2], Layer::Windows), 12);
        EXPECT_EQ(chunks[3].reach, roads::ChunkReach::Fine);
        EXPECT_FLOAT_EQ(chunks[3].z0, 0);
        EXPECT_FLOAT_EQ(chunks[3].z1, 20);
        EXPECT_EQ(plainTriangles(chunks[3]), 10);
        EXPECT_EQ(chunks[4].reach, roads::ChunkReach::Fine);
        EXPECT_FLOAT_EQ(chunks[4].z0, 40);
        EXPECT_EQ(plainTriangles(chunks[4]), 12);
    }
}

} // namespace

TEST(SceneryKitFacade, FrontAndRoadWallsLeaveOutOnlyWhatANeighbourOrTheRowInFrontHidesAndKeepTheirTexturePlace) {
    // A house 20 wide (x), 30 high, 10 long (z), centred on x = 0; texture modules of 2 m across and 2.5 m up,
    // 8 to the texture: u = (x + 10) / 16, v = y / 20 on the front wall. A hidden foot takes the bottom of
    // the front wall and of the wall towards the road (+x here) only.
    struct Case {
        const char* what;
        roads::WallCover cover;
        roads::HiddenFoot foot;
        float frontArea, plusXArea, restArea; // the front wall, the wall facing +x, the back and -x walls
    };
    const Case cases[] = {
        {"no neighbour", {}, {}, 20 * 30, 10 * 30, 900},
        {"a lower neighbour as deep", {-10, 10, 12}, {}, 20 * (30 - 12), 10 * 30, 900},
        {"a shallower neighbour", {-10, 4, 12}, {}, 20 * 30 - 14 * 12, 10 * 30, 900},
        {"a taller and deeper neighbour: all hidden", {-12, 12, 40}, {}, 0, 10 * 30, 900},
        {"a neighbour beside the wall, not against it", {12, 20, 30}, {}, 20 * 30, 10 * 30, 900},
        {"a hidden foot, the road towards +x", {}, {8, 1}, 20 * (30 - 8), 10 * (30 - 8), 900},
        {"a hidden foot, the road towards -x", {}, {8, -1}, 20 * (30 - 8), 10 * 30, 900 - 10 * 8},
        {"a foot lower than the neighbour's cover", {-10, 4, 12}, {5, 1}, 20 * 30 - 14 * 12 - 6 * 5, 10 * 25, 900},
        {"a foot over the whole height", {}, {40, 1}, 0, 0, 900},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        roads::SceneryKit kit(40, 1);
        kit.FacadeBlock(roads::Layer::HouseFacade, {0, 0, 20}, {20, 30, 10}, engine::Color::White(),
                        engine::Color::White(), 2.f, 2.5f, 0, 0, c.cover, c.foot);
        float front = 0, plusX = 0, rest = 0;
        for (const roads::ChunkMeshes& ch : kit.Build("house")) {
            const auto& mesh = ch.layers[static_cast<size_t>(roads::Layer::HouseFacade)];
            if (!mesh) continue;
            const auto& v = mesh->vertices();
            const auto& n = mesh->normals();
            const auto& uv = mesh->uv();
            const auto& t = mesh->triangles();
            for (size_t i = 0; i + 2 < t.size(); i += 3) {
                const Vector3 &a = v[t[i]], &b = v[t[i + 1]], &d = v[t[i + 2]];
                const float area = 0.5f * glm::length(glm::cross(b - a, d - a));
                if (n[t[i]].x > 0.99f) {
                    plusX += area;
                    for (size_t k = i; k < i + 3; ++k) EXPECT_NEAR(uv[t[k]].y, v[t[k]].y / 20, 1e-4f);
                    continue;
                }
                if (n[t[i]].z > -0.99f) {
                    rest += area;
                    continue;
                }
                front += area;
                for (size_t k = i; k < i + 3; ++k) {
                    EXPECT_NEAR(uv[t[k]].x, (v[t[k]].x + 10) / 16, 1e-4f);
                    EXPECT_NEAR(uv[t[k]].y, v[t[k]].y / 20, 1e-4f);
                }
            }
        }
        EXPECT_NEAR(front, c.frontArea, 0.01f);
        EXPECT_NEAR(plusX, c.plusXArea, 0.01f);
        EXPECT_NEAR(rest, c.restArea, 0.01f);
    }
}
