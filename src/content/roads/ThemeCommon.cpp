/*
 * Provides what the road themes share: the road surface in four styles, the checkpoint arch and
 * the distant hills. PaintRoad lays the surface and edges of a style and then adds the same lane
 * marks to all of them. Long boxes and upright faces are cut at the kit's chunk borders, while
 * flat ground is passed on in one call. The lanes lie between x = 0 and x = p.w, and the themes
 * build outwards from those edges.
 */
#include "content/roads/Themes.h"

#include <cmath>

namespace roads {

using engine::Color;
using engine::Vector3;

namespace {

const Color kAsphalt(0.23f, 0.23f, 0.25f);
const Color kAsphaltTunnel(0.17f, 0.17f, 0.18f);
const Color kPaint(0.93f, 0.93f, 0.9f);
const Color kGravel(0.36f, 0.35f, 0.33f);
const Color kSteel(0.72f, 0.74f, 0.76f);
const Color kKerb(0.7f, 0.7f, 0.68f);
const Color kSidewalk(0.62f, 0.6f, 0.58f);
const Color kConcrete(0.7f, 0.69f, 0.66f);

// Lifts paint above the asphalt at 0 so the two don't flicker. Zebra stripes and the chequered
// line use 0.035 to lie above this paint in turn.
constexpr float kLineY = 0.03f;

void LaneMarks(Paint& p, float z0, float z1) {
    const float w = p.w;
    // Solid edge lines, dashed lane lines: 3 m of paint every 12 m, in step with the segment so the
    // dashes run on across segment joints.
    p.kit.Ground(Layer::Plain, 0.3f, 0.45f, z0, z1, kLineY, kPaint);
    p.kit.Ground(Layer::Plain, w - 0.45f, w - 0.3f, z0, z1, kLineY, kPaint);
    for (int lane = 1; lane < 4; ++lane) {
        const float x = w * static_cast<float>(lane) / 4.f;
        // Dashes start at multiples of 12 in absolute z, not at z0: for z0 = 50 the first is at
        // 60. A dash is drawn if all 3 m of it fit before z1.
        for (float z = std::ceil(z0 / 12.f) * 12.f; z + 3 <= z1; z += 12.f)
            p.kit.Ground(Layer::Plain, x - 0.08f, x + 0.08f, z, z + 3, kLineY, kPaint);
    }
}

void GuardRail(Paint& p, float x, float z0, float z1, float outward) {
    for (int i = 0; i < p.kit.chunkCount(); ++i) {
        // Clips the stretch to this chunk. Where they don't overlap the length turns negative, for
        // example 150 to 180 against a chunk of 0 to 100 gives -50, and the test below drops it
        // together with pieces under 0.5.
        const float a = std::max(z0, p.kit.chunkStart(i)), b = std::min(z1, p.kit.chunkEnd(i));
        if (b - a < 0.5f) continue;
        // The W-beam: a bright face towards the road over a darker back.
        p.kit.Box(Layer::Plain, {x, 0.64f, (a + b) * 0.5f}, {0.1f, 0.26f, b - a}, Color(0.5f, 0.52f, 0.55f));
        p.kit.Quad(Layer::Plain, {x - outward * 0.06f, 0.55f, a}, {x - outward * 0.06f, 0.73f, a},
                   {x - outward * 0.06f, 0.73f, b}, {x - outward * 0.06f, 0.55f, b}, {-outward, 0, 0}, kSteel);
    }
    // Posts use multiples of 8 in absolute z, so their rhythm does not depend on where a stretch
    // begins.
    for (float z = std::ceil(z0 / 8.f) * 8.f; z < z1; z += 8.f)
        p.kit.OpenBlock(Layer::Plain, {x + outward * 0.12f, 0, z}, {0.12f, 0.78f, 0.12f}, Color(0.45f, 0.46f, 0.48f));
}

} // namespace

// The widths set here bind the themes: the canyon's sand starts at 1.8 where the gravel ends, the
// city's houses at 6 behind the pavement, and the tunnel's walls at 3 behind the kerbs.
void PaintRoad(Paint& p, RoadStyle style, float z0, float z1) {
    const float w = p.w;
    switch (style) {
    case RoadStyle::Highway:
        p.kit.Ground(Layer::Plain, -0.6f, w + 0.6f, z0, z1, 0, kAsphalt);
        // The gravel lies 0.02 below the asphalt and above the sand that the canyon lays at -0.06.
        p.kit.Ground(Layer::Plain, -1.8f, -0.6f, z0, z1, -0.02f, kGravel);
        p.kit.Ground(Layer::Plain, w + 0.6f, w + 1.8f, z0, z1, -0.02f, kGravel);
        GuardRail(p, -0.9f, z0, z1, -1);
        GuardRail(p, w + 0.9f, z0, z1, 1);
        break;
    case RoadStyle::Street:
        p.kit.Ground(Layer::Plain, -0.3f, w + 0.3f, z0, z1, 0, kAsphalt);
        // Raised pavements with a kerb face towards the road.
        p.kit.Ground(Layer::Plain, -6.f, -0.3f, z0, z1, 0.18f, kSidewalk);
        p.kit.Ground(Layer::Plain, w + 0.3f, w + 6.f, z0, z1, 0.18f, kSidewalk);
        for (int i = 0; i < p.kit.chunkCount(); ++i) {
            const float a = std::max(z0, p.kit.chunkStart(i)), b = std::min(z1, p.kit.chunkEnd(i));
            if (b - a < 0.5f) continue;
            p.kit.Quad(Layer::Plain, {-0.3f, 0, a}, {-0.3f, 0.18f, a}, {-0.3f, 0.18f, b}, {-0.3f, 0, b}, {1, 0, 0},
                       kKerb);
            p.kit.Quad(Layer::Plain, {w + 0.3f, 0, a}, {w + 0.3f, 0.18f, a}, {w + 0.3f, 0.18f, b}, {w + 0.3f, 0, b},
                       {-1, 0, 0}, kKerb);
        }
        break;
    case RoadStyle::Bridge:
        p.kit.Ground(Layer::Plain, -1.6f, w + 1.6f, z0, z1, 0, kAsphalt);
        for (int i = 0; i < p.kit.chunkCount(); ++i) {
            const float a = std::max(z0, p.kit.chunkStart(i)), b = std::min(z1, p.kit.chunkEnd(i));
            if (b - a < 0.5f) continue;
            const float zc = (a + b) * 0.5f, len = b - a;
            // Parapets and the deck's edge beams.
            p.kit.Box(Layer::Plain, {-1.2f, 0.5f, zc}, {0.5f, 1.0f, len}, kConcrete);
            p.kit.Box(Layer::Plain, {w + 1.2f, 0.5f, zc}, {0.5f, 1.0f, len}, kConcrete);
            // The beam's top is at -0.1, under the deck surface, so it shows from the side and not
            // through the asphalt. It reaches 2 past each road edge.
            p.kit.Box(Layer::Plain, {w * 0.5f, -1.2f, zc}, {w + 4.f, 2.2f, len}, Color(0.55f, 0.55f, 0.54f));
        }
        break;
    case RoadStyle::Tunnel:
        p.kit.Ground(Layer::Plain, -0.5f, w + 0.5f, z0, z1, 0, kAsphaltTunnel);
        for (int i = 0; i < p.kit.chunkCount(); ++i) {
            const float a = std::max(z0, p.kit.chunkStart(i)), b = std::min(z1, p.kit.chunkEnd(i));
            if (b - a < 0.5f) continue;
            const float zc = (a + b) * 0.5f, len = b - a;
            // Fills the floor from the asphalt's edge at -0.5 to the wall at -3, raised to 0.4.
            p.kit.Box(Layer::Plain, {-1.75f, 0.2f, zc}, {2.5f, 0.4f, len}, Color(0.45f, 0.45f, 0.44f));
            p.kit.Box(Layer::Plain, {w + 1.75f, 0.2f, zc}, {2.5f, 0.4f, len}, Color(0.45f, 0.45f, 0.44f));
        }
        break;
    }
    LaneMarks(p, z0, z1);
}

void PaintCheckpointArch(Paint& p, float z, const Color& color) {
    const float w = p.w;
    const Color red(0.82f, 0.12f, 0.1f), white(0.94f, 0.94f, 0.92f), beam(0.12f, 0.14f, 0.2f);
    (void)color;
    const SceneryKit::Piece piece(p.kit, w + 6.f);
    for (float x : {-2.2f, w + 2.2f}) {
        // Pillars in red and white bands on a dark foot.
        for (int band = 0; band < 6; ++band)
            p.kit.OpenBlock(Layer::Plain, {x, 1.2f + band * 1.2f, z}, {1.3f, 1.2f, 1.3f}, band % 2 ? white : red);
        p.kit.OpenBlock(Layer::Plain, {x, 0, z}, {1.8f, 1.2f, 1.8f}, beam);
    }
    // Spans y from 7.2 to 9.4. The pillars' six bands end at 8.4, inside the beam, so the joint is
    // closed.
    p.kit.Box(Layer::Plain, {w * 0.5f, 8.3f, z}, {w + 6.f, 2.2f, 1.2f}, beam);
    // A chequered line across the road under the arch.
    for (int i = 0; i < 24; ++i) {
        // Splits the road into 24 columns and two rows, 0.7 deep each, meeting at z. The cells
        // with an even sum are painted white and the asphalt serves as the dark ones.
        const float x0 = w * i / 24.f, x1 = w * (i + 1) / 24.f;
        for (int row = 0; row < 2; ++row)
            if ((i + row) % 2 == 0)
                p.kit.Ground(Layer::Plain, x0, x1, z - 0.7f + row * 0.7f, z + row * 0.7f, 0.035f, white);
    }
    // Light strips along the beam's edges.
    p.kit.Box(Layer::Neon, {w * 0.5f, 7.15f, z - 0.62f}, {w + 5.f, 0.12f, 0.05f}, Color(1, 0.95f, 0.6f));
    // Both strips sit at the beam's lower and upper edges and slightly in front of its face at z -
    // 0.6, so they are not swallowed by it.
    p.kit.Box(Layer::Neon, {w * 0.5f, 9.45f, z - 0.62f}, {w + 5.f, 0.12f, 0.05f}, Color(1, 0.95f, 0.6f));
}

void PaintDistantHills(Paint& p, float z0, float z1, const Color& nearC, const Color& farC, float height) {
    const float w = p.w;
    // Two ridges a side: a nearer low one and a taller far one, as triangle fans along z.
    for (int side = 0; side < 2; ++side) {
        const float dir = side == 0 ? -1.f : 1.f;
        const float edge = side == 0 ? 0.f : w;
        for (int ridge = 0; ridge < 2; ++ridge) {
            // Each ridge is 80 deep, so the near one ends at 250 and leaves 10 before the far one
            // begins.
            const float dist = ridge == 0 ? 170.f : 260.f;
            const float h = height * (ridge == 0 ? 0.55f : 1.f);
            const Color c = ridge == 0 ? nearC : farC;
            const float step = ridge == 0 ? 36.f : 60.f;
            float prevZ = z0;
            // Carried from panel to panel: each starts at the crest height where the last one
            // ended, which keeps the skyline unbroken.
            float prevH = h * p.rng.Range(0.4f, 1.f);
            // The margin of 0.01 lets a last step through that rounding has pushed just past z1,
            // and the min below brings it back to z1.
            for (float z = z0 + step; z <= z1 + 0.01f; z += step) {
                const float zz = std::min(z, z1);
                const float hh = h * p.rng.Range(0.4f, 1.f);
                const float x = edge + dir * dist, xb = edge + dir * (dist + 80.f);
                // The feet are at -1, below ground level, so no gap shows there. The crest lies 35
                // behind the front foot, giving a slope that faces the road and a longer one
                // falling away behind it.
                const Vector3 a(x, -1, prevZ), b(x, -1, zz), ta(x + dir * 35.f, prevH, prevZ),
                    tb(x + dir * 35.f, hh, zz);
                p.kit.Quad(Layer::Plain, a, ta, tb, b, {-dir, 0.3f, 0}, c);
                p.kit.Quad(Layer::Plain, ta, Vector3(xb, -1, prevZ), Vector3(xb, -1, zz), tb, {0, 1, 0}, Mul(c, 0.9f));
                prevZ = zz;
                prevH = hh;
            }
        }
    }
}

} // namespace roads
