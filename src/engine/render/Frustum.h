#pragma once
#include "engine/core/Math.h"
#include "engine/render/Bounds.h"

#include <array>

namespace engine {

// The six planes of a view volume, for culling boxes.
class Frustum {
public:
    // Planes of a view-projection matrix with OpenGL's -1..1 depth range.
    static Frustum FromMatrix(const Matrix4& viewProjection);
    // False only when the box is certainly outside (a box near a corner may pass).
    bool Intersects(const Bounds& box) const;

private:
    std::array<Vector4, 6> planes_{}; // xyz normal pointing inwards, w offset
};

} // namespace engine
