/*
 * Paints farmland on both sides of a road between z0 and z1 into the kit held by Paint. PaintAcker
 * lays the road and the ground planes first, then adds fields, fences, farms, tree rows, wind
 * turbines and distant hills through the helpers above it. The helpers work in segment space, with
 * the road from x = 0 to w, and tell the left side by a negative x or side. They share one random
 * sequence, p.rng, so an added, removed or reordered draw changes the scenery that follows it.
 */
#include "content/roads/Themes.h"

#include <array>
#include <cmath>

namespace roads {

using engine::Color;
using engine::Vector3;

namespace {

struct Crop {
    Color a, b; // alternating furrow colours
};
const std::array<Crop, 5> kCrops = {{
    {Color(0.86f, 0.72f, 0.3f), Color(0.8f, 0.65f, 0.25f)},  // wheat
    {Color(0.42f, 0.62f, 0.24f), Color(0.36f, 0.55f, 0.2f)}, // young corn
    {Color(0.5f, 0.36f, 0.22f), Color(0.42f, 0.3f, 0.18f)},  // ploughed
    {Color(0.62f, 0.72f, 0.3f), Color(0.56f, 0.66f, 0.26f)}, // barley
    {Color(0.55f, 0.45f, 0.7f), Color(0.5f, 0.4f, 0.64f)},   // lavender
}};
const Color kWood(0.55f, 0.4f, 0.25f);
const Color kGrassVerge(0.38f, 0.58f, 0.25f);
const Color kBarnRed(0.66f, 0.17f, 0.13f);
const Color kWhiteTrim(0.93f, 0.92f, 0.88f);
const Color kRoofGrey(0.35f, 0.33f, 0.32f);

void Fence(Paint& p, float x, float z0, float z1) {
    // A box goes whole to the stretch holding its centre, so the rails are cut at the stretch
    // borders; one long rail would appear and vanish with a single stretch.
    for (int i = 0; i < p.kit.chunkCount(); ++i) {
        const float a = std::max(z0, p.kit.chunkStart(i)), b = std::min(z1, p.kit.chunkEnd(i));
        // Also skips stretches outside z0 to z1, where b - a is negative.
        if (b - a < 0.5f) continue;
        for (float y : {0.55f, 1.0f}) p.kit.Box(Layer::Plain, {x, y, (a + b) * 0.5f}, {0.08f, 0.12f, b - a}, kWood);
    }
    // Posts stand on multiples of 6 m, not at offsets from z0: z0 = 10 starts at 12. A post
    // falling on z1 is left to a section starting there, so adjoining sections keep the spacing
    // without doubling it.
    for (float z = std::ceil(z0 / 6.f) * 6.f; z < z1; z += 6.f)
        p.kit.OpenBlock(Layer::Plain, {x, 0, z}, {0.16f, 1.25f, 0.16f}, Mul(kWood, 0.85f));
}

// Striped fields between the verge and the horizon, each strip one quad.
void Fields(Paint& p, float side, float z0, float z1) {
    const float w = p.w;
    const float edge = side < 0 ? -6.f : w + 6.f;
    float z = z0;
    // A remainder of 1 m or less is not worth a row of fields; the 3 m gap added below can also
    // carry z past z1.
    while (z < z1 - 1) {
        const float len = std::min(z1 - z, p.rng.Range(70.f, 140.f));
        float x = edge;
        // The limit is on where a field starts: with up to 110 m of depth it ends less than 340 m
        // from the edge, still over the base ground laid by PaintAcker.
        while (std::abs(x - edge) < 230.f) {
            const float depth = p.rng.Range(50.f, 110.f);
            const Crop& crop = p.rng.Pick(kCrops);
            const int strips = 6;
            const bool alongZ = p.rng.Chance(0.5f);
            for (int s = 0; s < strips; ++s) {
                const Color& c = s % 2 ? crop.a : crop.b;
                if (alongZ) {
                    // On the left side is -1 and xb lies below xa, hence the min and max. A depth
                    // of 60 m gives strips 10 m wide.
                    const float xa = x + side * depth * s / strips, xb = x + side * depth * (s + 1) / strips;
                    p.kit.Ground(Layer::Plain, std::min(xa, xb), std::max(xa, xb), z, z + len, -0.06f, c);
                } else {
                    const float za = z + len * s / strips, zb = z + len * (s + 1) / strips;
                    const float xa = x, xb = x + side * depth;
                    p.kit.Ground(Layer::Plain, std::min(xa, xb), std::max(xa, xb), za, zb, -0.06f, c);
                }
            }
            x += side * (depth + 3.f);
        }
        z += len + 3.f;
    }
}

void Barn(Paint& p, const Vector3& base, float yaw) {
    const Vector3 size(p.rng.Range(10, 14), p.rng.Range(6, 8), p.rng.Range(16, 22));
    p.kit.OpenBlock(Layer::Plain, base, size, kBarnRed, yaw);
    p.kit.GableRoof(Layer::Plain, base + Vector3(0, size.y, 0), size.x + 0.8f, size.z + 0.6f, size.x * 0.45f,
                    kRoofGrey);
    // Big white-framed door on the road side.
    const float dx = base.x < 0 ? size.x * 0.5f + 0.05f : -size.x * 0.5f - 0.05f;
    const float out = base.x < 0 ? 1.f : -1.f;
    // Door frame, door panel and window stand 5, 7 and 8 cm off the wall, so no two surfaces share
    // a plane and flicker.
    p.kit.Quad(Layer::Plain, base + Vector3(dx, 0, -3), base + Vector3(dx, 5, -3), base + Vector3(dx, 5, 3),
               base + Vector3(dx, 0, 3), {out, 0, 0}, kWhiteTrim);
    p.kit.Quad(Layer::Plain, base + Vector3(dx + out * 0.02f, 0.3f, -2.6f),
               base + Vector3(dx + out * 0.02f, 4.6f, -2.6f), base + Vector3(dx + out * 0.02f, 4.6f, 2.6f),
               base + Vector3(dx + out * 0.02f, 0.3f, 2.6f), {out, 0, 0}, Color(0.5f, 0.12f, 0.1f));
    p.kit.Quad(Layer::Windows, base + Vector3(dx + out * 0.03f, size.y - 0.2f, -1),
               base + Vector3(dx + out * 0.03f, size.y + 1.4f, -1), base + Vector3(dx + out * 0.03f, size.y + 1.4f, 1),
               base + Vector3(dx + out * 0.03f, size.y - 0.2f, 1), {out, 0, 0}, Color(1, 0.85f, 0.5f));
    // A silo beside it.
    const Vector3 silo = base + Vector3(0, 0, size.z * 0.5f + 5);
    // The centre is 5 m past the barn's end wall, which leaves a 2 m gap at radius 3. The prism
    // has no top, so the slightly wider cone closes it.
    p.kit.Prism(Layer::Plain, silo, 3.f, 15.f, 8, Color(0.78f, 0.78f, 0.76f));
    p.kit.Cone(Layer::Plain, silo + Vector3(0, 15, 0), 3.1f, 2.5f, 8, Color(0.6f, 0.62f, 0.65f));
}

void Farmhouse(Paint& p, const Vector3& base) {
    const Vector3 size(9, 6, 12);
    p.kit.OpenBlock(Layer::Plain, base, size, Color(0.92f, 0.88f, 0.78f));
    p.kit.GableRoof(Layer::Plain, base + Vector3(0, size.y, 0), size.x + 1, size.z + 1, 3.2f,
                    Color(0.55f, 0.2f, 0.15f));
    const float dx = base.x < 0 ? size.x * 0.5f + 0.03f : -size.x * 0.5f - 0.03f;
    const float out = base.x < 0 ? 1.f : -1.f;
    // Two rows of three windows on the wall facing the road, 3 cm in front of it.
    for (float z : {-3.5f, 0.f, 3.5f})
        for (float y : {1.2f, 3.8f})
            p.kit.Quad(Layer::Windows, base + Vector3(dx, y, z - 0.7f), base + Vector3(dx, y + 1.3f, z - 0.7f),
                       base + Vector3(dx, y + 1.3f, z + 0.7f), base + Vector3(dx, y, z + 0.7f), {out, 0, 0},
                       Color(1, 0.82f, 0.5f));
}

void HayBales(Paint& p, const Vector3& base) {
    const int n = p.rng.Int(3, 6);
    for (int i = 0; i < n; ++i) {
        const Vector3 b = base + Vector3(p.rng.Range(-8, 8), 0, p.rng.Range(-10, 10));
        // The prism is open at the top; the very flat cone serves as its lid.
        p.kit.Prism(Layer::Plain, b, 0.9f, 1.3f, 6, Color(0.85f, 0.72f, 0.38f));
        p.kit.Cone(Layer::Plain, b + Vector3(0, 1.3f, 0), 0.9f, 0.15f, 6, Color(0.8f, 0.66f, 0.32f));
    }
}

void WindTurbine(Paint& p, const Vector3& base, float phase) {
    // Sorts every part as a 59 m shape, so the small hub and blade boxes stay in the same meshes
    // as the tower.
    const SceneryKit::Piece piece(p.kit, 59.f);
    p.kit.Prism(Layer::Plain, base, 1.1f, 48.f, 5, Color(0.92f, 0.93f, 0.94f));
    // The blades turn in a plane 1.2 m towards -z, clear of the tower's 1.1 m radius; the housing
    // is moved back over the tower.
    const Vector3 hub = base + Vector3(0, 48, -1.2f);
    p.kit.Box(Layer::Plain, hub + Vector3(0, 0, 1.2f), {1.6f, 1.6f, 4.f}, Color(0.9f, 0.9f, 0.92f));
    for (int b = 0; b < 3; ++b) {
        // 2.0944 radians is a third of a turn.
        const float a = phase + 2.0944f * b;
        const Vector3 dirv(std::cos(a), std::sin(a), 0);
        p.kit.Box(Layer::Plain, hub + dirv * 11.f, {0.8f, 0.8f, 0.3f}, Color(0.95f, 0.95f, 0.96f),
                  engine::math::Euler(0, 0, a * engine::math::Rad2Deg));
        // 22 m long and centred 11 m out, the blade runs from the hub to a tip 22 m away; Euler
        // takes degrees, hence the conversion.
        p.kit.Box(Layer::Plain, hub + dirv * 11.f, {22.f, 0.9f, 0.25f}, Color(0.95f, 0.95f, 0.96f),
                  engine::math::Euler(0, 0, a * engine::math::Rad2Deg));
    }
}

} // namespace

void PaintRoundTree(Paint& p, const Vector3& base, float h) {
    const SceneryKit::Piece piece(p.kit, h);
    p.kit.Prism(Layer::Plain, base, 0.25f, h * 0.45f, 4, Color(0.38f, 0.27f, 0.17f));
    const Color leaf = Color(0.25f + p.rng.Range(0, 0.1f), 0.48f + p.rng.Range(0, 0.12f), 0.2f);
    // For h = 10 the crown spans 3.0 to 9.4 m and hides the open top of the 4.5 m trunk.
    p.kit.Crown(Layer::Plain, base + Vector3(0, h * 0.62f, 0), h * 0.32f, leaf);
}

void PaintAcker(Paint& p, float z0, float z1) {
    const float w = p.w;
    PaintRoad(p, RoadStyle::Highway, z0, z1);
    // The ground layers differ in height to keep them from flickering: verge at -0.05, fields at
    // -0.06, base at -0.1, which shows through the gaps between fields.
    p.kit.Ground(Layer::Plain, -6.f, -1.8f, z0, z1, -0.05f, kGrassVerge);
    p.kit.Ground(Layer::Plain, w + 1.8f, w + 6.f, z0, z1, -0.05f, kGrassVerge);
    p.kit.Ground(Layer::Plain, -400.f, -6.f, z0, z1, -0.1f, Color(0.42f, 0.56f, 0.26f));
    p.kit.Ground(Layer::Plain, w + 6.f, w + 400.f, z0, z1, -0.1f, Color(0.42f, 0.56f, 0.26f));
    Fields(p, -1.f, z0, z1);
    Fields(p, 1.f, z0, z1);
    Fence(p, -5.f, z0, z1);
    Fence(p, w + 5.f, z0, z1);

    // Farms and their trees.
    const float len = z1 - z0;
    const int farms = len > 200 ? 2 : 1;
    for (int f = 0; f < farms; ++f) {
        const float side = (f + p.rng.Int(0, 1)) % 2 ? 1.f : -1.f;
        // Each farm sits near the middle of its share: with len = 300, two farms lie at 75 and 225
        // m, give or take 30.
        const float z = z0 + len * (f + 0.5f) / farms + p.rng.Range(-30, 30);
        const float x = side < 0 ? -p.rng.Range(30, 60) : w + p.rng.Range(30, 60);
        Barn(p, {x, 0, z}, 0);
        // The house stands 2 m nearer the road than the barn and 30 m before it; the bales go
        // behind, 25 m further out.
        Farmhouse(p, {x + side * -2.f, 0, z - 30.f});
        HayBales(p, {x + side * 25.f, 0, z + 20});
        for (int t = 0; t < 5; ++t)
            PaintRoundTree(p, {x + side * p.rng.Range(-12, 14), 0, z - 45.f - t * 7.f}, p.rng.Range(7, 10));
    }
    // Rows of poplars along field edges, and a wind farm on the skyline.
    for (int side = 0; side < 2; ++side) {
        const float dir = side == 0 ? -1.f : 1.f, edge = side == 0 ? 0.f : w;
        // One x for the whole row keeps the trees in line; the spacing is drawn anew for each.
        const float x = edge + dir * p.rng.Range(90.f, 140.f);
        for (float z = z0 + p.rng.Range(0, 10); z < z1; z += p.rng.Range(9.f, 13.f))
            PaintRoundTree(p, {x, 0, z}, p.rng.Range(9, 13));
        if (p.rng.Chance(0.7f))
            WindTurbine(p, {edge + dir * p.rng.Range(200.f, 260.f), 0, z0 + len * p.rng.Range(0.2f, 0.8f)},
                        p.rng.Range(0, 3));
    }
    PaintDistantHills(p, z0, z1, Color(0.4f, 0.55f, 0.3f), Color(0.5f, 0.6f, 0.45f), 45.f);
}

} // namespace roads
