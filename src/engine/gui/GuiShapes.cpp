#include "engine/gui/GuiShapes.h"

#include "engine/render/MeshBuilder.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace engine::gui {

namespace {

constexpr int kCornerSegments = 6;

Vector3 P(Vector2 p, float z) { return {p.x, p.y, z}; }

// Outline of a rounded rect, anticlockwise from the right edge; always the same number of points.
void RoundedOutline(std::vector<Vector2>& out, Vector2 c, Vector2 size, float r) {
    out.clear();
    const Vector2 half = size * 0.5f;
    r = std::clamp(r, 0.f, std::min(half.x, half.y));
    const Vector2 corners[4] = {{half.x - r, half.y - r},
                                {-half.x + r, half.y - r},
                                {-half.x + r, -half.y + r},
                                {half.x - r, -half.y + r}};
    for (int k = 0; k < 4; ++k) {
        for (int i = 0; i <= kCornerSegments; ++i) {
            const float a = (k * 90.f + 90.f * i / kCornerSegments) * math::Deg2Rad;
            out.push_back(c + corners[k] + Vector2(std::cos(a), std::sin(a)) * r);
        }
    }
}

// A convex outline filled by a zigzag across it rather than a fan from one corner: the triangles stay
// wide, and a software rasteriser shades each block of pixels about once instead of once per sliver.
// Each triangle takes its corners in outline order, so all wind like the outline.
template <class Points> void FillConvex(MeshBuilder& b, const Points& p, size_t n, const Color& color, float z) {
    if (n < 3) return;
    size_t lo = 0, hi = n - 1;
    for (bool fromLow = true; hi - lo >= 2; fromLow = !fromLow) {
        if (fromLow) {
            b.AddTriangle(P(p[lo], z), P(p[lo + 1], z), P(p[hi], z), color);
            ++lo;
        } else {
            b.AddTriangle(P(p[lo], z), P(p[hi - 1], z), P(p[hi], z), color);
            --hi;
        }
    }
}

} // namespace

void AddRoundedRect(MeshBuilder& b, Vector2 center, Vector2 size, float radius, const Color& color, float z) {
    // A cross of two rectangles and a small fan in each corner. A fan from the centre would give the
    // same outline, but its long thin slivers make a software rasteriser shade the middle of the
    // panel once per sliver.
    const Vector2 half = size * 0.5f;
    const float r = std::clamp(radius, 0.f, std::min(half.x, half.y));
    if (half.x <= 0 || half.y <= 0) return;
    AddRect(b, center, {size.x, size.y - 2 * r}, color, z);
    if (r <= 0) return;
    AddRect(b, {center.x, center.y + half.y - r * 0.5f}, {size.x - 2 * r, r}, color, z);
    AddRect(b, {center.x, center.y - half.y + r * 0.5f}, {size.x - 2 * r, r}, color, z);
    const Vector2 corners[4] = {{half.x - r, half.y - r},
                                {-half.x + r, half.y - r},
                                {-half.x + r, -half.y + r},
                                {half.x - r, -half.y + r}};
    for (int k = 0; k < 4; ++k) {
        const Vector2 c = center + corners[k];
        for (int i = 0; i < kCornerSegments; ++i) {
            const float a0 = (k * 90.f + 90.f * i / kCornerSegments) * math::Deg2Rad;
            const float a1 = (k * 90.f + 90.f * (i + 1) / kCornerSegments) * math::Deg2Rad;
            b.AddTriangle(P(c, z), P(c + Vector2(std::cos(a0), std::sin(a0)) * r, z),
                          P(c + Vector2(std::cos(a1), std::sin(a1)) * r, z), color);
        }
    }
}

void AddRoundedFrame(MeshBuilder& b, Vector2 center, Vector2 size, float radius, float thickness, const Color& color,
                     float z) {
    std::vector<Vector2> outer, inner;
    RoundedOutline(outer, center, size, radius);
    RoundedOutline(inner, center, size - Vector2(2 * thickness), std::max(0.f, radius - thickness));
    for (size_t i = 0; i < outer.size(); ++i) {
        const size_t j = (i + 1) % outer.size();
        b.AddTriangle(P(outer[i], z), P(outer[j], z), P(inner[j], z), color);
        b.AddTriangle(P(outer[i], z), P(inner[j], z), P(inner[i], z), color);
    }
}

