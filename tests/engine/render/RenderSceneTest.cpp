// The renderer against a real GL context: scenes are drawn, saved as PNG and read back.
#include "RenderTestSupport.h"

#include "engine/core/Layers.h"
#include "engine/render/LensFlare.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextMesh.h"
#include "engine/render/Texture.h"
#include "support/LogCapture.h"

using namespace engine;
using rendertest::Picture;
using rendertest::RenderTest;
using rendertest::Rgb;

namespace {
constexpr int W = rendertest::kWidth;
constexpr int H = rendertest::kHeight;
const Color kFog(0.55f, 0.7f, 0.85f, 1);
} // namespace

class RenderScene : public RenderTest {};

TEST_F(RenderScene, LitCubeInFrontAndFogColouredBackground) {
    RenderSettings::fog = true;
    RenderSettings::fogColor = kFog;
    RenderSettings::fogStartDistance = 20;
    RenderSettings::fogEndDistance = 80;
    Camera* cam = MakeCamera({0, 1, -5}, {0, 1, 0}, kFog);
    MakeSun();
    MakeBox({0, 1, 0}, Vector3(2), Color::Red());

    Picture p = Shoot();
    ASSERT_TRUE(p.valid());
    EXPECT_EQ(p.width, W);
    EXPECT_EQ(p.height, H);
    Rgb centre = p.At(cam->WorldToScreenPoint({0, 1, -1}));
    EXPECT_TRUE(centre.Reddish()) << centre;
    for (auto [x, y] : {std::pair{1, 1}, {W - 2, 1}, {1, H - 2}, {W - 2, H - 2}})
        EXPECT_TRUE(p.IsBackground(x, y, kFog)) << x << "," << y << " " << p.At(x, y);
    EXPECT_EQ(renderer_->stats().drawCalls, 1);
    EXPECT_EQ(renderer_->stats().triangles, 12);
}

TEST_F(RenderScene, LightingShadesFacesByTheirAngleToTheSun) {
    // The sun comes from the upper right: the top and the right side are lit, the left side only ambient.
    RenderSettings::ambientLight = Color(0.1f, 0.1f, 0.1f, 1);
    Camera* cam = MakeCamera({-3, 4, -5}, {0, 0, 0});
    MakeSun({60, -60, 0});
    MakeBox({0, 0, 0}, Vector3(2), Color::White());
    Picture p = Shoot();
    ASSERT_TRUE(p.valid());
    Rgb top = p.At(cam->WorldToScreenPoint({0, 1, 0}));
    Rgb front = p.At(cam->WorldToScreenPoint({0, 0, -1}));
    Rgb left = p.At(cam->WorldToScreenPoint({-1, 0, 0}));
    EXPECT_GT(top.r, left.r + 40) << top << " " << left;
    EXPECT_GT(front.r, left.r + 20) << front << " " << left;
    EXPECT_NEAR(left.r, 26, 6) << "ambient only";
}

TEST_F(RenderScene, VertexLightingMatchesPerPixelLightingOnFlatFaces) {
    // Lit materials without highlights take their light from the vertices; a reflect colour of zero
    // strength forces the per-pixel path. Both must give the same faces, front and back, with or
    // without a texture.
    RenderSettings::ambientLight = Color(0.15f, 0.12f, 0.1f, 1);
    MakeSun({60, -60, 0});
    auto texture = std::make_shared<Texture>(2, 2);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 2; ++x) texture->SetPixel(x, y, Color(0.8f, 0.9f, 0.7f));
    struct Case {
        const char* name;
        bool textured;
        bool fromInside; // the camera inside a two-sided box sees its back faces
    };
    for (const Case& c :
         {Case{"plain", false, false}, Case{"textured", true, false}, Case{"back faces", false, true}}) {
        SCOPED_TRACE(c.name);
        Camera* cam = c.fromInside ? MakeCamera({1, 0.5f, -1.5f}, {-1, -1, 1.9f}) : MakeCamera({-3, 4, -5}, {0, 0, 0});
        MeshRenderer* box = MakeBox({0, 0, 0}, c.fromInside ? Vector3(4) : Vector3(2), Color(0.9f, 0.6f, 0.4f));
        Material* m = box->material().get();
        if (c.textured) m->mainTexture = texture;
        m->twoSided = c.fromInside;
        // Top, front and left faces from outside; floor, far wall and left wall from inside.
        const Vector3 outside[3] = {{0, 1, 0.3f}, {0, 0, -1}, {-1, 0, 0.3f}};
        const Vector3 inside[3] = {{-0.5f, -2, 1.2f}, {-0.5f, -1, 2}, {-2, -1, 1.2f}};
        const Vector3* at = c.fromInside ? inside : outside;
        Rgb seen[2][3];
        for (int pixelPath = 0; pixelPath < 2; ++pixelPath) {
            if (pixelPath) m->SetColor("_ReflectColor", Color(0, 0, 0, 1));
            Picture p = Shoot();
            ASSERT_TRUE(p.valid());
            for (int k = 0; k < 3; ++k) {
                const Vector3 sp = cam->WorldToScreenPoint(at[k]);
                ASSERT_TRUE(sp.z > 0 && sp.x >= 0 && sp.x < W && sp.y >= 0 && sp.y < H)
                    << "face " << k << " off screen";
                seen[pixelPath][k] = p.At(sp);
            }
        }
        for (int k = 0; k < 3; ++k) {
            EXPECT_NEAR(seen[0][k].r, seen[1][k].r, 3) << "face " << k << ": " << seen[0][k] << " vs " << seen[1][k];
            EXPECT_NEAR(seen[0][k].g, seen[1][k].g, 3) << "face " << k;
            EXPECT_NEAR(seen[0][k].b, seen[1][k].b, 3) << "face " << k;
        }
        // The faces differ from each other, so the comparison above means something.
        EXPECT_GT(std::abs(seen[0][0].r - seen[0][2].r) + std::abs(seen[0][1].r - seen[0][2].r), 20)
            << seen[0][0] << " " << seen[0][1] << " " << seen[0][2];
        DestroyImmediate(&cam->gameObject());
        DestroyImmediate(&box->gameObject());
    }
}

