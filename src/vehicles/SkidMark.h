#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

#include <memory>
#include <vector>

namespace engine {
class GameObject;
class Material;
class Mesh;
} // namespace engine

// The trail a skidding tyre leaves. The mark object rides with its wheel and is switched on while the
// wheel skids; while on, it lays flat strips on the road behind it. The strips are separate objects in
// world space, so they stay where they were laid after the mark is switched off; a fixed ring of them is
// reused, the oldest going first, and they go with the mark.
class SkidMark : public engine::Component {
public:
    // Ring size and the spacing of strip ends along the trail.
    static constexpr int cPieces = 48;
    static constexpr float cMinStep = 0.35f;
    static constexpr float cHeight = 0.015f; // just above the road, below the car's shadow

    float width = 0.24f;
    // Shared by every strip; made on first use when not set.
    std::shared_ptr<engine::Material> material;

    void Awake() override;
    void OnEnable() override;
    void Update() override;
    void OnDestroy() override;

    // Strips laid so far that are in use (at most cPieces).
    int piecesInUse() const { return inUse_; }

private:
    void Lay(const engine::Vector3& from, const engine::Vector3& to);

    std::vector<engine::Ref<engine::GameObject>> pieces_;
    int next_ = 0;
    int inUse_ = 0;
    bool hasLast_ = false;
    engine::Vector3 last_{0};
};
