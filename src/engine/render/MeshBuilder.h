#pragma once
#include "engine/core/Math.h"
#include "engine/render/Mesh.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

// Builds low-poly meshes: flat-shaded primitives (faces do not share vertices) and merges of
// existing meshes under a transform, so static scenery can be one mesh and one draw call.
// Add* calls place their shape under `transform`; every shape gets one vertex colour.
class MeshBuilder {
public:
    // Ready-made shapes, centred on the origin.
    static std::shared_ptr<Mesh> Box(const Vector3& size, const Color& color = Color::White());
    // Horizontal plane in x/z facing +y, split into segments (for vertex-coloured ground).
    static std::shared_ptr<Mesh> Plane(const Vector2& size, const Color& color = Color::White(), int segmentsX = 1,
                                       int segmentsZ = 1);
    // Upright quad in x/y facing -z (seen by a camera looking along +z), uv 0..1.
    static std::shared_ptr<Mesh> Quad(const Vector2& size, const Color& color = Color::White());
    // Along y, `segments` sides (3 or more); smooth gives round side normals (wheels).
    static std::shared_ptr<Mesh> Cylinder(float radius, float height, int segments, const Color& color = Color::White(),
                                          bool smooth = false);
    // Base at y = -height/2, tip at +height/2.
    static std::shared_ptr<Mesh> Cone(float radius, float height, int segments, const Color& color = Color::White());
    static std::shared_ptr<Mesh> Sphere(float radius, int segments, int rings, const Color& color = Color::White(),
                                        bool smooth = false);
    // A ramp in a box of `size`: full height at +z, zero height at -z (bottom at -size.y/2).
    static std::shared_ptr<Mesh> Wedge(const Vector3& size, const Color& color = Color::White());
    // Ring in the x/z plane.
    static std::shared_ptr<Mesh> Torus(float radius, float tubeRadius, int segments, int sides,
                                       const Color& color = Color::White());

    // Accumulating interface. `subMesh` picks the material slot the faces go to.
    void AddTriangle(const Vector3& a, const Vector3& b, const Vector3& c, const Color& color, int subMesh = 0);
    // Corners clockwise as seen from the front (bottom-left, top-left, top-right, bottom-right).
    void AddQuad(const Vector3& a, const Vector3& b, const Vector3& c, const Vector3& d, const Color& color,
                 int subMesh = 0);
    void AddBox(const Matrix4& transform, const Vector3& size, const Color& color, int subMesh = 0);
    void AddPlane(const Matrix4& transform, const Vector2& size, const Color& color, int segmentsX = 1,
                  int segmentsZ = 1, int subMesh = 0);
    void AddQuadShape(const Matrix4& transform, const Vector2& size, const Color& color, int subMesh = 0);
    void AddCylinder(const Matrix4& transform, float radius, float height, int segments, const Color& color,
                     bool smooth = false, int subMesh = 0);
    void AddCone(const Matrix4& transform, float radius, float height, int segments, const Color& color,
                 int subMesh = 0);
    void AddSphere(const Matrix4& transform, float radius, int segments, int rings, const Color& color,
                   bool smooth = false, int subMesh = 0);
    void AddWedge(const Matrix4& transform, const Vector3& size, const Color& color, int subMesh = 0);
    void AddTorus(const Matrix4& transform, float radius, float tubeRadius, int segments, int sides, const Color& color,
                  int subMesh = 0);
    // Copies `mesh` under `transform`, multiplying its vertex colours by `tint`. Its sub-mesh i goes to
    // slot subMesh + i. A mirroring transform keeps the faces facing outwards.
    void Append(const Mesh& mesh, const Matrix4& transform = Matrix4(1), const Color& tint = Color::White(),
                int subMesh = 0);

    // A new mesh of everything added so far (the builder keeps its contents).
    std::shared_ptr<Mesh> Build(std::string name = {}) const;
    void BuildInto(Mesh& mesh) const;
    void Clear();
    int vertexCount() const { return static_cast<int>(vertices_.size()); }
    int triangleCount() const;

    // Helpers for placing shapes: translation * rotation (Euler degrees) * scale.
    static Matrix4 TRS(const Vector3& position, const Quaternion& rotation = Quaternion(1, 0, 0, 0),
                       const Vector3& scale = Vector3(1));

private:
    std::uint32_t AddVertex(const Vector3& p, const Vector3& n, const Color& c, const Vector2& uv);
    std::vector<std::uint32_t>& Slot(int subMesh);
    // A quad/triangle oriented so its normal points along `outward`.
    void AddFacingQuad(const Matrix4& m, Vector3 a, Vector3 b, Vector3 c, Vector3 d, const Vector3& outward,
                       const Color& color, int subMesh);
    void AddFacingTriangle(const Matrix4& m, Vector3 a, Vector3 b, Vector3 c, const Vector3& outward,
                           const Color& color, int subMesh);

    std::vector<Vector3> vertices_;
    std::vector<Vector3> normals_;
    std::vector<Color> colors_;
    std::vector<Vector2> uv_;
    std::vector<std::vector<std::uint32_t>> slots_;
};

} // namespace engine