TEST_F(RenderScene, FarPlaneSkyShowsOnlyWhereNothingElseIsDrawn) {
    // The sky sits 2 m from the camera, yet scenery 30 m away covers it, and what is blended is
    // drawn over it. The first sky layer blends over the clear colour in its program (it goes out
    // unblended); a second one, like stars over the dome, blends over the first.
    Camera* cam = MakeCamera({0, 0, -5}, {0, 0, 0}, Color::Blue());
    MakeBox({0, 0, 25}, {6, 6, 1}, Color::Black(), ShaderKind::Unlit);
    MeshRenderer* sky = MakeBox({0, 0, -3}, {40, 40, 0.1f}, Color(1, 0, 0, 0.5f), ShaderKind::UnlitTransparent);
    sky->material()->farPlane = true;
    MeshRenderer* stars =
        MakeBox({-0.6f, 0.6f, -2.9f}, {0.3f, 0.3f, 0.05f}, Color(0, 1, 0, 0.5f), ShaderKind::UnlitTransparent);
    stars->material()->farPlane = true;
    MakeBox({2, 1.8f, 0}, {1, 1, 0.1f}, Color(0, 1, 0, 0.5f), ShaderKind::UnlitTransparent);
    Picture p = Shoot();
    ASSERT_TRUE(p.valid());
    EXPECT_TRUE(p.At(cam->WorldToScreenPoint({0, 0, 24.5f})).Near(Color::Black()))
        << p.At(cam->WorldToScreenPoint({0, 0, 24.5f}));
    const Rgb open = p.At(cam->WorldToScreenPoint({-2, -2, 0}));
    EXPECT_NEAR(open.r, 128, 4) << "half-transparent sky over the clear colour: " << open;
    EXPECT_NEAR(open.g, 0, 3) << open;
    EXPECT_NEAR(open.b, 128, 4) << open;
    const Rgb star = p.At(cam->WorldToScreenPoint({-0.6f, 0.6f, -2.9f}));
    EXPECT_NEAR(star.r, 64, 4) << "second sky layer over the first: " << star;
    EXPECT_NEAR(star.g, 128, 4) << star;
    EXPECT_NEAR(star.b, 64, 4) << star;
    const Rgb glass = p.At(cam->WorldToScreenPoint({2, 1.8f, 0}));
    EXPECT_NEAR(glass.r, 64, 4) << "blended after the sky: " << glass;
    EXPECT_NEAR(glass.g, 128, 4) << glass;
    EXPECT_NEAR(glass.b, 64, 4) << glass;
}

TEST_F(RenderScene, PositiveXIsOnTheRightOfTheScreen) {
    Camera* cam = MakeCamera({0, 0, -6}, {0, 0, 0});
    MakeBox({2, 0, 0}, Vector3(1), Color::Green(), ShaderKind::Unlit);
    MakeBox({-2, 0, 0}, Vector3(1), Color::Blue(), ShaderKind::Unlit);
    MakeBox({0, 1.5f, 0}, Vector3(0.5f), Color::Red(), ShaderKind::Unlit);
    Picture p = Shoot();
    ASSERT_TRUE(p.valid());
    // Where the camera maths put them, and on the expected side.
    Vector3 green = cam->WorldToScreenPoint({2, 0, 0}), blue = cam->WorldToScreenPoint({-2, 0, 0});
    Vector3 red = cam->WorldToScreenPoint({0, 1.5f, 0});
    EXPECT_GT(green.x, W / 2.f);
    EXPECT_LT(blue.x, W / 2.f);
    EXPECT_GT(red.y, H / 2.f);
    EXPECT_TRUE(p.At(green).Near(Color::Green())) << p.At(green);
    EXPECT_TRUE(p.At(blue).Near(Color::Blue())) << p.At(blue);
    EXPECT_TRUE(p.At(red).Near(Color::Red())) << p.At(red);
}

TEST_F(RenderScene, FrontFacesWindClockwiseAndBackFacesAreCulled) {
    Camera* cam = MakeCamera({0, 0, -3}, {0, 0, 0});
    auto quad = MeshBuilder::Quad({1, 1}, Color::White());
    auto* facing = GameObject::Create("facing");
    facing->transform().setPosition({-1, 0, 0});
    facing->AddComponent<MeshRenderer>(quad, Material::Create(ShaderKind::Unlit, Color::Green()));
    auto* away = GameObject::Create("away");
    away->transform().setPosition({1, 0, 0});
    away->transform().setEulerAngles({0, 180, 0});
    away->AddComponent<MeshRenderer>(quad, Material::Create(ShaderKind::Unlit, Color::Red()));
    auto* twoSided = GameObject::Create("two-sided");
    twoSided->transform().setPosition({0, 1, 0});
    twoSided->transform().setEulerAngles({0, 180, 0});
    auto mat = Material::Create(ShaderKind::Unlit, Color::Blue());
    mat->twoSided = true;
    twoSided->AddComponent<MeshRenderer>(quad, mat);
    // A mirrored object keeps its faces towards the camera.
    auto* mirrored = GameObject::Create("mirrored");
    mirrored->transform().setPosition({0, -1, 0});
    mirrored->transform().setLocalScale({-1, 1, 1});
    mirrored->AddComponent<MeshRenderer>(quad, Material::Create(ShaderKind::Unlit, Color::Yellow()));

    Picture p = Shoot();
    ASSERT_TRUE(p.valid());
    EXPECT_TRUE(p.At(cam->WorldToScreenPoint({-1, 0, 0})).Near(Color::Green()));
    EXPECT_TRUE(p.At(cam->WorldToScreenPoint({1, 0, 0})).Near(cam->backgroundColor)) << "back face drawn";
    EXPECT_TRUE(p.At(cam->WorldToScreenPoint({0, 1, 0})).Near(Color::Blue()));
    EXPECT_TRUE(p.At(cam->WorldToScreenPoint({0, -1, 0})).Near(Color::Yellow()));
}

TEST_F(RenderScene, CullingMaskHidesOtherLayers) {
    Camera* cam = MakeCamera({0, 0, -5}, {0, 0, 0});
    cam->cullingMask = ~Layers::Mask(8);
    MakeBox({-1.5f, 0, 0}, Vector3(1), Color::Green(), ShaderKind::Unlit, 0);
    MakeBox({1.5f, 0, 0}, Vector3(1), Color::Red(), ShaderKind::Unlit, 8);
    Picture p = Shoot();
    ASSERT_TRUE(p.valid());
    EXPECT_TRUE(p.At(cam->WorldToScreenPoint({-1.5f, 0, 0})).Near(Color::Green()));
    EXPECT_TRUE(p.At(cam->WorldToScreenPoint({1.5f, 0, 0})).Near(cam->backgroundColor));
    EXPECT_EQ(renderer_->stats().drawCalls, 1);
}

