#pragma once
#include "engine/core/Math.h"

#include <initializer_list>

namespace engine {
class MeshBuilder;
}

// Flat shapes for screens, added to a MeshBuilder in the x/y plane at depth z (world units, y up).
// Icons are drawn from these rather than from pictures, so they stay crisp at any size.
namespace engine::gui {

void AddRoundedRect(MeshBuilder& b, Vector2 center, Vector2 size, float radius, const Color& color, float z = 0);
// The outline band of a rounded rect, `thickness` wide inside its edge.
void AddRoundedFrame(MeshBuilder& b, Vector2 center, Vector2 size, float radius, float thickness, const Color& color,
                     float z = 0);
void AddDisc(MeshBuilder& b, Vector2 center, float radius, const Color& color, float z = 0, int segments = 32);
// Part of a ring from startDeg sweeping sweepDeg anticlockwise (0 degrees points right).
void AddRing(MeshBuilder& b, Vector2 center, float innerRadius, float outerRadius, const Color& color, float z = 0,
             float startDeg = 0, float sweepDeg = 360, int segments = 32);
// A convex polygon given in order around its edge.
void AddPolygon(MeshBuilder& b, std::initializer_list<Vector2> points, const Color& color, float z = 0);
void AddRect(MeshBuilder& b, Vector2 center, Vector2 size, const Color& color, float z = 0);

// Icons, each fitting a box of `size` around `center`.
// A bold arrow pointing right (dir = 1) or left (dir = -1).
void AddArrowIcon(MeshBuilder& b, Vector2 center, float size, float dir, const Color& color, float z = 0);
// A chevron ">" (dir = 1) or "<" (dir = -1) of stroke `thickness`.
void AddChevron(MeshBuilder& b, Vector2 center, float size, float thickness, float dir, const Color& color,
                float z = 0);
void AddPlusIcon(MeshBuilder& b, Vector2 center, float size, const Color& color, float z = 0);

} // namespace engine::gui
