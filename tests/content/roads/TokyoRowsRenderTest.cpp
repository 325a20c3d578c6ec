// The feet of Tokyo's back rows, left out where the front row hides them, must never be missed: pictures
// from every race camera all along a city segment are the same with the feet left out and with them kept.
#include "content/roads/RoadSegment.h"
#include "content/roads/Themes.h"
#include "content/roads/WorldTuning.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Renderer.h"
#include "support/ShotWindow.h"
#include "support/NeedsGl.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {

using engine::GameObject;
using engine::Vector3;

constexpr int kW = 320, kH = 180;

// One city segment's scenery at `z` as plain meshes: every layer unlit in its vertex colours, so that with
// black fog over the whole view a pixel's shade tells how far away the face in it is.
struct Segment {
    std::vector<GameObject*> parts;
    float facadeArea = 0;
};

Segment BuildCity(std::uint32_t seed, float z, float rowBefore, const std::shared_ptr<engine::Material>& material) {
    const WorldTuning& t = WorldTuning::Get();
    roads::SceneryKit kit(t.segmentLength, t.sceneryChunks);
    roads::SegmentPlan plan;
    roads::Rng rng(seed);
    roads::Paint p{kit, plan, rng, t.roadWidth};
    roads::PaintTokyoCity(p, 0, t.segmentLength, rowBefore);
    Segment s;
    for (const roads::ChunkMeshes& ch : kit.Build("city")) {
        for (size_t l = 0; l < ch.layers.size(); ++l) {
            const auto& mesh = ch.layers[l];
            if (!mesh) continue;
            if (l == static_cast<size_t>(roads::Layer::OfficeFacade)) {
                const auto& v = mesh->vertices();
                const auto& tri = mesh->triangles();
                for (size_t i = 0; i + 2 < tri.size(); i += 3)
                    s.facadeArea +=
                        0.5f * glm::length(glm::cross(v[tri[i + 1]] - v[tri[i]], v[tri[i + 2]] - v[tri[i]]));
            }
            GameObject* go = GameObject::Create("part");
            go->transform().setPosition({0, 0, z});
            go->AddComponent<engine::MeshRenderer>(mesh, material);
            s.parts.push_back(go);
        }
    }
    return s;
}

void Show(Segment& s, bool on) {
    for (GameObject* go : s.parts) go->SetActive(on);
}

} // namespace

TEST(TokyoRows, TheFeetLeftOutBehindTheFrontRowAreSeenFromNoRaceCamera) {
    engine::Window* window = testsupport::ShotWindow(kW, kH);
    if (!window) TARNWAY_SKIP_WITHOUT_GL() << "no GL context";
    engine::RenderSettings::Reset();
    engine::Engine e;
    auto& renderer = e.Add(std::make_unique<engine::Renderer>(window));
    ASSERT_TRUE(renderer.ready());
    const WorldTuning& t = WorldTuning::Get();
    const float L = t.segmentLength;
    engine::RenderSettings::fog = true;
    engine::RenderSettings::fogColor = engine::Color(0, 0, 0, 1);
    engine::RenderSettings::fogStartDistance = 0;
    engine::RenderSettings::fogEndDistance = t.farClipPlane;
    auto material = engine::Material::Create(engine::ShaderKind::Unlit);

    // The segment before (its row runs on into the one tested), then the tested one built twice from the
    // same seed: with its feet left out, as in the race, and with them kept, counting on a metre of row
    // before it only (which screens nothing, but joins the rows the same way).
    BuildCity(11, -L, L, material);
    Segment cut = BuildCity(12, 0, L, material);
    Segment kept = BuildCity(12, 0, 1, material);
    ASSERT_LT(cut.facadeArea, kept.facadeArea * 0.95f) << "nothing was left out";

    auto* camGo = GameObject::Create("Main Camera");
    camGo->setTag("MainCamera");
    auto* cam = camGo->AddComponent<engine::Camera>();
    cam->clearFlags = engine::CameraClearFlags::SolidColor;
    cam->backgroundColor = engine::Color(0, 0, 1, 1);
    cam->fieldOfView = t.fieldOfView;
    cam->nearClipPlane = t.nearClipPlane;
    cam->farClipPlane = t.farClipPlane;

    auto shoot = [&](Segment& shown, Segment& hidden, std::vector<std::uint8_t>& px) {
        Show(hidden, false);
        Show(shown, true);
        e.Frame(1.f / 60);
        int w = 0, h = 0;
        return renderer.ReadPixels(px, w, h) && w == kW && h == kH;
    };
    std::vector<std::uint8_t> a, b;
    int views = 0;
    // Cars from the last stretch of the segment before to the end of this one, across the road, behind
    // every camera of the race (those that do not follow the car stay over the road's middle), at rest
    // and jolted up by a crash.
    for (float carZ = -240; carZ <= L; carZ += 25)
        for (float carX : {2.f, t.roadWidth * 0.5f, t.roadWidth - 2})
            for (const Camara& view : t.cameras)
                for (float jolt : {0.f, 1.f}) {
                    if (!view.PlayerPos && carX != t.roadWidth * 0.5f) continue;
                    camGo->transform().SetPositionAndRotation({carX, view.Altura + jolt, carZ - view.DesplazamientoZ},
                                                              engine::math::Euler(view.Inclinacion, 0, 0));
                    ASSERT_TRUE(shoot(cut, kept, a));
                    ASSERT_TRUE(shoot(kept, cut, b));
                    int differ = 0;
                    for (size_t i = 0; i < a.size(); ++i)
                        if (std::abs(int(a[i]) - int(b[i])) > 3) ++differ;
                    ++views;
                    ASSERT_EQ(differ, 0) << "car at " << carX << "," << carZ << " camera height " << view.Altura + jolt;
                }
    EXPECT_GT(views, 100);
}