TEST_F(RenderScene, OrthographicGuiCameraDrawsSpriteOnTop) {
    const int gui = 5;
    Camera* cam = MakeCamera({0, 0, -5}, {0, 0, 0});
    cam->cullingMask = ~Layers::Mask(gui);
    MakeBox({0, 0, 0}, Vector3(3), Color::Red(), ShaderKind::Unlit);

    MakeGuiCamera(gui);

    auto* spriteGo = GameObject::Create("button");
    spriteGo->setLayer(gui);
    spriteGo->transform().setPosition({100, 0, 0});
    auto* sr = spriteGo->AddComponent<SpriteRenderer>(Sprite::Create(Texture::Solid(Color::White()), 8));
    sr->color = Color::Yellow();
    // 4 px at 8 px per unit: half a unit, an eighth of the GUI's height... times 2 for clarity.
    spriteGo->transform().setLocalScale(Vector3(2));

    Picture p = Shoot();
    ASSERT_TRUE(p.valid());
    EXPECT_TRUE(p.At(W / 2, H / 2).Near(Color::Yellow())) << p.At(W / 2, H / 2);
    // The sprite is one unit wide of the GUI's two-unit height: it covers H/2 pixels across.
    EXPECT_TRUE(p.At(W / 2 + H / 4 - 3, H / 2).Near(Color::Yellow()));
    EXPECT_TRUE(p.At(W / 2 + H / 4 + 3, H / 2).Near(Color::Red())) << "the 3D view stays visible around it";
    EXPECT_TRUE(p.At(2, 2).Near(cam->backgroundColor));
}

TEST_F(RenderScene, ADepthClearStaysForALaterCameraThatKeepsTheDepthBuffer) {
    // The GUI camera draws only blended things, so it may skip its depth clear, unless a later camera
    // draws over the depth buffer without clearing it.
    const int gui = 5, overlay = 6;
    Camera* cam = MakeCamera({0, 0, -5}, {0, 0, 0});
    cam->cullingMask = Layers::Mask(0);
    MakeBox({0, 0, 0}, Vector3(3), Color::Red(), ShaderKind::Unlit);

    MakeGuiCamera(gui);
    auto* sprite = GameObject::Create("button");
    sprite->setLayer(gui);
    sprite->transform().setPosition({100, 0.8f, 0});
    sprite->AddComponent<SpriteRenderer>(Sprite::Create(Texture::Solid(Color::Yellow()), 8));

    Camera* later = MakeCamera({0, 0, -5}, {0, 0, 0});
    later->depth = 2;
    later->clearFlags = CameraClearFlags::Nothing;
    later->cullingMask = Layers::Mask(overlay);
    MeshRenderer* behind = MakeBox({0, 0, 4}, Vector3(4), Color::Green(), ShaderKind::Unlit);
    behind->gameObject().setLayer(overlay);

    Picture p = Shoot();
    ASSERT_TRUE(p.valid());
    EXPECT_TRUE(p.At(W / 2, H / 2).Near(Color::Green())) << "drawn over a cleared depth buffer: " << p.At(W / 2, H / 2);
}

TEST_F(RenderScene, ViewportRectsSplitTheScreen) {
    Camera* left = MakeCamera({0, 0, -5}, {0, 0, 0}, Color::Blue());
    left->rect = {0, 0, 0.5f, 1};
    Camera* right = MakeCamera({0, 0, -5}, {0, 0, 0}, Color::Green());
    right->rect = {0.5f, 0, 0.5f, 1};
    right->depth = 1;
    Picture p = Shoot();
    ASSERT_TRUE(p.valid());
    EXPECT_TRUE(p.At(W / 4, H / 2).Near(Color::Blue()));
    EXPECT_TRUE(p.At(W * 3 / 4, H / 2).Near(Color::Green()));
    EXPECT_FLOAT_EQ(left->aspect(), (W / 2.f) / H);
}

TEST_F(RenderScene, TransparentObjectsBlendBackToFrontWhateverTheirOrder) {
    Camera* cam = MakeCamera({0, 0, -5}, {0, 0, 0}, Color::Black());
    // Created near first, so only sorting by distance gets the order right.
    MakeBox({0, 0, 0}, {2, 2, 0.1f}, Color(0, 1, 0, 0.5f), ShaderKind::UnlitTransparent);
    MakeBox({0, 0, 2}, {2, 2, 0.1f}, Color(1, 0, 0, 0.5f), ShaderKind::UnlitTransparent);
    Picture p = Shoot();
    ASSERT_TRUE(p.valid());
    Rgb c = p.At(cam->WorldToScreenPoint({0, 0, 0}));
    // Red over black, then green over that: (64, 128, 0). The wrong order gives (128, 64, 0).
    EXPECT_NEAR(c.r, 64, 4) << c;
    EXPECT_NEAR(c.g, 128, 4) << c;
}

TEST_F(RenderScene, TransparentObjectBehindAnOpaqueOneIsHidden) {
    Camera* cam = MakeCamera({0, 0, -5}, {0, 0, 0}, Color::Black());
    MakeBox({0, 0, 0}, Vector3(1), Color::Blue(), ShaderKind::Unlit);
    MakeSun();
    MakeBox({0, 0, 3}, {4, 4, 0.1f}, Color(1, 0, 0, 0.8f), ShaderKind::Transparent);
    Picture p = Shoot();
    ASSERT_TRUE(p.valid());
    EXPECT_TRUE(p.At(cam->WorldToScreenPoint({0, 0, -0.5f})).Near(Color::Blue()));
    EXPECT_GT(p.At(cam->WorldToScreenPoint({1.5f, 1.5f, 3})).r, 100);
}

TEST_F(RenderScene, AdditiveMaterialBrightensWhatIsBehind) {
    Camera* cam = MakeCamera({0, 0, -5}, {0, 0, 0}, Color(0.2f, 0.2f, 0.2f, 1));
    MakeBox({0, 0, 0}, {2, 2, 0.1f}, Color(0, 0, 1, 0.5f), ShaderKind::Additive);
    Picture p = Shoot();
    ASSERT_TRUE(p.valid());
    Rgb c = p.At(cam->WorldToScreenPoint({0, 0, 0}));
    EXPECT_NEAR(c.r, 51, 3);
    EXPECT_NEAR(c.b, 51 + 128, 4) << c;
}

