/*
 * Places the sprite's rectangle around its pivot and turns that flat box into world bounds.
 */
#include "engine/render/SpriteRenderer.h"

#include "engine/core/Transform.h"

namespace engine {

void SpriteRenderer::LocalCorners(Vector2& min, Vector2& max) const {
    if (!sprite) {
        min = max = Vector2(0);
        return;
    }
    const Vector2 size = sprite->size();
    // Size (2, 1) with pivot (0.5, 0.5) gives corners (-1, -0.5) and (1, 0.5).
    min = -sprite->pivot * size;
    max = min + size;
}

Bounds SpriteRenderer::bounds() const {
    Vector2 lo, hi;
    LocalCorners(lo, hi);
    Bounds local = Bounds::FromMinMax(Vector3(lo, 0), Vector3(hi, 0));
    return local.Transformed(transform().localToWorldMatrix());
}

} // namespace engine
