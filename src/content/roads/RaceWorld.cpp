/*
 * Assembles the fixed objects of a race scene in code: camera with sky, directional light with
 * fog, street lamps, music player and car shadows. Each public builder creates its own GameObject
 * tree, fills it from WorldTuning or constants, and returns the root for the scene to keep using.
 * The camera and lighting builders take the same day or night choice and read the same sun or moon
 * entry, so they must get the same flag for the disc in the sky to match the light. Meshes and the
 * glow texture sit in function statics, made on first use and shared by later scenes.
 */
#include "content/roads/RaceWorld.h"

#include "content/hud/HudStyle.h"
#include "content/roads/RoadMaterials.h"
#include "content/roads/WorldTuning.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Resources.h"
#include "engine/render/Camera.h"
#include "engine/render/LensFlare.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Texture.h"
#include "world/CameraController.h"
#include "world/CarShadowController.h"
#include "world/MusicController.h"
#include "world/RoadLightController.h"
#include "world/SkyDome.h"
#include "world/TurnOnOffLight.h"
#include "world/WorldTags.h"

#include <cmath>
#include <string>

namespace {

using engine::Color;
using engine::GameObject;
using engine::Vector3;

// The sky's layer stays in the race camera's culling mask, while the overlay layer is taken out of
// it in BuildRaceCamera.
constexpr int kSkyLayer = 9;
constexpr int kOverlayLayer = 30;
constexpr float kSkyRadius = 18.f; // within any camera's clip range; drawn at the far plane whatever its size

// A dome (and a skirt below the horizon) around the origin, faces turned inwards. `alpha` gives each
// ring's vertex alpha from its elevation in degrees; rings clear at both edges are left out.
template <class F> std::shared_ptr<engine::Mesh> Dome(int sides, F&& alpha) {
    engine::MeshBuilder b;
    // Elevations crowd towards the horizon, where the fade is steepest. With the fade BuildSky
    // passes, alpha is 0 at 0 degrees, 3/17 (0.18) at 4, 8/17 (0.47) at 9 and 1 from 18 up, so the
    // band from -35 to 0 is skipped and five of the six remain. `rings` must equal the number of
    // entries here.
    const float elev[] = {-35, 0, 4, 9, 18, 45, 90};
    constexpr int rings = 7;
    for (int r = 0; r + 1 < rings; ++r) {
        // A ring that stays clear adds nothing, but would still cost every pixel it covers.
        if (alpha(elev[r]) <= 0 && alpha(elev[r + 1]) <= 0) continue;
        const float e0 = elev[r] * engine::math::Deg2Rad, e1 = elev[r + 1] * engine::math::Deg2Rad;
        for (int s = 0; s < sides; ++s) {
            const float a0 = 6.2831853f * s / sides, a1 = 6.2831853f * (s + 1) / sides;
            auto P = [](float e, float a) {
                return Vector3(std::cos(e) * std::cos(a), std::sin(e), std::cos(e) * std::sin(a)) * kSkyRadius;
            };
            // Every quad owns its four corners, in the order lower, upper, upper, lower. The
            // colours below must keep that order, or the fade would run sideways instead of
            // upwards.
            engine::Mesh quad;
            quad.SetVertices({P(e0, a0), P(e1, a0), P(e1, a1), P(e0, a1)});
            // The direction to the middle of the quad, negated, points back at the centre where
            // the camera sits.
            const Vector3 n = -glm::normalize(P((e0 + e1) / 2, (a0 + a1) / 2));
            quad.SetNormals({n, n, n, n});
            const float al0 = alpha(elev[r]), al1 = alpha(elev[r + 1]);
            quad.SetColors({Color(1, 1, 1, al0), Color(1, 1, 1, al1), Color(1, 1, 1, al1), Color(1, 1, 1, al0)});
            // Wound to face the centre.
            quad.SetTriangles({0, 2, 1, 0, 3, 2});
            b.Append(quad);
        }
    }
    return b.Build("SkyDome");
}

// Scatters 260 small squares over the upper sky. The fixed seed gives the same stars on every run.
std::shared_ptr<engine::Mesh> Stars() {
    engine::MeshBuilder b;
    roads::Rng rng(4242);
    for (int i = 0; i < 260; ++i) {
        // Drawing the sine of the elevation evenly, rather than the angle, spreads the stars
        // evenly over the dome's surface instead of bunching them overhead. The lower limit of
        // 0.08 keeps them at least about 4.6 degrees above the horizon.
        const float a = rng.Range(0, 6.2831853f), e = std::asin(rng.Range(0.08f, 1.f));
        const Vector3 dir(std::cos(e) * std::cos(a), std::sin(e), std::cos(e) * std::sin(a));
        const Vector3 c = dir * (kSkyRadius * 0.95f);
        // The cross product shrinks to nothing when both vectors are parallel, so stars near the
        // zenith use the x axis as reference instead of the y axis.
        const Vector3 u = glm::normalize(glm::cross(dir, std::abs(dir.y) > 0.9f ? Vector3(1, 0, 0) : Vector3(0, 1, 0)));
        const Vector3 v = glm::cross(dir, u);
        const float s = rng.Range(0.025f, 0.06f);
        const float bright = rng.Range(0.5f, 1.f);
        // The same square is added twice with opposite corner order, so one of the two faces the
        // camera although the star material is not set two-sided.
        b.AddQuad(c - u * s - v * s, c - u * s + v * s, c + u * s + v * s, c + u * s - v * s,
                  Color(bright, bright, bright * 1.05f));
        b.AddQuad(c - u * s - v * s, c + u * s - v * s, c + u * s + v * s, c - u * s + v * s,
                  Color(bright, bright, bright * 1.05f));
    }
    return b.Build("Stars");
}

// A soft round glow for the sun and the moon.
std::shared_ptr<engine::Texture> GlowTexture() {
    constexpr int n = 64;
    auto t = std::make_shared<engine::Texture>(n, n);
    t->name = "SkyGlow";
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            // Pixel centres map to -1..1 across the texture: x = 0 gives -0.984 and x = 63 gives
            // 0.984, so the glow is symmetric.
            const float dx = (x + 0.5f) / n * 2 - 1, dy = (y + 0.5f) / n * 2 - 1;
            const float r = std::sqrt(dx * dx + dy * dy);
            // A bright core and a wide halo, nothing at the rim.
            const float a =
                (std::exp(-r * r * 40.f) * 0.9f + std::exp(-r * r * 5.f) * 0.45f) * engine::math::Clamp01((1 - r) * 4);
            // Core and halo add up to 1.35 at the centre, hence the clamp. The last factor in the
            // sum is 1 up to r = 0.75 and falls to 0 at r = 1, which also leaves the corners
            // clear.
            t->SetPixel(x, y, Color(1, 1, 1, engine::math::Clamp01(a)));
        }
    return t;
}

