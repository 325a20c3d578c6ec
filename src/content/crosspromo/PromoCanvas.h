#pragma once
#include "engine/core/Math.h"

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <vector>

namespace engine {
class Texture;
}

// A small RGBA painter for the cross-promotion's own pictures (sister-game banners, bubble rings):
// shapes blended over each other with soft edges one pixel wide. y grows upwards, as in textures.
class PromoCanvas {
public:
    PromoCanvas(int width, int height, engine::Color fill = engine::Color::Clear());

    void VerticalGradient(engine::Color bottom, engine::Color top);
    void Disc(engine::Vector2 centre, float radius, engine::Color c);
    // A soft glow: opacity falls from c.a at the centre to 0 at `radius`.
    void Glow(engine::Vector2 centre, float radius, engine::Color c);
    void Ring(engine::Vector2 centre, float inner, float outer, engine::Color c);
    // A convex polygon, points in either winding.
    void Polygon(std::initializer_list<engine::Vector2> points, engine::Color c);
    void RoundedRect(engine::Vector2 centre, engine::Vector2 size, float radius, engine::Color c);
    // Keeps only what lies inside the circle through the picture's edges (a round picture).
    void CropToCircle();

    int width() const { return w_; }
    int height() const { return h_; }
    std::shared_ptr<engine::Texture> ToTexture() const;

private:
    // Blends `c` at pixel (x, y) with coverage `k` (0..1).
    void Blend(int x, int y, engine::Color c, float k);
    int w_, h_;
    std::vector<float> px_; // premultiplied-free RGBA, rows bottom to top
};
