#pragma once
#include "engine/core/Math.h"
#include "engine/render/Rect.h"

#include <memory>
#include <string>

namespace engine {

class Texture;

// A picture to draw flat: a rect of a texture (pixels, from the texture's lower-left corner), a pivot
// (0..1 within the rect; the object's position) and a scale of pixels per world unit.
class Sprite {
public:
    // Null when the texture is null.
    static std::shared_ptr<Sprite> Create(std::shared_ptr<Texture> texture, const Rect& rect,
                                          const Vector2& pivot = {0.5f, 0.5f}, float pixelsPerUnit = 100);
    // The whole texture.
    static std::shared_ptr<Sprite> Create(std::shared_ptr<Texture> texture, float pixelsPerUnit = 100);

    std::string name;
    std::shared_ptr<Texture> texture;
    Rect rect;
    Vector2 pivot{0.5f, 0.5f};
    float pixelsPerUnit = 100;

    // Size in world units.
    Vector2 size() const { return {rect.width / pixelsPerUnit, rect.height / pixelsPerUnit}; }
    // The rect in uv space.
    Rect uvRect() const;
};

} // namespace engine
