// Meshes and the procedural builder: winding, normals, bounds and merging.
#include "engine/render/Mesh.h"
#include "engine/render/MeshBuilder.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

using namespace engine;

namespace {

// Checks meshes through their geometry: which way faces point, how large the bounds are, and how
// pieces merge. FaceNormal takes the cross product of two edges, unscaled, so its direction shows
// the winding and its length is twice the triangle's area. ExpectOutward builds on it and on
// FaceCentre, and both the table of shapes and the hand-made cube go through that check. Other
// tests cover flat shapes, merging through the builder and the version number that changes with
// edits.
Vector3 FaceNormal(const Mesh& m, size_t tri) {
    const auto& v = m.vertices();
    const auto& i = m.triangles();
    return glm::cross(v[i[tri * 3 + 1]] - v[i[tri * 3]], v[i[tri * 3 + 2]] - v[i[tri * 3]]);
}

Vector3 FaceCentre(const Mesh& m, size_t tri) {
    const auto& v = m.vertices();
    const auto& i = m.triangles();
    return (v[i[tri * 3]] + v[i[tri * 3 + 1]] + v[i[tri * 3 + 2]]) / 3.f;
}

// Every face of a convex shape around `centre` faces away from it (clockwise seen from outside),
// and the stored normals agree with the winding.
void ExpectOutward(const Mesh& m, const Vector3& centre, const std::string& what) {
    // An ASSERT leaves only this helper, not the calling test; the size check has to come before
    // normals are looked up by vertex index.
    ASSERT_GT(m.triangleCount(), 0) << what;
    ASSERT_EQ(m.normals().size(), m.vertices().size()) << what;
    for (size_t t = 0; t < static_cast<size_t>(m.triangleCount()); ++t) {
        const Vector3 n = FaceNormal(m, t);
        if (glm::length(n) < 1e-6f) continue; // degenerate sliver at a pole
        EXPECT_GT(glm::dot(n, FaceCentre(m, t) - centre), 0.f) << what << " face " << t;
        for (size_t k = 0; k < 3; ++k)
            EXPECT_GT(glm::dot(m.normals()[m.triangles()[t * 3 + k]], n), 0.f) << what << " normal of face " << t;
    }
}

// make is a function so that each mesh is built inside its own test and not while the table is set
// up.
struct ShapeCase {
    std::string name;
    std::function<std::shared_ptr<Mesh>()> make;
    Vector3 size;
    int triangles;
    Vector3 centre{0}; // a point inside every face's half-space
};

} // namespace

class MeshShapes : public ::testing::TestWithParam<ShapeCase> {};

TEST_P(MeshShapes, FacesPointOutwardAndBoundsFit) {
    const ShapeCase& c = GetParam();
    auto mesh = c.make();
    ExpectOutward(*mesh, c.centre, c.name);
    EXPECT_EQ(mesh->triangleCount(), c.triangles);
    EXPECT_LT(glm::distance(mesh->bounds().size(), c.size), 1e-4f) << c.name;
    EXPECT_LT(glm::length(mesh->bounds().center), 1e-4f) << c.name;
    EXPECT_EQ(mesh->colors().size(), mesh->vertices().size());
}

// Triangle counts follow from the cuts: 8 sides give a cylinder 16 side triangles and 8 per cap,
// 32 in all; a sphere of 8 by 6 has 8 × 6 × 2 = 96 less 16 at the poles, 80.
INSTANTIATE_TEST_SUITE_P(
    Mesh, MeshShapes,
    ::testing::Values(
        ShapeCase{"Box",
                  [] {
                      return MeshBuilder::Box({2, 1, 3});
                  },
                  {2, 1, 3},
                  12},
        ShapeCase{"Cylinder", [] { return MeshBuilder::Cylinder(0.5f, 2, 8); }, {1, 2, 1}, 32},
        ShapeCase{"SmoothCylinder",
                  [] { return MeshBuilder::Cylinder(0.5f, 2, 8, Color::White(), true); },
                  {1, 2, 1},
                  32},
        ShapeCase{"Cone", [] { return MeshBuilder::Cone(1, 2, 6); }, {2, 2, 2 * 0.8660254f}, 12},
        ShapeCase{"Sphere", [] { return MeshBuilder::Sphere(1, 8, 6); }, {2, 2, 2}, 80},
        ShapeCase{"SmoothSphere", [] { return MeshBuilder::Sphere(1, 8, 6, Color::White(), true); }, {2, 2, 2}, 80},
        ShapeCase{"Wedge",
                  [] {
                      // The origin lies on the wedge's sloping face, where the outward test would
                      // give 0, so the case supplies the centroid (0, -1/6, 1/3) instead.
                      return MeshBuilder::Wedge({1, 1, 2});
                  },
                  {1, 1, 2},
                  8,
                  {0, -1 / 6.f, 1 / 3.f}}),
    [](const auto& shown) { return shown.param.name; });

