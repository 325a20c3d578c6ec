/*
 * Fills one stretch of road with a pine wood: first the road, then a strip of terrain on each
 * side, then tree rows that get simpler with distance, rocks at the verge and a backdrop of
 * ridges. The terrain and the outer tree rows use the same height function, so the trees follow
 * the hills they stand on. Random choices are drawn in sequence from p.rng, so adding or removing
 * a draw shifts everything placed after it.
 */
#include "content/roads/Themes.h"

#include <array>
#include <cmath>

namespace roads {

using engine::Color;
using engine::Vector3;

namespace {

const std::array<Color, 4> kPine = {Color(0.13f, 0.36f, 0.2f), Color(0.1f, 0.3f, 0.17f), Color(0.18f, 0.42f, 0.22f),
                                    Color(0.15f, 0.33f, 0.24f)};
const Color kTrunk(0.36f, 0.25f, 0.16f);
const Color kGrass(0.3f, 0.52f, 0.22f);
const Color kMoss(0.24f, 0.44f, 0.2f);

// Rolling ground beside the road: flat near it, rising into hills further out.
float HillHeight(float x, float z, float w) {
    // Negative on the road itself, which therefore falls into the flat case below.
    const float d = x < 0 ? -x : x - w; // distance from the road edge
    if (d < 12) return -0.05f;
    const float rise = std::min(1.f, (d - 12) / 50.f);
    // Whole waves over a segment, so the hills run on across segment joints.
    constexpr float k = 6.2831853f / 425.f;
    // At full rise, from 62 out, heights lie between -1 and 15; at 37 out they are half that. The
    // z terms make one and four waves per 425 units, and x only shifts their phase.
    return rise * (7.f + 5.f * std::sin(z * k + x * 0.013f) + 3.f * std::sin(z * 4 * k - x * 0.031f));
}

} // namespace

void PaintPine(Paint& p, const Vector3& base, float h, bool detailed) {
    const SceneryKit::Piece piece(p.kit, h);
    const Color c = p.rng.Pick(kPine);
    if (detailed) {
        // For h = 10 the trunk reaches 3, the lower cone spans 2.2 to 7.2 and the upper one 5 to
        // 10, so each part overlaps the next without a gap.
        p.kit.Prism(Layer::Plain, base, 0.25f, h * 0.3f, 4, kTrunk);
        p.kit.Cone(Layer::Plain, base + Vector3(0, h * 0.22f, 0), h * 0.24f, h * 0.5f, 6, c);
        p.kit.Cone(Layer::Plain, base + Vector3(0, h * 0.5f, 0), h * 0.17f, h * 0.5f, 6, Mul(c, 1.12f));
    } else {
        p.kit.Cone(Layer::Plain, base + Vector3(0, h * 0.1f, 0), h * 0.22f, h * 0.9f, 5, c);
    }
}

void PaintForest(Paint& p, float z0, float z1) {
    const float w = p.w;
    PaintRoad(p, RoadStyle::Highway, z0, z1);
    auto height = [w](float x, float z) { return HillHeight(x, z, w); };
    // Meadows and hills both sides.
    p.kit.Terrain(Layer::Plain, -160.f, -1.8f, z0, z1, 6, 5, height, kGrass, kMoss, 12.f);
    p.kit.Terrain(Layer::Plain, w + 1.8f, w + 160.f, z0, z1, 6, 5, height, kGrass, kMoss, 12.f);

    // A dense wood: detailed trees close to the road, simple cones behind them.
    for (int side = 0; side < 2; ++side) {
        const float dir = side == 0 ? -1.f : 1.f, edge = side == 0 ? -4.5f : w + 4.5f;
        for (float z = z0 + p.rng.Range(0, 4); z < z1 - 1; z += p.rng.Range(5.f, 8.f)) {
            const float x = edge + dir * p.rng.Range(0.f, 9.f);
            // Trees here stand at most 13.5 from the road, where the hills have barely begun (rise
            // 0.03), so the flat ground level is used.
            PaintPine(p, {x, -0.05f, z}, p.rng.Range(9.f, 15.f), true);
        }
        for (float z = z0 + p.rng.Range(0, 6); z < z1 - 1; z += p.rng.Range(4.f, 7.f)) {
            const float x = edge + dir * p.rng.Range(10.f, 34.f);
            PaintPine(p, {x, height(x, z) - 0.3f, z}, p.rng.Range(11.f, 19.f), p.rng.Chance(0.25f));
        }
        for (float z = z0 + p.rng.Range(0, 8); z < z1 - 1; z += p.rng.Range(6.f, 11.f)) {
            const float x = edge + dir * p.rng.Range(34.f, 110.f);
            PaintPine(p, {x, height(x, z) - 0.5f, z}, p.rng.Range(13.f, 22.f), false);
        }
        // Rocks and ferns at the verge.
        for (float z = z0 + p.rng.Range(0, 20); z < z1; z += p.rng.Range(25.f, 45.f)) {
            const float x = edge - dir * 0.5f + dir * p.rng.Range(0, 2);
            p.kit.Block(Layer::Plain, {x, -0.2f, z},
                        {p.rng.Range(0.8f, 1.8f), p.rng.Range(0.5f, 1.2f), p.rng.Range(0.8f, 1.6f)},
                        Color(0.52f, 0.52f, 0.5f), p.rng.Range(0, 90));
        }
    }
    PaintDistantHills(p, z0, z1, Color(0.18f, 0.36f, 0.22f), Color(0.3f, 0.42f, 0.36f), 70.f);
}

} // namespace roads
