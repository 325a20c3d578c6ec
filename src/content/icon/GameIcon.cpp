#include "content/icon/GameIcon.h"

#include <algorithm>
#include <cmath>

namespace content {

namespace {

// Premultiplied colour; shapes are painted over each other per sample.
struct Rgba {
    float r = 0, g = 0, b = 0, a = 0;
};

Rgba Solid(float r, float g, float b) { return {r, g, b, 1}; }

void Over(Rgba& dst, Rgba src, float coverage) {
    const float a = src.a * coverage;
    if (a <= 0) return;
    const float k = 1 - a;
    dst = {src.r * a + dst.r * k, src.g * a + dst.g * k, src.b * a + dst.b * k, a + dst.a * k};
}

Rgba Mix(Rgba a, Rgba b, float t) {
    t = std::clamp(t, 0.f, 1.f);
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

bool InRoundedBox(float x, float y, float x0, float y0, float x1, float y1, float radius) {
    if (x < x0 || x > x1 || y < y0 || y > y1) return false;
    const float cx = std::clamp(x, x0 + radius, x1 - radius);
    const float cy = std::clamp(y, y0 + radius, y1 - radius);
    return (x - cx) * (x - cx) + (y - cy) * (y - cy) <= radius * radius;
}

constexpr float Horizon = 0.50f;

// Half the road's width at height y (0 at the horizon, wide at the bottom edge).
float RoadHalfWidth(float y) { return 0.02f + (y - Horizon) / (1 - Horizon) * 0.46f; }

// One sample of the icon at (x, y) in 0..1, y down.
Rgba Sample(float x, float y) {
    Rgba c;
    if (!InRoundedBox(x, y, 0.02f, 0.02f, 0.98f, 0.98f, 0.2f)) return c;

    // Dusk sky above the horizon, a low sun, dark fields below.
    if (y < Horizon) {
        c = Mix(Solid(0.11f, 0.14f, 0.38f), Solid(0.98f, 0.58f, 0.27f), std::pow(y / Horizon, 1.6f));
        const float dx = x - 0.5f, dy = y - Horizon;
        if (dx * dx + dy * dy < 0.17f * 0.17f) Over(c, Solid(1.0f, 0.84f, 0.42f), 1);
    } else {
        c = Mix(Solid(0.16f, 0.30f, 0.22f), Solid(0.09f, 0.18f, 0.13f), (y - Horizon) / (1 - Horizon));
    }

    if (y >= Horizon) {
        const float half = RoadHalfWidth(y);
        const float dx = std::abs(x - 0.5f);
        if (dx <= half) {
            Over(c, Solid(0.22f, 0.24f, 0.28f), 1);
            const float t = (y - Horizon) / (1 - Horizon);
            const float line = 0.004f + 0.022f * t;
            // Edge lines, then centre dashes spaced evenly in depth (1/t), so they shorten far away.
            if (dx >= half - line) Over(c, Solid(0.92f, 0.92f, 0.88f), 1);
            if (t > 0.06f && dx <= line * 0.8f && std::fmod(1.0f / t, 0.9f) < 0.45f)
                Over(c, Solid(1.0f, 0.86f, 0.30f), 1);
        }
    }

    // The player's car from behind: wheels, body, rear window, tail lights.
    const Rgba tyre = Solid(0.06f, 0.06f, 0.07f);
    if (InRoundedBox(x, y, 0.30f, 0.80f, 0.39f, 0.92f, 0.02f) || InRoundedBox(x, y, 0.61f, 0.80f, 0.70f, 0.92f, 0.02f))
        Over(c, tyre, 1);
    if (InRoundedBox(x, y, 0.37f, 0.58f, 0.63f, 0.74f, 0.05f)) Over(c, Solid(0.80f, 0.10f, 0.12f), 1);
    if (InRoundedBox(x, y, 0.41f, 0.61f, 0.59f, 0.69f, 0.025f)) Over(c, Solid(0.12f, 0.16f, 0.24f), 1);
    if (InRoundedBox(x, y, 0.27f, 0.70f, 0.73f, 0.87f, 0.05f)) Over(c, Solid(0.88f, 0.13f, 0.14f), 1);
    if (InRoundedBox(x, y, 0.30f, 0.74f, 0.40f, 0.79f, 0.015f) ||
        InRoundedBox(x, y, 0.60f, 0.74f, 0.70f, 0.79f, 0.015f))
        Over(c, Solid(1.0f, 0.85f, 0.55f), 1);
    if (InRoundedBox(x, y, 0.44f, 0.81f, 0.56f, 0.85f, 0.01f)) Over(c, Solid(0.95f, 0.95f, 0.92f), 1);
    return c;
}

std::uint8_t Byte(float v) { return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.f, 1.f) * 255)); }

} // namespace

std::vector<std::uint8_t> DrawGameIcon(int size) {
    if (size < 1) return {};
    // Small sizes get more samples per pixel: their edges are most of what shows.
    const int n = size <= 64 ? 8 : 4;
    std::vector<std::uint8_t> pixels(static_cast<size_t>(size * size) * 4);
    for (int py = 0; py < size; ++py) {
        for (int px = 0; px < size; ++px) {
            Rgba sum;
            for (int sy = 0; sy < n; ++sy) {
                for (int sx = 0; sx < n; ++sx) {
                    const Rgba s = Sample((px + (sx + 0.5f) / n) / size, (py + (sy + 0.5f) / n) / size);
                    sum = {sum.r + s.r, sum.g + s.g, sum.b + s.b, sum.a + s.a};
                }
            }
            const float inv = 1.0f / (n * n);
            const float a = sum.a * inv;
            std::uint8_t* p = &pixels[static_cast<size_t>(py * size + px) * 4];
            // Back from premultiplied: PNG files and SDL surfaces take straight alpha.
            p[0] = Byte(a > 0 ? sum.r * inv / a : 0);
            p[1] = Byte(a > 0 ? sum.g * inv / a : 0);
            p[2] = Byte(a > 0 ? sum.b * inv / a : 0);
            p[3] = Byte(a);
        }
    }
    return pixels;
}

} // namespace content
