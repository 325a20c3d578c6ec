/*
 * Collects coloured and textured scenery shapes and merges them into a few meshes per stretch of
 * road and layer. The constructor divides the length into equal main stretches; SetFineDetail and
 * SetGroundCell have to come before the shapes they are meant to affect. Shapes such as cones,
 * roofs and rocks break down into Quad and Triangle, which turn each face outward and choose a
 * stretch by its mean z, while facade walls go through UvQuad and Ground cuts itself at the
 * stretch borders. Build then makes named meshes with their z range and reach, and leaves the kit
 * unchanged.
 */
#include "content/roads/SceneryKit.h"

#include <algorithm>
#include <cmath>

namespace roads {

using engine::Color;
using engine::Quaternion;
using engine::Vector2;
using engine::Vector3;

namespace {

// Points to the side from which a, b, c run clockwise, which is the front. For (0,0,0), (0,0,1),
// (1,0,1) it gives (0,1,0), so that triangle faces up. Only the sign against an outward hint is
// used, so it isn't normalized.
Vector3 Face(const Vector3& a, const Vector3& b, const Vector3& c) { return glm::cross(b - a, c - a); }

// Largest side of the box around the points.
float Extent(std::initializer_list<Vector3> points) {
    Vector3 lo = *points.begin(), hi = lo;
    for (const Vector3& p : points) {
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    const Vector3 d = hi - lo;
    return std::max({d.x, d.y, d.z});
}

float Largest(const Vector3& size) { return std::max({std::abs(size.x), std::abs(size.y), std::abs(size.z)}); }

} // namespace

// At least one stretch is made, as the stretch borders divide by their number.
SceneryKit::SceneryKit(float length, int chunks) : length_(length), chunks_(static_cast<size_t>(std::max(1, chunks))) {}

float SceneryKit::chunkStart(int i) const {
    return length_ * static_cast<float>(i) / static_cast<float>(chunks_.size());
}
// The same formula as chunkStart(i + 1), so neighbouring stretches share exactly the same border
// and ground cut there leaves no gap.
float SceneryKit::chunkEnd(int i) const {
    return length_ * static_cast<float>(i + 1) / static_cast<float>(chunks_.size());
}

// With a length of 425 and 5 stretches of 85, z = 100 gives 1. Values outside the segment go to
// the nearest end: z = -3 gives 0 and z = 425 gives 4, so scenery that sticks out is kept.
int SceneryKit::StretchOf(float z, size_t stretches) const {
    const int n = static_cast<int>(stretches);
    const int i = static_cast<int>(std::floor(z / length_ * static_cast<float>(n)));
    return std::clamp(i, 0, n - 1);
}

engine::MeshBuilder& SceneryKit::At(Layer layer, float z) {
    return chunks_[static_cast<size_t>(StretchOf(z, chunks_.size()))].builders[static_cast<size_t>(layer)];
}

// Fine detail needs both a size and a stretch count above zero; otherwise it is off and small
// pieces stay in the main stretches. Changing the count after shapes were added would leave filled
// stretches standing for other ranges of z.
void SceneryKit::SetFineDetail(float size, int chunks) {
    fineSize_ = size > 0 && chunks > 0 ? size : 0;
    fine_.resize(fineSize_ > 0 ? static_cast<size_t>(chunks) : 0);
}

bool SceneryKit::GoesFine(Layer layer, float extent) const {
    // The size of the whole shape, when one is set, replaces that of the single face. Otherwise,
    // with a fine size of 2, a roof 1.5 wide and 8 long would have its gables in the fine
    // stretches and its slopes in the main ones.
    if (shapeExtent_ >= 0) extent = shapeExtent_;
    return layer == Layer::Plain && extent < fineSize_ && !fine_.empty();
}

// Fine and main stretches divide the same length by different counts, so the index has to be
// worked out anew for the set that is chosen.
engine::MeshBuilder& SceneryKit::Target(Layer layer, float z, float extent) {
    if (!GoesFine(layer, extent)) return At(layer, z);
    return fine_[static_cast<size_t>(StretchOf(z, fine_.size()))].builders[static_cast<size_t>(layer)];
}

// The corners must go round the edge, in either direction: if they face away from outward, b and d
// change places, which reverses the winding. outward needs only roughly the right direction and no
// unit length.
void SceneryKit::Quad(Layer layer, const Vector3& a, const Vector3& b, const Vector3& c, const Vector3& d,
                      const Vector3& outward, const Color& color) {
    const float z = (a.z + b.z + c.z + d.z) * 0.25f;
    engine::MeshBuilder& to = Target(layer, z, Extent({a, b, c, d}));
    if (glm::dot(Face(a, b, c), outward) < 0)
        to.AddQuad(a, d, c, b, color);
    else
        to.AddQuad(a, b, c, d, color);
}

void SceneryKit::Triangle(Layer layer, const Vector3& a, const Vector3& b, const Vector3& c, const Vector3& outward,
                          const Color& color) {
    const float z = (a.z + b.z + c.z) / 3.f;
    engine::MeshBuilder& to = Target(layer, z, Extent({a, b, c}));
    if (glm::dot(Face(a, b, c), outward) < 0)
        to.AddTriangle(a, c, b, color);
    else
        to.AddTriangle(a, b, c, color);
}

// The box goes whole into the stretch of its centre, so a long one can reach past that stretch's z
// range.
void SceneryKit::Box(Layer layer, const Vector3& center, const Vector3& size, const Color& color,
                     const Quaternion& rotation) {
    Target(layer, center.z, Largest(size)).AddBox(engine::MeshBuilder::TRS(center, rotation), size, color);
}

// base is the middle of the bottom face, so the centre lies half the height above it.
void SceneryKit::Block(Layer layer, const Vector3& base, const Vector3& size, const Color& color, float yaw) {
    Box(layer, base + Vector3(0, size.y * 0.5f, 0), size, color, engine::math::Euler(0, yaw, 0));
}

// A block without its bottom face, for things standing on the ground. Corners 0 to 3 go round the
// bottom and 4 to 7 lie above them; the side hints turn with the yaw, while the top keeps facing
// up.
void SceneryKit::OpenBlock(Layer layer, const Vector3& base, const Vector3& size, const Color& color, float yaw) {
    const Piece piece(*this, Largest(size));
    const Quaternion q = engine::math::Euler(0, yaw, 0);
    const float hx = size.x * 0.5f, hz = size.z * 0.5f, h = size.y;
    auto P = [&](float x, float y, float z) { return base + q * Vector3(x, y, z); };
    const Vector3 c[8] = {P(-hx, 0, -hz), P(hx, 0, -hz), P(hx, 0, hz), P(-hx, 0, hz),
                          P(-hx, h, -hz), P(hx, h, -hz), P(hx, h, hz), P(-hx, h, hz)};
    Quad(layer, c[0], c[4], c[5], c[1], q * Vector3(0, 0, -1), color);
    Quad(layer, c[1], c[5], c[6], c[2], q * Vector3(1, 0, 0), color);
    Quad(layer, c[2], c[6], c[7], c[3], q * Vector3(0, 0, 1), color);
    Quad(layer, c[3], c[7], c[4], c[0], q * Vector3(-1, 0, 0), color);
    Quad(layer, c[4], c[7], c[6], c[5], Vector3(0, 1, 0), color);
}

// Cells apply only to ground laid after this call, between x0 and x1; a cell of zero or less turns
// the cutting off.
void SceneryKit::SetGroundCell(float cell, float x0, float x1) {
    groundCell_ = std::max(cell, 0.f);
    cellX0_ = x0;
    cellX1_ = x1;
}

// xs holds nx ascending x borders, giving nx - 1 quads in each row and so 2 * rows * (nx - 1)
// triangles.
void SceneryKit::GroundQuads(engine::MeshBuilder& to, const float* xs, int nx, float za, float zb, int rows, float y,
                             const Color& color) {
    for (int r = 0; r < rows; ++r) {
        const float a = za + (zb - za) * static_cast<float>(r) / static_cast<float>(rows);
        // The last row ends on zb itself rather than on a computed value, so rounding can't open a
        // seam towards the next stretch.
        const float b = r + 1 == rows ? zb : za + (zb - za) * static_cast<float>(r + 1) / static_cast<float>(rows);
        // Clockwise seen from above: the front face looks up.
        for (int k = 0; k + 1 < nx; ++k)
            to.AddQuad({xs[k], y, a}, {xs[k], y, b}, {xs[k + 1], y, b}, {xs[k + 1], y, a}, color);
    }
}

// x0 and x1 may come in either order, but z0 must be below z1 or nothing is laid. Unlike other
// shapes, ground is clipped to the segment: what lies before 0 or past the length is dropped.
void SceneryKit::Ground(Layer layer, float x0, float x1, float z0, float z1, float y, const Color& color) {
    if (x1 < x0) std::swap(x0, x1);
    // Measured before the cut into stretches, so a long strip isn't taken for fine detail because
    // its slices are short.
    const float extent = std::max(x1 - x0, std::abs(z1 - z0));
    // Small pieces (lane dashes) stay fine detail: no lamp pool to see on them.
    const bool cut = groundCell_ > 0 && x1 > cellX0_ && x0 < cellX1_ && !GoesFine(layer, extent);
    if (!cut) {
        const float whole[2] = {x0, x1};
        for (int i = 0; i < chunkCount(); ++i) {
            const float a = std::max(z0, chunkStart(i)), b = std::min(z1, chunkEnd(i));
            if (b - a > 0.001f) GroundQuads(Target(layer, (a + b) * 0.5f, extent), whole, 2, a, b, 1, y, color);
        }
        return;
    }
    // Across: the part inside the band in cells, what lies outside it in one piece each side; the far
    // twin has the same pieces without the cells and rows, so both cover the same ground.
    float xs[64], coarse[4];
    int nx = 0, nc = 0;
    xs[nx++] = coarse[nc++] = x0;
    const float in0 = std::max(x0, cellX0_), in1 = std::min(x1, cellX1_);
    if (in0 > x0) xs[nx++] = coarse[nc++] = in0;
    // The limit of 60 keeps xs within its 64 places: 59 inner borders, two band edges and two
    // outer ends make 63 at most. A band 57 wide with cells of 2 gives 29 cells; beyond 60 the
    // cells grow wider than asked.
    const int cells = std::clamp(static_cast<int>(std::ceil((in1 - in0) / groundCell_)), 1, 60);
    for (int k = 1; k < cells; ++k) xs[nx++] = in0 + (in1 - in0) * static_cast<float>(k) / static_cast<float>(cells);
    if (in1 < x1) xs[nx++] = coarse[nc++] = in1;
    xs[nx++] = coarse[nc++] = x1;
    // Made with the first cut ground, so a kit without any carries no near or far stretches.
    if (nearGround_.empty()) {
        nearGround_.resize(chunks_.size());
        farGround_.resize(chunks_.size());
    }
    const size_t l = static_cast<size_t>(layer);
    for (int i = 0; i < chunkCount(); ++i) {
        const float a = std::max(z0, chunkStart(i)), b = std::min(z1, chunkEnd(i));
        if (b - a <= 0.001f) continue;
        // Rounded up so that no row is longer than a cell: 85 at a cell of 2 gives 43 rows of
        // about 1.98.
        const int rows = std::max(1, static_cast<int>(std::ceil((b - a) / groundCell_)));
        GroundQuads(nearGround_[static_cast<size_t>(i)].builders[l], xs, nx, a, b, rows, y, color);
        GroundQuads(farGround_[static_cast<size_t>(i)].builders[l], coarse, nc, a, b, 1, y, color);
    }
}

// Open at the bottom. Fewer than 3 sides are raised to 3, the least that encloses anything.
void SceneryKit::Cone(Layer layer, const Vector3& base, float radius, float height, int sides, const Color& color) {
    const Piece piece(*this, std::max(2 * radius, height));
    sides = std::max(3, sides);
    const Vector3 tip = base + Vector3(0, height, 0);
    for (int i = 0; i < sides; ++i) {
        const float a0 = 6.2831853f * static_cast<float>(i) / static_cast<float>(sides);
        const float a1 = 6.2831853f * static_cast<float>(i + 1) / static_cast<float>(sides);
        const Vector3 p0 = base + Vector3(std::cos(a0) * radius, 0, std::sin(a0) * radius);
        const Vector3 p1 = base + Vector3(std::cos(a1) * radius, 0, std::sin(a1) * radius);
        const Vector3 mid = (p0 + p1) * 0.5f - base;
        // The slope's normal leans out by height for each radius it rises; scaled to the outward
        // length of the radius, it rises by radius² / height. The floor of 0.01 avoids dividing by
        // zero on a flat cone.
        Triangle(layer, p0, tip, p1, mid + Vector3(0, radius * radius / std::max(height, 0.01f), 0), color);
    }
}

// Side walls only, with no top or bottom: a caller whose prism can be seen from above has to cap
// it.
void SceneryKit::Prism(Layer layer, const Vector3& base, float radius, float height, int sides, const Color& color) {
    const Piece piece(*this, std::max(2 * radius, height));
    sides = std::max(3, sides);
    for (int i = 0; i < sides; ++i) {
        const float a0 = 6.2831853f * static_cast<float>(i) / static_cast<float>(sides);
        const float a1 = 6.2831853f * static_cast<float>(i + 1) / static_cast<float>(sides);
        const Vector3 p0 = base + Vector3(std::cos(a0) * radius, 0, std::sin(a0) * radius);
        const Vector3 p1 = base + Vector3(std::cos(a1) * radius, 0, std::sin(a1) * radius);
        const Vector3 up(0, height, 0);
        Quad(layer, p0, p0 + up, p1 + up, p1, (p0 + p1) * 0.5f - base, color);
    }
}

// base is the middle of the eaves rectangle, w along x and d along z, and the ridge lies rise
// above it. The underside stays open, and the gables are a little darker so they stand out from
// the slopes.
void SceneryKit::GableRoof(Layer layer, const Vector3& base, float w, float d, float rise, const Color& color,
                           bool alongX) {
    // Ridge along z: slopes face -x and +x, gables face -z and +z.
    const Piece piece(*this, std::max({w, d, rise}));
    const float hw = w * 0.5f, hd = d * 0.5f;
    if (!alongX) {
        const Vector3 l0 = base + Vector3(-hw, 0, -hd), l1 = base + Vector3(-hw, 0, hd);
        const Vector3 r0 = base + Vector3(hw, 0, -hd), r1 = base + Vector3(hw, 0, hd);
        const Vector3 t0 = base + Vector3(0, rise, -hd), t1 = base + Vector3(0, rise, hd);
        // A slope that climbs rise over a run of hw has (-rise, hw) as its normal in x and y; the
        // other slopes follow the same pattern.
        Quad(layer, l0, t0, t1, l1, {-rise, hw, 0}, color);
        Quad(layer, r0, r1, t1, t0, {rise, hw, 0}, color);
        Triangle(layer, l0, r0, t0, {0, 0, -1}, Mul(color, 0.92f));
        Triangle(layer, l1, t1, r1, {0, 0, 1}, Mul(color, 0.92f));
    } else {
        const Vector3 f0 = base + Vector3(-hw, 0, -hd), f1 = base + Vector3(hw, 0, -hd);
        const Vector3 b0 = base + Vector3(-hw, 0, hd), b1 = base + Vector3(hw, 0, hd);
        const Vector3 t0 = base + Vector3(-hw, rise, 0), t1 = base + Vector3(hw, rise, 0);
        Quad(layer, f0, t0, t1, f1, {0, hd, -rise}, color);
        Quad(layer, b0, b1, t1, t0, {0, hd, rise}, color);
        Triangle(layer, f0, b0, t0, {-1, 0, 0}, Mul(color, 0.92f));
        Triangle(layer, f1, t1, b1, {1, 0, 0}, Mul(color, 0.92f));
    }
}

void SceneryKit::Crown(Layer layer, const Vector3& center, float radius, const Color& color) {
    // Two rings of six between a top and a bottom point: reads as a round crown at 24 triangles.
    const Piece piece(*this, 2 * radius);
    constexpr int n = 6;
    const Vector3 top = center + Vector3(0, radius * 1.05f, 0), bottom = center - Vector3(0, radius * 0.75f, 0);
    Vector3 upper[n], lower[n];
    for (int i = 0; i < n; ++i) {
        // The lower ring is turned by half a step, 30 degrees, so each lower point sits between
        // two upper ones and the band between them closes with two triangles per step.
        const float a = 6.2831853f * static_cast<float>(i) / n, b = a + 3.14159f / n;
        upper[i] = center + Vector3(std::cos(a) * radius * 0.95f, radius * 0.45f, std::sin(a) * radius * 0.95f);
        lower[i] = center + Vector3(std::cos(b) * radius, -radius * 0.25f, std::sin(b) * radius);
    }
    const Color lit = Mul(color, 1.08f), shade = Mul(color, 0.82f);
    for (int i = 0; i < n; ++i) {
        const int j = (i + 1) % n;
        Triangle(layer, upper[i], top, upper[j], (upper[i] + upper[j]) * 0.5f - center + Vector3(0, radius, 0), lit);
        Triangle(layer, upper[i], upper[j], lower[i], (upper[i] + lower[i]) * 0.5f - center, color);
        Triangle(layer, upper[j], lower[j], lower[i], (upper[j] + lower[i]) * 0.5f - center, color);
        Triangle(layer, lower[i], lower[j], bottom, (lower[i] + lower[j]) * 0.5f - center - Vector3(0, radius, 0),
                 shade);
    }
}

// A block whose top is its bottom scaled by `topScale` (rocks, mesas, spires), without its bottom face.
void SceneryKit::Frustum(Layer layer, const Vector3& base, const Vector3& size, float topScale, const Color& color,
                         float yaw) {
    const Piece piece(*this, Largest(size));
    const Quaternion q = engine::math::Euler(0, yaw, 0);
    const float hx = size.x * 0.5f, hz = size.z * 0.5f, tx = hx * topScale, tz = hz * topScale, h = size.y;
    auto P = [&](float x, float y, float z) { return base + q * Vector3(x, y, z); };
    const Vector3 c[8] = {P(-hx, 0, -hz), P(hx, 0, -hz), P(hx, 0, hz), P(-hx, 0, hz),
                          P(-tx, h, -tz), P(tx, h, -tz), P(tx, h, tz), P(-tx, h, tz)};
    const Vector3 centre = base + Vector3(0, h * 0.5f, 0);
    auto side = [&](int a, int b, int c2, int d, float shade) {
        // The hint runs from the block's centre to the middle of the face's diagonal, so it
        // follows both the yaw and the taper. The different shades keep neighbouring faces apart.
        Quad(layer, c[a], c[b], c[c2], c[d], (c[a] + c[c2]) * 0.5f - centre, Mul(color, shade));
    };
    side(0, 4, 5, 1, 0.95f);
    side(1, 5, 6, 2, 1.0f);
    side(2, 6, 7, 3, 0.9f);
    side(3, 7, 4, 0, 1.05f);
    Quad(layer, c[4], c[7], c[6], c[5], {0, 1, 0}, Mul(color, 1.1f));
}

// Always goes to a main stretch, never to fine detail, whatever its size. The corners are stored
// in fours, which Build relies on when it makes the indices.
void SceneryKit::UvQuad(Layer layer, const Vector3 p[4], const Vector2 t[4], const Vector3& outward,
                        const Color& color) {
    const float z = (p[0].z + p[1].z + p[2].z + p[3].z) * 0.25f;
    UvQuads& q = chunks_[static_cast<size_t>(StretchOf(z, chunks_.size()))].uvQuads[static_cast<size_t>(layer)];
    int order[4] = {0, 1, 2, 3};
    // Reverses the winding through the order alone, so each corner keeps its own texture
    // coordinate and the image isn't mirrored against the wall.
    if (glm::dot(Face(p[0], p[1], p[2]), outward) < 0) std::swap(order[1], order[3]);
    const Vector3 n = engine::math::Normalized(outward);
    for (int k : order) {
        q.v.push_back(p[k]);
        q.n.push_back(n);
        q.c.push_back(color);
        q.uv.push_back(t[k]);
    }
}

// Four textured walls and a plain roof, no floor. Wall 0 is the front, facing -z before the yaw;
// frontCover leaves a hole in it from the ground up, and foot cuts the lowest part off the front
// and the wall on the road side.
void SceneryKit::FacadeBlock(Layer facade, const Vector3& base, const Vector3& size, const Color& tint,
                             const Color& roof, float moduleW, float floorH, float uOffset, float yaw,
                             const WallCover& frontCover, const HiddenFoot& foot) {
    const Piece piece(*this, Largest(size));
    const Quaternion q = engine::math::Euler(0, yaw, 0);
    const float hx = size.x * 0.5f, hz = size.z * 0.5f, h = size.y;
    auto P = [&](float x, float y, float z) { return base + q * Vector3(x, y, z); };
    // Corners going round the base, so the texture runs on around the corners.
    const Vector3 c[4] = {P(-hx, 0, -hz), P(hx, 0, -hz), P(hx, 0, hz), P(-hx, 0, hz)};
    const float widths[4] = {size.x, size.z, size.x, size.z};
    // The texture holds 8 by 8 modules, so with modules 3 wide a wall of 24 spans u by exactly 1,
    // and a height of 12 with floors of 3 reaches v = 0.5. u runs on from wall to wall; only at
    // corner 0 can the pattern break, if the way round isn't a whole number of textures.
    const float uScale = 1.f / (moduleW * 8.f), vTop = h / (floorH * 8.f);
    // The covered part of the front wall, as fractions of the way along it: local x runs from c[0] (-hx)
    // to c[1] (+hx).
    const float cover0 = std::clamp((frontCover.x0 + hx) / size.x, 0.f, 1.f);
    const float cover1 = std::clamp((frontCover.x1 + hx) / size.x, 0.f, 1.f);
    const float covered = std::min(frontCover.height, h);
    const float footH = std::clamp(foot.height, 0.f, h);
    const int roadWall = foot.roadSide > 0 ? 1 : foot.roadSide < 0 ? 3 : -1; // walls 1 and 3 face +x and -x
    float u = uOffset;
    for (int i = 0; i < 4; ++i) {
        const Vector3& a = c[i];
        const Vector3& b = c[(i + 1) % 4];
        const float u1 = u + widths[i] * uScale;
        const Vector3 out = glm::cross(Vector3(0, 1, 0), b - a); // left-handed: outward of a walk round
        // The part of the wall from f0 to f1 of the way from a to b, and from y0 to y1 up.
        auto part = [&](float f0, float f1, float y0, float y1) {
            if (f1 <= f0 || y1 <= y0) return;
            const Vector3 a0 = a + (b - a) * f0, b0 = a + (b - a) * f1;
            // Texture coordinates come from the position on the full wall, so the windows stay in
            // place when a part is left out.
            const float ua = u + (u1 - u) * f0, ub = u + (u1 - u) * f1, va = vTop * y0 / h, vb = vTop * y1 / h;
            const Vector3 p[4] = {a0 + Vector3(0, y0, 0), a0 + Vector3(0, y1, 0), b0 + Vector3(0, y1, 0),
                                  b0 + Vector3(0, y0, 0)};
            const Vector2 t[4] = {{ua, va}, {ua, vb}, {ub, vb}, {ub, va}};
            UvQuad(facade, p, t, out, tint);
        };
        const float bottom = i == 0 || i == roadWall ? footH : 0.f;
        if (i == 0 && cover1 > cover0 && covered > 0) {
            part(0, cover0, bottom, h);
            part(cover1, 1, bottom, h);
            // Starts above the cover or the foot, whichever is higher; if that reaches the roof,
            // part adds nothing.
            part(cover0, cover1, std::max(covered, bottom), h);
        } else {
            part(0, 1, bottom, h);
        }
        u = u1;
    }
    const Vector3 up(0, h, 0);
    Quad(Layer::Plain, c[0] + up, c[3] + up, c[2] + up, c[1] + up, {0, 1, 0}, roof);
}

// Results come in order: main stretches, fine ones, then the near and far ground of each stretch
// in turn. The last part of a mesh name is the layer number, as in name/fine2/0.
std::vector<ChunkMeshes> SceneryKit::Build(const std::string& name) const {
    std::vector<ChunkMeshes> out;
    out.reserve(chunks_.size() + fine_.size() + nearGround_.size() + farGround_.size());
    auto build = [&](const Chunk& ch, float z0, float z1, ChunkReach reach, const std::string& id) {
        ChunkMeshes m;
        m.z0 = z0;
        m.z1 = z1;
        m.reach = reach;
        bool any = false;
        for (int l = 0; l < kLayerCount; ++l) {
            // A copy, because the textured quads are appended to it; the kit stays as it was and
            // can be built again.
            engine::MeshBuilder b = ch.builders[static_cast<size_t>(l)];
            const UvQuads& q = ch.uvQuads[static_cast<size_t>(l)];
            if (!q.v.empty()) {
                engine::Mesh quads;
                quads.SetVertices(q.v);
                quads.SetNormals(q.n);
                quads.SetColors(q.c);
                quads.SetUVs(q.uv);
                std::vector<std::uint32_t> idx;
                idx.reserve(q.v.size() / 4 * 6);
                // Each four corners make the triangles 0, 1, 2 and 0, 2, 3, which keep the winding
                // UvQuad settled on.
                for (std::uint32_t k = 0; k + 3 < q.v.size(); k += 4)
                    idx.insert(idx.end(), {k, k + 1, k + 2, k, k + 2, k + 3});
                quads.SetTriangles(std::move(idx));
                b.Append(quads);
            }
            // An unused layer keeps its default entry in m.layers, so whoever reads the result has
            // to expect layers without a mesh.
            if (b.triangleCount() == 0) continue;
            m.layers[static_cast<size_t>(l)] = b.Build(name + "/" + id + "/" + std::to_string(l));
            any = true;
        }
        // Empty fine and ground stretches are left out; main stretches are kept, empty or not, one per stretch.
        if (any || reach == ChunkReach::Always) out.push_back(std::move(m));
    };
    for (int i = 0; i < chunkCount(); ++i)
        build(chunks_[static_cast<size_t>(i)], chunkStart(i), chunkEnd(i), ChunkReach::Always, std::to_string(i));
    const float fineLength = fine_.empty() ? 0.f : length_ / static_cast<float>(fine_.size());
    for (size_t i = 0; i < fine_.size(); ++i)
        build(fine_[i], fineLength * static_cast<float>(i), fineLength * static_cast<float>(i + 1), ChunkReach::Fine,
              "fine" + std::to_string(i));
    for (int i = 0; i < static_cast<int>(nearGround_.size()); ++i) {
        build(nearGround_[static_cast<size_t>(i)], chunkStart(i), chunkEnd(i), ChunkReach::Near,
              "near" + std::to_string(i));
        build(farGround_[static_cast<size_t>(i)], chunkStart(i), chunkEnd(i), ChunkReach::Far,
              "far" + std::to_string(i));
    }
    return out;
}

int SceneryKit::fineTriangleCount() const {
    int n = 0;
    for (const Chunk& ch : fine_)
        for (const auto& b : ch.builders) n += b.triangleCount();
    return n;
}

// Counts near and far ground together although they are twins for the same place, so the sum can
// exceed what is drawn at one time.
int SceneryKit::triangleCount() const {
    int n = fineTriangleCount();
    for (const auto* set : {&chunks_, &nearGround_, &farGround_})
        for (const Chunk& ch : *set) {
            for (const auto& b : ch.builders) n += b.triangleCount();
            // Four vertices make two triangles, hence half the vertex count.
            for (const auto& q : ch.uvQuads) n += static_cast<int>(q.v.size() / 2);
        }
    return n;
}

} // namespace roads
