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

// Everything the kit holds in the plain layer, summed over its stretches.
GroundFaces Faces(const roads::SceneryKit& kit, float band0, float band1) {
    GroundFaces f;
    for (const roads::ChunkMeshes& ch : kit.Build("ground")) {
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
    }
}

TEST(SceneryKitGround, WithoutCellsGroundIsOneQuadPerStretch) {
    roads::SceneryKit kit(120, 3);
    kit.Ground(roads::Layer::Plain, -10, 30, 0, 120, 0, engine::Color::White());
    EXPECT_EQ(Faces(kit, -10, 30).triangles, 6);
}

} // namespace
