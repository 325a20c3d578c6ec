/*
 * Paints shapes pixel by pixel into a float RGBA buffer, then turns the buffer into a texture.
 * Each shape works out how far it covers the pixels around it and hands that to Blend, which clips
 * to the canvas and mixes the colour in. Calls stack in the order they are made, so CropToCircle
 * belongs after the shapes it should cut and ToTexture comes last.
 */
#include "content/crosspromo/PromoCanvas.h"

#include "engine/render/Texture.h"

#include <algorithm>
#include <cmath>

using engine::Color;
using engine::Vector2;

// Sizes below 1 are raised to 1, so the buffer is never empty. Its length reads w_ and h_, which
// must stay declared before px_.
PromoCanvas::PromoCanvas(int width, int height, Color fill)
    : w_(std::max(1, width)), h_(std::max(1, height)),
      px_(static_cast<std::size_t>(w_) * static_cast<std::size_t>(h_) * 4) {
    for (std::size_t i = 0; i < px_.size(); i += 4) {
        px_[i] = fill.r;
        px_[i + 1] = fill.g;
        px_[i + 2] = fill.b;
        px_[i + 3] = fill.a;
    }
}

void PromoCanvas::Blend(int x, int y, Color c, float k) {
    if (x < 0 || y < 0 || x >= w_ || y >= h_) return;
    const float a = std::clamp(c.a * k, 0.f, 1.f);
    if (a <= 0) return;
    float* p = &px_[static_cast<std::size_t>(y * w_ + x) * 4];
    const float outA = a + p[3] * (1 - a);
    for (int i = 0; i < 3; ++i) {
        const float src = i == 0 ? c.r : i == 1 ? c.g : c.b;
        p[i] = outA > 0 ? (src * a + p[i] * p[3] * (1 - a)) / outA : 0;
    }
    p[3] = outA;
}

void PromoCanvas::VerticalGradient(Color bottom, Color top) {
    for (int y = 0; y < h_; ++y) {
        // A canvas one row high takes the bottom colour instead of dividing by zero.
        const Color c = Color::Lerp(bottom, top, h_ > 1 ? static_cast<float>(y) / (h_ - 1) : 0.f);
        for (int x = 0; x < w_; ++x) Blend(x, y, c, 1);
    }
}

// With inner at -1 the ring's inner factor is at least 1.5 before clamping, so no hole appears.
void PromoCanvas::Disc(Vector2 c, float r, Color color) { Ring(c, -1, r, color); }

void PromoCanvas::Ring(Vector2 c, float inner, float outer, Color color) {
    const int x0 = static_cast<int>(std::floor(c.x - outer - 1)), x1 = static_cast<int>(std::ceil(c.x + outer + 1));
    const int y0 = static_cast<int>(std::floor(c.y - outer - 1)), y1 = static_cast<int>(std::ceil(c.y + outer + 1));
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) {
            const float d = std::hypot(x + 0.5f - c.x, y + 0.5f - c.y);
            // With outer 10, a pixel centre 9.5 away is fully covered on that side, 10 away half
            // and 10.5 away not at all.
            const float k = std::clamp(outer - d + 0.5f, 0.f, 1.f) * std::clamp(d - inner + 0.5f, 0.f, 1.f);
            Blend(x, y, color, k);
        }
}

void PromoCanvas::Glow(Vector2 c, float r, Color color) {
    for (int y = static_cast<int>(c.y - r); y <= static_cast<int>(c.y + r); ++y)
        for (int x = static_cast<int>(c.x - r); x <= static_cast<int>(c.x + r); ++x) {
            const float t = 1 - std::hypot(x + 0.5f - c.x, y + 0.5f - c.y) / r;
            // Squaring makes the falloff soft: halfway out t is 0.5, leaving a quarter of c.a.
            if (t > 0) Blend(x, y, color, t * t);
        }
}

