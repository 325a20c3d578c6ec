#pragma once
#include "engine/render/Drawable.h"
#include "engine/render/Sprite.h"

#include <memory>

namespace engine {

// Draws a sprite in the object's x/y plane, facing -z (towards a camera looking along +z), tinted by
// color (alpha blends). Blended with everything else transparent: sortingOrder first, then distance.
class SpriteRenderer : public Drawable {
public:
    SpriteRenderer() : Drawable(DrawableKind::Sprite) {}
    explicit SpriteRenderer(std::shared_ptr<Sprite> sprite_)
        : Drawable(DrawableKind::Sprite), sprite(std::move(sprite_)) {}

    std::shared_ptr<Sprite> sprite;
    Color color = Color::White();
    bool flipX = false;
    bool flipY = false;
    // Added onto what is behind instead of blended over it.
    bool additive = false;

    // Corners in local space: lower-left and upper-right (before flipping).
    void LocalCorners(Vector2& min, Vector2& max) const;
    Bounds bounds() const override;
};

} // namespace engine