TEST(MeshBuilderShapes, FlatShapesFaceTheirDocumentedWay) {
    auto plane = MeshBuilder::Plane({4, 6}, Color::Green(), 2, 3);
    EXPECT_EQ(plane->triangleCount(), 12);
    for (size_t t = 0; t < 12; ++t) EXPECT_GT(FaceNormal(*plane, t).y, 0.f);
    EXPECT_LT(glm::distance(plane->bounds().size(), Vector3(4, 0, 6)), 1e-5f);

    auto quad = MeshBuilder::Quad({1, 2});
    for (size_t t = 0; t < 2; ++t) EXPECT_LT(FaceNormal(*quad, t).z, 0.f) << "faces a camera looking along +z";
    // uv (0,0) at the lower left, (1,1) at the upper right.
    for (size_t i = 0; i < quad->vertices().size(); ++i) {
        EXPECT_EQ(quad->uv()[i].x, quad->vertices()[i].x > 0 ? 1.f : 0.f);
        EXPECT_EQ(quad->uv()[i].y, quad->vertices()[i].y > 0 ? 1.f : 0.f);
    }

    // Ideal size is 2 × (2 + 0.5) = 5 across and 1 high; the wide tolerance allows for the coarse
    // 12 by 6 cut, whose corners can fall short of it.
    auto torus = MeshBuilder::Torus(2, 0.5f, 12, 6);
    EXPECT_EQ(torus->triangleCount(), 12 * 6 * 2);
    EXPECT_LT(glm::distance(torus->bounds().size(), Vector3(5, 1, 5)), 0.2f);
}

TEST(MeshBuilderMerge, AppendPlacesTintsAndKeepsFacesOutward) {
    auto piece = MeshBuilder::Box(Vector3(1), Color(1, 0.5f, 1, 1));
    MeshBuilder b;
    b.Append(*piece, MeshBuilder::TRS({10, 0, 0}), Color(0.5f, 1, 1, 1));
    // A mirror image (negative scale) must not turn the box inside out.
    b.Append(*piece, MeshBuilder::TRS({-10, 0, 0}, math::Euler(0, 30, 0), {-1, 2, 1}), Color::White(), 1);
    auto merged = b.Build("segment");
    EXPECT_EQ(merged->name, "segment");
    EXPECT_EQ(merged->vertexCount(), 48);
    EXPECT_EQ(merged->triangleCount(), 24);
    ASSERT_EQ(merged->subMeshCount(), 2);
    // Counts and starts are in indices, not triangles: 12 triangles × 3 = 36.
    EXPECT_EQ(merged->subMeshes()[0].count, 36u);
    EXPECT_EQ(merged->subMeshes()[1].start, 36u);
    EXPECT_NEAR(merged->bounds().max().x, 10.5f, 1e-5f);
    EXPECT_NEAR(merged->bounds().min().y, -1.f, 1e-5f);
    // Vertex colour and tint multiply: (1, 0.5, 1) × (0.5, 1, 1) = (0.5, 0.5, 1).
    EXPECT_EQ(merged->colors()[0], Color(0.5f, 0.5f, 1, 1));
    for (size_t t = 0; t < 24; ++t) {
        // Pieces keep the order they were appended in, so triangles 0 to 11 are the first box;
        // each box is judged around its own centre.
        const Vector3 centre = t < 12 ? Vector3(10, 0, 0) : Vector3(-10, 0, 0);
        EXPECT_GT(glm::dot(FaceNormal(*merged, t), FaceCentre(*merged, t) - centre), 0.f) << "face " << t;
        const Vector3 n = merged->normals()[merged->triangles()[t * 3]];
        EXPECT_GT(glm::dot(n, glm::normalize(FaceNormal(*merged, t))), 0.99f) << "normal of face " << t;
    }
}

