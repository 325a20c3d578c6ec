/*
 * Draws a tyre trail as flat strips along the path of the object it sits on. Awake makes the
 * strips once and hides them; Update measures the travel and calls Lay, which places them in turn
 * and reuses the oldest when all are laid. The strips are not parented to the mark here, so
 * OnDestroy removes them itself.
 */
#include "vehicles/SkidMark.h"

#include "engine/core/GameObject.h"
#include "engine/render/Material.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"

#include <cmath>

using engine::Vector3;

namespace {

// One unit strip, 1 x 1 on the ground, stretched by each piece's scale.
std::shared_ptr<engine::Mesh> StripMesh() {
    static std::shared_ptr<engine::Mesh> mesh = engine::MeshBuilder::Plane(engine::Vector2(1, 1));
    return mesh;
}

} // namespace

void SkidMark::Awake() {
    if (!material) {
        material = engine::Material::Create(engine::ShaderKind::Transparent, engine::Color(0.04f, 0.04f, 0.045f, 0.7f));
        material->name = "SkidMark";
    }
    pieces_.reserve(cPieces);
    for (int i = 0; i < cPieces; ++i) {
        engine::GameObject* piece = engine::GameObject::Create("SkidMarkPiece");
        piece->AddComponent<engine::MeshRenderer>(StripMesh(), material);
        piece->SetActive(false);
        pieces_.emplace_back(piece);
    }
}

void SkidMark::OnEnable() { hasLast_ = false; } // a new skid starts a new strip

void SkidMark::Update() {
    Vector3 p = transform().position();
    p.y = cHeight;
    if (!hasLast_) {
        last_ = p;
        hasLast_ = true;
        return;
    }
    // last_ stays put on short steps, so slow movement adds up until a strip is due.
    if (glm::length(p - last_) < cMinStep) return;
    Lay(last_, p);
    last_ = p;
}

void SkidMark::Lay(const Vector3& from, const Vector3& to) {
    if (pieces_.empty()) return;
    engine::GameObject* piece = pieces_[static_cast<size_t>(next_)].get();
    next_ = (next_ + 1) % static_cast<int>(pieces_.size());
    if (!piece) return;
    if (inUse_ < static_cast<int>(pieces_.size())) ++inUse_;
    const Vector3 d = to - from;
    // Measured from +z towards +x: a step of (1, 0, 1) gives 45 degrees.
    const float yaw = std::atan2(d.x, d.z) * engine::math::Rad2Deg;
    piece->transform().SetPositionAndRotation((from + to) * 0.5f, engine::math::Euler(0, yaw, 0));
    // The extra 0.05 makes neighbouring strips overlap, which hides gaps at bends.
    piece->transform().setLocalScale(Vector3(width, 1, glm::length(d) + 0.05f));
    piece->SetActive(true);
}

void SkidMark::OnDestroy() {
    for (auto& piece : pieces_)
        if (piece) engine::Destroy(piece.get());
    pieces_.clear();
}
