// Renders every landscape theme by day and by night from the chase camera over two real segments, and
// checks the frame stays inside the renderer's triangle budget, one test a picture. With TARNWAY_SHOT_DIR set the pictures
// are kept there as theme_<Kind>_<day|night>.png.
#include "content/cars/CarTemplates.h"
#include "content/roads/RaceWorld.h"
#include "content/roads/RoadTemplates.h"
#include "content/roads/WorldTuning.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Templates.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Renderer.h"
#include "engine/render/Window.h"
#include "race/Enums.h"
#include "world/CameraController.h"
#include "world/FogTable.h"
#include "world/PrefabsList.h"
#include "support/ShotWindow.h"
#include "support/NeedsGl.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <ostream>
#include <memory>
#include <string>
#include <tuple>

#include <unistd.h>

namespace {

using engine::GameObject;
using engine::Vector3;

// Null when there is no GL context, which the test below turns into a skip.
engine::Window* ShotWindow() { return testsupport::ShotWindow(960, 540); }

// One picture: two segment kinds laid one after the other and the car's z, measured from the start
// of the first. The name becomes part of the file name, so two shots sharing one would overwrite
// each other's pictures.
struct Shot {
    eRoadType first, second;
    const char* name;
    float carZ;
};

// Builds a race-like scene: the world's lighting, sky and camera, two segments and a car, the camera at
// the default chase pose, the fog of the first kind. Returns the triangles drawn.
int RenderTheme(const Shot& shot, bool night, const std::string& path) {
    // The render settings are static and outlive the engine below, so without the reset a night's
    // lighting or fog could carry over into the next picture.
    engine::RenderSettings::Reset();
    engine::Engine e;
    e.Add(std::make_unique<engine::PhysicsWorld>());
    auto& renderer = e.Add(std::make_unique<engine::Renderer>(ShotWindow()));
    // Negative results stand for failure, -1 for a renderer that is not ready and -2 for a
    // screenshot that was not written; the caller checks for them before it looks at the budget.
    if (!renderer.ready()) return -1;
    const char* scene = night ? "SceneInGameNight" : "SceneInGame";
    // The builder captures the locals by reference, so the scene has to be loaded before this
    // function returns.
    e.scenes().Register(scene, [&] {
        GameObject* listGo = GameObject::Create("PrefabsList");
        listGo->setTag("PrefabsList");
        auto* lists = listGo->AddComponent<PrefabsList>();
        // The templates have to be registered before the builder asks the list for roads and a
        // car.
        RegisterRoadTemplates(*lists);
        RegisterCarTemplates(*lists);
        BuildRaceLighting(night);
        GameObject* cam = BuildRaceCamera(night);
        // With the controller off, the camera keeps the pose set at the end of this builder.
        cam->GetComponent<CameraController>()->setEnabled(false);
        GameObject* lights = BuildRoadLights();
        (void)lights;
        const float L = WorldTuning::Get().segmentLength;
        engine::Instantiate(lists->getRandomRoad(shot.first), Vector3(0), engine::math::Identity());
        engine::Instantiate(lists->getRandomRoad(shot.second), Vector3(0, 0, L), engine::math::Identity());
        const WorldTuning& t = WorldTuning::Get();
        const Camara& view = t.cameras[1];
        // With a road 17 wide this gives x = 8.5 + 2.1 = 10.6, about the middle of the third of
        // four lanes (10.625).
        const Vector3 car(t.roadWidth * 0.5f + 2.1f, 0, shot.carZ);
        // Without a valid car template the scene is still drawn, only with no car in it.
        if (engine::Template carT = lists->getPlayerCar(ePlayerCarType::CarCamaro); carT.valid())
            engine::Instantiate(carT, car, engine::math::Identity());
        // The camera shares the car's x and stands DesplazamientoZ behind it, so carZ also decides
        // which part of the two segments is in view.
        cam->transform().SetPositionAndRotation(Vector3(car.x, view.Altura, car.z - view.DesplazamientoZ),
                                                engine::math::Euler(view.Inclinacion, 0, 0));
    });
    e.LoadSceneNow(scene);
    FogTable::Apply(shot.first, !night, 1.f / 60);
    e.Frame(1.f / 60);
    FogTable::Apply(shot.first, !night, 1.f / 60);
    e.Frame(1.f / 60);
    // Read before the screenshot, so the count is that of the second frame.
    const int triangles = renderer.stats().triangles;
    if (!renderer.Screenshot(path)) return -2;
    return triangles;
}

} // namespace

namespace {

const Shot kShots[] = {
    {eRoadType::TokyoCity, eRoadType::TokyoCity, "Tokyo", 60},
    {eRoadType::Forest, eRoadType::Forest, "Forest", 60},
    {eRoadType::Acker, eRoadType::Acker, "Acker", 60},
    {eRoadType::CanyonA, eRoadType::CanyonB, "Canyon", 60},
    {eRoadType::City, eRoadType::City, "City", 60},
    {eRoadType::TokyoBridgeStart, eRoadType::TokyoBridgeEnd, "TokyoBridge", 120},
    {eRoadType::CanyonBridge, eRoadType::CanyonB, "CanyonBridge", 80},
    {eRoadType::CanyonBridge, eRoadType::CanyonB, "CanyonGorge", 180},
    {eRoadType::CanyonTunnelIn, eRoadType::Tunnel, "TunnelIn", 190},
    {eRoadType::Tunnel, eRoadType::CanyonC, "Tunnel", 200},
    {eRoadType::TokyoSuburbs, eRoadType::TokyoChekPoint, "Suburbs", 60},
    {eRoadType::ForestCheckPoint, eRoadType::Forest, "Checkpoint", 20},
    {eRoadType::ForestToCity, eRoadType::City, "ForestToCity", 150},
    {eRoadType::CityToAcker, eRoadType::Acker, "CityToAcker", 150},
};

// Test names show the theme rather than the bytes of the shot.
void PrintTo(const Shot& shot, std::ostream* os) { *os << shot.name; }

// One picture a test, so CTest spreads the themes over its jobs instead of one test taking them all.
class ThemeRender : public ::testing::TestWithParam<std::tuple<Shot, bool>> {};

TEST_P(ThemeRender, StaysInsideTheTriangleBudget) {
    if (!ShotWindow()) TARNWAY_SKIP_WITHOUT_GL() << "no GL context";
    const auto& [shot, night] = GetParam();
    const char* keep = std::getenv("TARNWAY_SHOT_DIR");
    const std::filesystem::path dir =
        keep ? std::filesystem::path(keep)
             : std::filesystem::temp_directory_path() / ("tarnway-theme-shots-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const std::string path =
        (dir / (std::string("theme_") + shot.name + (night ? "_night" : "_day") + ".png")).string();
    const int tris = RenderTheme(shot, night, path);
    if (!keep) std::filesystem::remove_all(dir);
    ASSERT_GE(tris, 0) << shot.name;
    std::printf("[theme] %-13s %-5s %6d triangles\n", shot.name, night ? "night" : "day", tris);
    // Two segments, the sky and a car: well under the 90k a race frame may submit.
    EXPECT_LT(tris, 60000);
}

INSTANTIATE_TEST_SUITE_P(EveryThemeByDayAndNight, ThemeRender,
                         ::testing::Combine(::testing::ValuesIn(kShots), ::testing::Bool()),
                         [](const ::testing::TestParamInfo<std::tuple<Shot, bool>>& shown) {
                             return std::string(std::get<0>(shown.param).name) +
                                    (std::get<1>(shown.param) ? "_night" : "_day");
                         });

} // namespace