void AddDisc(MeshBuilder& b, Vector2 center, float radius, const Color& color, float z, int segments) {
    std::vector<Vector2> pts;
    for (int i = 0; i < segments; ++i) {
        const float a = 2 * 3.14159265f * i / segments;
        pts.push_back(center + radius * Vector2(std::cos(a), std::sin(a)));
    }
    FillConvex(b, pts, pts.size(), color, z);
}

void AddRing(MeshBuilder& b, Vector2 center, float innerRadius, float outerRadius, const Color& color, float z,
             float startDeg, float sweepDeg, int segments) {
    for (int i = 0; i < segments; ++i) {
        const float a0 = (startDeg + sweepDeg * i / segments) * math::Deg2Rad;
        const float a1 = (startDeg + sweepDeg * (i + 1) / segments) * math::Deg2Rad;
        const Vector2 d0(std::cos(a0), std::sin(a0)), d1(std::cos(a1), std::sin(a1));
        b.AddTriangle(P(center + d0 * innerRadius, z), P(center + d0 * outerRadius, z), P(center + d1 * outerRadius, z),
                      color);
        b.AddTriangle(P(center + d0 * innerRadius, z), P(center + d1 * outerRadius, z), P(center + d1 * innerRadius, z),
                      color);
    }
}

void AddPolygon(MeshBuilder& b, std::initializer_list<Vector2> points, const Color& color, float z) {
    FillConvex(b, points.begin(), points.size(), color, z);
}

void AddRect(MeshBuilder& b, Vector2 c, Vector2 size, const Color& color, float z) {
    const Vector2 h = size * 0.5f;
    AddPolygon(b, {{c.x - h.x, c.y - h.y}, {c.x + h.x, c.y - h.y}, {c.x + h.x, c.y + h.y}, {c.x - h.x, c.y + h.y}},
               color, z);
}

void AddArrowIcon(MeshBuilder& b, Vector2 c, float s, float dir, const Color& color, float z) {
    // Head: a wide triangle; stem: a bar behind it.
    const float head = 0.5f * s, tip = 0.5f * s;
    AddPolygon(b,
               {{c.x + dir * tip, c.y},
                {c.x + dir * (tip - head), c.y + 0.46f * s},
                {c.x + dir * (tip - head), c.y - 0.46f * s}},
               color, z);
    const float stemStart = c.x - dir * 0.5f * s, stemEnd = c.x + dir * (tip - head + 0.02f * s);
    AddRect(b, {(stemStart + stemEnd) * 0.5f, c.y}, {std::fabs(stemEnd - stemStart), 0.34f * s}, color, z);
}

void AddChevron(MeshBuilder& b, Vector2 c, float s, float t, float dir, const Color& color, float z) {
    const float h = 0.5f * s, w = 0.3f * s;
    // Two slanted strokes meeting at the tip.
    AddPolygon(b,
               {{c.x - dir * w, c.y + h},
                {c.x - dir * w + dir * t, c.y + h},
                {c.x + dir * w + dir * t * 0.5f, c.y},
                {c.x + dir * w - dir * t * 0.5f, c.y}},
               color, z);
    AddPolygon(b,
               {{c.x + dir * w - dir * t * 0.5f, c.y},
                {c.x + dir * w + dir * t * 0.5f, c.y},
                {c.x - dir * w + dir * t, c.y - h},
                {c.x - dir * w, c.y - h}},
               color, z);
}

void AddPlusIcon(MeshBuilder& b, Vector2 c, float s, const Color& color, float z) {
    AddRect(b, c, {0.3f * s, s}, color, z);
    AddRect(b, c, {s, 0.3f * s}, color, z);
}

} // namespace engine::gui
