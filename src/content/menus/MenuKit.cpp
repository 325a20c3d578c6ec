/*
 * Supplies the parts that menu screens are assembled from: the GUI camera and its layer, a drawn
 * backdrop, a screen root with its layout, and buttons, titles and a focus glow. A screen makes
 * the camera first, which also prepares the layer, then the root, and passes the root's layout on
 * to the other builders. Pictures are flat shapes collected in a MeshBuilder. Within one mesh a
 * smaller z is nearer to the camera; between meshes the sorting orders leave gaps, so that icons
 * and labels fit above the plates.
 */
#include "content/menus/MenuKit.h"

#include "content/hud/HudStyle.h"
#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/gui/GuiShapes.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "menus/ButtonEffect.h"
#include "menus/GuiSafeArea.h"

#include <algorithm>
#include <string>

namespace menukit {

using namespace hudstyle;
namespace gui = engine::gui;
using engine::MeshBuilder;
using engine::Vector3;

namespace {
// The sky blends from kSkyLow at the horizon to kSkyTop above. The camera's background colour is
// kSkyTop too, so an area the backdrop does not cover matches the upper sky.
const Color kSkyTop = Color::Rgb(10, 14, 30);
const Color kSkyLow = Color::Rgb(38, 30, 62);
const Color kHorizon = Color::Rgb(255, 120, 60);
const Color kAsphalt = Color::Rgb(20, 22, 30);
} // namespace

void PrepareGuiLayer() {
    engine::Layers::SetName(kGuiLayer, kGuiLayerName);
    // Covers all 32 layers, the GUI layer itself included, so buttons collide neither with each
    // other nor with bodies of the game. Setting the same flags again changes nothing, so this can
    // run for each new scene.
    for (int layer = 0; layer < 32; ++layer) engine::Physics::IgnoreLayerCollision(kGuiLayer, layer, true);
}

engine::Camera* BuildMenuCamera(bool clear) {
    PrepareGuiLayer();
    GameObject* go = GameObject::Create("GUI Camera");
    go->setLayer(kGuiLayer);
    // From z -10, with the clip planes below, the camera sees z -9.7 to 20. Popups at -3 and the
    // backdrop at 8 both fall inside.
    go->transform().setPosition({0, 0, -10});
    auto* cam = go->AddComponent<engine::Camera>();
    cam->orthographic = true;
    cam->orthographicSize = kOrthoSize;
    cam->nearClipPlane = 0.3f;
    cam->farClipPlane = 30;
    cam->depth = kGuiCameraDepth;
    // Clearing depth alone keeps the picture of a camera drawn earlier; the garage uses this to
    // lay its GUI over the showroom.
    cam->clearFlags = clear ? engine::CameraClearFlags::SolidColor : engine::CameraClearFlags::Depth;
    cam->backgroundColor = kSkyTop;
    cam->cullingMask = engine::Layers::Mask(kGuiLayer);
    go->AddComponent<GuiSafeArea>(); // out from under a banner ad
    return cam;
}

GameObject* BuildBackdrop(float z) {
    const gui::Layout l = hudstyle::ScreenLayout();
    // One unit more than the visible half size, so the picture runs past the screen's edges.
    const float w = l.halfW + 1, h = l.halfH + 1;
    MeshBuilder b;
    // Sky: bands from deep blue down to a warm dusk over the horizon.
    const float horizon = -1.2f;
    const int bands = 10;
    for (int i = 0; i < bands; ++i) {
        // Each band takes a tenth of the height above the horizon: with h at 6 the span is 7.2 and
        // a band 0.72. The extra 0.01 in the rectangle's height overlaps the neighbours so that no
        // seam shows. t falls from 1 to 0.1, and squaring it brings the dark blue in early: at i =
        // 5 the blend is already down to 0.25.
        const float y0 = horizon + (h - horizon) * i / bands, y1 = horizon + (h - horizon) * (i + 1) / bands;
        const float t = 1.f - static_cast<float>(i) / bands;
        Color c = Color::Lerp(kSkyTop, kSkyLow, t * t);
        gui::AddRect(b, {0, (y0 + y1) / 2}, {w * 2, y1 - y0 + 0.01f}, c, 0.02f);
    }
    gui::AddRect(b, {0, horizon + 0.12f}, {w * 2, 0.24f}, Color(kHorizon.r, kHorizon.g, kHorizon.b, 0.55f), 0.01f);
    // Far skyline.
    for (int i = 0; i < 28; ++i) {
        const float x = -w + (2 * w) * i / 28.f;
        // A fixed pattern, the same on each build: (i * 37) % 11 starts 0, 4, 8, 1, which gives
        // heights 0.3, 0.66, 1.02 and 0.39. The result stays between 0.3 and 1.2.
        const float height = 0.3f + 0.9f * static_cast<float>((i * 37) % 11) / 10.f;
        gui::AddRect(b, {x, horizon + height / 2}, {0.55f, height}, Color::Rgb(22, 20, 42), 0.015f);
    }
    // Ground and a road narrowing to the horizon.
    gui::AddRect(b, {0, (horizon - h) / 2}, {w * 2, h + horizon}, Color::Rgb(14, 16, 24), 0.02f);
    // Half the road's width grows from 0.25 at the horizon to 7.5 at the bottom. The two edge
    // lines share its outer corners and widen inwards from 0.05 to 0.6, so the three shapes must
    // be changed together.
    gui::AddPolygon(b, {{-0.25f, horizon}, {0.25f, horizon}, {7.5f, -h}, {-7.5f, -h}}, kAsphalt, 0.01f);
    gui::AddPolygon(b, {{-0.25f, horizon}, {-0.2f, horizon}, {-6.9f, -h}, {-7.5f, -h}}, Color(1, 0.7f, 0.13f, 0.7f),
                    0.005f);
    gui::AddPolygon(b, {{0.2f, horizon}, {0.25f, horizon}, {7.5f, -h}, {6.9f, -h}}, Color(1, 0.7f, 0.13f, 0.7f),
                    0.005f);
    for (int i = 0; i < 6; ++i) {
        // Lane dashes, longer as they come closer.
        const float t0 = 0.08f + 0.16f * i, t1 = t0 + 0.07f;
        // Squaring t imitates perspective: the first dash covers 0.0064 to 0.0225 of the way down,
        // the last 0.7744 to 0.9025, about eight times as long. The half widths grow with the same
        // square.
        const float y0 = horizon + (-h - horizon) * t0 * t0, y1 = horizon + (-h - horizon) * t1 * t1;
        const float w0 = 0.01f + 0.08f * t0 * t0 * 4, w1 = 0.01f + 0.08f * t1 * t1 * 4;
        gui::AddPolygon(b, {{-w0, y0}, {w0, y0}, {w1, y1}, {-w1, y1}}, Color(1, 1, 1, 0.55f), 0.004f);
    }
    GameObject* go = GameObject::Create("Backdrop");
    go->setLayer(kGuiLayer);
    go->transform().setPosition({0, 0, z});
    gui::AddMesh(go, b, 0);
    return go;
}

GameObject* ScreenRoot(std::string_view name, gui::Layout& layout) {
    // The layout goes back through the parameter, while the root's own transform is left as
    // created. Fitting to the screen is therefore up to what callers place with that layout.
    layout = hudstyle::ScreenLayout();
    GameObject* root = GameObject::Create(std::string(name));
    root->setLayer(kGuiLayer);
    return root;
}

GameObject* Art(engine::Transform* parent, std::string_view name, const MeshBuilder& b, int sortingOrder) {
    GameObject* go = gui::MeshChild(parent, name, b, sortingOrder);
    go->setLayer(kGuiLayer);
    return go;
}

GameObject* Button(engine::Transform* parent, const gui::Layout& l, std::string_view name, std::string_view label,
                   Vector2 pos, Vector2 size, Style style, float z, int order) {
    GameObject* go = GameObject::Create(std::string(name), parent);
    go->setLayer(kGuiLayer);
    l.Place(go, pos.x, pos.y, z);
    // Exactly as wide and high as the plate, so the shadow drawn below a primary button does not
    // react to touch.
    go->AddComponent<engine::BoxCollider>()->setSize({size.x, size.y, kButtonDepth});

    MeshBuilder b;
    // Corners follow the shorter side: a 4.4 by 1.25 button gets a radius of 0.275.
    const float r = std::min(size.x, size.y) * 0.22f;
    switch (style) {
    case Style::Primary:
        gui::AddRoundedRect(b, {0, -0.06f}, size, r, Color(0, 0, 0, 0.45f), 0.01f);
        gui::AddRoundedRect(b, {0, 0}, size, r, kAccent);
        gui::AddRoundedRect(b, {0, size.y * 0.22f}, {size.x - 0.16f, size.y * 0.42f}, r * 0.7f, Color(1, 1, 1, 0.16f),
                            -0.002f);
        break;
    case Style::Card:
        gui::AddRoundedRect(b, {0, 0}, size, r * 0.6f, Color(0.05f, 0.07f, 0.12f, 0.82f));
        gui::AddRoundedFrame(b, {0, 0}, size, r * 0.6f, 0.05f, Color(1, 1, 1, 0.16f), -0.001f);
        // The strip is shorter than the card by 1.2 r, twice the card's corner radius of 0.6 r, so
        // it ends where the corners begin to curve.
        gui::AddRect(b, {0, -size.y / 2 + 0.06f}, {size.x - r * 1.2f, 0.07f}, kAccent, -0.002f);
        break;
    case Style::Plain:
        gui::AddRoundedRect(b, {0, 0}, size, r, Color(0.05f, 0.07f, 0.12f, 0.78f));
        gui::AddRoundedFrame(b, {0, 0}, size, r, 0.05f, Color(kAccentCool.r, kAccentCool.g, kAccentCool.b, 0.55f),
                             -0.001f);
        break;
    }
    Art(&go->transform(), "plate", b, order);
    // An empty label creates no text object. Callers that add their own icon or text need a
    // sorting order above `order` to be seen on the plate.
    if (!label.empty()) {
        const bool primary = style == Style::Primary;
        // Text grows with the button up to 0.62: a height of 1.25 gives 0.525, while a card 5 high
        // would give 1.0 and is capped. A card's label sits above the centre, which leaves the
        // middle free for a picture.
        const float em = std::min(size.y * (style == Style::Card ? 0.2f : 0.42f), 0.62f);
        const float y = style == Style::Card ? size.y * 0.34f : 0.f;
        engine::TextMesh* t = gui::Text(&go->transform(), "label", label, em, primary ? Color::Rgb(24, 18, 8) : kText,
                                        engine::TextAnchor::MiddleCenter, {0, y}, order + 4);
        t->gameObject().setLayer(kGuiLayer);
    }
    go->AddComponent<ButtonEffect>();
    return go;
}

GameObject* BackButton(engine::Transform* parent, const gui::Layout& l, float z) {
    GameObject* go = GameObject::Create("btn_back", parent);
    go->setLayer(kGuiLayer);
    l.Place(go, l.Left(0.95f), l.halfH - 0.95f, z);
    // A square of 1.3 round a disc 1.24 across, so a touch just beside the disc still counts.
    go->AddComponent<engine::BoxCollider>()->setSize({1.3f, 1.3f, kButtonDepth});
    MeshBuilder b;
    gui::AddDisc(b, {0, 0}, 0.62f, Color(0.05f, 0.07f, 0.12f, 0.8f), 0, 40);
    gui::AddRing(b, {0, 0}, 0.56f, 0.62f, Color(kAccentCool.r, kAccentCool.g, kAccentCool.b, 0.7f), -0.001f, 0, 360,
                 40);
    gui::AddChevron(b, {-0.04f, 0}, 0.5f, 0.12f, -1, kText, -0.002f);
    Art(&go->transform(), "plate", b, 10);
    go->AddComponent<ButtonEffect>();
    return go;
}

GameObject* Highlight(float z) {
    MeshBuilder b;
    // One unit square, so a scale equal to a button's size makes it fit. The z offset is part of
    // the mesh, and sorting order 9 keeps the glow under the button plates at 10.
    gui::AddRoundedRect(b, {0, 0}, {1, 1}, 0.18f, Color(kAccentCool.r, kAccentCool.g, kAccentCool.b, 0.55f), z);
    GameObject* go = GameObject::Create("Highlight");
    go->setLayer(kGuiLayer);
    gui::AddMesh(go, b, 9);
    go->SetActive(false);
    return go;
}

void Title(engine::Transform* parent, const gui::Layout& l, std::string_view text, std::string_view caption) {
    GameObject* group = GameObject::Create("title", parent);
    group->setLayer(kGuiLayer);
    l.Place(group, 0, l.halfH - 0.95f);
    gui::ShadowedText(&group->transform(), "text", text, 0.72f, kText, engine::TextAnchor::MiddleCenter, {0, 0}, 20);
    if (!caption.empty())
        gui::Text(&group->transform(), "caption", caption, 0.3f, kCaption, engine::TextAnchor::MiddleCenter,
                  {0, -0.62f}, 20, false);
    // Runs once the texts exist, since they are made without going through Art, which would set
    // the layer.
    group->SetLayerRecursively(kGuiLayer);
}

} // namespace menukit