TEST_F(RenderScene, BlendedDrawsAtZeroAlphaAreSkippedUntilTheyShow) {
    Camera* cam = MakeCamera({0, 0, -5}, {0, 0, 0}, Color(0.2f, 0.2f, 0.2f, 1));
    engine::MeshRenderer* wash = MakeBox({0, 0, 0}, {2, 2, 0.1f}, Color(1, 1, 1, 0), ShaderKind::UnlitTransparent);
    Picture p = Shoot();
    ASSERT_TRUE(p.valid());
    EXPECT_EQ(renderer_->stats().drawCalls, 0);
    EXPECT_NEAR(p.At(cam->WorldToScreenPoint({0, 0, 0})).r, 51, 3);
    wash->material()->setColor(Color(1, 1, 1, 0.5f));
    p = Shoot();
    EXPECT_EQ(renderer_->stats().drawCalls, 1);
    EXPECT_NEAR(p.At(cam->WorldToScreenPoint({0, 0, 0})).r, 153, 4);
}

TEST_F(RenderScene, FogTintsDistanceAndSkipsWhatItHidesCompletely) {
    // Each fog mode has its own programs: the pixel half way matches the scene's fog curve, and what lies
    // past the full-fog distance is not drawn at all.
    struct Case {
        const char* name;
        FogMode mode;
        float density;
    };
    RenderSettings::fog = true;
    RenderSettings::fogColor = kFog;
    RenderSettings::fogStartDistance = 0;
    RenderSettings::fogEndDistance = 40;
    Camera* cam = MakeCamera({0, 0, 0}, {0, 0, 1}, kFog);
    MakeBox({-1, 0, 20}, Vector3(2), Color::Black(), ShaderKind::Unlit); // half way into the fog
    MeshRenderer* beyond = MakeBox({3, 0, 0}, Vector3(2), Color::Black(), ShaderKind::Unlit);
    for (const Case& c : {Case{"linear", FogMode::Linear, 0}, Case{"exponential", FogMode::Exponential, 0.04f},
                          Case{"exponential squared", FogMode::ExponentialSquared, 0.03f}}) {
        SCOPED_TRACE(c.name);
        RenderSettings::fogMode = c.mode;
        RenderSettings::fogDensity = c.density;
        const float far = RenderSettings::FullFogDistance() + 20;
        beyond->transform().setPosition({3, 0, far});
        Picture p = Shoot();
        ASSERT_TRUE(p.valid());
        Rgb mid = p.At(cam->WorldToScreenPoint({-1, 0, 19}));
        EXPECT_NEAR(mid.b, 0.85f * 255 * RenderSettings::FogAt(19), 8) << mid;
        EXPECT_GT(mid.b, 40) << "fogged at all";
        EXPECT_EQ(renderer_->stats().drawCalls, 1);
        EXPECT_EQ(renderer_->stats().culled, 1);
        EXPECT_TRUE(p.At(cam->WorldToScreenPoint({3, 0, far - 1})).Near(kFog));
    }
}

TEST_F(RenderScene, FrustumCullingSkipsObjectsOutOfView) {
    MakeCamera({0, 0, 0}, {0, 0, 1});
    MakeBox({0, 0, 10}, Vector3(1), Color::Red(), ShaderKind::Unlit);
    MakeBox({0, 0, -10}, Vector3(1), Color::Red(), ShaderKind::Unlit);  // behind
    MakeBox({40, 0, 10}, Vector3(1), Color::Red(), ShaderKind::Unlit);  // far to the side
    MakeBox({0, 0, 2000}, Vector3(1), Color::Red(), ShaderKind::Unlit); // beyond the far plane
    // Small detail: drawn up to its own distance (its nearest point counts).
    MakeBox({2, 0, 8}, Vector3(1), Color::Red(), ShaderKind::Unlit)->maxDrawDistance = 7.6f;
    MakeBox({-2, 0, 8}, Vector3(1), Color::Red(), ShaderKind::Unlit)->maxDrawDistance = 7.4f;
    engine_->Frame(1.f / 60);
    EXPECT_EQ(renderer_->stats().drawn, 2);
    EXPECT_EQ(renderer_->stats().culled, 4);
    EXPECT_EQ(renderer_->stats().drawCalls, 2);
}

TEST_F(RenderScene, DetailedTwinNearAndPlainStandInFarAreNeverBothDrawn) {
    // The same box twice: detailed (red) up to 8 m, its stand-in (green) beyond; the nearest point counts.
    Camera* cam = MakeCamera({0, 0, 0}, {0, 0, 1});
    MakeBox({0, 0, 10}, Vector3(1), Color::Red(), ShaderKind::Unlit)->maxDrawDistance = 8;
    MakeBox({0, 0, 10}, Vector3(1), Color::Green(), ShaderKind::Unlit)->minDrawDistance = 8;
    struct Case {
        float cameraZ;
        bool near;
    };
    for (const Case c : {Case{0, false}, Case{1.4f, false}, Case{1.6f, true}, Case{4, true}}) {
        cam->transform().setPosition({0, 0, c.cameraZ});
        const Picture p = Shoot("twin");
        ASSERT_TRUE(p.valid());
        EXPECT_EQ(renderer_->stats().drawn, 1) << c.cameraZ;
        const Rgb centre = p.At(cam->WorldToScreenPoint({0, 0, 10}));
        EXPECT_TRUE(centre.Near(c.near ? Color::Red() : Color::Green())) << c.cameraZ << ": " << centre;
    }
}

TEST_F(RenderScene, PointLightLightsOnlyWithinItsRange) {
    RenderSettings::ambientLight = Color::Black();
    Camera* cam = MakeCamera({0, 6, -0.01f}, {0, 0, 0});
    MakeBox({0, -0.5f, 0}, {20, 1, 20}, Color::White());
    MakeLamp({-2, 1, 0}, Color(1, 0.8f, 0.2f, 1), 3);
    Picture p = Shoot();
    ASSERT_TRUE(p.valid());
    Rgb under = p.At(cam->WorldToScreenPoint({-2, 0, 0}));
    Rgb away = p.At(cam->WorldToScreenPoint({2, 0, 0}));
    EXPECT_GT(under.r, 150) << under;
    EXPECT_GT(under.r, under.b) << "the light's colour";
    EXPECT_LT(away.r, 5) << away;
}

