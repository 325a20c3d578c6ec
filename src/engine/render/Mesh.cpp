/*
 * Keeps a mesh's arrays on the CPU and mirrors them into GL buffers on demand. Changing an array
 * stamps the mesh with a new version, and the upload compares that stamp with the one it last
 * handled, so several edits between two draws cost one upload. GL names count only while
 * GpuContext reports their generation as live; after that they are dropped without a delete and
 * made anew. The setters accept arrays of any length, and mismatches with the vertex count are
 * settled at upload.
 */
#include "engine/render/Mesh.h"

#include "engine/core/Log.h"
#include "engine/render/GpuContext.h"

#include <epoxy/gl.h>

#include <atomic>
#include <cstddef>
#include <cstring>
#include <string>

namespace engine {
namespace {

// Interleaved vertex as uploaded; attribute locations match the shaders (0 position, 1 normal, 2 colour, 3 uv).
struct GpuVertex {
    float position[3];
    float normal[3];
    // Bytes instead of floats keep the vertex at 12 + 12 + 4 + 8 = 36 bytes.
    std::uint8_t color[4];
    float uv[2];
};

// The first value handed out is 1, which leaves 0 free to mean "nothing uploaded" in
// uploadedVersion_. The counter is atomic, so meshes built on different threads still get
// different versions.
std::uint64_t NextVersion() {
    static std::atomic<std::uint64_t> counter{0};
    return ++counter;
}

} // namespace

void Mesh::Touch() { version_ = NextVersion(); }

Mesh::~Mesh() { ReleaseGpu(); }

// The GL names, generation and uploaded version stay at their defaults, so the copy makes its own
// buffers on first draw. Sharing the names would let both destructors delete them.
Mesh::Mesh(const Mesh& o)
    : name(o.name), vertices_(o.vertices_), normals_(o.normals_), colors_(o.colors_), uv_(o.uv_), indices_(o.indices_),
      subMeshes_(o.subMeshes_), bounds_(o.bounds_) {
    Touch();
}

void Mesh::SetVertices(std::vector<Vector3> vertices) {
    vertices_ = std::move(vertices);
    RecalculateBounds();
    // Needed for an empty list, where RecalculateBounds returns before its own Touch.
    Touch();
}

void Mesh::SetNormals(std::vector<Vector3> normals) {
    normals_ = std::move(normals);
    Touch();
}

void Mesh::SetColors(std::vector<Color> colors) {
    colors_ = std::move(colors);
    Touch();
}

// Fills as many entries as there are vertices now, so the vertices must be set first.
void Mesh::SetColors(const Color& color) {
    colors_.assign(vertices_.size(), color);
    Touch();
}

void Mesh::SetUVs(std::vector<Vector2> uv) {
    uv_ = std::move(uv);
    Touch();
}

void Mesh::SetTriangles(std::vector<std::uint32_t> indices) {
    indices_ = std::move(indices);
    subMeshes_.assign(1, SubMesh{0, static_cast<std::uint32_t>(indices_.size())});
    Touch();
}

// Each range starts where the index array ends so far: lists of 6 and 3 indices give {0, 6} and
// {6, 3}. An empty list still gets a range with count 0, which keeps later material slots in
// place.
void Mesh::SetSubMeshes(const std::vector<std::vector<std::uint32_t>>& perSubMesh) {
    indices_.clear();
    subMeshes_.clear();
    for (const auto& list : perSubMesh) {
        subMeshes_.push_back({static_cast<std::uint32_t>(indices_.size()), static_cast<std::uint32_t>(list.size())});
        indices_.insert(indices_.end(), list.begin(), list.end());
    }
    Touch();
}

void Mesh::Clear() {
    vertices_.clear();
    normals_.clear();
    colors_.clear();
    uv_.clear();
    indices_.clear();
    subMeshes_.clear();
    bounds_ = {};
    Touch();
}

void Mesh::RecalculateNormals() {
    std::vector<Vector3> n(vertices_.size(), Vector3(0));
    for (size_t i = 0; i + 2 < indices_.size(); i += 3) {
        std::uint32_t a = indices_[i], b = indices_[i + 1], c = indices_[i + 2];
        // A triangle with an index past the vertices adds nothing to the normals.
        if (a >= vertices_.size() || b >= vertices_.size() || c >= vertices_.size()) continue;
        // Clockwise front faces in a left-handed world: (b-a) x (c-a) points out of the front.
        // Unnormalised, so big faces weigh more at shared vertices.
        Vector3 face = glm::cross(vertices_[b] - vertices_[a], vertices_[c] - vertices_[a]);
        n[a] += face;
        n[b] += face;
        n[c] += face;
    }
    for (auto& v : n) v = math::Normalized(v);
    normals_ = std::move(n);
    Touch();
}

void Mesh::MakeFlatShaded() {
    std::vector<Vector3> v;
    std::vector<Color> c;
    std::vector<Vector2> t;
    std::vector<std::uint32_t> idx;
    v.reserve(indices_.size());
    idx.reserve(indices_.size());
    const bool hasColors = colors_.size() == vertices_.size();
    const bool hasUv = uv_.size() == vertices_.size();
    // Emits one vertex per index, so the new indices simply run 0, 1, 2 and so on. Their number
    // and order stay the same, which is why the sub-mesh ranges remain valid.
    for (std::uint32_t i : indices_) {
        if (i >= vertices_.size()) i = 0;
        idx.push_back(static_cast<std::uint32_t>(v.size()));
        v.push_back(vertices_[i]);
        if (hasColors) c.push_back(colors_[i]);
        if (hasUv) t.push_back(uv_[i]);
    }
    // The bounds are left alone: the new positions are all taken from the old ones, so the old box
    // still holds them.
    vertices_ = std::move(v);
    colors_ = std::move(c);
    uv_ = std::move(t);
    indices_ = std::move(idx);
    // Each vertex now belongs to one triangle, so its normal is that of the face. This call also
    // stamps the new version for the arrays replaced above.
    RecalculateNormals();
}

void Mesh::RecalculateBounds() {
    if (vertices_.empty()) {
        bounds_ = {};
        return;
    }
    // Starting from a real vertex and not from zero keeps the origin out of the box: x values 2
    // and 5 give 2..5, not 0..5.
    Vector3 lo = vertices_[0], hi = vertices_[0];
    for (const auto& p : vertices_) {
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    bounds_ = Bounds::FromMinMax(lo, hi);
    Touch();
}

void Mesh::ReleaseGpu() {
    // In a newer context the same numbers may name other objects, so only the owning context gets
    // the deletes.
    if (GpuContext::Owns(generation_)) {
        glDeleteVertexArrays(1, &vao_);
        glDeleteBuffers(1, &vbo_);
        glDeleteBuffers(1, &ibo_);
    }
    vao_ = vbo_ = ibo_ = 0;
    generation_ = 0;
    uploadedVersion_ = 0;
}

// True means the vertex array is ready to draw.
bool Mesh::UploadIfNeeded() {
    if (vertices_.empty() || indices_.empty()) return false;
    // A mesh already refused at this version is turned away here, without scanning its indices and
    // logging the error again on every draw.
    if (invalid_ && uploadedVersion_ == version_ && GpuContext::Owns(generation_)) return false;
    if (!GpuContext::Owns(generation_)) {
        // First upload, or the context this mesh was uploaded to is gone: the old names mean nothing.
        vao_ = vbo_ = ibo_ = 0;
        glGenVertexArrays(1, &vao_);
        glGenBuffers(1, &vbo_);
        glGenBuffers(1, &ibo_);
        generation_ = GpuContext::generation();
        // The new buffers are empty, so the version is reset to force the fill below.
        uploadedVersion_ = 0;
        // The vertex array must be bound first: it records the index buffer binding, and each
        // attribute pointer records the vertex buffer bound at the time of the call.
        glBindVertexArray(vao_);
        glBindBuffer(GL_ARRAY_BUFFER, vbo_);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
        const GLsizei stride = sizeof(GpuVertex);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(GpuVertex, position)));
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(GpuVertex, normal)));
        glEnableVertexAttribArray(2);
        glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                              reinterpret_cast<void*>(offsetof(GpuVertex, color)));
        glEnableVertexAttribArray(3);
        glVertexAttribPointer(3, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(GpuVertex, uv)));
    }
    if (uploadedVersion_ == version_) return true;

    const size_t n = vertices_.size();
    for (std::uint32_t i : indices_)
        if (i >= n) {
            // An index past the vertices would make GL read outside the buffer; refuse the mesh instead.
            Log::Error("mesh '" + name + "': index " + std::to_string(i) + " out of " + std::to_string(n) +
                       " vertices");
            // Marks this version as dealt with although nothing was sent; the next edit changes
            // version_ and gets the mesh checked again.
            uploadedVersion_ = version_;
            invalid_ = true;
            return false;
        }
    invalid_ = false;
    // An optional array counts only when its length matches exactly: 99 normals for 100 vertices
    // are ignored, and all 100 get the default.
    const bool hasNormals = normals_.size() == n, hasColors = colors_.size() == n, hasUv = uv_.size() == n;
    std::vector<GpuVertex> data(n);
    for (size_t i = 0; i < n; ++i) {
        GpuVertex& g = data[i];
        std::memcpy(g.position, &vertices_[i], sizeof g.position);
        Vector3 nrm = hasNormals ? normals_[i] : Vector3(0, 1, 0);
        std::memcpy(g.normal, &nrm, sizeof g.normal);
        Color c = hasColors ? colors_[i] : Color::White();
        g.color[0] = Color::Byte(c.r);
        g.color[1] = Color::Byte(c.g);
        g.color[2] = Color::Byte(c.b);
        g.color[3] = Color::Byte(c.a);
        Vector2 t = hasUv ? uv_[i] : Vector2(0);
        g.uv[0] = t.x;
        g.uv[1] = t.y;
    }
    // Meshes rewritten often (text, trails) get a dynamic hint after a few uploads.
    const GLenum usage = ++uploads_ > 2 ? GL_DYNAMIC_DRAW : GL_STATIC_DRAW;
    // The index buffer binding belongs to the bound vertex array, so binding ibo_ without this
    // would alter whichever one was current.
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.size() * sizeof(GpuVertex)), data.data(), usage);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices_.size() * sizeof(std::uint32_t)),
                 indices_.data(), usage);
    uploadedVersion_ = version_;
    return true;
}

} // namespace engine
