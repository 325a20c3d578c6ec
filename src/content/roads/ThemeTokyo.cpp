#include "content/roads/Themes.h"

#include "content/roads/FlushRow.h"
#include "content/roads/SignLettering.h"
#include "content/roads/WorldTuning.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <span>
#include <string>
#include <vector>

namespace roads {

using engine::Color;
using engine::Vector3;

namespace {

const std::array<Color, 6> kNeon = {Color(1.f, 0.2f, 0.6f), Color(0.2f, 0.9f, 1.f), Color(1.f, 0.85f, 0.2f),
                                    Color(0.6f, 0.3f, 1.f), Color(0.3f, 1.f, 0.5f), Color(1.f, 0.4f, 0.15f)};
const std::array<Color, 5> kTower = {Color(0.78f, 0.84f, 0.92f), Color(0.92f, 0.92f, 0.9f), Color(0.7f, 0.74f, 0.8f),
                                     Color(0.86f, 0.8f, 0.74f), Color(0.62f, 0.7f, 0.78f)};
const std::array<Color, 5> kHouse = {Color(0.92f, 0.9f, 0.84f), Color(0.82f, 0.78f, 0.7f), Color(0.7f, 0.72f, 0.7f),
                                     Color(0.88f, 0.84f, 0.76f), Color(0.78f, 0.7f, 0.62f)};
const std::array<Color, 4> kTile = {Color(0.25f, 0.28f, 0.34f), Color(0.45f, 0.25f, 0.2f), Color(0.3f, 0.35f, 0.3f),
                                    Color(0.2f, 0.22f, 0.25f)};
const Color kRoof(0.45f, 0.46f, 0.48f);
const Color kDark(0.18f, 0.19f, 0.21f);

// A glowing face towards oncoming traffic (-z) centred on `c`: the lit skin of a sign, whose edges are
// thinner than a pixel and would only cost triangles.
void FrontPanel(Paint& p, const Vector3& c, float w, float h, const Color& color) {
    const float x0 = c.x - w * 0.5f, x1 = c.x + w * 0.5f, y0 = c.y - h * 0.5f, y1 = c.y + h * 0.5f;
    p.kit.Quad(Layer::Neon, {x0, y0, c.z}, {x0, y1, c.z}, {x1, y1, c.z}, {x1, y0, c.z}, {0, 0, -1}, color);
}

// A vertical neon sign hanging off a facade towards the road, with a few glowing bars.
void NeonSign(Paint& p, float faceX, float z, float y, float dir) {
    const float h = p.rng.Range(5, 11);
    const Color c = p.rng.Pick(kNeon);
    p.kit.Box(Layer::Plain, {faceX + dir * 0.9f, y + h * 0.5f, z}, {1.6f, h, 0.35f}, kDark);
    FrontPanel(p, {faceX + dir * 0.9f, y + h * 0.5f, z - 0.225f}, 1.3f, h - 0.6f, c);
    for (float k = 1; k < h - 1; k += 1.6f)
        FrontPanel(p, {faceX + dir * 0.9f, y + k, z - 0.26f}, 1.0f, 0.35f, Mul(c, 0.45f));
}

// Returns the height up to which the tower fills its whole footprint: what it hides of a tower built
// flush behind it.
float Tower(Paint& p, const Vector3& base, const Vector3& size, float dir, bool front, const WallCover& cover = {},
            const HiddenFoot& foot = {}) {
    const Color tint = p.rng.Pick(kTower);
    const bool stepped = size.y > 60 && p.rng.Chance(0.5f);
    const float solid = stepped ? size.y * 0.6f : size.y;
    p.kit.FacadeBlock(Layer::OfficeFacade, base, {size.x, solid, size.z}, tint, kRoof, 1.8f, 3.6f, p.rng.Range(0, 1), 0,
                      cover, foot);
    if (stepped)
        p.kit.FacadeBlock(Layer::OfficeFacade, base + Vector3(0, solid, 0),
                          {size.x * 0.7f, size.y - solid, size.z * 0.7f}, tint, kRoof, 1.8f, 3.6f, p.rng.Range(0, 1));
    // Roof clutter, and a red aircraft light on the tall ones.
    p.kit.Block(Layer::Plain, base + Vector3(p.rng.Range(-2, 2), size.y, p.rng.Range(-2, 2)), {4, 2.5f, 4},
                Color(0.6f, 0.6f, 0.62f));
    if (size.y > 70)
        p.kit.Box(Layer::Neon, base + Vector3(0, size.y + 3.5f, 0), {0.6f, 0.6f, 0.6f}, Color(1, 0.1f, 0.1f));
    if (!front) return solid;
    const float faceX = base.x - dir * size.x * 0.5f;
    // Bright shop fronts at street level and a band of signs above them.
    PaintShopFronts(p, faceX - dir * 0.03f, base.z - size.z * 0.45f, base.z + size.z * 0.45f, -dir,
                    Add(Mul(p.rng.Pick(kNeon), 0.3f), Color(0.45f, 0.42f, 0.38f, 0)), Layer::Neon);
    const int signs = p.rng.Int(1, 2);
    for (int s = 0; s < signs; ++s)
        NeonSign(p, faceX, base.z + p.rng.Range(-size.z * 0.4f, size.z * 0.4f), p.rng.Range(4.f, 9.f), -dir);
    if (p.rng.Chance(0.35f)) {
        // A big screen on the facade.
        const float y = p.rng.Range(12, std::max(14.f, size.y * 0.5f));
        const Color c = p.rng.Pick(kNeon);
        p.kit.Quad(Layer::Neon, {faceX - dir * 0.05f, y, base.z - 5}, {faceX - dir * 0.05f, y + 7, base.z - 5},
                   {faceX - dir * 0.05f, y + 7, base.z + 5}, {faceX - dir * 0.05f, y, base.z + 5}, {-dir, 0, 0},
                   Mul(c, 0.8f));
    }
    return solid;
}

// A row of towers along one side of the street, each built against the one before it, so that its front
// wall (towards oncoming traffic) leaves out what that one hides: seen down the street, those walls
// stack up behind each other over most of the screen.
struct RowLayout {
    float setback0, setback1; // from the pavement's edge to the tower's street side
    float depth0, depth1, height0, height1, length0, length1;
    bool front; // shop fronts and signs towards the road
};

// A row's street face as a screen for the rows behind it: unbroken from `from` to `to` along the road,
// nowhere lower than `lowest`.
struct RowScreen {
    float from = 0, to = 0, lowest = 0;
};

// Builds a row from z0 to z1, unbroken, and returns its screen; `joined`: the same row of the segment
// before ends at z0. Behind `screen`, the feet of the towers that no eye on the road can see are left
// out: the row in front hides them, and a software rasteriser pays for every hidden pixel.
RowScreen TowerRow(Paint& p, const RowLayout& layout, float z0, float z1, float edge, float dir, bool joined,
                   const RowScreen* screen = nullptr, std::span<const StreetEyes> eyes = {}) {
    FlushRow row(dir);
    RowScreen built{z0, z0, layout.height1};
    float prevSolid = 0;
    for (float z = z0; z < z1 - 7;) {
        float len = std::min(z1 - z, p.rng.Range(layout.length0, layout.length1));
        if (z1 - (z + len) < 7) len = z1 - z; // the last one reaches the end
        const float setback = p.rng.Range(layout.setback0, layout.setback1),
                    depth = p.rng.Range(layout.depth0, layout.depth1);
        const float h = p.rng.Range(layout.height0, layout.height1);
        HiddenFoot foot;
        if (screen && z - ShieldLength(setback + depth, eyes) >= screen->from && z + len <= screen->to)
            foot = {HiddenBehindRow(setback, screen->lowest, eyes), -dir};
        const float solid = Tower(p, {edge + dir * (setback + depth * 0.5f), 0, z + len * 0.5f}, {depth, h, len}, dir,
                                  layout.front, row.Cover(z, setback, setback + depth), foot);
        row.Placed(z + len, setback, setback + depth, solid);
        // Where two towers of the front row meet (or the row of the segment before ends), a seam of the
        // street faces could let a sight line through at a pixel: a pilaster closes it, up to the top of the
        // lower of the two (rows behind are hidden only below the lowest front tower, and no tower of the
        // row before is lower than height0).
        if (layout.front && (z > z0 || joined)) {
            const float up = std::min(solid, z > z0 ? prevSolid : layout.height0);
            p.kit.OpenBlock(Layer::Plain, {edge + dir * (setback - 0.04f), 0, z}, {0.16f, up, 0.3f}, kDark);
        }
        prevSolid = solid;
        built.lowest = std::min(built.lowest, solid);
        z += len;
        built.to = z;
    }
    return built;
}

// The lattice tower on the skyline, red and white.
void Landmark(Paint& p, const Vector3& base) {
    const float h = 180.f;
    const SceneryKit::Piece piece(p.kit, h);
    const int bands = 6;
    for (int i = 0; i < bands; ++i) {
        const float y0 = h * i / bands, y1 = h * (i + 1) / bands;
        const float r0 = 22.f * (1 - static_cast<float>(i) / bands) + 2,
                    r1 = 22.f * (1 - static_cast<float>(i + 1) / bands) + 2;
        const Color c = i % 2 ? Color(0.95f, 0.95f, 0.95f) : Color(0.9f, 0.3f, 0.15f);
        for (int k = 0; k < 4; ++k) {
            const float a = 1.5708f * k + 0.785f;
            const Vector3 d0(std::cos(a) * r0, y0, std::sin(a) * r0), d1(std::cos(a) * r1, y1, std::sin(a) * r1);
            const Vector3 mid = base + (d0 + d1) * 0.5f;
            const Vector3 dv = d1 - d0;
            const float len = glm::length(dv);
            const engine::Quaternion q = engine::math::LookRotation(dv / len, Vector3(0, 0, 1));
            p.kit.Box(Layer::Plain, mid, {1.4f, 1.4f, len}, c, q);
        }
        p.kit.Box(Layer::Plain, base + Vector3(0, y1, 0), {r1 * 1.5f, 1.2f, r1 * 1.5f}, c);
    }
    p.kit.Box(Layer::Plain, base + Vector3(0, h * 0.45f, 0), {16, 6, 16}, Color(0.95f, 0.95f, 0.95f));
    p.kit.Box(Layer::Neon, base + Vector3(0, h + 8, 0), {1.f, 16.f, 1.f}, Color(1, 0.35f, 0.2f));
}

// Places the expressway's boards point to.
constexpr std::array<const char*, 10> kDestinations = {"SHINJUKU",  "SHIBUYA",  "GINZA",   "UENO",   "HANEDA",
                                                       "IKEBUKURO", "ROPPONGI", "ASAKUSA", "ODAIBA", "SHINAGAWA"};

// A gantry over the road with two green boards, white lettering on each: where the lanes under it
// lead, and below it an arrow with the distance or the exit.
void ExpresswaySign(Paint& p, float z) {
    const float w = p.w;
    const SceneryKit::Piece piece(p.kit, w + 3.6f);
    for (float x : {-1.6f, w + 1.6f})
        p.kit.OpenBlock(Layer::Plain, {x, 0.18f, z}, {0.4f, 8.4f, 0.4f}, Color(0.55f, 0.57f, 0.6f));
    p.kit.Box(Layer::Plain, {w * 0.5f, 8.2f, z}, {w + 3.6f, 0.4f, 0.4f}, Color(0.55f, 0.57f, 0.6f));
    const Color white(0.95f, 0.95f, 0.95f);
    // The wording has a generator of its own, so the rest of the street is laid out as before.
    Rng words(static_cast<std::uint32_t>(z * 16.f) ^ static_cast<std::uint32_t>(std::hash<std::string>{}(p.plan.name)));
    const int count = static_cast<int>(kDestinations.size());
    const int first = words.Int(0, count - 1);
    const int second = (first + words.Int(1, count - 1)) % count;
    const std::string distance = "^ " + std::to_string(words.Int(2, 9)) + " KM";
    for (int i = 0; i < 2; ++i) {
        const float x = w * (0.27f + 0.46f * i);
        const float face = z - 0.32f;
        p.kit.Box(Layer::Plain, {x, 7.0f, z - 0.25f}, {6.f, 2.6f, 0.1f}, Color(0.1f, 0.42f, 0.25f));
        // A thin white border, as on the real boards.
        FrontPanel(p, {x, 8.2f, face}, 5.8f, 0.06f, white);
        FrontPanel(p, {x, 5.8f, face}, 5.8f, 0.06f, white);
        FrontPanel(p, {x - 2.87f, 7.0f, face}, 0.06f, 2.46f, white);
        FrontPanel(p, {x + 2.87f, 7.0f, face}, 0.06f, 2.46f, white);
        SignLettering::DrawCentred(p.kit, Layer::Neon, {x, 7.55f, face}, 0.1f, 5.3f,
                                   kDestinations[static_cast<size_t>(i == 0 ? first : second)], white);
        SignLettering::DrawCentred(p.kit, Layer::Neon, {x, 6.5f, face}, 0.075f, 5.3f, i == 0 ? distance : "> EXIT",
                                   white);
    }
}

} // namespace

void PaintTokyoCity(Paint& p, float z0, float z1, float rowBefore) {
    const float w = p.w;
    const float kEdge = 6.f; // from the road to the towers' street faces
    PaintRoad(p, RoadStyle::Street, z0, z1);
    p.kit.Ground(Layer::Plain, -400.f, -kEdge, z0, z1, 0.05f, Color(0.4f, 0.4f, 0.42f));
    p.kit.Ground(Layer::Plain, w + kEdge, w + 400.f, z0, z1, 0.05f, Color(0.4f, 0.4f, 0.42f));
    // Every eye of the race cameras: over the road (where the cars are held) or at its middle, at the
    // camera's height, shaken by a crash up to about a metre either way, seeing to the far plane.
    const WorldTuning& tuning = WorldTuning::Get();
    const float kShake = 1.5f;
    std::vector<StreetEyes> eyes;
    for (const Camara& c : tuning.cameras) {
        const float x0 = c.PlayerPos ? -kShake : w * 0.5f - kShake, x1 = c.PlayerPos ? w + kShake : w * 0.5f + kShake;
        // Across from the street face of the row on either side (at -kEdge and w + kEdge).
        const float nearest = std::min(x0 + kEdge, w + kEdge - x1), farthest = std::max(x1 + kEdge, w + kEdge - x0);
        eyes.push_back({c.Altura + kShake, nearest, farthest, tuning.farClipPlane});
    }
    // The front row runs unbroken wall to wall from end to end, so that it hides the feet of the towers
    // behind it; where the row of the segment before runs on into it (rowBefore metres of it), the screen
    // reaches back that far.
    const RowLayout front{0, 0, 14, 22, 25, 80, 14, 26, true};
    for (int side = 0; side < 2; ++side) {
        const float dir = side == 0 ? -1.f : 1.f, edge = side == 0 ? -kEdge : w + kEdge;
        // Front row with lit signs towards the road. Behind it a row of taller towers, also wall to wall,
        // and the skyline.
        RowScreen screen = TowerRow(p, front, z0, z1, edge, dir, rowBefore > 0);
        screen.from -= rowBefore;
        screen.lowest = std::min(screen.lowest, front.height0); // the row before is no lower
        TowerRow(p, {28, 38, 18, 28, 60, 130, 26, 40, false}, z0 + p.rng.Range(0, 10), z1 - 4, edge, dir, false,
                 &screen, eyes);
        // The far skyline, seen over the rows in front from afar.
        TowerRow(p, {80, 100, 25, 40, 90, 190, 36, 56, false}, z0 + p.rng.Range(0, 20), z1 - 4, edge, dir, false,
                 &screen, eyes);
        // Pavement trees and vending machines.
        for (float z = z0 + 5; z < z1 - 3; z += p.rng.Range(14, 22)) {
            const float x = side == 0 ? -1.4f : w + 1.4f;
            if (p.rng.Chance(0.6f))
                PaintRoundTree(p, {x, 0.18f, z}, p.rng.Range(5, 6.5f));
            else {
                p.kit.Block(Layer::Plain, {edge - dir * 0.5f, 0.18f, z}, {0.8f, 1.9f, 1.f}, Color(0.85f, 0.2f, 0.2f));
                p.kit.Box(Layer::Neon, {edge - dir * 0.93f, 1.3f, z}, {0.04f, 0.8f, 0.8f}, Color(0.9f, 0.95f, 1.f));
            }
        }
    }
    if (z1 - z0 > 150) ExpresswaySign(p, z0 + (z1 - z0) * p.rng.Range(0.3f, 0.7f));
    if (p.rng.Chance(0.5f)) Landmark(p, {p.rng.Chance(0.5f) ? -260.f : w + 260.f, 0, z0 + (z1 - z0) * 0.6f});
}

void PaintTokyoSuburbs(Paint& p, float z0, float z1) {
    const float w = p.w;
    PaintRoad(p, RoadStyle::Street, z0, z1);
    p.kit.Ground(Layer::Plain, -400.f, -6.f, z0, z1, 0.05f, Color(0.46f, 0.5f, 0.4f));
    p.kit.Ground(Layer::Plain, w + 6.f, w + 400.f, z0, z1, 0.05f, Color(0.46f, 0.5f, 0.4f));
    for (int side = 0; side < 2; ++side) {
        const float dir = side == 0 ? -1.f : 1.f, edge = side == 0 ? -6.f : w + 6.f;
        for (float z = z0 + p.rng.Range(1, 5); z < z1 - 8;) {
            const float len = p.rng.Range(9, 13);
            const float depth = p.rng.Range(8, 11);
            const Vector3 base(edge + dir * (depth * 0.5f + p.rng.Range(1.5f, 3.5f)), 0, z + len * 0.5f);
            if (p.rng.Chance(0.18f)) {
                // A small block of flats.
                const float h = p.rng.Range(10, 16);
                p.kit.FacadeBlock(Layer::HouseFacade, base, {depth + 2, h, len + 4}, p.rng.Pick(kHouse), kRoof, 3.2f,
                                  3.f, p.rng.Range(0, 1));
                z += len + 6;
                continue;
            }
            const float h = p.rng.Chance(0.5f) ? 6.f : 3.2f;
            p.kit.OpenBlock(Layer::Plain, base, {depth, h, len}, p.rng.Pick(kHouse));
            p.kit.GableRoof(Layer::Plain, base + Vector3(0, h, 0), depth + 0.8f, len + 0.8f, 2.2f, p.rng.Pick(kTile),
                            p.rng.Chance(0.4f));
            const float face = base.x - dir * (depth * 0.5f + 0.03f);
            for (float y = 1.0f; y < h - 0.5f; y += 2.8f)
                for (float wz : {-len * 0.25f, len * 0.25f})
                    p.kit.Quad(Layer::Windows, {face, y, base.z + wz - 0.8f}, {face, y + 1.2f, base.z + wz - 0.8f},
                               {face, y + 1.2f, base.z + wz + 0.8f}, {face, y, base.z + wz + 0.8f}, {-dir, 0, 0},
                               Color(1, 0.86f, 0.6f));
            // Garden wall and a tree.
            p.kit.Box(Layer::Plain, {edge + dir * 0.4f, 0.75f, base.z}, {0.3f, 1.1f, len}, Color(0.75f, 0.73f, 0.68f));
            if (p.rng.Chance(0.4f))
                PaintRoundTree(p, {base.x + dir * (depth * 0.5f + 1.5f), 0, base.z}, p.rng.Range(4.5f, 6.5f));
            z += len + p.rng.Range(1.5f, 4.f);
        }
        // Concrete power poles with cables sagging between them.
        const float px = side == 0 ? -1.2f : w + 1.2f;
        float prevZ = -1;
        for (float z = z0 + 10; z < z1; z += 30.f) {
            const SceneryKit::Piece pole(p.kit, 9.5f); // with its cross-arm, transformer and wires
            p.kit.Prism(Layer::Plain, {px, 0.18f, z}, 0.18f, 9.5f, 5, Color(0.62f, 0.62f, 0.6f));
            p.kit.Box(Layer::Plain, {px, 9.0f, z}, {1.8f, 0.15f, 0.15f}, Color(0.5f, 0.5f, 0.5f));
            p.kit.Prism(Layer::Plain, {px + dir * 0.3f, 7.6f, z}, 0.3f, 0.9f, 5, Color(0.5f, 0.52f, 0.55f));
            if (prevZ >= 0)
                for (float dx : {-0.8f, 0.8f}) {
                    const float mz = (prevZ + z) * 0.5f;
                    for (int half = 0; half < 2; ++half) {
                        const float za = half ? mz : prevZ, zb = half ? z : mz;
                        const float ya = half ? 8.5f : 9.0f, yb = half ? 9.0f : 8.5f;
                        const float len = std::sqrt((zb - za) * (zb - za) + (yb - ya) * (yb - ya));
                        const float pitch = -std::atan2(yb - ya, zb - za) * engine::math::Rad2Deg;
                        p.kit.Box(Layer::Plain, {px + dx, (ya + yb) * 0.5f, (za + zb) * 0.5f}, {0.04f, 0.04f, len},
                                  kDark, engine::math::Euler(pitch, 0, 0));
                    }
                }
            prevZ = z;
        }
        // A few mid-rise blocks behind the houses.
        for (float z = z0 + p.rng.Range(0, 30); z < z1 - 20; z += p.rng.Range(45, 80)) {
            p.kit.FacadeBlock(Layer::HouseFacade, {edge + dir * p.rng.Range(40, 90), 0, z},
                              {p.rng.Range(14, 24), p.rng.Range(15, 35), 30}, p.rng.Pick(kHouse), kRoof, 3.2f, 3.f,
                              p.rng.Range(0, 1));
        }
    }
    PaintDistantHills(p, z0, z1, Color(0.4f, 0.48f, 0.42f), Color(0.48f, 0.52f, 0.5f), 40.f);
}

void PaintTokyoBridge(Paint& p, float z0, float z1, float d0, float d1) {
    const float w = p.w;
    if (d0 > z0) PaintTokyoCity(p, z0, d0, WorldTuning::Get().segmentLength);
    if (d1 < z1) PaintTokyoSuburbs(p, d1, z1);
    PaintRoad(p, RoadStyle::Bridge, d0, d1);
    const float waterY = -16.f;
    p.kit.Ground(Layer::Plain, -420.f, w + 420.f, d0, d1, waterY, Color(0.2f, 0.38f, 0.5f));
    // Embankments where the deck leaves the shore.
    for (float z : {d0, d1})
        if (z > z0 + 1 && z < z1 - 1) {
            const float out = z == d0 ? 1.f : -1.f;
            p.kit.Quad(Layer::Plain, {-420, waterY, z}, {-420, 0.05f, z}, {w + 420, 0.05f, z}, {w + 420, waterY, z},
                       {0, 0, out}, Color(0.5f, 0.48f, 0.45f));
        }
    // Piers into the water.
    for (float z = d0 + 20; z < d1 - 5; z += 45.f)
        for (float x : {2.f, w - 2.f})
            p.kit.OpenBlock(Layer::Plain, {x, waterY, z}, {2.4f, -waterY - 2.2f, 3.f}, Color(0.6f, 0.6f, 0.58f));
    // A suspension tower and its cables over the deck.
    const float towerZ = (d0 + d1) * 0.5f, towerH = 62.f;
    for (float x : {-2.6f, w + 2.6f}) {
        p.kit.OpenBlock(Layer::Plain, {x, waterY, towerZ}, {2.4f, towerH - waterY, 3.4f}, Color(0.88f, 0.88f, 0.86f));
        p.kit.Box(Layer::Neon, {x, towerH + 0.6f, towerZ}, {0.6f, 0.6f, 0.6f}, Color(1, 0.15f, 0.1f));
    }
    for (float y : {12.f, 34.f, 56.f})
        p.kit.Box(Layer::Plain, {w * 0.5f, y, towerZ}, {w + 6.f, 2.2f, 2.6f}, Color(0.88f, 0.88f, 0.86f));
    for (float x : {-2.6f, w + 2.6f}) {
        for (int dirZ : {-1, 1}) {
            const int pieces = 10;
            const float reach = (dirZ < 0 ? towerZ - d0 : d1 - towerZ);
            auto cable = [&](float t) {
                const float z = towerZ + dirZ * reach * t;
                const float y = towerH - (towerH - 2.f) * std::sqrt(t);
                return Vector3(x, y, z);
            };
            for (int i = 0; i < pieces; ++i) {
                const Vector3 a = cable(static_cast<float>(i) / pieces), b = cable(static_cast<float>(i + 1) / pieces);
                const Vector3 d = b - a;
                const float len = glm::length(d);
                p.kit.Box(Layer::Plain, (a + b) * 0.5f, {0.35f, 0.35f, len}, Color(0.8f, 0.25f, 0.2f),
                          engine::math::LookRotation(d / len, Vector3(0, 1, 0)));
                if (i > 0)
                    p.kit.Box(Layer::Plain, {x, a.y * 0.5f + 0.5f, a.z}, {0.1f, a.y - 1.f, 0.1f},
                              Color(0.7f, 0.7f, 0.7f));
            }
        }
    }
    // The far shore: a skyline across the water on both sides.
    for (int side = 0; side < 2; ++side) {
        const float dir = side == 0 ? -1.f : 1.f, edge = side == 0 ? 0.f : w;
        for (float z = d0; z < d1; z += p.rng.Range(18, 30)) {
            const float h = p.rng.Range(30, 110);
            p.kit.FacadeBlock(Layer::OfficeFacade, {edge + dir * p.rng.Range(230, 300), waterY, z},
                              {p.rng.Range(16, 30), h - waterY, 20}, p.rng.Pick(kTower), kRoof, 1.8f, 3.6f,
                              p.rng.Range(0, 1));
        }
    }
}

} // namespace roads