TEST_F(RenderScene, EachDrawGetsTheLightsThatReachIt) {
    // Two floors apart, each with its own lamp: each draw is lit by its own lamp only, whatever the
    // lamps' order among the camera's lights.
    RenderSettings::ambientLight = Color::Black();
    Camera* cam = MakeCamera({0, 14, -0.01f}, {0, 0, 0});
    MakeBox({-5, -0.5f, 0}, {6, 1, 6}, Color::White());
    MakeBox({5, -0.5f, 0}, {6, 1, 6}, Color::White());
    MakeLamp({5, 1, 0}, Color::Blue(), 3);
    MakeLamp({-5, 1, 0}, Color::Red(), 3);
    Picture p = Shoot();
    ASSERT_TRUE(p.valid());
    Rgb left = p.At(cam->WorldToScreenPoint({-5, 0, 0}));
    Rgb right = p.At(cam->WorldToScreenPoint({5, 0, 0}));
    EXPECT_GT(left.r, 150) << left;
    EXPECT_LT(left.b, 5) << left;
    EXPECT_GT(right.b, 150) << right;
    EXPECT_LT(right.r, 5) << right;
}

TEST_F(RenderScene, ALampLightsOnlyTheLayersOfItsCullingMask) {
    // One lamp over two floors side by side: the floor on a layer outside its mask stays dark, per
    // pixel and per vertex alike.
    RenderSettings::ambientLight = Color::Black();
    for (const LightRenderMode mode : {LightRenderMode::ForcePixel, LightRenderMode::ForceVertex}) {
        SCOPED_TRACE(mode == LightRenderMode::ForcePixel ? "per pixel" : "per vertex");
        engine_ = std::make_unique<Engine>();
        renderer_ = &engine_->Add(std::make_unique<Renderer>(window_));
        Camera* cam = MakeCamera({0, 10, -0.01f}, {0, 0, 0});
        MakeBox({-2, -0.5f, 0}, {4, 1, 8}, Color::White());
        MakeBox({2, -0.5f, 0}, {4, 1, 8}, Color::White(), ShaderKind::Lit, 10);
        Light* lamp = MakeLamp({0, 1, 0}, Color::White(), 10);
        lamp->renderMode = mode;
        lamp->cullingMask = Layers::AllMask & ~Layers::Mask(10);
        Picture p = Shoot();
        ASSERT_TRUE(p.valid());
        EXPECT_GT(p.At(cam->WorldToScreenPoint({-1.5f, 0, 0})).r, 20); // a coarse box: light from its corners
        EXPECT_LT(p.At(cam->WorldToScreenPoint({1.5f, 0, 0})).r, 5);
    }
}

TEST_F(RenderScene, ASpotLightsOnlyWhatItsConeReachesAndNeverTheBodyItIsMountedOn) {
    // A headlight on a "car" tile, shining ahead and a little down: the tile ahead in its cone is lit;
    // the tile behind it (in range, outside the cone) and the car's own tile (in the cone) get no light
    // and do not pay for it per pixel.
    RenderSettings::ambientLight = Color::Black();
    Camera* cam = MakeCamera({0, 16, -0.01f}, {0, 0, 0});
    MakeBox({0, -0.5f, 6}, {3, 1, 3}, Color::White());  // ahead
    MakeBox({0, -0.5f, -6}, {3, 1, 3}, Color::White()); // behind
    engine::MeshRenderer* car = MakeBox({0, -0.5f, 2}, {3, 1, 2}, Color::White());
    auto* lampGo = GameObject::Create("HeadLight", &car->transform());
    lampGo->transform().setPosition({0, 1, 3});
    lampGo->transform().setEulerAngles({20, 0, 0});
    auto* lamp = lampGo->AddComponent<Light>(LightType::Spot);
    lamp->range = 12;
    lamp->spotAngle = 90;
    lamp->intensity = 2;
    lamp->renderMode = LightRenderMode::ForcePixel;
    lamp->mountedOn = &car->gameObject();
    Picture p = Shoot();
    ASSERT_TRUE(p.valid());
    EXPECT_GT(p.At(cam->WorldToScreenPoint({0, 0, 6})).r, 40);
    EXPECT_LT(p.At(cam->WorldToScreenPoint({0, 0, -6})).r, 5);
    EXPECT_LT(p.At(cam->WorldToScreenPoint({0, 0, 1.5f})).r, 5);
    EXPECT_EQ(renderer_->stats().pixelLightsDrawn, 1);

    // Without a mount the car's tile, partly in the cone, is lit like any other.
    lamp->mountedOn = nullptr;
    p = Shoot("unmounted");
    EXPECT_EQ(renderer_->stats().pixelLightsDrawn, 2);
}

TEST_F(RenderScene, LampsOutOfViewLeaveTheirPlaceToOnesThatLightWhatIsSeen) {
    // A row of lamps behind the camera, nearer than the one in front: only the one in front can light
    // anything seen, so it must get a place among the camera's lights, and black or switched-off lamps
    // in view must not take one either.
    RenderSettings::ambientLight = Color::Black();
    Camera* cam = MakeCamera({0, 3, 0}, {0, 0, 10});
    MakeBox({0, -0.5f, 10}, {12, 1, 12}, Color::White());
    for (int i = 0; i < 10; ++i) MakeLamp({static_cast<float>(i - 5), 1, -6}, Color::Red(), 4);
    for (int i = 0; i < 10; ++i) MakeLamp({static_cast<float>(i - 5) * 0.5f, 1, 9}, Color::Black(), 5);
    for (int i = 0; i < 10; ++i) MakeLamp({static_cast<float>(i - 5) * 0.5f, 1, 9}, Color::Red(), 5)->intensity = 0;
    MakeLamp({0, 1, 12}, Color::Green(), 4);
    Picture p = Shoot();
    ASSERT_TRUE(p.valid());
    const Rgb under = p.At(cam->WorldToScreenPoint({0, 0, 12}));
    EXPECT_GT(under.g, 100) << under;
    EXPECT_LT(under.r, 5) << under;
}

