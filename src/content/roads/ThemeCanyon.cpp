/*
 * Paints the desert canyon stretches of the road: open or walled canyon, a bridged gorge, a tunnel
 * mouth and the tunnel itself. The functions add coloured shapes through p.kit between two z
 * values, with the lanes running along z from x = 0 to x = p.w. PaintCanyon lays road and sand,
 * then rock chosen by variant, plants, boulders and hills, and PaintCanyonGorge reuses it on
 * either side of its gap. PaintTunnelPortal and PaintTunnel hold their opening sizes separately,
 * so these must be changed together. Shapes vary through draws from p.rng, and the tunnel also
 * adds lamps to p.plan.
 */
#include "content/roads/Themes.h"
#include "content/roads/WorldTuning.h"

#include <array>
#include <cmath>

namespace roads {

using engine::Color;
using engine::Vector3;

namespace {

// Pillars, mesas and boulders pick from this at random, but the gorge cliffs index it with a
// literal % 5, so fewer than five colours would let that index run past the end.
const std::array<Color, 5> kRock = {Color(0.72f, 0.36f, 0.2f), Color(0.78f, 0.45f, 0.25f), Color(0.64f, 0.3f, 0.18f),
                                    Color(0.82f, 0.55f, 0.33f), Color(0.58f, 0.27f, 0.17f)};
const Color kSand(0.86f, 0.66f, 0.44f);
const Color kSandDark(0.78f, 0.56f, 0.36f);
const Color kCactus(0.3f, 0.5f, 0.25f);
const Color kSteelRed(0.72f, 0.2f, 0.14f);

// A rock pillar in stacked strata, narrowing upwards, each layer a little turned.
void RockColumn(Paint& p, const Vector3& base, float width, float depth, float height) {
    // Each layer takes an even share of the height, varied by a fifth either way. The finished
    // pillar is thus between 0.8 and 1.2 times the height asked for: with height 30 and three
    // layers, each is 8 to 12 tall.
    const int layers = p.rng.Int(2, 4);
    float y = base.y, wx = width, wz = depth;
    const float yaw = p.rng.Range(-12, 12);
    for (int i = 0; i < layers; ++i) {
        const float h = height / layers * p.rng.Range(0.8f, 1.2f);
        const Color c = p.rng.Pick(kRock);
        p.kit.Frustum(Layer::Plain, {base.x + p.rng.Range(-0.8f, 0.8f), y, base.z + p.rng.Range(-0.8f, 0.8f)},
                      {wx, h, wz}, p.rng.Range(0.7f, 0.92f), c, yaw + p.rng.Range(-6, 6));
        y += h;
        // The footprint shrinks by its own draw, not by the taper given to the layer just placed.
        // The next layer may therefore start a little inside or outside the top below it, which
        // gives the broken ledges between strata.
        wx *= p.rng.Range(0.72f, 0.92f);
        wz *= p.rng.Range(0.75f, 0.95f);
    }
}

void Cactus(Paint& p, const Vector3& base) {
    const float h = p.rng.Range(2.5f, 4.5f);
    // A named local that lives to the end of the function, so its scope spans all the shapes added
    // below. An unnamed temporary would already be gone after this line.
    const SceneryKit::Piece piece(p.kit, h);
    p.kit.Prism(Layer::Plain, base, 0.3f, h, 5, kCactus);
    p.kit.Cone(Layer::Plain, base + Vector3(0, h, 0), 0.3f, 0.3f, 5, kCactus);
    // The arm leaves the trunk at 0.4 to 0.6 of its height and its upright part adds 0.35 of h, so
    // the tip ends at 0.95 h at most, below the trunk's top. Box takes its centre as position,
    // while Prism, Cone and OpenBlock take the middle of their base.
    const float armY = h * p.rng.Range(0.4f, 0.6f);
    p.kit.Box(Layer::Plain, base + Vector3(0.55f, armY, 0), {0.9f, 0.35f, 0.35f}, kCactus);
    p.kit.OpenBlock(Layer::Plain, base + Vector3(0.95f, armY, 0), {0.35f, h * 0.35f, 0.35f}, kCactus);
}

// Builds a tapered body of 85% of the height and a lighter cap on top. Both share one yaw so their
// edges stay parallel. The body narrows to 0.88 and the cap starts at 0.86, leaving a thin ledge:
// with w = 50 that is 44 against 43. The cone at the foot has a radius of 0.75 times the larger
// side, so it shows beyond the body: 30 against a half width of 20 when both sides are 40.
void Mesa(Paint& p, const Vector3& base, float w, float d, float h) {
    const Color c = p.rng.Pick(kRock);
    const float yaw = p.rng.Range(-20, 20);
    p.kit.Frustum(Layer::Plain, base, {w, h * 0.85f, d}, 0.88f, c, yaw);
    p.kit.Frustum(Layer::Plain, base + Vector3(0, h * 0.85f, 0), {w * 0.86f, h * 0.15f, d * 0.86f}, 0.95f, Mul(c, 1.1f),
                  yaw);
    // A scree slope at its foot.
    p.kit.Cone(Layer::Plain, base, std::max(w, d) * 0.75f, h * 0.35f, 6, Mul(c, 0.9f));
}

// Canyon walls on both sides: pillars close to the road, a second taller row behind.
void Walls(Paint& p, float z0, float z1, float nearGap, float nearH, float farGap, float farH, float spacing) {
    const float w = p.w;
    for (int side = 0; side < 2; ++side) {
        // The left side grows towards negative x from 0, the right side towards positive x from w.
        // Distances multiplied by dir therefore always lead away from the road.
        const float dir = side == 0 ? -1.f : 1.f, edge = side == 0 ? 0.f : w;
        for (float z = z0 + p.rng.Range(0, spacing * 0.5f); z < z1 - 2;
             z += p.rng.Range(spacing * 0.7f, spacing * 1.3f)) {
            const float width = p.rng.Range(8, 16);
            // Half the width is added to the gap so that the gap measures to the pillar's near
            // face, not its centre. With a gap of 5 and a width of 10 the centre lies 10 to 16
            // out. The small shift and turn of each layer can still bring a corner slightly
            // closer. The base is sunk 0.5 so no gap shows under it.
            RockColumn(p, {edge + dir * (nearGap + width * 0.5f + p.rng.Range(0, 6)), -0.5f, z}, width,
                       p.rng.Range(9, 16), nearH * p.rng.Range(0.6f, 1.2f));
        }
        for (float z = z0 + p.rng.Range(0, spacing); z < z1 - 2; z += p.rng.Range(spacing * 1.1f, spacing * 1.8f)) {
            const float width = p.rng.Range(16, 28);
            RockColumn(p, {edge + dir * (farGap + width * 0.5f + p.rng.Range(0, 15)), -0.5f, z}, width,
                       p.rng.Range(16, 26), farH * p.rng.Range(0.7f, 1.2f));
        }
    }
}

void DesertFloor(Paint& p, float z0, float z1) {
    const float w = p.w;
    // Flat surfaces are kept apart by small steps in height so that they don't flicker through
    // each other: sand at -0.06, drifts at -0.04, the highway's gravel at -0.02, asphalt at 0. The
    // sand begins at 1.8, where the gravel ends.
    p.kit.Ground(Layer::Plain, -400.f, -1.8f, z0, z1, -0.06f, kSand);
    p.kit.Ground(Layer::Plain, w + 1.8f, w + 400.f, z0, z1, -0.06f, kSand);
    // Darker drifts so the sand is not one flat colour.
    for (float z = z0 + p.rng.Range(0, 30); z < z1 - 10; z += p.rng.Range(30, 60)) {
        const float side = p.rng.Chance(0.5f) ? -1.f : 1.f;
        // A wide drift close to the road can reach under it: centred 6 out and 20 wide, it extends
        // 4 past the road's edge. The higher gravel and asphalt cover that part.
        const float x = side < 0 ? -p.rng.Range(6, 40) : w + p.rng.Range(6, 40);
        const float sx = p.rng.Range(6, 20), sz = p.rng.Range(8, 25);
        p.kit.Ground(Layer::Plain, x - sx * 0.5f, x + sx * 0.5f, z, std::min(z1, z + sz), -0.04f, kSandDark);
    }
}

} // namespace

// Variant 1 sets tall walls tight against the road, 0 moves them back and adds three mesas, and
// any other value drops the walls for scattered pillars and five mesas. Road, sand, roadside
// objects and hills are common to all of them.
void PaintCanyon(Paint& p, float z0, float z1, int variant) {
    const float w = p.w;
    PaintRoad(p, RoadStyle::Highway, z0, z1);
    DesertFloor(p, z0, z1);
    if (variant == 1) {
        Walls(p, z0, z1, 5.f, 34.f, 22.f, 55.f, 11.f);
    } else if (variant == 0) {
        Walls(p, z0, z1, 14.f, 24.f, 45.f, 42.f, 15.f);
        // Mesas sit in the middle of equal thirds and alternate left, right, left. On a stretch
        // 600 long they stand at 100, 300 and 500 from its start.
        for (int i = 0; i < 3; ++i) {
            const float side = i % 2 ? 1.f : -1.f;
            Mesa(
                p,
                {side < 0 ? -p.rng.Range(120, 200) : w + p.rng.Range(120, 200), -0.5f, z0 + (z1 - z0) * (i + 0.5f) / 3},
                p.rng.Range(40, 70), p.rng.Range(40, 70), p.rng.Range(35, 60));
        }
    } else {
        for (float z = z0 + p.rng.Range(0, 40); z < z1 - 5; z += p.rng.Range(40, 70)) {
            const float side = p.rng.Chance(0.5f) ? -1.f : 1.f;
            const float x = side < 0 ? -p.rng.Range(12, 60) : w + p.rng.Range(12, 60);
            RockColumn(p, {x, -0.5f, z}, p.rng.Range(6, 12), p.rng.Range(6, 12), p.rng.Range(14, 30));
        }
        for (int i = 0; i < 5; ++i) {
            const float side = i % 2 ? 1.f : -1.f;
            Mesa(p,
                 {side < 0 ? -p.rng.Range(90, 220) : w + p.rng.Range(90, 220), -0.5f, z0 + (z1 - z0) * (i + 0.5f) / 5},
                 p.rng.Range(30, 80), p.rng.Range(30, 60), p.rng.Range(25, 55));
        }
    }
    for (float z = z0 + p.rng.Range(0, 15); z < z1; z += p.rng.Range(18, 35)) {
        const float side = p.rng.Chance(0.5f) ? -1.f : 1.f;
        // At least 4.5 out, so a cactus arm or a turned boulder stays clear of the guard rail and
        // the gravel. Boulders are sunk 0.3 and at least 0.6 tall, so half or more of each one
        // shows.
        const float x = side < 0 ? -p.rng.Range(4.5f, 11) : w + p.rng.Range(4.5f, 11);
        if (p.rng.Chance(0.55f))
            Cactus(p, {x, -0.05f, z});
        else
            p.kit.Block(Layer::Plain, {x, -0.3f, z},
                        {p.rng.Range(1, 2.5f), p.rng.Range(0.6f, 1.5f), p.rng.Range(1, 2.5f)}, p.rng.Pick(kRock),
                        p.rng.Range(0, 90));
    }
    PaintDistantHills(p, z0, z1, Color(0.7f, 0.42f, 0.28f), Color(0.75f, 0.5f, 0.38f), 60.f);
}

// Expects z0, g0, g1 and z1 in rising order. The gap must be wider than 30, since the spires are
// drawn from g0 + 15 to g1 - 15, and the arch loses 4 at each end.
void PaintCanyonGorge(Paint& p, float z0, float z1, float g0, float g1) {
    const float w = p.w;
    PaintCanyon(p, z0, g0, 0);
    PaintCanyon(p, g1, z1, 0);
    PaintRoad(p, RoadStyle::Bridge, g0, g1);
    // Not too deep: deeper than the fog's start the floor would melt into the haze.
    const float floorY = -42.f;
    // Cliff faces dropping into the gorge in strata, each ledge a little further out.
    for (int edge = 0; edge < 2; ++edge) {
        const float z = edge == 0 ? g0 : g1, out = edge == 0 ? 1.f : -1.f;
        float y = -0.1f;
        float zz = z;
        for (int step = 0; step < 5; ++step) {
            // Dividing what is left by the steps still to go makes the strata equal and ends the
            // last one on the floor: 41.9 / 5 = 8.38, then 33.52 / 4 = 8.38, and so on.
            const float h = (y - floorY) / (5 - step);
            // Stepping by two through the five colours uses each once per cliff without neighbours
            // repeating: 0, 2, 4, 1, 3 on the first, 1, 3, 0, 2, 4 on the second. The factor falls
            // from 0.95 to 0.55, so the rock darkens with depth.
            const Color c = Mul(kRock[static_cast<size_t>((step * 2 + edge) % 5)], 0.95f - 0.1f * step);
            p.kit.Quad(Layer::Plain, {-300, y - h, zz}, {-300, y, zz}, {w + 300, y, zz}, {w + 300, y - h, zz},
                       {0, 0, out}, c);
            const float ledge = p.rng.Range(3, 7);
            p.kit.Quad(Layer::Plain, {-300, y - h, zz}, {-300, y - h, zz + out * ledge},
                       {w + 300, y - h, zz + out * ledge}, {w + 300, y - h, zz}, {0, 1, 0}, Mul(c, 1.1f));
            y -= h;
            zz += out * ledge;
        }
    }
    // The shadowed floor, a river along it and rock spires rising out of the depth.
    p.kit.Ground(Layer::Plain, -300.f, w + 300.f, g0, g1, floorY, Color(0.42f, 0.26f, 0.18f));
    const float riverZ = (g0 + g1) * 0.5f + p.rng.Range(-15, 15);
    p.kit.Ground(Layer::Plain, -300.f, w + 300.f, riverZ - 18, riverZ + 18, floorY + 0.3f, Color(0.18f, 0.42f, 0.55f));
    p.kit.Ground(Layer::Plain, -300.f, w + 300.f, riverZ - 19.5f, riverZ - 18, floorY + 0.32f,
                 Color(0.75f, 0.7f, 0.6f));
    p.kit.Ground(Layer::Plain, -300.f, w + 300.f, riverZ + 18, riverZ + 19.5f, floorY + 0.32f,
                 Color(0.75f, 0.7f, 0.6f));
    for (int i = 0; i < 14; ++i) {
        const float side = i % 2 ? 1.f : -1.f;
        const float x = side < 0 ? -p.rng.Range(22, 130) : w + p.rng.Range(22, 130);
        const float z = p.rng.Range(g0 + 15, g1 - 15);
        // River and banks reach 19.5 from the centre line, so a spire centred within 22 is
        // dropped, not moved. Fourteen is therefore an upper limit.
        if (std::abs(z - riverZ) < 22) continue;
        // Measured from the floor at -42, the tops end between -12 and 14, so some spires rise
        // above the deck. Their distance of 22 or more keeps them off the road.
        const float h = p.rng.Range(30, 56);
        const float wd = p.rng.Range(8, 18);
        p.kit.Frustum(Layer::Plain, {x, floorY, z}, {wd, h, wd * p.rng.Range(0.7f, 1.2f)}, p.rng.Range(0.55f, 0.8f),
                      p.rng.Pick(kRock), p.rng.Range(0, 90));
    }

    // A red steel through-arch over the deck: two ribs, hangers down to the deck and braces between them.
    const float span = g1 - g0, rise = 30.f;
    const int pieces = 16;
    // A parabola over t from 0 to 1: height 0.5 at both ends, 30.5 at t = 0.5 and 23 at t = 0.25.
    // It starts and ends 4 inside the gap, and x is left at 0 for the caller to fill in.
    auto arch = [&](float t) {
        return Vector3(0, 0.5f + rise * (1 - 4 * (t - 0.5f) * (t - 0.5f)), g0 + 4 + (span - 8) * t);
    };
    for (float x : {-1.9f, w + 1.9f}) {
        for (int i = 0; i < pieces; ++i) {
            Vector3 a = arch(static_cast<float>(i) / pieces), b = arch(static_cast<float>(i + 1) / pieces);
            a.x = b.x = x;
            const Vector3 d = b - a;
            const float len = glm::length(d);
            // The extra 0.4 of length makes neighbouring pieces overlap, which closes the wedge
            // that would open on the outside of each bend.
            p.kit.Box(Layer::Plain, (a + b) * 0.5f, {1.0f, 1.6f, len + 0.4f}, kSteelRed,
                      engine::math::LookRotation(d / len, Vector3(0, 1, 0)));
        }
        // Centre and height are chosen so that a hanger runs from y = 1, level with the top of the
        // parapets, up to the rib's centre line. The points nearest the ends get none.
        for (int i = 2; i < pieces - 1; ++i) {
            const Vector3 a = arch(static_cast<float>(i) / pieces);
            p.kit.Box(Layer::Plain, {x, a.y * 0.5f + 0.5f, a.z}, {0.25f, a.y - 1.f, 0.25f}, Mul(kSteelRed, 0.85f));
        }
    }
    // Braces sit at 3, 5, 7, 9, 11 and 13, symmetric about the crown at 8. Starting at 3 keeps
    // them high: the lowest underside is about 18 above the deck.
    for (int i = 3; i < pieces - 2; i += 2) {
        const Vector3 a = arch(static_cast<float>(i) / pieces);
        p.kit.Box(Layer::Plain, {w * 0.5f, a.y - 0.3f, a.z}, {w + 3.8f, 0.6f, 0.6f}, Mul(kSteelRed, 0.8f));
    }
    // Foundations where the ribs meet the cliffs.
    for (float z : {g0 + 2.f, g1 - 2.f})
        for (float x : {-1.9f, w + 1.9f})
            p.kit.Block(Layer::Plain, {x, -8.f, z}, {2.6f, 9.f, 5.f}, Color(0.62f, 0.6f, 0.56f));
}

void PaintTunnelPortal(Paint& p, float z, int style) {
    const float w = p.w;
    const SceneryKit::Piece piece(p.kit, w + 6.f);
    // Must agree with PaintTunnel, whose walls stand at the same x and whose vault tops out at
    // 8.3, just below this 8.5. Three quads leave the hole free, facing -z towards drivers who
    // travel along +z.
    const float openL = -3.f, openR = w + 3.f, openH = 8.5f;
    const Color rock = p.rng.Pick(kRock);
    // The mountain face around the opening.
    p.kit.Quad(Layer::Plain, {-260, -1, z}, {-260, 90, z}, {openL, 90, z}, {openL, -1, z}, {0, 0, -1}, rock);
    p.kit.Quad(Layer::Plain, {openR, -1, z}, {openR, 90, z}, {w + 260, 90, z}, {w + 260, -1, z}, {0, 0, -1}, rock);
    p.kit.Quad(Layer::Plain, {openL, openH, z}, {openL, 90, z}, {openR, 90, z}, {openR, openH, z}, {0, 0, -1},
               Mul(rock, 0.95f));
    // Its bulk, stepped back and up so it reads as a mountain rather than a wall.
    for (int i = 0; i < 7; ++i) {
        // These columns start at y = 60, far above the opening, so it does not matter that their
        // depth can carry them forward over the road.
        const float x = -200 + i * 68.f + p.rng.Range(-10, 10);
        RockColumn(p, {x, 60.f, z + p.rng.Range(10, 40)}, p.rng.Range(50, 80), p.rng.Range(60, 90),
                   p.rng.Range(30, 70));
    }
    for (float x : {-70.f, -30.f, w + 30.f, w + 70.f})
        RockColumn(p, {x, -0.5f, z - p.rng.Range(8, 20)}, 25, 20, p.rng.Range(40, 70));

    const Color concrete(0.72f, 0.7f, 0.66f), stone(0.6f, 0.55f, 0.5f);
    switch (style) {
    case 0: // concrete frame
        // The posts stand just outside the opening, from -4.2 to -3 on the left, and the lintel's
        // underside lies exactly at openH, so the frame takes nothing from the passage.
        p.kit.Box(Layer::Plain, {openL - 0.6f, openH * 0.5f, z - 0.6f}, {1.2f, openH + 1, 1.2f}, concrete);
        p.kit.Box(Layer::Plain, {openR + 0.6f, openH * 0.5f, z - 0.6f}, {1.2f, openH + 1, 1.2f}, concrete);
        p.kit.Box(Layer::Plain, {w * 0.5f, openH + 1.f, z - 0.6f}, {openR - openL + 2.4f, 2.f, 1.2f}, concrete);
        break;
    case 1: // stone arch in blocks
        for (int i = 0; i <= 8; ++i) {
            // Nine blocks follow a half ellipse from left to right. The roll goes from 90 degrees
            // through 0 at the top to -90, which keeps each block's long side along the curve.
            const float a = 3.14159f * i / 8;
            const float x = w * 0.5f - std::cos(a) * (w * 0.5f + 3.6f), y = openH * 0.55f + std::sin(a) * 4.6f;
            p.kit.Box(Layer::Plain, {x, y, z - 0.7f}, {2.4f, 2.0f, 1.4f}, Mul(stone, 0.9f + 0.05f * (i % 3)),
                      engine::math::Euler(0, 0, -a * engine::math::Rad2Deg + 90));
        }
        break;
    default: // square portal with a lit sign band
        p.kit.Box(Layer::Plain, {w * 0.5f, openH + 1.5f, z - 1.f}, {openR - openL + 6.f, 3.f, 2.f},
                  Color(0.3f, 0.32f, 0.35f));
        // Centred at z - 2.02 so it stands slightly proud of the dark band, whose front is at z -
        // 2.
        p.kit.Box(Layer::Neon, {w * 0.5f, openH + 1.5f, z - 2.02f}, {openR - openL - 4.f, 0.8f, 0.05f},
                  Color(1, 0.62f, 0.2f));
        for (float x : {openL - 1.5f, openR + 1.5f})
            p.kit.Box(Layer::Plain, {x, openH * 0.5f + 0.5f, z - 1.f}, {3.f, openH + 1, 2.f},
                      Color(0.3f, 0.32f, 0.35f));
        break;
    }
}

void PaintTunnel(Paint& p, float z0, float z1, const Color& wall, const Color& lampColor) {
    const float w = p.w;
    PaintRoad(p, RoadStyle::Tunnel, z0, z1);
    const float xl = -3.f, xr = w + 3.f, wallH = 5.5f, crown = 9.5f;
    const float piece = 25.f;
    // Built in lengths of 25 with the last one cut at z1: a tunnel of 60 gives 25, 25 and 10. The
    // 0.01 margin prevents a sliver when rounding leaves z just short of the end.
    for (float z = z0; z < z1 - 0.01f; z += piece) {
        const float b = std::min(z1, z + piece);
        // Walls: a pale tiled lower band and a darker upper part, then a vault of three facets.
        p.kit.Quad(Layer::Plain, {xl, 0, z}, {xl, 3, z}, {xl, 3, b}, {xl, 0, b}, {1, 0, 0}, Mul(wall, 1.25f));
        p.kit.Quad(Layer::Plain, {xr, 0, z}, {xr, 3, z}, {xr, 3, b}, {xr, 0, b}, {-1, 0, 0}, Mul(wall, 1.25f));
        p.kit.Quad(Layer::Plain, {xl, 3, z}, {xl, wallH, z}, {xl, wallH, b}, {xl, 3, b}, {1, 0, 0}, wall);
        p.kit.Quad(Layer::Plain, {xr, 3, z}, {xr, wallH, z}, {xr, wallH, b}, {xr, 3, b}, {-1, 0, 0}, wall);
        // Upper corners of the vault, held without a z that matters; the Z helper places them at
        // either end of the piece. The flat top is at 8.3, as 1.2 is taken off crown.
        const Vector3 l1(xl + 3.5f, crown - 1.2f, 0), r1(xr - 3.5f, crown - 1.2f, 0);
        auto Z = [](Vector3 v, float zz) { return Vector3(v.x, v.y, zz); };
        p.kit.Quad(Layer::Plain, {xl, wallH, z}, Z(l1, z), Z(l1, b), {xl, wallH, b}, {1, -1, 0}, Mul(wall, 0.8f));
        p.kit.Quad(Layer::Plain, Z(r1, z), {xr, wallH, z}, {xr, wallH, b}, Z(r1, b), {-1, -1, 0}, Mul(wall, 0.8f));
        p.kit.Quad(Layer::Plain, Z(l1, z), Z(r1, z), Z(r1, b), Z(l1, b), {0, -1, 0}, Mul(wall, 0.65f));
        // Hazard stripe at the kerb.
        p.kit.Quad(Layer::Plain, {xl + 0.02f, 0.4f, z}, {xl + 0.02f, 0.8f, z}, {xl + 0.02f, 0.8f, b},
                   {xl + 0.02f, 0.4f, b}, {1, 0, 0}, Color(0.85f, 0.7f, 0.15f));
        // Set 0.02 in front of the wall so the two don't flicker. Its lower edge at 0.4 meets the
        // top of the raised kerb that PaintRoad builds for tunnels.
        p.kit.Quad(Layer::Plain, {xr - 0.02f, 0.4f, z}, {xr - 0.02f, 0.8f, z}, {xr - 0.02f, 0.8f, b},
                   {xr - 0.02f, 0.4f, b}, {-1, 0, 0}, Color(0.85f, 0.7f, 0.15f));
    }
    // Lamp rows along both shoulders of the vault, each lamp a glow; every 50 m a real light over the road.
    const WorldTuning::TunnelLights& tl = WorldTuning::Get().tunnelLights;
    // Counts lamp rows, not lamps. The spacing must be above zero or the loop would not end, and
    // pointLightEvery must not be zero because it divides.
    int i = 0;
    for (float z = z0 + 6; z < z1; z += tl.spacing, ++i) {
        for (float x : {xl + 2.2f, xr - 2.2f}) {
            p.kit.Box(Layer::Neon, {x, 6.75f, z}, {0.5f, 0.16f, 3.2f}, lampColor);
            p.plan.lamps.push_back({Vector3(x, 6.6f, z), lampColor, false});
        }
        // Row 0 qualifies, so a light stands at the first row, 6 into the tunnel. The distance
        // between lights is spacing times pointLightEvery, so changing either setting moves them.
        if (i % tl.pointLightEvery == 0) p.plan.lamps.push_back({Vector3(w * 0.5f, 7.f, z), lampColor, true});
    }
    // Green exit signs.
    for (float z = z0 + 60; z < z1; z += 140.f)
        p.kit.Box(Layer::Neon, {xl + 0.05f, 2.4f, z}, {0.05f, 0.6f, 1.4f}, Color(0.2f, 0.9f, 0.35f));
}

} // namespace roads