// A square facing the dome's centre, at direction `dir` (two-sided material, so its winding is free).
std::shared_ptr<engine::Mesh> Disc(const Vector3& dir, float radius, float size) {
    // `dir` may have any length except zero. `size` is the full edge of the square, so each half
    // axis below gets half of it.
    const Vector3 f = glm::normalize(dir);
    const Vector3 c = f * radius;
    const Vector3 u =
        glm::normalize(glm::cross(f, std::abs(f.y) > 0.9f ? Vector3(1, 0, 0) : Vector3(0, 1, 0))) * (size * 0.5f);
    const Vector3 v = glm::normalize(glm::cross(f, u)) * (size * 0.5f);
    engine::MeshBuilder b;
    b.AddQuad(c - u - v, c - u + v, c + u + v, c + u - v, Color::White());
    return b.Build("SkyDisc");
}

// Material for everything in the sky. Without the far-plane flag the dome, only 18 units away,
// would cover scenery standing further off.
std::shared_ptr<engine::Material> SkyMaterial(engine::ShaderKind kind, const Color& color) {
    auto m = engine::Material::Create(kind, color);
    m->farPlane = true;
    return m;
}

// The sky is drawn by the race camera itself, behind everything: cleared with the horizon colour,
// then the fade up to the zenith, stars and the sun or moon where no scenery covers them.
void BuildSky(engine::Camera& camera, bool night, const WorldTuning& t) {
    engine::Layers::SetName(kSkyLayer, "Sky");
    // The clear colour is what shows below the horizon and wherever the zenith dome is
    // transparent.
    camera.clearFlags = engine::CameraClearFlags::SolidColor;

    // As a child of the camera the dome moves along with it, so the race can never drive out of
    // the sky.
    GameObject* dome = GameObject::Create("SkyDome", &camera.transform());
    dome->setLayer(kSkyLayer);
    auto* sky = dome->AddComponent<SkyDome>();
    sky->skyCamera = &camera;
    // By day the sky follows the landscape's colours, so the grey horizon is only a start value;
    // at night it keeps the tuned colour.
    sky->followLandscape = !night;
    sky->horizon = night ? t.nightSky : Color::Rgb(200, 200, 200);
    sky->zenith = night ? Color::Rgb(4, 4, 14) : Color::Rgb(78, 128, 196);

    static const auto zenithMesh = Dome(16, [](float e) { return e <= 1 ? 0.f : std::min(1.f, (e - 1) / 17.f); });
    GameObject* z = GameObject::Create("SkyZenith", &dome->transform());
    z->setLayer(kSkyLayer);
    sky->zenithDome = z->AddComponent<engine::MeshRenderer>(
        zenithMesh, SkyMaterial(engine::ShaderKind::UnlitTransparent, Color::White()));

    if (night) {
        static const auto stars = Stars();
        GameObject* s = GameObject::Create("Stars", &dome->transform());
        s->setLayer(kSkyLayer);
        s->AddComponent<engine::MeshRenderer>(stars, SkyMaterial(engine::ShaderKind::Unlit, Color::White()));
    }

    // Sun or moon where the directional light comes from.
    const WorldTuning::LightSpec& lamp = night ? t.moon : t.sun;
    // A directional light shines along its rotated +z axis, so the opposite direction points to
    // its source. With zero angles the light travels towards +z and the disc stands at -z.
    const Vector3 from = -(engine::math::Euler(lamp.euler) * Vector3(0, 0, 1));
    GameObject* disc = GameObject::Create(night ? "Moon" : "SunDisc", &dome->transform());
    disc->setLayer(kSkyLayer);
    static const auto glow = GlowTexture();
    // The material is new on each call because its tint depends on day or night; only the glow
    // texture is shared.
    auto glowMat =
        SkyMaterial(engine::ShaderKind::Additive, night ? Color(0.85f, 0.9f, 1.f) : Color(1.f, 0.92f, 0.75f));
    glowMat->mainTexture = glow;
    glowMat->twoSided = true;
    disc->AddComponent<engine::MeshRenderer>(Disc(from, kSkyRadius * 0.9f, night ? 2.2f : 5.f), glowMat);
}

} // namespace