void PromoCanvas::Polygon(std::initializer_list<Vector2> points, Color color) {
    std::vector<Vector2> p(points);
    if (p.size() < 3) return;
    float area = 0;
    for (std::size_t i = 0; i < p.size(); ++i) {
        const Vector2 a = p[i], b = p[(i + 1) % p.size()];
        area += a.x * b.y - b.x * a.y;
    }
    // The area sum is negative for clockwise points; the sign turns inside distances positive for
    // either winding.
    const float sign = area < 0 ? -1.f : 1.f;
    float minX = p[0].x, maxX = p[0].x, minY = p[0].y, maxY = p[0].y;
    for (const Vector2& q : p) {
        minX = std::min(minX, q.x), maxX = std::max(maxX, q.x), minY = std::min(minY, q.y), maxY = std::max(maxY, q.y);
    }
    for (int y = static_cast<int>(minY) - 1; y <= static_cast<int>(maxY) + 1; ++y)
        for (int x = static_cast<int>(minX) - 1; x <= static_cast<int>(maxX) + 1; ++x) {
            float k = 1;
            for (std::size_t i = 0; i < p.size(); ++i) {
                const Vector2 a = p[i], b = p[(i + 1) % p.size()], e = b - a;
                const float len = std::hypot(e.x, e.y);
                // A repeated point gives an edge of no length, which would divide by zero below.
                if (len <= 0) continue;
                // Signed distance of the pixel centre inside this edge.
                const float d = sign * (e.x * (y + 0.5f - a.y) - e.y * (x + 0.5f - a.x)) / len;
                // The edge with the least coverage decides, which holds only for convex outlines.
                k = std::min(k, std::clamp(d + 0.5f, 0.f, 1.f));
            }
            Blend(x, y, color, k);
        }
}

void PromoCanvas::RoundedRect(Vector2 c, Vector2 size, float r, Color color) {
    const Vector2 half = size * 0.5f;
    r = std::min({r, half.x, half.y});
    for (int y = static_cast<int>(c.y - half.y) - 1; y <= static_cast<int>(c.y + half.y) + 1; ++y)
        for (int x = static_cast<int>(c.x - half.x) - 1; x <= static_cast<int>(c.x + half.x) + 1; ++x) {
            // Offsets from the corner circle's centre. For 20 x 10 with r 2, a point on the middle
            // of the right side has qx 2 and qy -3, so outside is 0 and coverage 0.5.
            const float qx = std::abs(x + 0.5f - c.x) - (half.x - r), qy = std::abs(y + 0.5f - c.y) - (half.y - r);
            const float outside =
                std::hypot(std::max(qx, 0.f), std::max(qy, 0.f)) + std::min(std::max(qx, qy), 0.f) - r;
            Blend(x, y, color, std::clamp(0.5f - outside, 0.f, 1.f));
        }
}

void PromoCanvas::CropToCircle() {
    const Vector2 c(w_ * 0.5f, h_ * 0.5f);
    const float r = std::min(w_, h_) * 0.5f;
    for (int y = 0; y < h_; ++y)
        for (int x = 0; x < w_; ++x) {
            const float k = std::clamp(r - std::hypot(x + 0.5f - c.x, y + 0.5f - c.y) + 0.5f, 0.f, 1.f);
            // Only alpha shrinks; the colour needs no change because it is not multiplied by
            // alpha.
            px_[static_cast<std::size_t>(y * w_ + x) * 4 + 3] *= k;
        }
}

std::shared_ptr<engine::Texture> PromoCanvas::ToTexture() const {
    std::vector<std::uint8_t> rgba(px_.size());
    const std::size_t row = static_cast<std::size_t>(w_) * 4;
    // Textures take rows top to bottom; the canvas keeps them bottom to top.
    for (int y = 0; y < h_; ++y)
        for (int x = 0; x < w_ * 4; ++x)
            rgba[static_cast<std::size_t>(h_ - 1 - y) * row + static_cast<std::size_t>(x)] =
                static_cast<std::uint8_t>(std::lround(
                    std::clamp(px_[static_cast<std::size_t>(y) * row + static_cast<std::size_t>(x)], 0.f, 1.f) * 255));
    return engine::Texture::FromPixels(w_, h_, rgba.data());
}