TEST_F(RenderScene, EveryCountOfLampsLightsEachOfItsSpotsAndNothingElse) {
    // Per-pixel lamps run through programs built for a fixed number of places (the rest black): each
    // count must light every one of its lamps' spots, and the spare places must add nothing.
    RenderSettings::ambientLight = Color::Black();
    Camera* cam = MakeCamera({0, 14, -0.01f}, {0, 0, 0});
    MakeBox({0, -0.5f, 0}, {20, 1, 20}, Color::White());
    for (int count : {1, 2, 3, 5, 8}) {
        SCOPED_TRACE(count);
        std::vector<Light*> lamps;
        for (int i = 0; i < count; ++i)
            lamps.push_back(MakeLamp({-7.f + 2.f * static_cast<float>(i), 1, 0}, Color::Red(), 1.5f));
        Picture p = Shoot();
        ASSERT_TRUE(p.valid());
        for (int i = 0; i < count; ++i) {
            const Rgb under = p.At(cam->WorldToScreenPoint({-7.f + 2.f * static_cast<float>(i), 0, 0}));
            EXPECT_GT(under.r, 150) << "lamp " << i << ": " << under;
        }
        const Rgb away = p.At(cam->WorldToScreenPoint({0, 0, 4}));
        EXPECT_LT(away.r + away.g + away.b, 5) << away;
        for (Light* l : lamps) DestroyImmediate(&l->gameObject());
    }
}

TEST_F(RenderScene, VertexLampsLightFineMeshesWithoutTakingAPixelLampsPlace) {
    // Eight lamps fill the per-pixel places over a plain floor; a lamp kept per vertex, nearer the
    // camera, lights a finely cut floor through its corners and leaves all eight their places. A ninth
    // ordinary lamp finds no place left and goes per vertex too.
    RenderSettings::ambientLight = Color::Black();
    Camera* cam = MakeCamera({0, 14, -0.01f}, {0, 0, 0});
    MakeBox({0, -0.5f, 4}, {20, 1, 4}, Color::White()); // two faces across: per-vertex light cannot show
    engine::MeshBuilder grid;
    for (int z = 0; z < 16; ++z)
        for (int x = 0; x < 40; ++x) {
            const float x0 = -10.f + 0.5f * static_cast<float>(x), z0 = -6.f + 0.5f * static_cast<float>(z);
            grid.AddQuad({x0, 0, z0}, {x0, 0, z0 + 0.5f}, {x0 + 0.5f, 0, z0 + 0.5f}, {x0 + 0.5f, 0, z0},
                         Color::White());
        }
    auto* floor = GameObject::Create("grid");
    floor->AddComponent<MeshRenderer>(grid.Build("grid"), Material::Create(ShaderKind::Lit, Color::White()));
    for (int i = 0; i < 8; ++i) MakeLamp({-7.f + 2.f * static_cast<float>(i), 1, 4}, Color::Red(), 1.5f);
    Light* vertexLamp = MakeLamp({-3, 1, -2}, Color::Green(), 3);
    vertexLamp->renderMode = LightRenderMode::ForceVertex;
    MakeLamp({8, 1, -5.5f}, Color::Blue(), 1.5f); // the last in reach order: no pixel place left
    Picture p = Shoot();
    ASSERT_TRUE(p.valid());
    for (int i = 0; i < 8; ++i) {
        const Rgb under = p.At(cam->WorldToScreenPoint({-7.f + 2.f * static_cast<float>(i), 0, 4}));
        EXPECT_GT(under.r, 150) << "pixel lamp " << i << ": " << under;
    }
    const Rgb green = p.At(cam->WorldToScreenPoint({-3, 0, -2}));
    EXPECT_GT(green.g, 150) << green;
    const Rgb blue = p.At(cam->WorldToScreenPoint({8, 0, -5.5f}));
    EXPECT_GT(blue.b, 100) << "the ninth lamp, per vertex: " << blue;
    const Rgb away = p.At(cam->WorldToScreenPoint({5, 0, 1}));
    EXPECT_LT(away.r + away.g + away.b, 5) << away;
}

TEST_F(RenderScene, TextLabelDrawsGlyphPixelsWithinItsBounds) {
    Camera* cam = MakeCamera({0, 0, -10}, {0, 0, 0}, Color::Black());
    cam->orthographic = true;
    cam->orthographicSize = 2;
    auto* go = GameObject::Create("label");
    go->transform().setPosition({0.2f, 0, 0});
    auto* text = go->AddComponent<TextMesh>();
    text->setText("HELLO");
    text->setAnchor(TextAnchor::MiddleLeft);
    text->setCharacterSize(0.1f);
    text->setFontSize(60);
    text->color = Color::White();
    Picture p = Shoot();
    ASSERT_TRUE(p.valid());
    const Bounds b = text->bounds();
    const Vector3 lo = cam->WorldToScreenPoint(b.min()), hi = cam->WorldToScreenPoint(b.max());
    ASSERT_GT(lo.x, W / 2.f) << "text anchored left of x = 0.2 sits right of the centre";
    ASSERT_LT(hi.x, W - 2.f);
    int inside = 0, outside = 0;
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
            const bool lit = p.At(x, y).r > 60;
            const bool in = x >= lo.x - 1 && x <= hi.x + 1 && y >= lo.y - 1 && y <= hi.y + 1;
            (in ? inside : outside) += lit;
        }
    EXPECT_GT(inside, 200);
    EXPECT_EQ(outside, 0);
    // "H" starts with a vertical bar at the left edge of the block.
    const int barX = static_cast<int>(lo.x + (hi.x - lo.x) * 0.04f);
    int bar = 0;
    for (int y = static_cast<int>(lo.y); y <= static_cast<int>(hi.y); ++y) bar += p.At(barX, y).r > 128;
    EXPECT_GT(bar, 10);
}

TEST_F(RenderScene, ParticlesAndFlaresAddLight) {
    Camera* cam = MakeCamera({0, 0, -10}, {0, 0, 0}, Color::Black());
    auto* sparks = GameObject::Create("sparks");
    sparks->transform().setPosition({-2, 0, 0});
    auto* ps = sparks->AddComponent<ParticleSystem>();
    ps->additive = true;
    ps->startSpeed = {0, 0};
    ps->startSize = {1.5f, 1.5f};
    ps->startLifetime = {5, 5};
    ps->emissionRate = 0;
    ps->shapeRadius = 0;
    ps->startColor = ps->startColor2 = Color(1, 0.5f, 0, 1);
    ps->Emit(3);
    auto* lamp = GameObject::Create("lamp");
    lamp->transform().setPosition({2, 0, 0});
    auto* flare = lamp->AddComponent<LensFlare>();
    flare->color = Color(0.5f, 0.7f, 1, 1);
    flare->size = 2;
    Picture p = Shoot();
    ASSERT_TRUE(p.valid());
    Rgb spark = p.At(cam->WorldToScreenPoint({-2, 0, 0}));
    Rgb glow = p.At(cam->WorldToScreenPoint({2, 0, 0}));
    EXPECT_GT(spark.r, 200) << spark;
    EXPECT_LT(spark.b, 10) << spark;
    EXPECT_GT(glow.b, 150) << glow;
    EXPECT_TRUE(p.At(W / 2, H / 2).Near(Color::Black())) << "nothing between them";
    EXPECT_EQ(renderer_->stats().drawCalls, 2);
}