GameObject* BuildRaceCamera(bool night) {
    const WorldTuning& t = WorldTuning::Get();
    GameObject* go = GameObject::Create("Main Camera");
    go->setTag("MainCamera");
    auto* cam = go->AddComponent<engine::Camera>();
    cam->fieldOfView = t.fieldOfView;
    cam->nearClipPlane = t.nearClipPlane;
    cam->farClipPlane = t.farClipPlane;
    // Interface and overlay objects are left out, so this camera does not draw them into the race
    // view.
    cam->cullingMask =
        engine::Layers::AllMask & ~engine::Layers::Mask(hudstyle::kGuiLayer) & ~engine::Layers::Mask(kOverlayLayer);
    auto* cc = go->AddComponent<CameraController>();
    cc->Camaras = t.cameras;
    // Starts from the second view in the list; with fewer than two views a default one stands in,
    // so the index is never out of range.
    const Camara& view = t.cameras.size() > 1 ? t.cameras[1] : Camara{};
    // The road spans x from 0 to roadWidth, so half the width is its middle. The view's offset is
    // subtracted from z = 50: an offset of 8 puts the camera at z = 42.
    go->transform().SetPositionAndRotation(Vector3(t.roadWidth * 0.5f, view.Altura, 50 - view.DesplazamientoZ),
                                           engine::math::Euler(view.Inclinacion, 0, 0));
    BuildSky(*cam, night, t);
    return go;
}

GameObject* BuildRaceLighting(bool night) {
    const WorldTuning& t = WorldTuning::Get();
    const WorldTuning::LightSpec& sky = night ? t.moon : t.sun;
    GameObject* go = GameObject::Create(night ? "Moon Light" : "Sun");
    go->transform().setEulerAngles(sky.euler);
    auto* light = go->AddComponent<engine::Light>(engine::LightType::Directional);
    light->color = sky.color;
    light->intensity = sky.intensity;

    using engine::RenderSettings;
    // Render settings are global, not part of the returned light. They outlive it, so each race
    // scene has to set them again for its own time of day.
    RenderSettings::fog = true;
    RenderSettings::fogMode = engine::FogMode::Linear;
    const WorldTuning::FogRange& fog = night ? t.nightFog : t.dayFog;
    RenderSettings::fogStartDistance = fog.start;
    RenderSettings::fogEndDistance = fog.end;
    // By day the road kind sets the colours every frame; at night the fog stays this colour.
    RenderSettings::fogColor = night ? t.nightFogColor : Color(0.5f, 0.5f, 0.5f);
    RenderSettings::ambientLight = night ? Color::Rgb(15, 12, 39) : Color::Rgb(219, 212, 151);
    return go;
}

