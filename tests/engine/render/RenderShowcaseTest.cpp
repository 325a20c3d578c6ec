// A small lit low-poly scene with fog: road, trees, a car, lamps with glows, a GUI overlay with text.
// Checks the picture's broad layout; set TARNWAY_RENDER_SHOWCASE=/path.png to keep the picture.
#include "RenderTestSupport.h"

#include "engine/core/Layers.h"
#include "engine/render/LensFlare.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextMesh.h"
#include "engine/render/Texture.h"

#include <SDL.h>

#include <cstdlib>

using namespace engine;
using rendertest::Picture;
using rendertest::RenderTest;
using rendertest::Rgb;

namespace {

// A cylinder trunk with two overlapping cones above it, each part lifted by its own matrix so that
// the tree stands at its local origin. The showcase appends this mesh to its segment meshes with a
// further matrix, so scaling a tree keeps its foot on the ground.
std::shared_ptr<Mesh> Tree() {
    MeshBuilder b;
    b.AddCylinder(MeshBuilder::TRS({0, 0.6f, 0}), 0.15f, 1.2f, 6, Color::Rgb(110, 72, 40));
    b.AddCone(MeshBuilder::TRS({0, 1.9f, 0}), 0.9f, 1.8f, 7, Color::Rgb(46, 125, 50));
    b.AddCone(MeshBuilder::TRS({0, 2.8f, 0}), 0.65f, 1.3f, 7, Color::Rgb(67, 160, 71));
    return b.Build("tree");
}

std::shared_ptr<Mesh> Car() {
    MeshBuilder b;
    b.AddBox(MeshBuilder::TRS({0, 0.45f, 0}), {1.8f, 0.5f, 4}, Color::White(), 0);
    b.AddBox(MeshBuilder::TRS({0, 0.9f, -0.2f}), {1.5f, 0.45f, 2}, Color::White(), 0);
    // Half a turn about y makes the wedge face the other way. The cabin box ends at z = -0.2 + 1 =
    // 0.8, and the wedge, centred at 1.05 and 0.5 long, begins there.
    b.AddWedge(MeshBuilder::TRS({0, 0.9f, 1.05f}, math::Euler(0, 180, 0)), {1.5f, 0.45f, 0.5f}, Color::White(), 0);
    // A quarter turn about z lays each cylinder's axis along x, and the centre height equals the
    // radius, 0.35, so the wheels touch y = 0. The last argument is 1 here and 0 for the body
    // parts; it has to match the order of the materials given to the renderer, paint first and
    // tyres second.
    for (float x : {-0.85f, 0.85f})
        for (float z : {-1.3f, 1.3f})
            b.AddCylinder(MeshBuilder::TRS({x, 0.35f, z}, math::Euler(0, 0, 90)), 0.35f, 0.3f, 10,
                          Color::Rgb(30, 30, 30), true, 1);
    return b.Build("car");
}

} // namespace

class RenderShowcase : public RenderTest {};