TEST_F(RenderScene, MergedSceneryIsOneDrawCall) {
    Camera* cam = MakeCamera({0, 3, -12}, {0, 0, 0});
    MakeSun();
    MeshBuilder b;
    for (int i = 0; i < 10; ++i) b.AddBox(MeshBuilder::TRS({i * 1.5f - 7, 0, 0}), Vector3(1), Color::Green());
    auto* go = GameObject::Create("segment");
    go->AddComponent<MeshRenderer>(b.Build("segment"), Material::Create());
    Picture p = Shoot();
    ASSERT_TRUE(p.valid());
    EXPECT_EQ(renderer_->stats().drawCalls, 1);
    EXPECT_EQ(renderer_->stats().triangles, 120);
    EXPECT_GT(p.At(cam->WorldToScreenPoint({-7, 0, -0.5f})).g, 60);
    EXPECT_GT(p.At(cam->WorldToScreenPoint({6.5f, 0, -0.5f})).g, 60);
}

TEST_F(RenderScene, LiveMaterialsAreReadiedForTheDriverOnceWithoutAPixel) {
    renderer_->prepareBudgetMs = 1e9; // all in the first frame, however slow the machine
    Camera* cam = MakeCamera({0, 0, -5}, {0, 0, 0}, Color::Blue());
    MakeSun();
    MakeBox({0, 0, 0}, Vector3(1), Color::Red());
    // Nothing draws this one yet (a template's material, say): it is readied all the same.
    auto waiting = Material::Create(ShaderKind::Additive, Color::Green());
    waiting->mainTexture = Texture::Solid(Color::White(), 8);
    const Picture first = Shoot("first");
    ASSERT_TRUE(first.valid());
    EXPECT_GT(renderer_->stats().preparedStates, 0);

    Shoot("again");
    EXPECT_EQ(renderer_->stats().preparedStates, 0) << "nothing new: nothing readied";
    auto copy = waiting->Clone();
    Shoot("copy");
    EXPECT_EQ(renderer_->stats().preparedStates, 0) << "a copy draws as its original";

    // A new kind of draw (the box's program, blended) is readied before the cameras, under the last
    // frame's view. With the colour buffer kept from the last frame, any pixel it left would stay.
    cam->clearFlags = CameraClearFlags::Nothing;
    auto other = Material::Create(ShaderKind::Transparent, Color::Yellow());
    const Picture kept = Shoot("kept");
    EXPECT_GT(renderer_->stats().preparedStates, 0);
    EXPECT_EQ(kept.rgb, first.rgb);

    // Another fog mode draws with programs of its own; back to the first, all is still ready.
    RenderSettings::fog = true;
    RenderSettings::fogMode = FogMode::ExponentialSquared;
    Shoot("fog");
    EXPECT_GT(renderer_->stats().preparedStates, 0);
    RenderSettings::fogMode = FogMode::Linear;
    Shoot("fog back");
    EXPECT_EQ(renderer_->stats().preparedStates, 0);
}

TEST_F(RenderScene, ReadyingIsSpreadOverFramesAndRememberedForTheNextRenderer) {
    MakeCamera({0, 0, -5}, {0, 0, 0}, Color::Blue());
    MakeSun();
    MakeBox({0, 0, 0}, Vector3(1), Color::Red());
    // Kinds of draw nothing else in this process has readied: textures of their own sizes.
    std::vector<std::shared_ptr<Material>> waiting;
    for (ShaderKind kind : {ShaderKind::Additive, ShaderKind::Transparent, ShaderKind::Unlit}) {
        auto m = Material::Create(kind, Color::Green());
        m->mainTexture = std::make_shared<Texture>(5, 7);
        m->mainTexture->wrapMode = TextureWrapMode::Repeat;
        waiting.push_back(m);
    }
    // No time to spare: one material a frame still gets done.
    renderer_->prepareBudgetMs = 0;
    int frames = 0, readied = 0;
    for (; frames < 200 && renderer_->drawsToPrepare() > 0; ++frames) {
        Shoot("spread");
        readied += renderer_->stats().preparedStates;
    }
    EXPECT_EQ(renderer_->drawsToPrepare(), 0);
    EXPECT_GE(frames, 3) << "one material a frame";
    EXPECT_GT(readied, 0);

    // The next renderer (a new run) readies what this one did before any material asks, and a loading
    // screen sees the count go down to nothing.
    engine_.reset();
    waiting.clear();
    engine_ = std::make_unique<engine::Engine>();
    renderer_ = &engine_->Add(std::make_unique<engine::Renderer>(window_));
    MakeCamera({0, 0, -5}, {0, 0, 0}, Color::Blue());
    renderer_->PrepareKnownDraws(1e9);
    EXPECT_GE(renderer_->drawsToPrepare(), readied);
    Shoot("known");
    EXPECT_GE(renderer_->stats().preparedStates, readied);
    EXPECT_EQ(renderer_->drawsToPrepare(), 0);
}

TEST_F(RenderScene, FrameHandedToTheDriverInPiecesDrawsTheSamePicture) {
    MakeCamera({0, 2, -8}, {0, 0, 0}, Color::Blue());
    MakeSun();
    for (int i = 0; i < 5; ++i)
        MakeBox({-4.f + 2.f * static_cast<float>(i), 0, static_cast<float>(i)}, Vector3(1.5f), Color::Red());
    renderer_->flushTriangles = 0;
    const Picture whole = Shoot("whole");
    ASSERT_TRUE(whole.valid());
    EXPECT_EQ(renderer_->stats().flushes, 0);
    EXPECT_EQ(renderer_->stats().triangles, 60);

    // Five boxes of 12 triangles, handed over after every second one (the count starts again per frame).
    renderer_->flushTriangles = 24;
    const Picture pieces = Shoot("pieces");
    EXPECT_EQ(renderer_->stats().flushes, 2);
    EXPECT_EQ(pieces.rgb, whole.rgb);
    Shoot("again");
    EXPECT_EQ(renderer_->stats().flushes, 2);
}

