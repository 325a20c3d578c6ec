#pragma once
#include "engine/render/Drawable.h"

#include <memory>

namespace engine {

class Texture;

// A glow added over the scene at the object's position (lamps, headlights), always facing the camera.
// Its size is `size` world units times brightness; it fades into fog like additive materials and is
// hidden by what stands in front of it.
class LensFlare : public Drawable {
public:
    LensFlare() : Drawable(DrawableKind::Flare) {}

    float brightness = 1;
    Color color = Color::White();
    float size = 1;
    // Null draws the built-in soft glow.
    std::shared_ptr<Texture> texture;

    float worldSize() const { return size * brightness; }
    Bounds bounds() const override;
};

} // namespace engine
