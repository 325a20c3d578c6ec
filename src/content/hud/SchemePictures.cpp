#include "content/hud/SchemePictures.h"

#include "content/hud/HudIcons.h"
#include "content/hud/HudStyle.h"
#include "engine/gui/GuiShapes.h"
#include "engine/render/MeshBuilder.h"

#include <cmath>

using engine::Color;
using engine::MeshBuilder;
using engine::Vector2;
using namespace hudstyle;
namespace gui = engine::gui;

namespace schemepictures {

namespace {

const Color kPhone = Color::Rgb(40, 46, 60);
const Color kScreen = Color::Rgb(20, 24, 34);

Color Alpha(const Color& c, float a) { return Color(c.r, c.g, c.b, a); }

} // namespace

void AddTurnedRect(MeshBuilder& b, Vector2 c, Vector2 size, float deg, const Color& color, float z) {
    // Corners in order round the edge.
    const float a = glm::radians(deg), cs = std::cos(a), sn = std::sin(a);
    auto P = [&](float x, float y) { return Vector2(c.x + x * cs - y * sn, c.y + x * sn + y * cs); };
    const float w = size.x / 2, h = size.y / 2;
    gui::AddPolygon(b, {P(-w, -h), P(w, -h), P(w, h), P(-w, h)}, color, z);
}

namespace {

// A phone on its side, the screen inside it, as every scheme picture starts.
void AddPhone(MeshBuilder& b, Vector2 c, float deg) {
    AddTurnedRect(b, c, {2.5f, 1.35f}, deg, kPhone, 0.01f);
    AddTurnedRect(b, c, {2.2f, 1.1f}, deg, kScreen, 0.008f);
}

// Scheme 1: tilt to steer; the left half brakes and the right half accelerates.
void AddTiltPicture(MeshBuilder& b) {
    AddPhone(b, {0, 0}, -12);
    AddTurnedRect(b, {-0.53f, -0.11f}, {1.02f, 1.02f}, -12, Alpha(kBrake, 0.35f), 0.006f);
    AddTurnedRect(b, {0.53f, 0.11f}, {1.02f, 1.02f}, -12, Alpha(kGas, 0.35f), 0.006f);
    // Curved arrows round the phone: the tilt.
    gui::AddRing(b, {0, 0}, 1.45f, 1.57f, kAccentCool, 0.005f, 140, 45, 16);
    gui::AddRing(b, {0, 0}, 1.45f, 1.57f, kAccentCool, 0.005f, 320, 45, 16);
    gui::AddPolygon(b, {{-1.34f, 0.69f}, {-1.05f, 1.18f}, {-1.58f, 1.18f}}, kAccentCool, 0.004f);
    gui::AddPolygon(b, {{1.34f, -0.69f}, {1.58f, -1.18f}, {1.05f, -1.18f}}, kAccentCool, 0.004f);
}

// Scheme 2: steering buttons on the left, brake and gas pedals on the right.
void AddButtonsPicture(MeshBuilder& b) {
    AddPhone(b, {0, 0}, 0);
    gui::AddArrowIcon(b, {-0.72f, -0.12f}, 0.5f, -1, kAccentCool, 0.006f);
    gui::AddArrowIcon(b, {-0.18f, -0.12f}, 0.5f, 1, kAccentCool, 0.006f);
    hudicons::AddPedal(b, {0.42f, -0.05f}, {0.3f, 0.66f}, kBrake, Color(0, 0, 0, 0.3f), 0.006f);
    hudicons::AddPedal(b, {0.8f, -0.05f}, {0.3f, 0.82f}, kGas, Color(0, 0, 0, 0.3f), 0.006f);
}

// Scheme 3: touch either half to steer; the car accelerates by itself.
void AddTouchPicture(MeshBuilder& b) {
    AddPhone(b, {0, 0}, 0);
    gui::AddRect(b, {-0.53f, 0}, {1.02f, 1.02f}, Alpha(kAccentCool, 0.3f), 0.006f);
    gui::AddRect(b, {0.53f, 0}, {1.02f, 1.02f}, Alpha(kAccentCool, 0.3f), 0.006f);
    gui::AddChevron(b, {-0.55f, 0.05f}, 0.42f, 0.1f, -1, kText, 0.005f);
    gui::AddChevron(b, {0.55f, 0.05f}, 0.42f, 0.1f, 1, kText, 0.005f);
    // A finger on the right half.
    gui::AddDisc(b, {0.75f, -0.3f}, 0.13f, Alpha(kText, 0.85f), 0.004f, 18);
    gui::AddRing(b, {0.75f, -0.3f}, 0.18f, 0.22f, Alpha(kText, 0.4f), 0.004f, 0, 360, 20);
}

} // namespace

void AddPicture(MeshBuilder& b, int scheme) {
    if (scheme == 0)
        AddTiltPicture(b);
    else if (scheme == 1)
        AddButtonsPicture(b);
    else
        AddTouchPicture(b);
}

void AddTickedDisc(MeshBuilder& b, Vector2 c, float r, float z) {
    const float k = r / 0.24f; // the tick was drawn for a disc of 0.24
    gui::AddDisc(b, c, r, kAccent, z, 24);
    const Color ink = Color::Rgb(24, 18, 8);
    gui::AddPolygon(b,
                    {{c.x - 0.13f * k, c.y + 0.01f * k},
                     {c.x - 0.07f * k, c.y - 0.05f * k},
                     {c.x - 0.02f * k, c.y - 0.13f * k},
                     {c.x - 0.08f * k, c.y - 0.07f * k}},
                    ink, z - 0.001f);
    AddTurnedRect(b, {c.x + 0.03f * k, c.y - 0.01f * k}, {0.26f * k, 0.06f * k}, 55, ink, z - 0.001f);
    AddTurnedRect(b, {c.x - 0.08f * k, c.y - 0.06f * k}, {0.13f * k, 0.06f * k}, -45, ink, z - 0.001f);
}

} // namespace schemepictures