TEST_F(RenderScene, InvalidMeshIsRefusedWithALogLineAndNotDrawn) {
    MakeCamera({0, 0, -5}, {0, 0, 0});
    auto mesh = std::make_shared<Mesh>();
    mesh->name = "broken";
    mesh->SetVertices({{0, 0, 0}, {0, 1, 0}, {1, 1, 0}});
    mesh->SetTriangles({0, 1, 7});
    GameObject::Create("broken")->AddComponent<MeshRenderer>(mesh, Material::Create());
    LogCapture log;
    engine_->Frame(1.f / 60);
    engine_->Frame(1.f / 60);
    EXPECT_EQ(log.Count("mesh 'broken': index 7"), 1) << "logged once, not every frame";
    EXPECT_EQ(renderer_->stats().drawCalls, 0);
}

TEST_F(RenderScene, MeshChangesAreUploadedAgain) {
    Camera* cam = MakeCamera({0, 0, -5}, {0, 0, 0}, Color::Black());
    auto mesh = MeshBuilder::Box(Vector3(1), Color::Red());
    GameObject::Create("box")->AddComponent<MeshRenderer>(mesh, Material::Create(ShaderKind::Unlit));
    Picture first = Shoot("first");
    ASSERT_TRUE(first.valid());
    EXPECT_TRUE(first.At(cam->WorldToScreenPoint({0, 0, 0})).Near(Color::Red()));
    mesh->SetColors(Color::Green());
    Picture second = Shoot("second");
    EXPECT_TRUE(second.At(cam->WorldToScreenPoint({0, 0, 0})).Near(Color::Green()));
}

TEST_F(RenderScene, PresentingAShownWindowKeepsTheOffscreenPicture) {
    window_->Show();
    renderer_->present = true;
    Camera* cam = MakeCamera({0, 0, -5}, {0, 0, 0}, Color::Green());
    MakeBox({0, 0, 0}, Vector3(1), Color::Red(), ShaderKind::Unlit);
    Picture p = Shoot();
    window_->Hide();
    ASSERT_TRUE(p.valid());
    EXPECT_TRUE(p.At(cam->WorldToScreenPoint({0, 0, 0})).Near(Color::Red()));
    EXPECT_TRUE(p.At(2, 2).Near(Color::Green()));
}

TEST_F(RenderScene, NoCameraGivesABlackFrame) {
    MakeBox({0, 0, 0}, Vector3(1), Color::Red());
    Picture p = Shoot();
    ASSERT_TRUE(p.valid());
    EXPECT_TRUE(p.At(W / 2, H / 2).Near(Color::Black()));
    EXPECT_EQ(renderer_->stats().cameras, 0);
}

TEST_F(RenderScene, ContextLossReuploadsMeshesAndTextures) {
    // Shared meshes outlive contexts (content caches them); a new context must get fresh GPU copies.
    MakeCamera({0, 0, -5}, {0, 0, 0}, Color::Black());
    auto mesh = MeshBuilder::Quad({2, 2});
    auto mat = Material::Create(ShaderKind::Unlit);
    mat->mainTexture = Texture::Solid(Color::Green());
    GameObject::Create("quad")->AddComponent<MeshRenderer>(mesh, mat);
    ASSERT_TRUE(Shoot("before").At(W / 2, H / 2).Near(Color::Green()));

    engine_.reset();
    window_->Close();
    WindowOptions o;
    o.width = rendertest::kWidth;
    o.height = rendertest::kHeight;
    o.hidden = true;
    o.vsync = false;
    ASSERT_TRUE(window_->Open(o));
    engine_ = std::make_unique<Engine>();
    renderer_ = &engine_->Add(std::make_unique<Renderer>(window_));
    ASSERT_TRUE(renderer_->ready());
    MakeCamera({0, 0, -5}, {0, 0, 0}, Color::Black());
    GameObject::Create("quad")->AddComponent<MeshRenderer>(mesh, mat);
    EXPECT_TRUE(Shoot("after").At(W / 2, H / 2).Near(Color::Green()));
}

TEST(RenderHeadless, WithoutAContextNothingIsDrawnButStateIsKept) {
    Engine engine;
    Renderer& renderer = engine.Add(std::make_unique<Renderer>(nullptr));
    EXPECT_FALSE(renderer.ready());
    auto* go = GameObject::Create("box");
    auto* mr = go->AddComponent<MeshRenderer>(MeshBuilder::Box(Vector3(1)), Material::Create());
    mr->material()->setColor(Color::Blue());
    engine.RunFrames(3, 1.f / 60);
    EXPECT_EQ(renderer.stats().drawCalls, 0);
    EXPECT_EQ(mr->material()->color(), Color::Blue());
    EXPECT_EQ(Drawable::All().size(), 1u);
    LogCapture log;
    EXPECT_FALSE(renderer.Screenshot("/tmp/never-written.png"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "screenshot"));
}

namespace {

// The frame that ends in a scene load draws nothing (its picture would be the old scene's last one,
// and the new scene is built in that frame); the next frame draws the new scene.
TEST_F(RenderScene, AFrameThatEndsInASceneLoadDrawsNothing) {
    engine_->scenes().Register("Next", [] {});
    MakeCamera({0, 1, -5}, {0, 1, 0});
    MakeBox({0, 1, 0}, Vector3(2), Color::Red());
    engine_->Frame(1 / 60.f);
    ASSERT_EQ(renderer_->stats().drawCalls, 1);
    MakeBox({1, 1, 0}, Vector3(1), Color::Red());
    ASSERT_TRUE(engine_->scenes().LoadScene("Next"));
    engine_->Frame(1 / 60.f);
    EXPECT_EQ(renderer_->stats().drawCalls, 1) << "the two boxes were not drawn";
    EXPECT_EQ(engine_->scenes().activeSceneName(), "Next");
    engine_->Frame(1 / 60.f);
    EXPECT_EQ(renderer_->stats().drawCalls, 0) << "the new, empty scene was";
}

} // namespace
