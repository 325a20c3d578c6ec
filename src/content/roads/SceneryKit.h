#pragma once
#include "engine/core/Math.h"
#include "engine/render/MeshBuilder.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

namespace roads {

// A colour scaled by f (alpha kept).
inline engine::Color Mul(const engine::Color& c, float f) { return {c.r * f, c.g * f, c.b * f, c.a}; }
// Channel-wise sum (alpha of a).
inline engine::Color Add(const engine::Color& a, const engine::Color& b) {
    return {a.r + b.r, a.g + b.g, a.b + b.b, a.a};
}

// Small deterministic generator for scenery layout: the same template always gets the same
// scenery, and building it never disturbs the game's own random sequence.
class Rng {
public:
    explicit Rng(std::uint32_t seed) : state_(seed * 2654435761u + 0x9e3779b9u) { Next(); }
    // [0, 1)
    float Next() {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        return static_cast<float>(state_ >> 8) / 16777216.f;
    }
    float Range(float a, float b) { return a + (b - a) * Next(); }
    // [a, b]
    int Int(int a, int b) { return a + static_cast<int>(Next() * static_cast<float>(b - a + 1)); }
    bool Chance(float p) { return Next() < p; }
    template <class T, size_t N> const T& Pick(const std::array<T, N>& items) {
        return items[static_cast<size_t>(Int(0, static_cast<int>(N) - 1)) % N];
    }

private:
    std::uint32_t state_;
};

// What a piece of scenery is drawn with; each layer becomes its own renderer per chunk, so the day and
// night looks can swap the layer's material.
enum class Layer {
    Plain,        // lit, vertex colours: ground, road, rock, trees, building bodies
    OfficeFacade, // window-grid texture: towers (lit by day, windows glowing at night)
    HouseFacade,  // brick and window texture: city blocks
    Windows,      // small windows and lamp heads: dark glass by day, warm light at night
    Neon,         // signs and tunnel lamps: always bright
    Count
};
inline constexpr int kLayerCount = static_cast<int>(Layer::Count);

// How far a stretch's meshes are drawn.
enum class ChunkReach {
    Always, // to the fog
    Fine,   // small shapes: up to the fine-detail distance
    Near,   // ground cut into cells for lamps lit at the vertices: up to the ground-cell distance
    Far,    // the same ground in plain quads: beyond it
};

// The meshes of one stretch of a segment, one per layer (null when the layer is empty there).
struct ChunkMeshes {
    float z0 = 0, z1 = 0;
    ChunkReach reach = ChunkReach::Always;
    std::array<std::shared_ptr<engine::Mesh>, kLayerCount> layers{};
};

// The part of a building's front wall (the one facing -z) that a neighbour built flush against it
// covers: across the wall from local x0 to x1 (before yaw), from the ground up to `height`. Nobody can
// see it, and a software rasteriser would still pay for every pixel of it hidden behind the neighbour,
// so it is left out.
struct WallCover {
    float x0 = 0, x1 = 0, height = 0;
};

// The foot of a building that nobody on the road can see (it stands behind a taller row): below
// `height` its front wall and the wall facing the road are left out. The road lies towards local +x
// when `roadSide` > 0, towards -x when < 0.
struct HiddenFoot {
    float height = 0, roadSide = 0;
};

// Collects the static scenery of a road segment, in the segment's own space (road from x = 0 to the road
// width, running from z = 0 to `length`), into a few merged meshes: the segment is cut into `chunks`
// stretches along z so the renderer can leave out those behind the camera or deep in the fog, and each
// stretch holds one mesh per layer. A shape goes to the stretch holding its centre.
class SceneryKit {
public:
    SceneryKit(float length, int chunks);

    float length() const { return length_; }
    int chunkCount() const { return static_cast<int>(chunks_.size()); }
    float chunkStart(int i) const;
    float chunkEnd(int i) const;

    // The builder of the stretch holding z, for direct use.
    engine::MeshBuilder& At(Layer layer, float z);

    // From now on, unlit (Plain) shapes whose largest extent is below `size` metres (posts, benches, lane
    // dashes) go to fine meshes of their own, cut into `chunks` stretches along the segment. Lit layers
    // stay whole: windows and signs glow far off at night. 0: every shape stays in the main meshes.
    void SetFineDetail(float size, int chunks);
    // While alive, every shape goes where one shape of `extent` would: an object made of small parts (a
    // tree's trunk, a water tower's legs) stays whole. The outermost piece decides.
    class Piece {
    public:
        Piece(SceneryKit& kit, float extent) : kit_(kit), outer_(kit.shapeExtent_ < 0) {
            if (outer_) kit_.shapeExtent_ = extent;
        }
        ~Piece() {
            if (outer_) kit_.shapeExtent_ = -1;
        }
        Piece(const Piece&) = delete;
        Piece& operator=(const Piece&) = delete;

    private:
        SceneryKit& kit_;
        bool outer_;
    };