TEST(MeshBuilderMerge, AddedShapesFollowTheirTransform) {
    MeshBuilder b;
    b.AddBox(MeshBuilder::TRS({0, 5, 0}, math::Euler(0, 90, 0)), {4, 1, 1}, Color::Red());
    b.AddCylinder(MeshBuilder::TRS({0, 0, 3}, math::Euler(0, 0, 90)), 0.5f, 2, 6, Color::Blue());
    auto m = b.Build();
    // Build leaves the builder's shapes in place; Clear empties it, and building after that gives
    // an empty mesh, not null.
    EXPECT_EQ(b.triangleCount(), m->triangleCount());
    // The box turned to lie along z; the cylinder turned to lie along x.
    EXPECT_NEAR(m->bounds().max().z, 3 + 0.5f * 0.8660254f, 1e-4f);
    EXPECT_NEAR(m->bounds().min().z, -2.f, 1e-4f);
    EXPECT_NEAR(m->bounds().max().x, 1.f, 1e-4f);
    b.Clear();
    EXPECT_EQ(b.vertexCount(), 0);
    EXPECT_EQ(b.Build()->triangleCount(), 0);
}

TEST(MeshData, RecalculateNormalsAndFlatShading) {
    // A cube with 8 shared corners: smooth normals point out diagonally; flat shading splits the faces.
    Mesh m;
    std::vector<Vector3> v;
    // The bits of i choose the signs of x, y and z: corner 5 is binary 101, so (1, -1, 1).
    for (int i = 0; i < 8; ++i) v.push_back({i & 1 ? 1.f : -1.f, i & 2 ? 1.f : -1.f, i & 4 ? 1.f : -1.f});
    m.SetVertices(v);
    // Quads as (a, b, c, d) clockwise from outside.
    const std::uint32_t quads[6][4] = {{0, 2, 3, 1}, {4, 5, 7, 6}, {0, 4, 6, 2},
                                       {1, 3, 7, 5}, {0, 1, 5, 4}, {2, 6, 7, 3}};
    std::vector<std::uint32_t> idx;
    for (auto& q : quads) {
        idx.insert(idx.end(), {q[0], q[1], q[2], q[0], q[2], q[3]});
    }
    m.SetTriangles(idx);
    m.RecalculateNormals();
    // Smooth normals may lean a little off the diagonal, since the way the quads are split favours
    // some corners: corner 0 belongs to 6 triangles, corner 1 to 4.
    for (size_t i = 0; i < 8; ++i) EXPECT_GT(glm::dot(m.normals()[i], glm::normalize(v[i])), 0.9f) << "corner " << i;
    ExpectOutward(m, Vector3(0), "shared cube");

    const std::uint64_t before = m.version();
    m.MakeFlatShaded();
    EXPECT_NE(m.version(), before);
    EXPECT_EQ(m.vertexCount(), 36);
    // For a unit vector the three parts add up to 1 only along an axis; a leftover diagonal normal
    // would give 1.73.
    for (const Vector3& n : m.normals()) EXPECT_NEAR(std::abs(n.x) + std::abs(n.y) + std::abs(n.z), 1.f, 1e-5f);
    ExpectOutward(m, Vector3(0), "flat cube");
    EXPECT_LT(glm::distance(m.bounds().size(), Vector3(2)), 1e-5f);
}

TEST(MeshData, VersionsChangeOnEveryEditAndCopiesAreIndependent) {
    auto a = MeshBuilder::Box(Vector3(1));
    Mesh copy(*a);
    EXPECT_NE(copy.version(), a->version());
    EXPECT_EQ(copy.vertexCount(), a->vertexCount());
    const std::uint64_t v = a->version();
    // The copy staying white shows that the two meshes do not share their colour storage.
    a->SetColors(Color::Red());
    EXPECT_NE(a->version(), v);
    EXPECT_EQ(copy.colors()[0], Color::White());
    a->Clear();
    EXPECT_EQ(a->vertexCount(), 0);
    EXPECT_EQ(a->subMeshCount(), 0);
}
