#pragma once
#include "engine/render/Drawable.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace engine {

// Draws a mesh with one material per sub-mesh (the last material serves any extra sub-meshes).
// sharedMaterial is the material as given, possibly used by many renderers; material() gives this
// renderer its own copy on first access, so changing it never touches the others.
class MeshRenderer : public Drawable {
public:
    MeshRenderer() : Drawable(DrawableKind::Mesh) {}
    MeshRenderer(std::shared_ptr<Mesh> mesh_, std::shared_ptr<Material> material);

    std::shared_ptr<Mesh> mesh;
    // Kept for the game's settings; the renderer draws no shadows.
    bool castShadows = true;
    bool receiveShadows = true;

    const std::shared_ptr<Material>& sharedMaterial() const;
    void setSharedMaterial(std::shared_ptr<Material> material);
    const std::vector<std::shared_ptr<Material>>& sharedMaterials() const { return materials_; }
    void setSharedMaterials(std::vector<std::shared_ptr<Material>> materials);

    // This renderer's own material (cloned from the shared one on first access; null when none).
    const std::shared_ptr<Material>& material();
    // Makes `material` this renderer's own without copying it.
    void setMaterial(std::shared_ptr<Material> material);
    const std::vector<std::shared_ptr<Material>>& materials();
    // True once material()/materials() made private copies.
    bool hasInstancedMaterials() const { return instanced_; }

    // World box of the mesh under the object's transform (empty box at the object without a mesh).
    Bounds bounds() const override;

private:
    std::vector<std::shared_ptr<Material>> materials_;
    bool instanced_ = false;
    // Bounds cache, refreshed when the transform or the mesh changes.
    mutable Bounds cachedBounds_;
    mutable std::uint64_t cachedTransform_ = 0;
    mutable std::uint64_t cachedMeshVersion_ = 0;
};

} // namespace engine