    // Boxes are given by the centre of their bottom face (they stand on it), yaw in degrees about y.
    void Block(Layer layer, const engine::Vector3& base, const engine::Vector3& size, const engine::Color& color,
               float yaw = 0);
    void Box(Layer layer, const engine::Vector3& center, const engine::Vector3& size, const engine::Color& color,
             const engine::Quaternion& rotation = engine::Quaternion(1, 0, 0, 0));
    // A box without its bottom face (10 triangles): buildings, posts.
    void OpenBlock(Layer layer, const engine::Vector3& base, const engine::Vector3& size, const engine::Color& color,
                   float yaw = 0);
    // A flat quad facing +y, split at stretch borders (ground, road paint).
    void Ground(Layer layer, float x0, float x1, float z0, float z1, float y, const engine::Color& color);
    // From now on, ground between x0 and x1 is cut into cells of about `cell` metres (and ground
    // reaching into that band into rows of the same length), for light worked out at the vertices.
    // Such ground goes to near stretches, and the same ground in one quad per stretch to far ones: far
    // off, lamps' pools are lost in the fog, but a software rasteriser pays for every small cell.
    // 0: one quad per stretch, in the main stretches.
    void SetGroundCell(float cell, float x0, float x1);
    // A quad given by its corners, facing `outward`.
    void Quad(Layer layer, const engine::Vector3& a, const engine::Vector3& b, const engine::Vector3& c,
              const engine::Vector3& d, const engine::Vector3& outward, const engine::Color& color);
    void Triangle(Layer layer, const engine::Vector3& a, const engine::Vector3& b, const engine::Vector3& c,
                  const engine::Vector3& outward, const engine::Color& color);
    // Open cone (no base) standing on `base`; `sides` >= 3.
    void Cone(Layer layer, const engine::Vector3& base, float radius, float height, int sides,
              const engine::Color& color);
    // Open prism (no caps) standing on `base`: posts, trunks, silos.
    void Prism(Layer layer, const engine::Vector3& base, float radius, float height, int sides,
               const engine::Color& color);
    // A pointed roof on a w x d box top at height y: ridge along z (or along x when alongX).
    void GableRoof(Layer layer, const engine::Vector3& base, float w, float d, float rise, const engine::Color& color,
                   bool alongX = false);
    // A rough round crown (low sphere).
    void Crown(Layer layer, const engine::Vector3& center, float radius, const engine::Color& color);
    // A block narrowing to topScale of its base at the top, without its bottom face: rocks, mesas.
    void Frustum(Layer layer, const engine::Vector3& base, const engine::Vector3& size, float topScale,
                 const engine::Color& color, float yaw = 0);

    // A building whose four walls carry a facade texture tiled every `moduleW` metres across and `floorH`
    // metres up (the texture holds 8 x 8 modules); roof into Plain. Returns nothing; yaw in degrees.
    void FacadeBlock(Layer facade, const engine::Vector3& base, const engine::Vector3& size, const engine::Color& tint,
                     const engine::Color& roof, float moduleW, float floorH, float uOffset = 0, float yaw = 0,
                     const WallCover& frontCover = {}, const HiddenFoot& foot = {});
    // A terrain patch: a grid of nx x nz cells over [x0,x1] x [z0,z1] whose height comes from `height`.
    template <class F>
    void Terrain(Layer layer, float x0, float x1, float z0, float z1, int nx, int nz, F&& height,
                 const engine::Color& low, const engine::Color& high, float highAt);

    // The merged meshes, one entry per stretch: the main stretches, then the fine ones, then the near
    // and far ground ones (only those holding something). Triangle totals for reports: all, and those
    // in fine meshes.
    std::vector<ChunkMeshes> Build(const std::string& name) const;
    int triangleCount() const;
    int fineTriangleCount() const;

private:
    struct UvQuads {
        std::vector<engine::Vector3> v, n;
        std::vector<engine::Color> c;
        std::vector<engine::Vector2> uv;
    };
    struct Chunk {
        std::array<engine::MeshBuilder, kLayerCount> builders;
        std::array<UvQuads, kLayerCount> uvQuads;
    };
    // Which of `stretches` equal stretches along the segment holds z (clamped to the ends).
    int StretchOf(float z, size_t stretches) const;
    // The builder for a shape of that largest extent at z: fine or main. Inside a Piece its extent counts.
    engine::MeshBuilder& Target(Layer layer, float z, float extent);
    bool GoesFine(Layer layer, float extent) const;
    void UvQuad(Layer layer, const engine::Vector3 p[4], const engine::Vector2 t[4], const engine::Vector3& outward,
                const engine::Color& color);
    // One quad per piece of ground between the xs, in `rows` rows over [za, zb], facing up.
    static void GroundQuads(engine::MeshBuilder& to, const float* xs, int nx, float za, float zb, int rows, float y,
                            const engine::Color& color);

    float length_;
    std::vector<Chunk> chunks_;
    float groundCell_ = 0, cellX0_ = 0, cellX1_ = 0;
    std::vector<Chunk> fine_;
    std::vector<Chunk> nearGround_, farGround_; // per main stretch, filled while ground cells are on
    float fineSize_ = 0;
    float shapeExtent_ = -1;
};

template <class F>
void SceneryKit::Terrain(Layer layer, float x0, float x1, float z0, float z1, int nx, int nz, F&& height,
                         const engine::Color& low, const engine::Color& high, float highAt) {
    using engine::Vector3;
    const float dx = (x1 - x0) / static_cast<float>(nx), dz = (z1 - z0) / static_cast<float>(nz);
    auto P = [&](int i, int k) {
        const float x = x0 + dx * static_cast<float>(i), z = z0 + dz * static_cast<float>(k);
        return Vector3(x, height(x, z), z);
    };
    auto Shade = [&](const Vector3& a, const Vector3& b, const Vector3& c) {
        const float h = (a.y + b.y + c.y) / 3.f;
        return engine::Color::Lerp(low, high, highAt > 0 ? h / highAt : 0.f);
    };
    const Piece piece(*this, std::max(std::abs(x1 - x0), std::abs(z1 - z0)));
    for (int k = 0; k < nz; ++k)
        for (int i = 0; i < nx; ++i) {
            const Vector3 a = P(i, k), b = P(i, k + 1), c = P(i + 1, k + 1), d = P(i + 1, k);
            Triangle(layer, a, b, c, Vector3(0, 1, 0), Shade(a, b, c));
            Triangle(layer, a, c, d, Vector3(0, 1, 0), Shade(a, c, d));
        }
}

} // namespace roads