GameObject* BuildRoadLights() {
    const WorldTuning& t = WorldTuning::Get();
    const WorldTuning::StreetLights& s = t.streetLights;
    GameObject* root = GameObject::Create(std::string(world::cRoadLightsName));
    // The controller gets the same spacing the lamps are laid out with; the two have to agree for
    // the row to repeat cleanly when shifted by that distance.
    root->AddComponent<RoadLightController>()->_desplazamiento = s.spacing;

    // Only the night scene lights the road.
    GameObject* lamps = GameObject::Create("Lamps", &root->transform());
    lamps->AddComponent<TurnOnOffLight>();

    // `dir` is the way the arm points along x. The arm is 0.2 longer than its reach, so it
    // overlaps the pole and the head by 0.1 at either end.
    auto post = [&s](float dir) {
        engine::MeshBuilder b;
        const Color pole(0.3f, 0.31f, 0.33f);
        b.AddCylinder(engine::MeshBuilder::TRS({0, s.height * 0.5f, 0}), 0.14f, s.height, 6, pole);
        b.AddBox(engine::MeshBuilder::TRS({dir * s.armReach * 0.5f, s.height, 0}), {s.armReach + 0.2f, 0.14f, 0.16f},
                 pole);
        return b.Build("LampPost");
    };
    // Both posts are built from the tuning values of the first call; later calls reuse these
    // meshes even if height or reach have changed.
    static const auto left = post(1), right = post(-1);
    static const auto head = engine::MeshBuilder::Box({0.9f, 0.16f, 0.45f}, Color::White());
    const float xl = -1.5f, xr = t.roadWidth + 1.5f;
    auto plain = roads::RoadMaterials::Day(roads::Layer::Plain);
    // Makes behind + ahead pairs. With behind = 1, ahead = 2 and a spacing of 30, the left posts
    // stand at z = -30 and 0 and the right ones at -15 and 15, relative to the root.
    for (int k = -s.behind; k < s.ahead; ++k) {
        for (int side = 0; side < 2; ++side) {
            const float dir = side == 0 ? 1.f : -1.f;
            const float x = side == 0 ? xl : xr;
            // Staggered: the right-hand row sits half a spacing on.
            const float z = s.spacing * (static_cast<float>(k) + (side == 0 ? 0.f : 0.5f));
            GameObject* lamp = GameObject::Create("StreetLight", &lamps->transform());
            lamp->transform().setLocalPosition({x, 0, z});
            lamp->AddComponent<engine::MeshRenderer>(side == 0 ? left : right, plain);
            GameObject* glow = GameObject::Create("Head", &lamp->transform());
            // The head hangs at the arm's end, just below it. Flare and point light share its
            // object, so they shine from the same spot.
            glow->transform().setLocalPosition({dir * s.armReach, s.height - 0.12f, 0});
            glow->AddComponent<engine::MeshRenderer>(head, roads::RoadMaterials::LampGlow());
            auto* flare = glow->AddComponent<engine::LensFlare>();
            flare->color = s.color;
            flare->size = s.flareSize;
            auto* light = glow->AddComponent<engine::Light>(engine::LightType::Point);
            light->color = s.color;
            light->range = s.range;
            light->intensity = s.intensity;
            // A soft lamp over the road: lit per vertex (the night road mesh is fine enough for it), as
            // a row of them per pixel costs more than all the rest of the frame.
            light->renderMode = engine::LightRenderMode::ForceVertex;
        }
    }
    return root;
}

GameObject* BuildMusicSource() {
    // A player that already exists is returned untouched, so music carries on between scenes and
    // never plays twice.
    if (MusicController* existing = MusicController::Instance()) return &existing->gameObject();
    GameObject* go = GameObject::Create(std::string(world::cMusicSourceName));
    auto* src = go->AddComponent<engine::AudioSource>();
    src->loop = true;
    // The source does not start by itself, which leaves the choice of track to the controller.
    src->playOnAwake = false;
    src->spatialBlend = 0;
    auto* music = go->AddComponent<MusicController>();
    music->MenuMusic = engine::Resources::Load<engine::AudioClip>("Music/menu");
    for (int i = 1; i <= 4; ++i)
        music->IngameMusic.push_back(engine::Resources::Load<engine::AudioClip>("Music/tr" + std::to_string(i)));
    return go;
}

GameObject* AddCarShadow(GameObject& car, float width, float length) {
    GameObject* go = GameObject::Create("CarShadow", &car.transform());
    go->setTag(std::string(world::cCarShadowTag));
    static const auto quad = engine::MeshBuilder::Plane({1, 1});
    // The unit quad is stretched past the car because the blob texture fades out at its rim. A car
    // 2 wide and 4.5 long gets a quad of 2.4 by 5.04.
    go->transform().setLocalScale({width * 1.2f, 1, length * 1.12f});
    go->transform().setLocalPosition({0, CarShadowController::cHeight, 0});
    auto mat = roads::RoadMaterials::Shadow();
    auto* r = go->AddComponent<engine::MeshRenderer>(quad, mat);
    // The quad is itself the shadow, so it must not cast another one.
    r->castShadows = false;
    go->AddComponent<CarShadowController>();
    return go;
}
