#pragma once
#include "engine/core/Math.h"
#include "engine/render/Bounds.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

// Triangles with per-vertex position, normal, colour (low-poly art is coloured per vertex) and uv.
// Front faces wind clockwise seen from the front, as in the world's left-handed convention.
// Data lives on the CPU; the renderer uploads it on first draw and again after any change.
// Index ranges (sub-meshes) let one mesh take several materials.
class Mesh {
public:
    struct SubMesh {
        std::uint32_t start = 0; // first index
        std::uint32_t count = 0; // number of indices
    };

    Mesh() { Touch(); }
    ~Mesh();
    Mesh(const Mesh& other);
    Mesh& operator=(const Mesh&) = delete;

    std::string name;

    const std::vector<Vector3>& vertices() const { return vertices_; }
    const std::vector<Vector3>& normals() const { return normals_; }
    const std::vector<Color>& colors() const { return colors_; }
    const std::vector<Vector2>& uv() const { return uv_; }
    const std::vector<std::uint32_t>& triangles() const { return indices_; }
    const std::vector<SubMesh>& subMeshes() const { return subMeshes_; }
    int subMeshCount() const { return static_cast<int>(subMeshes_.size()); }
    int vertexCount() const { return static_cast<int>(vertices_.size()); }
    int triangleCount() const { return static_cast<int>(indices_.size() / 3); }

    // Setting vertices recalculates the bounds; normals, colours and uv may be left empty (the renderer
    // then uses up, white and 0).
    void SetVertices(std::vector<Vector3> vertices);
    void SetNormals(std::vector<Vector3> normals);
    void SetColors(std::vector<Color> colors);
    void SetColors(const Color& color); // every vertex
    void SetUVs(std::vector<Vector2> uv);
    // Replaces all indices with one sub-mesh.
    void SetTriangles(std::vector<std::uint32_t> indices);
    // Index list per sub-mesh (material slot).
    void SetSubMeshes(const std::vector<std::vector<std::uint32_t>>& perSubMesh);
    void Clear();

    // Per-vertex normals from the faces around each vertex. Meshes whose triangles do not share
    // vertices (what MeshBuilder makes) come out flat-shaded, the low-poly look.
    void RecalculateNormals();
    // Splits shared vertices so every triangle has its own, then recalculates normals: faceted shading.
    void MakeFlatShaded();
    void RecalculateBounds();
    // Box around the vertices in mesh space.
    const Bounds& bounds() const { return bounds_; }
    // Bumped on every change (renderers cache their world bounds against it).
    std::uint64_t version() const { return version_; }

private:
    friend class Renderer;
    // Renderer side: makes the GL buffers current for the live context; false when the mesh is empty.
    bool UploadIfNeeded();
    unsigned vao() const { return vao_; }
    void ReleaseGpu();
    // Versions come from one counter, so two meshes never share one (caches may key on it alone).
    void Touch();

    std::vector<Vector3> vertices_;
    std::vector<Vector3> normals_;
    std::vector<Color> colors_;
    std::vector<Vector2> uv_;
    std::vector<std::uint32_t> indices_;
    std::vector<SubMesh> subMeshes_;
    Bounds bounds_;
    std::uint64_t version_ = 0;

    std::uint64_t uploadedVersion_ = 0;
    unsigned generation_ = 0;
    unsigned vao_ = 0, vbo_ = 0, ibo_ = 0;
    int uploads_ = 0;
    bool invalid_ = false;
};

} // namespace engine
