/*
 * Paints a city street: road and pavements, then blocks of houses separated by cross streets, and
 * hills behind. PaintCity walks along z block by block and fills both sides with three rows of
 * buildings, each deeper and farther out than the pavement. A FlushRow per row, side and block
 * carries what the next building needs to know about the one before it. The small helpers add roof
 * and pavement objects, with dir giving the x direction they extend or face. Sizes, colours and
 * choices come from draws on p.rng.
 */
#include "content/roads/Themes.h"

#include "content/roads/FlushRow.h"

#include <array>
#include <cmath>

namespace roads {

using engine::Color;
using engine::Vector3;

namespace {

const std::array<Color, 6> kBrick = {Color(0.72f, 0.38f, 0.3f), Color(0.8f, 0.62f, 0.46f),  Color(0.62f, 0.3f, 0.24f),
                                     Color(0.85f, 0.8f, 0.7f),  Color(0.66f, 0.62f, 0.58f), Color(0.78f, 0.5f, 0.36f)};
const std::array<Color, 5> kAwning = {Color(0.75f, 0.15f, 0.15f), Color(0.15f, 0.45f, 0.3f), Color(0.2f, 0.3f, 0.6f),
                                      Color(0.85f, 0.6f, 0.15f), Color(0.5f, 0.2f, 0.45f)};
const Color kRoof(0.4f, 0.38f, 0.36f);
const Color kPole(0.22f, 0.24f, 0.26f);

void WaterTower(Paint& p, const Vector3& base) {
    // 8.6 is the total height: legs of 3, a tank of 4 and a roof of 1.6. Keep it in step with the
    // shapes below.
    const SceneryKit::Piece piece(p.kit, 8.6f);
    for (float dx : {-1.2f, 1.2f})
        for (float dz : {-1.2f, 1.2f}) p.kit.OpenBlock(Layer::Plain, base + Vector3(dx, 0, dz), {0.2f, 3, 0.2f}, kPole);
    p.kit.Prism(Layer::Plain, base + Vector3(0, 3, 0), 2.f, 4.f, 8, Color(0.55f, 0.4f, 0.28f));
    p.kit.Cone(Layer::Plain, base + Vector3(0, 7, 0), 2.2f, 1.6f, 8, Color(0.35f, 0.3f, 0.27f));
}

void TrafficLight(Paint& p, const Vector3& base, float dir) {
    const SceneryKit::Piece piece(p.kit, 7.f);
    p.kit.OpenBlock(Layer::Plain, base, {0.25f, 6.2f, 0.25f}, kPole);
    p.kit.Box(Layer::Plain, base + Vector3(dir * 3.5f, 6.0f, 0), {7.f, 0.2f, 0.2f}, kPole);
    // The head hangs 6.2 along the arm, its top just overlapping the arm so no gap shows. The
    // lenses sit at -0.27, slightly in front of the housing's face at -0.25, and look towards -z.
    const Vector3 head = base + Vector3(dir * 6.2f, 5.2f, 0);
    p.kit.Box(Layer::Plain, head, {0.5f, 1.5f, 0.5f}, Color(0.12f, 0.12f, 0.1f));
    p.kit.Box(Layer::Neon, head + Vector3(0, 0.45f, -0.27f), {0.3f, 0.3f, 0.05f}, Color(0.95f, 0.15f, 0.1f));
    p.kit.Box(Layer::Neon, head + Vector3(0, -0.45f, -0.27f), {0.3f, 0.3f, 0.05f}, Color(0.3f, 0.2f, 0.1f));
}

void Furniture(Paint& p, float x, float z, float dir) {
    // One draw decides the kind, so the limits are cumulative: a bench below 0.3, a bin for the
    // next 0.25, a hydrant for the next 0.2, newspaper boxes for the rest. Most of these stand at
    // 0.18, the height of the pavement.
    const float r = p.rng.Next();
    if (r < 0.3f) { // bench
        p.kit.Box(Layer::Plain, {x, 0.62f, z}, {0.6f, 0.1f, 2.f}, Color(0.5f, 0.33f, 0.2f));
        p.kit.Box(Layer::Plain, {x - dir * 0.28f, 0.95f, z}, {0.08f, 0.5f, 2.f}, Color(0.5f, 0.33f, 0.2f));
    } else if (r < 0.55f) { // bin
        p.kit.Prism(Layer::Plain, {x, 0.18f, z}, 0.35f, 1.f, 6, Color(0.2f, 0.35f, 0.25f));
    } else if (r < 0.75f) { // hydrant
        p.kit.Prism(Layer::Plain, {x, 0.18f, z}, 0.18f, 0.7f, 6, Color(0.85f, 0.15f, 0.1f));
        p.kit.Cone(Layer::Plain, {x, 0.88f, z}, 0.2f, 0.2f, 6, Color(0.85f, 0.15f, 0.1f));
    } else { // newspaper boxes
        p.kit.Block(Layer::Plain, {x, 0.18f, z}, {0.6f, 1.1f, 0.5f}, Color(0.2f, 0.3f, 0.7f));
        p.kit.Block(Layer::Plain, {x, 0.18f, z + 0.6f}, {0.6f, 1.1f, 0.5f}, Color(0.85f, 0.75f, 0.2f));
    }
}

void BusStop(Paint& p, float x, float z, float dir) {
    p.kit.Box(Layer::Plain, {x, 2.6f, z}, {1.8f, 0.12f, 4.5f}, Color(0.3f, 0.32f, 0.35f));
    p.kit.Box(Layer::Plain, {x - dir * 0.85f, 1.4f, z}, {0.08f, 2.4f, 4.3f}, Color(0.55f, 0.7f, 0.8f));
    // The panel is sunk slightly into the glass pane and stands out on the shelter's inner side,
    // so the two surfaces don't coincide.
    p.kit.Box(Layer::Neon, {x - dir * 0.8f, 1.5f, z + 1.5f}, {0.06f, 1.6f, 1.1f}, Color(0.95f, 0.95f, 0.85f));
}

} // namespace

void PaintShopFronts(Paint& p, float x, float z0, float z1, float outward, const Color& color, Layer layer) {
    // Shop windows of about 3.5 m with piers between them; some shops are closed (dark).
    const int n = std::max(1, static_cast<int>((z1 - z0) / 4.2f));
    const float step = (z1 - z0) / n;
    for (int i = 0; i < n; ++i) {
        const float a = z0 + step * i + 0.35f, b = z0 + step * (i + 1) - 0.35f;
        const Color c = p.rng.Chance(0.25f) ? Mul(color, 0.35f) : Mul(color, p.rng.Range(0.75f, 1.f));
        p.kit.Quad(layer, {x, 0.5f, a}, {x, 2.9f, a}, {x, 2.9f, b}, {x, 0.5f, b}, {outward, 0, 0}, c);
    }
}

void PaintStreetLamp(Paint& p, const Vector3& base, float dir) {
    const SceneryKit::Piece piece(p.kit, 7.5f);
    p.kit.Prism(Layer::Plain, base, 0.13f, 7.5f, 5, kPole);
    p.kit.Box(Layer::Plain, base + Vector3(dir * 1.1f, 7.45f, 0), {2.2f, 0.12f, 0.14f}, kPole);
    // The lamp head's top is at 7.39, exactly the underside of the arm, so it hangs flush beneath
    // it.
    p.kit.Box(Layer::Windows, base + Vector3(dir * 2.1f, 7.3f, 0), {0.8f, 0.18f, 0.4f}, Color(1, 0.85f, 0.55f));
}

void PaintCity(Paint& p, float z0, float z1) {
    const float w = p.w;
    PaintRoad(p, RoadStyle::Street, z0, z1);
    // The ground lies at 0.05, below the pavements at 0.18 and the cross streets at 0.2, so it
    // stays hidden where the streets run over it.
    p.kit.Ground(Layer::Plain, -400.f, -6.f, z0, z1, 0.05f, Color(0.45f, 0.44f, 0.42f));
    p.kit.Ground(Layer::Plain, w + 6.f, w + 400.f, z0, z1, 0.05f, Color(0.45f, 0.44f, 0.42f));

    // Blocks between cross streets; a zebra crossing where each street meets the road.
    float z = z0 + p.rng.Range(4, 20);
    while (z < z1 - 12) {
        // The last block is cut 2 short of z1, whatever length was drawn. The loop's limit of 12
        // before the end keeps a final block from being shorter than 10.
        const float blockEnd = std::min(z1 - 2, z + p.rng.Range(80, 130));
        for (int side = 0; side < 2; ++side) {
            const float dir = side == 0 ? -1.f : 1.f, edge = side == 0 ? -6.f : w + 6.f;
            float bz = z;
            // The houses of a block stand wall to wall: each one's front wall is hidden, as far as the
            // house before it reaches out from the street and up.
            FlushRow houses(dir);
            while (bz < blockEnd - 6) {
                // The last house is cut to the block's end. As the loop stops once 6 or less
                // remains, a remainder of 8 becomes a house 8 long, while one of 5 stays empty.
                const float len = std::min(blockEnd - bz, p.rng.Range(14, 30));
                const float depth = p.rng.Range(14, 24);
                const float h = p.rng.Chance(0.2f) ? p.rng.Range(40, 70) : p.rng.Range(12, 32);
                const Color tint = p.rng.Pick(kBrick);
                const Vector3 base(edge + dir * depth * 0.5f, 0, bz + len * 0.5f);
                // Cover has to be asked before Placed records this house, since it concerns the
                // wall shared with the previous one. Both measure depth outwards from the street
                // front, which is 0 for this row.
                p.kit.FacadeBlock(Layer::HouseFacade, base, {depth, h, len}, tint, kRoof, 3.6f, 3.4f, p.rng.Range(0, 1),
                                  0, houses.Cover(bz, 0, depth));
                houses.Placed(bz + len, 0, depth, h);
                // Shop front: awning and a lit window band on the ground floor.
                const float face = edge + dir * -0.02f;
                PaintShopFronts(p, face, bz + 1, bz + len - 1, -dir, Color(0.85f, 0.72f, 0.5f), Layer::Windows);
                const Color aw = p.rng.Pick(kAwning);
                // The awning drops from 3.6 at the wall to 3.0 at 1.8 out, so even its low edge
                // stays above the windows, which end at 2.9.
                p.kit.Quad(Layer::Plain, {face, 3.6f, bz + 1}, {face - dir * 1.8f, 3.0f, bz + 1},
                           {face - dir * 1.8f, 3.0f, bz + len - 1}, {face, 3.6f, bz + len - 1}, {-dir * 0.3f, 1, 0},
                           aw);
                // Ordinary houses are 12 to 32 high and towers 40 to 70, so the limit of 35 keeps
                // roof objects off the towers. Tank and billboard are drawn separately, and one
                // roof can carry both.
                if (h < 35 && p.rng.Chance(0.35f))
                    WaterTower(p, base + Vector3(p.rng.Range(-3, 3), h, p.rng.Range(-3, 3)));
                if (h < 35 && p.rng.Chance(0.25f)) {
                    // Roof billboard facing the oncoming driver.
                    const Vector3 bb = base + Vector3(0, h, -len * 0.3f);
                    p.kit.Box(Layer::Plain, bb + Vector3(0, 1.5f, 0.3f), {0.3f, 3.f, 0.3f}, kPole);
                    p.kit.Box(Layer::Neon, bb + Vector3(0, 4.5f, 0), {9.f, 4.f, 0.2f}, p.rng.Pick(kAwning));
                }
                bz += len;
            }
            // Second row, taller and plainer, then a far skyline of towers, both also wall to wall.
            FlushRow second(dir);
            for (float rz = z; rz < blockEnd - 8;) {
                const float len = std::min(blockEnd - rz, p.rng.Range(16, 26));
                const float h = p.rng.Range(25, 75);
                // The first row is at most 24 deep, so a setback of 27 or more leaves a gap behind
                // it. This row ends at 61 at the farthest, still short of the skyline's 70.
                // Raising a depth here means checking the setback of the next row.
                const float depth = p.rng.Range(14, 22), setback = p.rng.Range(27, 39);
                const bool glass = p.rng.Chance(0.4f);
                p.kit.FacadeBlock(glass ? Layer::OfficeFacade : Layer::HouseFacade,
                                  {edge + dir * (setback + depth * 0.5f), 0, rz + len * 0.5f}, {depth, h, len},
                                  glass ? Color(0.85f, 0.9f, 0.95f) : p.rng.Pick(kBrick), kRoof, 3.2f, 3.6f,
                                  p.rng.Range(0, 1), 0, second.Cover(rz, setback, setback + depth));
                // Setbacks differ from house to house, so the row is told both the near and the
                // far distance, along with the height the next house will be compared with.
                second.Placed(rz + len, setback, setback + depth, h);
                rz += len;
            }
            FlushRow skyline(dir);
            for (float rz = z; rz < blockEnd - 8;) {
                const float len = std::min(blockEnd - rz, p.rng.Range(22, 30));
                const float h = p.rng.Range(60, 140);
                const float depth = p.rng.Range(20, 35), setback = p.rng.Range(70, 90);
                p.kit.FacadeBlock(Layer::OfficeFacade, {edge + dir * (setback + depth * 0.5f), 0, rz + len * 0.5f},
                                  {depth, h, len}, Color(0.8f, 0.85f, 0.9f), kRoof, 3.5f, 4.f, p.rng.Range(0, 1), 0,
                                  skyline.Cover(rz, setback, setback + depth));
                skyline.Placed(rz + len, setback, setback + depth, h);
                rz += len;
            }
            // Street furniture, trees and lamps on the pavement.
            for (float fz = z + 3; fz < blockEnd - 3; fz += p.rng.Range(7, 12)) {
                // A tree moves 0.6 back towards the road, other furniture 1.5 away from it. Trees
                // thus stand 0.6 to 1.6 from the road's edge and furniture 2.7 to 3.7, all on the
                // pavement, which runs from 0.3 to 6.
                const float fx = side == 0 ? -p.rng.Range(1.2f, 2.2f) : w + p.rng.Range(1.2f, 2.2f);
                if (p.rng.Chance(0.35f))
                    PaintRoundTree(p, {fx - dir * 0.6f, 0.18f, fz}, p.rng.Range(5.5f, 7.5f));
                else
                    Furniture(p, fx + dir * 1.5f, fz, dir);
            }
            if (p.rng.Chance(0.5f)) BusStop(p, side == 0 ? -3.5f : w + 3.5f, (z + blockEnd) * 0.5f, dir);
        }
        // The cross street and its crossing.
        const float cz = blockEnd + 5;
        // A street is drawn if its full width of 10 fits before z1. After a block cut at z1 - 2 it
        // doesn't, and the loop then ends.
        if (cz + 5 < z1) {
            // At 0.2 the street lies just over the pavement at 0.18, which runs through unbroken
            // beneath it.
            p.kit.Ground(Layer::Plain, -200.f, -0.3f, blockEnd, blockEnd + 10, 0.2f, Color(0.24f, 0.24f, 0.26f));
            p.kit.Ground(Layer::Plain, w + 0.3f, w + 200.f, blockEnd, blockEnd + 10, 0.2f, Color(0.24f, 0.24f, 0.26f));
            for (float x = 0.6f; x < w - 0.5f; x += 1.4f)
                p.kit.Ground(Layer::Plain, x, x + 0.7f, cz - 2.f, cz + 2.f, 0.035f, Color(0.92f, 0.92f, 0.9f));
            // One light on each side, at opposite ends of the crossing, both arms reaching over
            // the road.
            TrafficLight(p, {-1.f, 0.18f, blockEnd - 0.5f}, 1);
            TrafficLight(p, {w + 1.f, 0.18f, blockEnd + 10.5f}, -1);
        }
        // Skips the street's width, so the next block starts at its far kerb.
        z = blockEnd + 10;
    }
    PaintDistantHills(p, z0, z1, Color(0.5f, 0.52f, 0.48f), Color(0.55f, 0.57f, 0.55f), 40.f);
}

} // namespace roads
