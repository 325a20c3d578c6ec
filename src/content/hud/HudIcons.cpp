/*
 * Appends the race panels' icons to a caller's MeshBuilder as flat shapes, with no state kept
 * between calls. Offsets and line widths are fractions of s, so an icon grows in proportion, while
 * the pedal works from a width and a height. Details that overlap a body take a slightly smaller
 * z, which is nearer the GUI camera.
 */
#include "content/hud/HudIcons.h"

#include "engine/gui/GuiShapes.h"
#include "engine/render/MeshBuilder.h"

#include <algorithm>
#include <cmath>

namespace hudicons {

using namespace engine::gui;

void AddPauseIcon(MeshBuilder& b, Vector2 c, float s, const Color& color, float z) {
    // The bars span 0.08 s to 0.32 s either side of c.x, which leaves a gap of 0.16 s.
    AddRoundedRect(b, {c.x - 0.2f * s, c.y}, {0.24f * s, 0.8f * s}, 0.05f * s, color, z);
    AddRoundedRect(b, {c.x + 0.2f * s, c.y}, {0.24f * s, 0.8f * s}, 0.05f * s, color, z);
}

void AddViewSwitchIcon(MeshBuilder& b, Vector2 c, float s, const Color& color, const Color& arrow, float z) {
    // Body with its lens hood pointing right, and the two film reels on top.
    const Vector2 body(c.x - 0.12f * s, c.y - 0.02f * s);
    AddRoundedRect(b, body, {0.56f * s, 0.36f * s}, 0.06f * s, color, z);
    AddPolygon(b,
               {{body.x + 0.26f * s, body.y - 0.06f * s},
                {body.x + 0.5f * s, body.y - 0.18f * s},
                {body.x + 0.5f * s, body.y + 0.18f * s},
                {body.x + 0.26f * s, body.y + 0.06f * s}},
               color, z);
    for (float dx : {-0.15f, 0.12f}) {
        AddDisc(b, {body.x + dx * s, body.y + 0.32f * s}, 0.14f * s, color, z, 20);
        AddDisc(b, {body.x + dx * s, body.y + 0.32f * s}, 0.045f * s, arrow, z - 0.001f, 12);
    }
    // A round arrow under it, turning clockwise: the next view.
    const Vector2 ring(c.x, c.y - 0.02f * s);
    const float r = 0.46f * s, w = 0.045f * s;
    AddRing(b, ring, r - w, r + w, arrow, z - 0.002f, 200, 140, 20);
    const float a = 200.f * engine::math::Deg2Rad;
    // u points from the ring's centre to its 200 degree end and t is the clockwise tangent there,
    // so the arrowhead's tip lies ahead of the arc.
    const Vector2 u(std::cos(a), std::sin(a)), t(std::sin(a), -std::cos(a));
    AddPolygon(b, {ring + u * (r + w * 2.8f), ring + u * r + t * (w * 3.2f), ring + u * (r - w * 2.8f)}, arrow,
               z - 0.002f);
}

void AddHornIcon(MeshBuilder& b, Vector2 c, float s, const Color& color, float z) {
    // An old bulb horn seen from the side: rubber bulb, a short tube, and the bell flaring to the right.
    const float x0 = c.x - 0.5f * s;
    AddDisc(b, {x0 + 0.15f * s, c.y}, 0.15f * s, color, z, 20);
    AddRect(b, {x0 + 0.38f * s, c.y}, {0.34f * s, 0.09f * s}, color, z);
    AddPolygon(b,
               {{x0 + 0.52f * s, c.y - 0.05f * s},
                {x0 + 0.86f * s, c.y - 0.3f * s},
                {x0 + 0.86f * s, c.y + 0.3f * s},
                {x0 + 0.52f * s, c.y + 0.05f * s}},
               color, z);
    AddRoundedRect(b, {x0 + 0.88f * s, c.y}, {0.07f * s, 0.66f * s}, 0.03f * s, color, z);
    // Three short blasts.
    for (int i = -1; i <= 1; ++i) {
        const float a = i * 32.f * engine::math::Deg2Rad;
        const Vector2 d(std::cos(a), std::sin(a));
        const Vector2 from(x0 + 0.9f * s, c.y);
        // n is d turned by 90 degrees and gives each ray its width of 0.07 s; the middle ray ends
        // 0.76 s right of c.x, so a caller centring the icon has to shift it left.
        const Vector2 n(-d.y, d.x);
        AddPolygon(b,
                   {from + d * 0.14f * s + n * 0.035f * s, from + d * 0.14f * s - n * 0.035f * s,
                    from + d * 0.36f * s - n * 0.035f * s, from + d * 0.36f * s + n * 0.035f * s},
                   color, z);
    }
}

void AddPedal(MeshBuilder& b, Vector2 c, Vector2 size, const Color& plate, const Color& groove, float z) {
    AddRoundedRect(b, c, size, 0.18f * std::min(size.x, size.y), plate, z);
    // At least three grooves keep the divisor grooves - 1 above zero; a plate 2.0 high gets
    // int(6.25) = 6, spaced 1.24 / 5 = 0.248 apart.
    const int grooves = std::max(3, static_cast<int>(size.y / 0.32f));
    const float span = size.y * 0.62f;
    for (int i = 0; i < grooves; ++i) {
        const float y = c.y - span * 0.5f + span * i / (grooves - 1);
        AddRoundedRect(b, {c.x, y}, {size.x * 0.62f, 0.07f * std::min(size.x, 1.6f)}, 0.03f, groove, z - 0.001f);
    }
}

} // namespace hudicons