TEST_F(RenderShowcase, FoggyRoadAtDusk) {
    const Color fog = Color::Rgb(170, 190, 215);
    // These settings are static and outlive the engine; the fixture resets them before and after
    // each test.
    RenderSettings::fog = true;
    RenderSettings::fogColor = fog;
    RenderSettings::fogMode = FogMode::Linear;
    RenderSettings::fogStartDistance = 15;
    RenderSettings::fogEndDistance = 90;
    RenderSettings::ambientLight = Color(0.35f, 0.38f, 0.45f, 1);

    // The background is the fog colour, so fully fogged ground merges with the sky. The ground
    // ends at z = 90, 98 units from this camera and past the fog's end at 90, which hides its far
    // edge.
    Camera* cam = MakeCamera({0, 3.2f, -8}, {0, 1, 12}, fog);
    // The main camera leaves out the UI layer and the GUI camera below sees nothing else, so the
    // overlay's objects do not also appear in the scene.
    cam->cullingMask = ~Layers::Mask(Layers::UI);
    Light* sun = MakeSun({35, -40, 0}, 0.9f);
    sun->color = Color(1, 0.93f, 0.8f, 1);

    // Ground, road and dashes merged per segment, as the game builds its scenery.
    for (int seg = 0; seg < 4; ++seg) {
        MeshBuilder b;
        // Segments are 30 long and start at -30, 0, 30 and 60; adding 15 centres the ground, road
        // and kerbs on them.
        const float z0 = seg * 30.f - 30;
        b.AddPlane(MeshBuilder::TRS({0, 0, z0 + 15}), {80, 30}, Color::Rgb(96, 150, 70), 8, 3);
        b.AddBox(MeshBuilder::TRS({0, 0.02f, z0 + 15}), {7, 0.04f, 30}, Color::Rgb(70, 70, 76));
        // Dashes lie at 3, 9, 15, 21 and 27 from the start of the segment, and the next segment's
        // first one at 33, so the spacing of 6 runs on across the seam. They rest on the road's
        // top at y = 0.04, not level with it, as two surfaces at one height would flicker.
        for (int d = 0; d < 5; ++d)
            b.AddBox(MeshBuilder::TRS({0, 0.05f, z0 + 3 + d * 6.f}), {0.2f, 0.02f, 2.5f}, Color::White());
        for (float side : {-1.f, 1.f})
            b.AddBox(MeshBuilder::TRS({side * 3.7f, 0.15f, z0 + 15}), {0.3f, 0.3f, 30}, Color::Rgb(200, 60, 50));
        auto tree = Tree();
        for (int t = 0; t < 6; ++t) {
            const float side = t % 2 ? 1.f : -1.f;
            // Sizes come from the indices, not from random numbers, so that every run draws the
            // same picture. The remainder is 0 to 3 and the scale 0.8 to 1.25: segment 1, tree 2
            // gives 13 % 4 = 1, so 0.95.
            const float s = 0.8f + 0.15f * ((seg * 7 + t * 3) % 4);
            // The distance from the middle is 7 to 11, clear of the kerbs at 3.7: tree 1 gives 13
            // % 5 = 3 and stands at x = 10. The grass check below relies on the free strip in
            // between.
            b.Append(*tree, MeshBuilder::TRS({side * (7.f + (t * 13 % 5)), 0, z0 + t * 5.f + 2},
                                             math::Euler(0, t * 40.f, 0), Vector3(s)));
        }
        auto* go = GameObject::Create("segment");
        go->AddComponent<MeshRenderer>(b.Build("segment"), Material::Create());
    }

    // A red car with dark wheels (two materials) and a rim tint.
    auto paint = Material::Create(ShaderKind::Lit, Color::Rgb(210, 30, 35));
    paint->SetColor("_ReflectColor", Color(1, 1, 1, 0.6f));
    // White leaves the wheels' own dark vertex colour as it is, while the body's white vertices
    // take their red from the paint.
    auto tyres = Material::Create(ShaderKind::Lit, Color::White());
    auto* car = GameObject::Create("car");
    car->transform().setPosition({1.6f, 0, 4});
    car->transform().setEulerAngles({0, -8, 0});
    auto* carRenderer = car->AddComponent<MeshRenderer>();
    carRenderer->mesh = Car();
    carRenderer->setSharedMaterials({paint, tyres});
    // As a child of the car the glass follows its position and turn. It is 1.52 wide against the
    // cabin's 1.5, so its sides stand 0.01 outside the cabin's.
    auto* glass = GameObject::Create("glass", &car->transform());
    glass->transform().setLocalPosition({0, 0.95f, 0.3f});
    glass->AddComponent<MeshRenderer>(MeshBuilder::Box({1.52f, 0.35f, 0.9f}),
                                      Material::Create(ShaderKind::Transparent, Color(0.4f, 0.6f, 0.9f, 0.5f)));

    // Street lamps with a point light and a glow each.
    for (int i = 0; i < 3; ++i) {
        const float z = 10.f + i * 18.f;
        auto* lamp = GameObject::Create("lamp");
        lamp->transform().setPosition({-4.6f, 0, z});
        // The position is set on the lamp itself, which has no parent, so local and world are the
        // same here. Height 2 is half the post's 4, which puts its foot on the ground and its top
        // just under the head at 4.1.
        lamp->AddComponent<MeshRenderer>(MeshBuilder::Cylinder(0.08f, 4, 6, Color::Rgb(60, 60, 60)), Material::Create())
            ->transform()
            .setLocalPosition({-4.6f, 2, z});
        auto* head = GameObject::Create("head");
        head->transform().setPosition({-4.6f, 4.1f, z});
        auto* l = head->AddComponent<Light>(LightType::Point);
        l->color = Color(1, 0.85f, 0.5f, 1);
        // The heads are 18 apart, so with a range of 7 their lights do not overlap.
        l->range = 7;
        l->intensity = 1.5f;
        auto* f = head->AddComponent<LensFlare>();
        f->color = Color(1, 0.8f, 0.45f, 1);
        f->size = 1.4f;
    }

    // Exhaust smoke.
    auto* smoke = GameObject::Create("smoke", &car->transform());
    smoke->transform().setLocalPosition({0.5f, 0.3f, -2.1f});
    smoke->transform().setLocalEulerAngles({-30, 180, 0});
    auto* ps = smoke->AddComponent<ParticleSystem>();
    ps->startColor = Color(0.8f, 0.8f, 0.85f, 0.5f);
    ps->startColor2 = Color(0.6f, 0.6f, 0.65f, 0.4f);
    ps->startSpeed = {0.8f, 1.5f};
    ps->startSize = {0.3f, 0.5f};
    ps->endSizeScale = 3;
    ps->startLifetime = {1, 1.6f};
    ps->emissionRate = 30;

    // GUI: an orthographic overlay with a panel and a label.
    auto* guiGo = GameObject::Create("GUI Camera");
    guiGo->transform().setPosition({0, 0, -10});
    auto* gui = guiGo->AddComponent<Camera>();
    gui->orthographic = true;
    gui->orthographicSize = 5;
    // A higher depth draws this camera after the main one, and clearing only the depth keeps the
    // scene's colours beneath the overlay.
    gui->depth = 1;
    gui->clearFlags = CameraClearFlags::Depth;
    gui->cullingMask = Layers::Mask(Layers::UI);
    auto* panel = GameObject::Create("panel");
    panel->setLayer(Layers::UI);
    panel->transform().setPosition({-4.1f, 4.05f, 0});
    auto* pr = panel->AddComponent<SpriteRenderer>(Sprite::Create(Texture::Solid(Color::White()), 1));
    pr->color = Color(0, 0, 0, 0.45f);
    // The solid texture is 4 pixels wide and, at one pixel per unit, makes a sprite of 4 units;
    // scaled, the panel is 5.2 by 1.
    panel->transform().setLocalScale({1.3f, 0.25f, 1});
    auto* label = GameObject::Create("score");
    label->setLayer(Layers::UI);
    // A z of -0.1 is nearer to the GUI camera at -10 than the panel is, so the text lies in front.
    label->transform().setPosition({-6.5f, 4.05f, -0.1f});
    auto* text = label->AddComponent<TextMesh>();
    text->setText("SCORE <color=#ffd54f>12 480</color>");
    text->setAnchor(TextAnchor::MiddleLeft);
    text->setFontStyle(FontStyle::Bold);
    text->setCharacterSize(0.1f);
    text->setFontSize(55);

    // One second of game time lets the smoke build up, about 30 particles at this rate, before the
    // picture is taken.
    for (int i = 0; i < 30; ++i) engine_->Frame(1.f / 30);
    Picture p = Shoot("showcase");
    ASSERT_TRUE(p.valid());

    const int W = p.width, H = p.height;
    // The horizon fades into the fog colour; the road in front is grey; the car is red.
    EXPECT_TRUE(p.At(W / 2, H * 2 / 3).Near(fog, 10)) << p.At(W / 2, H * 2 / 3);
    // One unit left of the middle misses the white dashes, and y = 0.04 is the road's top.
    Rgb road = p.At(cam->WorldToScreenPoint({-1, 0.04f, 0}));
    EXPECT_NEAR(road.r, road.b, 25) << road;
    EXPECT_LT(road.r, 150) << road;
    // The point is in the car's own space, on top of the body (0.2 to 0.7 high) and behind the
    // cabin, which starts at z = -1.2, so neither cabin nor glass covers it.
    Rgb body = p.At(cam->WorldToScreenPoint(car->transform().TransformPoint({-0.5f, 0.7f, -1.6f})));
    EXPECT_GT(body.r, body.g + 60) << body;
    EXPECT_GT(body.r, body.b + 60) << body;
    Rgb grass = p.At(cam->WorldToScreenPoint({-5.6f, 0, 10}));
    EXPECT_GT(grass.g, grass.r) << grass;
    // The score label is drawn over the panel in the top-left corner.
    int bright = 0;
    // The GUI camera shows 10 units of height, so the label at y = 4.05 falls near row 9.05 / 10 *
    // 240 = 217, inside the top 40 rows.
    for (int y = H - 40; y < H; ++y)
        for (int x = 0; x < W / 3; ++x) bright += p.At(x, y).r > 200;
    EXPECT_GT(bright, 30);
    EXPECT_LT(renderer_->stats().triangles, 20000);
    EXPECT_LE(renderer_->stats().drawCalls, 20);

    if (const char* keep = std::getenv("TARNWAY_RENDER_SHOWCASE")) {
        // A full-size picture to look at; the window goes back to the tests' size afterwards.
        SDL_SetWindowSize(window_->sdlWindow(), 1280, 720);
        // Resizing the window alone would keep the 4:3 view between bars; setting the screen size
        // as well gives the picture the new proportions.
        Screen::SetSize(1280, 720);
        engine_->Frame(1.f / 30);
        EXPECT_TRUE(renderer_->Screenshot(keep));
        SDL_SetWindowSize(window_->sdlWindow(), rendertest::kWidth, rendertest::kHeight);
        Screen::SetSize(rendertest::kWidth, rendertest::kHeight);
    }
}
