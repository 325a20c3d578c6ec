/*
 * Keeps a mesh's material list and caches its world bounds. Materials stay shared until
 * materials() or material() clones them in place, once; instanced_ records this, and the shared
 * setters reset it so that newly assigned materials are cloned on the next access.
 */
#include "engine/render/MeshRenderer.h"

#include "engine/core/Transform.h"

namespace engine {

MeshRenderer::MeshRenderer(std::shared_ptr<Mesh> mesh_, std::shared_ptr<Material> material)
    : Drawable(DrawableKind::Mesh), mesh(std::move(mesh_)) {
    if (material) materials_.push_back(std::move(material));
}

const std::shared_ptr<Material>& MeshRenderer::sharedMaterial() const {
    // A static null pointer gives the returned reference something lasting to refer to when the
    // list is empty.
    static const std::shared_ptr<Material> none;
    return materials_.empty() ? none : materials_[0];
}

void MeshRenderer::setSharedMaterial(std::shared_ptr<Material> material) {
    if (materials_.empty())
        materials_.push_back(std::move(material));
    else
        materials_[0] = std::move(material);
    instanced_ = false;
}

void MeshRenderer::setSharedMaterials(std::vector<std::shared_ptr<Material>> materials) {
    materials_ = std::move(materials);
    instanced_ = false;
}

const std::vector<std::shared_ptr<Material>>& MeshRenderer::materials() {
    if (!instanced_) {
        for (auto& m : materials_)
            if (m) m = m->Clone();
        instanced_ = true;
    }
    return materials_;
}

const std::shared_ptr<Material>& MeshRenderer::material() {
    materials();
    return sharedMaterial();
}

void MeshRenderer::setMaterial(std::shared_ptr<Material> material) {
    setSharedMaterial(std::move(material));
    // Must follow setSharedMaterial, which clears the flag; otherwise the next material() call
    // would clone the given material.
    instanced_ = true;
}

Bounds MeshRenderer::bounds() const {
    const Transform& t = transform();
    const Mesh* m = mesh.get();
    const std::uint64_t meshVersion = m ? m->version() : 0;
    // Comparing versions also notices a different mesh being assigned.
    if (cachedTransform_ != t.version() || cachedMeshVersion_ != meshVersion) {
        cachedBounds_ = m ? m->bounds().Transformed(t.localToWorldMatrix()) : Bounds(t.position(), Vector3(0));
        cachedTransform_ = t.version();
        cachedMeshVersion_ = meshVersion;
    }
    return cachedBounds_;
}

} // namespace engine
