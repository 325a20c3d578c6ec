/*
 * Assembles meshes from simple shapes, each placed by a matrix and appended to shared vertex
 * arrays, with one index list per sub-mesh. Most shapes describe their faces in local space and
 * pass the corners with an outward direction to the AddFacing helpers, which transform them and
 * pick the winding; this keeps fronts outward even under a mirroring matrix. Faces get vertices of
 * their own, so they shade flat unless a smooth option supplies rounded normals. Build and
 * BuildInto copy the result into a Mesh and leave the builder filled until Clear.
 */
#include "engine/render/MeshBuilder.h"

#include <glm/gtc/matrix_transform.hpp>

namespace engine {
namespace {

constexpr float kTau = 6.283185307179586f;

// The w of 1 makes the translation count; the resulting w is dropped, so m must be affine, not a
// projection.
Vector3 Xform(const Matrix4& m, const Vector3& p) { return Vector3(m * Vector4(p, 1)); }

// The inverse transpose keeps normals perpendicular under uneven scale. With scale (2, 1, 1), the
// normal (1, 1, 0) becomes (0.5, 1, 0), still at right angles to the surface direction (1, -1, 0),
// which becomes (2, -1, 0). The scale must not be 0 on any axis, as the matrix would have no
// inverse.
glm::mat3 NormalMatrix(const Matrix4& m) { return glm::transpose(glm::inverse(glm::mat3(m))); }

// Angle 0 lies on +x and a quarter turn on +z.
Vector3 Ring(float radius, float angle, float y) { return {radius * std::cos(angle), y, radius * std::sin(angle)}; }

} // namespace

// Scale acts first, then rotation, then translation: with scale 2 and position (5, 0, 0), the
// point (1, 0, 0) lands at x = 7, not 12.
Matrix4 MeshBuilder::TRS(const Vector3& position, const Quaternion& rotation, const Vector3& scale) {
    return glm::translate(Matrix4(1), position) * glm::mat4_cast(rotation) * glm::scale(Matrix4(1), scale);
}

std::uint32_t MeshBuilder::AddVertex(const Vector3& p, const Vector3& n, const Color& c, const Vector2& uv) {
    vertices_.push_back(p);
    normals_.push_back(n);
    colors_.push_back(c);
    uv_.push_back(uv);
    return static_cast<std::uint32_t>(vertices_.size() - 1);
}

// Negative numbers go to slot 0, and asking for slot 2 of an empty builder also creates empty
// slots 0 and 1. The reference lasts only until another call grows slots_; AddVertex does not
// touch slots_, so callers may hold it while adding vertices.
std::vector<std::uint32_t>& MeshBuilder::Slot(int subMesh) {
    size_t s = static_cast<size_t>(std::max(0, subMesh));
    if (slots_.size() <= s) slots_.resize(s + 1);
    return slots_[s];
}

// The corners must run clockwise seen from the front, as the normal comes from their order and
// nothing here corrects it.
void MeshBuilder::AddTriangle(const Vector3& a, const Vector3& b, const Vector3& c, const Color& color, int subMesh) {
    Vector3 n = math::Normalized(glm::cross(b - a, c - a));
    auto& idx = Slot(subMesh);
    idx.push_back(AddVertex(a, n, color, {0, 0}));
    idx.push_back(AddVertex(b, n, color, {0, 1}));
    idx.push_back(AddVertex(c, n, color, {1, 1}));
}

// The normal comes from a, b and c alone, so d should lie in their plane. The quad is split along
// a-c, and its two triangles share those corners.
void MeshBuilder::AddQuad(const Vector3& a, const Vector3& b, const Vector3& c, const Vector3& d, const Color& color,
                          int subMesh) {
    Vector3 n = math::Normalized(glm::cross(b - a, c - a));
    auto& idx = Slot(subMesh);
    std::uint32_t i0 = AddVertex(a, n, color, {0, 0});
    std::uint32_t i1 = AddVertex(b, n, color, {0, 1});
    std::uint32_t i2 = AddVertex(c, n, color, {1, 1});
    std::uint32_t i3 = AddVertex(d, n, color, {1, 0});
    idx.insert(idx.end(), {i0, i1, i2, i0, i2, i3});
}

void MeshBuilder::AddFacingQuad(const Matrix4& m, Vector3 a, Vector3 b, Vector3 c, Vector3 d, const Vector3& outward,
                                const Color& color, int subMesh) {
    a = Xform(m, a);
    b = Xform(m, b);
    c = Xform(m, c);
    d = Xform(m, d);
    Vector3 out = NormalMatrix(m) * outward;
    // Only the sign matters, so outward need not have unit length. A mirroring matrix turns the
    // cross product round but not the transformed outward direction, and the test catches that.
    // Swapping b and d reverses the loop and keeps the a-c split; the uv corners follow the new
    // order, so b then gets (1, 0) and d gets (0, 1).
    if (glm::dot(glm::cross(b - a, c - a), out) < 0) std::swap(b, d);
    AddQuad(a, b, c, d, color, subMesh);
}

void MeshBuilder::AddFacingTriangle(const Matrix4& m, Vector3 a, Vector3 b, Vector3 c, const Vector3& outward,
                                    const Color& color, int subMesh) {
    a = Xform(m, a);
    b = Xform(m, b);
    c = Xform(m, c);
    Vector3 out = NormalMatrix(m) * outward;
    // Swapping any two corners reverses a triangle; a stays first.
    if (glm::dot(glm::cross(b - a, c - a), out) < 0) std::swap(b, c);
    AddTriangle(a, b, c, color, subMesh);
}

void MeshBuilder::AddBox(const Matrix4& m, const Vector3& size, const Color& color, int subMesh) {
    const Vector3 h = size * 0.5f;
    // Each face: outward normal n, the viewer's up v and right u = v x (-n) when looking at it.
    const Vector3 normals[6] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
    for (const Vector3& n : normals) {
        // On the top and bottom faces +y is parallel to the normal and the cross product would be
        // zero, so +z serves as up there.
        Vector3 v = std::abs(n.y) > 0.5f ? Vector3(0, 0, 1) : Vector3(0, 1, 0);
        Vector3 u = glm::cross(v, -n);
        Vector3 c = n * h, hu = u * h, hv = v * h;
        // Starts at the lower left as seen from outside. For n = (0, 0, -1), v is +y and u is +x,
        // so the first corner is (-h.x, -h.y, -h.z). This order already winds clockwise, so
        // without mirroring no swap occurs and uv (0, 0) stays at the lower left.
        AddFacingQuad(m, c - hu - hv, c - hu + hv, c + hu + hv, c + hu - hv, n, color, subMesh);
    }
}

// Lies at y = 0 facing up, with size.y as the extent along z. Each cell has its own four vertices
// and the full 0..1 uv square, so a texture repeats once per cell.
void MeshBuilder::AddPlane(const Matrix4& m, const Vector2& size, const Color& color, int segmentsX, int segmentsZ,
                           int subMesh) {
    segmentsX = std::max(1, segmentsX);
    segmentsZ = std::max(1, segmentsZ);
    for (int ix = 0; ix < segmentsX; ++ix)
        for (int iz = 0; iz < segmentsZ; ++iz) {
            // Both edges use the same formula, so one cell ends where the next begins: size 10 in
            // 4 segments gives edges at -5, -2.5, 0, 2.5 and 5.
            float x0 = -size.x * 0.5f + size.x * ix / segmentsX, x1 = -size.x * 0.5f + size.x * (ix + 1) / segmentsX;
            float z0 = -size.y * 0.5f + size.y * iz / segmentsZ, z1 = -size.y * 0.5f + size.y * (iz + 1) / segmentsZ;
            AddFacingQuad(m, {x0, 0, z0}, {x0, 0, z1}, {x1, 0, z1}, {x1, 0, z0}, {0, 1, 0}, color, subMesh);
        }
}

// Stands in the xy plane with its front towards -z, so a viewer looking along +z sees it.
void MeshBuilder::AddQuadShape(const Matrix4& m, const Vector2& size, const Color& color, int subMesh) {
    Vector2 h = size * 0.5f;
    AddFacingQuad(m, {-h.x, -h.y, 0}, {-h.x, h.y, 0}, {h.x, h.y, 0}, {h.x, -h.y, 0}, {0, 0, -1}, color, subMesh);
}

// The axis is y and the middle is at the origin. Each segment makes a wall panel of two triangles
// and one triangle for each cap, so 8 segments give 32 triangles.
void MeshBuilder::AddCylinder(const Matrix4& m, float radius, float height, int segments, const Color& color,
                              bool smooth, int subMesh) {
    segments = std::max(3, segments);
    const float y0 = -height * 0.5f, y1 = height * 0.5f;
    const glm::mat3 nm = NormalMatrix(m);
    for (int i = 0; i < segments; ++i) {
        float a0 = kTau * i / segments, a1 = kTau * (i + 1) / segments;
        Vector3 b0 = Ring(radius, a0, y0), b1 = Ring(radius, a1, y0), t0 = Ring(radius, a0, y1),
                t1 = Ring(radius, a1, y1);
        // Direction through the middle of the panel, used to decide which side is out.
        Vector3 mid = Ring(1, (a0 + a1) * 0.5f, 0);
        if (smooth) {
            Vector3 p[4] = {Xform(m, b0), Xform(m, t0), Xform(m, t1), Xform(m, b1)};
            // Normals follow the radius at each edge and not the flat panel. The neighbouring
            // panel computes the same normal at the shared edge, so the shading runs on although
            // the vertices are separate.
            Vector3 n0 = math::Normalized(nm * Ring(1, a0, 0)), n1 = math::Normalized(nm * Ring(1, a1, 0));
            Vector3 n[4] = {n0, n0, n1, n1};
            // In the smooth case the texture wraps once around the wall; flat panels each take the
            // whole of it.
            float u0 = static_cast<float>(i) / segments, u1 = static_cast<float>(i + 1) / segments;
            Vector2 t[4] = {{u0, 0}, {u0, 1}, {u1, 1}, {u1, 0}};
            int order[4] = {0, 1, 2, 3};
            // Reorders through indices so that positions, normals and uv move together and each
            // corner keeps its own uv, unlike in AddFacingQuad.
            if (glm::dot(glm::cross(p[1] - p[0], p[2] - p[0]), nm * mid) < 0) std::swap(order[1], order[3]);
            auto& idx = Slot(subMesh);
            std::uint32_t k[4];
            for (int j = 0; j < 4; ++j) k[j] = AddVertex(p[order[j]], n[order[j]], color, t[order[j]]);
            idx.insert(idx.end(), {k[0], k[1], k[2], k[0], k[2], k[3]});
        } else {
            AddFacingQuad(m, b0, t0, t1, b1, mid, color, subMesh);
        }
        // The caps are fans around the centre and stay flat in both modes, with vertices separate
        // from the wall so the rim keeps a hard edge.
        AddFacingTriangle(m, {0, y1, 0}, t0, t1, {0, 1, 0}, color, subMesh);
        AddFacingTriangle(m, {0, y0, 0}, b0, b1, {0, -1, 0}, color, subMesh);
    }
}

void MeshBuilder::AddCone(const Matrix4& m, float radius, float height, int segments, const Color& color, int subMesh) {
    segments = std::max(3, segments);
    const float y0 = -height * 0.5f;
    const Vector3 tip(0, height * 0.5f, 0);
    for (int i = 0; i < segments; ++i) {
        float a0 = kTau * i / segments, a1 = kTau * (i + 1) / segments;
        Vector3 b0 = Ring(radius, a0, y0), b1 = Ring(radius, a1, y0);
        // Perpendicular to the slope: radius 3 and height 4 give a side running (-3, 4) outwards
        // and up, and (4, 3) is at right angles to it. It serves only to choose the winding;
        // AddTriangle works out the normal used for lighting.
        Vector3 out = Ring(1, (a0 + a1) * 0.5f, 0) * height + Vector3(0, radius, 0);
        AddFacingTriangle(m, b0, tip, b1, out, color, subMesh);
        AddFacingTriangle(m, {0, y0, 0}, b0, b1, {0, -1, 0}, color, subMesh);
    }
}

void MeshBuilder::AddSphere(const Matrix4& m, float radius, int segments, int rings, const Color& color, bool smooth,
                            int subMesh) {
    segments = std::max(3, segments);
    // At least two rings, so that the top and bottom rows, which need different triangles, are not
    // the same row.
    rings = std::max(2, rings);
    const glm::mat3 nm = NormalMatrix(m);
    auto point = [&](int ring, int seg) {
        float theta = 3.14159265f * ring / rings; // 0 at the top
        float phi = kTau * seg / segments;
        return Vector3(std::sin(theta) * std::cos(phi), std::cos(theta), std::sin(theta) * std::sin(phi)) * radius;
    };
    for (int r = 0; r < rings; ++r)
        for (int s = 0; s < segments; ++s) {
            // The first digit is the ring, counted from the top, and the second the segment: p00
            // and p01 are the upper edge, p10 and p11 the lower.
            Vector3 p00 = point(r, s), p01 = point(r, s + 1), p10 = point(r + 1, s), p11 = point(r + 1, s + 1);
            // The sphere is centred on the local origin, so the sum of the corners points
            // outwards.
            Vector3 out = p00 + p01 + p10 + p11;
            if (smooth) {
                // Round shading: normals point away from the centre; pole cells are triangles.
                Vector3 p[4] = {p10, p00, p01, p11};
                int count = 4;
                // In the top row p00 and p01 are both the pole, so one is dropped to avoid a
                // triangle without area. The bottom row does the same with p10 and p11. With 8
                // segments and 6 rings, that makes 2 x 8 pole triangles plus 4 x 8 x 2 in between,
                // 80 in all.
                if (r == 0) {
                    p[1] = p00;
                    p[2] = p11;
                    count = 3;
                } else if (r == rings - 1) {
                    p[0] = p10;
                    p[1] = p00;
                    p[2] = p01;
                    count = 3;
                }
                Vector3 P[4], N[4];
                for (int j = 0; j < count; ++j) {
                    P[j] = Xform(m, p[j]);
                    N[j] = math::Normalized(nm * p[j]);
                }
                bool reverse = glm::dot(glm::cross(P[1] - P[0], P[2] - P[0]), nm * out) < 0;
                auto& idx = Slot(subMesh);
                std::uint32_t k[4];
                for (int j = 0; j < count; ++j) {
                    // Keeps corner 0 and runs the others backwards: 0, 3, 2, 1 for four corners
                    // and 0, 2, 1 for three.
                    int src = reverse && j > 0 ? count - j : j;
                    // Smooth spheres have no texture mapping: with uv at 0 for every vertex, a
                    // texture gives them a single colour.
                    k[j] = AddVertex(P[src], N[src], color, {0, 0});
                }
                idx.insert(idx.end(), {k[0], k[1], k[2]});
                if (count == 4) idx.insert(idx.end(), {k[0], k[2], k[3]});
            } else if (r == 0) {
                AddFacingTriangle(m, p00, p10, p11, out, color, subMesh);
            } else if (r == rings - 1) {
                AddFacingTriangle(m, p00, p01, p10, out, color, subMesh);
            } else {
                AddFacingQuad(m, p10, p00, p01, p11, out, color, subMesh);
            }
        }
}

void MeshBuilder::AddWedge(const Matrix4& m, const Vector3& size, const Color& color, int subMesh) {
    const Vector3 h = size * 0.5f;
    // Bottom, back (+z, full height), slope, and the two triangular sides.
    AddFacingQuad(m, {-h.x, -h.y, -h.z}, {-h.x, -h.y, h.z}, {h.x, -h.y, h.z}, {h.x, -h.y, -h.z}, {0, -1, 0}, color,
                  subMesh);
    AddFacingQuad(m, {-h.x, -h.y, h.z}, {-h.x, h.y, h.z}, {h.x, h.y, h.z}, {h.x, -h.y, h.z}, {0, 0, 1}, color, subMesh);
    // The slope climbs from the bottom edge at -z to the top edge at +z. For height 1 and depth 2
    // it runs along (0, 1, 2), and the outward direction (0, 2, -1) is at right angles to it.
    AddFacingQuad(m, {-h.x, -h.y, -h.z}, {-h.x, h.y, h.z}, {h.x, h.y, h.z}, {h.x, -h.y, -h.z}, {0, size.z, -size.y},
                  color, subMesh);
    AddFacingTriangle(m, {-h.x, -h.y, -h.z}, {-h.x, -h.y, h.z}, {-h.x, h.y, h.z}, {-1, 0, 0}, color, subMesh);
    AddFacingTriangle(m, {h.x, -h.y, -h.z}, {h.x, -h.y, h.z}, {h.x, h.y, h.z}, {1, 0, 0}, color, subMesh);
}

// The ring lies in the xz plane around the y axis; radius reaches to the middle of the tube, so
// the outer edge is at radius + tube.
void MeshBuilder::AddTorus(const Matrix4& m, float radius, float tube, int segments, int sides, const Color& color,
                           int subMesh) {
    segments = std::max(3, segments);
    sides = std::max(3, sides);
    auto point = [&](int i, int j, Vector3* centre) {
        float a = kTau * i / segments, b = kTau * j / sides;
        Vector3 dir(std::cos(a), 0, std::sin(a));
        if (centre) *centre = dir * radius;
        return dir * (radius + tube * std::cos(b)) + Vector3(0, tube * std::sin(b), 0);
    };
    for (int i = 0; i < segments; ++i)
        for (int j = 0; j < sides; ++j) {
            Vector3 c0, c1;
            Vector3 p00 = point(i, j, &c0), p01 = point(i, j + 1, nullptr), p10 = point(i + 1, j, &c1),
                    p11 = point(i + 1, j + 1, nullptr);
            // Measured from the middle of the tube and not from the origin, because the inner wall
            // faces the hole. With radius 3 and tube 1, the wall at x = 2 faces -x, towards the
            // axis, although its position points along +x.
            Vector3 out = (p00 + p01 + p10 + p11) * 0.25f - (c0 + c1) * 0.5f;
            AddFacingQuad(m, p00, p01, p11, p10, out, color, subMesh);
        }
}

// Copies the vertices as they are, shared ones included, so the mesh keeps its own smooth or flat
// shading. Its sub-mesh s goes to slot subMesh + s.
void MeshBuilder::Append(const Mesh& mesh, const Matrix4& m, const Color& tint, int subMesh) {
    const auto& v = mesh.vertices();
    const auto& n = mesh.normals();
    const auto& c = mesh.colors();
    const auto& t = mesh.uv();
    const glm::mat3 nm = NormalMatrix(m);
    // A negative determinant means m mirrors, which would turn the front faces inwards; swapping
    // two indices of each triangle below turns them back.
    const bool flip = glm::determinant(glm::mat3(m)) < 0;
    // Taken before any vertex is added, since it shifts the mesh's indices: after 24 existing
    // vertices, index 5 becomes 29.
    const std::uint32_t base = static_cast<std::uint32_t>(vertices_.size());
    vertices_.reserve(vertices_.size() + v.size());
    for (size_t i = 0; i < v.size(); ++i) {
        Color col = i < c.size() ? c[i] : Color::White();
        col = {col.r * tint.r, col.g * tint.g, col.b * tint.b, col.a * tint.a};
        // Vertices without a normal get plain up, which m does not rotate.
        Vector3 nrm = i < n.size() ? math::Normalized(nm * n[i]) : Vector3(0, 1, 0);
        AddVertex(Xform(m, v[i]), nrm, col, i < t.size() ? t[i] : Vector2(0));
    }
    const auto& idx = mesh.triangles();
    for (int s = 0; s < mesh.subMeshCount(); ++s) {
        const Mesh::SubMesh& sm = mesh.subMeshes()[static_cast<std::size_t>(s)];
        auto& out = Slot(subMesh + s);
        for (std::uint32_t k = 0; k + 2 < sm.count; k += 3) {
            std::uint32_t a = idx[sm.start + k], b = idx[sm.start + k + 1], cc = idx[sm.start + k + 2];
            if (flip) std::swap(b, cc);
            out.insert(out.end(), {base + a, base + b, base + cc});
        }
    }
}

std::shared_ptr<Mesh> MeshBuilder::Build(std::string name) const {
    auto mesh = std::make_shared<Mesh>();
    mesh->name = std::move(name);
    BuildInto(*mesh);
    return mesh;
}

// Replaces the arrays of an existing mesh but keeps its name and identity, so whoever holds the
// mesh draws the new shape.
void MeshBuilder::BuildInto(Mesh& mesh) const {
    mesh.SetVertices(vertices_);
    mesh.SetNormals(normals_);
    mesh.SetColors(colors_);
    mesh.SetUVs(uv_);
    // SetTriangles leaves one empty sub-mesh where SetSubMeshes would leave none.
    if (slots_.empty())
        mesh.SetTriangles({});
    else
        mesh.SetSubMeshes(slots_);
}

// The vertex arrays keep their capacity, so refilling the builder with a similar shape needs few
// allocations.
void MeshBuilder::Clear() {
    vertices_.clear();
    normals_.clear();
    colors_.clear();
    uv_.clear();
    slots_.clear();
}

// Shapes add indices in threes, so the sum divides evenly: a box has 6 faces of 6 indices, 36 in
// all, and counts 12.
int MeshBuilder::triangleCount() const {
    size_t n = 0;
    for (const auto& s : slots_) n += s.size();
    return static_cast<int>(n / 3);
}

// Like the other ready-made shapes below, uses a temporary builder and the identity matrix, so the
// shape is centred on its own origin and fills sub-mesh 0.
std::shared_ptr<Mesh> MeshBuilder::Box(const Vector3& size, const Color& color) {
    MeshBuilder b;
    b.AddBox(Matrix4(1), size, color);
    return b.Build("Box");
}

std::shared_ptr<Mesh> MeshBuilder::Plane(const Vector2& size, const Color& color, int segmentsX, int segmentsZ) {
    MeshBuilder b;
    b.AddPlane(Matrix4(1), size, color, segmentsX, segmentsZ);
    return b.Build("Plane");
}

std::shared_ptr<Mesh> MeshBuilder::Quad(const Vector2& size, const Color& color) {
    MeshBuilder b;
    b.AddQuadShape(Matrix4(1), size, color);
    return b.Build("Quad");
}

std::shared_ptr<Mesh> MeshBuilder::Cylinder(float radius, float height, int segments, const Color& color, bool smooth) {
    MeshBuilder b;
    b.AddCylinder(Matrix4(1), radius, height, segments, color, smooth);
    return b.Build("Cylinder");
}

std::shared_ptr<Mesh> MeshBuilder::Cone(float radius, float height, int segments, const Color& color) {
    MeshBuilder b;
    b.AddCone(Matrix4(1), radius, height, segments, color);
    return b.Build("Cone");
}

std::shared_ptr<Mesh> MeshBuilder::Sphere(float radius, int segments, int rings, const Color& color, bool smooth) {
    MeshBuilder b;
    b.AddSphere(Matrix4(1), radius, segments, rings, color, smooth);
    return b.Build("Sphere");
}

std::shared_ptr<Mesh> MeshBuilder::Wedge(const Vector3& size, const Color& color) {
    MeshBuilder b;
    b.AddWedge(Matrix4(1), size, color);
    return b.Build("Wedge");
}

std::shared_ptr<Mesh> MeshBuilder::Torus(float radius, float tubeRadius, int segments, int sides, const Color& color) {
    MeshBuilder b;
    b.AddTorus(Matrix4(1), radius, tubeRadius, segments, sides, color);
    return b.Build("Torus");
}

} // namespace engine
