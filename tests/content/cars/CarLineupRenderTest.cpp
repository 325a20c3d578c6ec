// The eight cars side by side under a day sun (and again at night with their lamps), rendered for real:
// every car shows up where it stands, its tyres are dark at the wheel spots, and at night its headlights
// glow. Set TARNWAY_CARS_SHOT=<file.png> to keep the day picture.
#include "content/cars/CarDesigns.h"
#include "content/cars/CarTemplates.h"
#include "content/cars/CarTuning.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/WheelCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Renderer.h"
#include "engine/render/Window.h"
#include "race/RaceTestSupport.h"
#include "vehicles/CarController.h"
#include "world/PrefabsList.h"
#include "support/ShotWindow.h"
#include "support/NeedsGl.h"

#include <gtest/gtest.h>
#include <stb_image.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <vector>

using namespace engine;

namespace {

constexpr int kW = 1600;
constexpr int kH = 640;

Window* LineupWindow() { return testsupport::ShotWindow(kW, kH); }

struct Shot {
    int w = 0, h = 0;
    std::vector<unsigned char> rgb;
    // Screen coordinates, y up.
    int Luma(int x, int y) const {
        const size_t i = static_cast<size_t>((h - 1 - y) * w + x) * 3;
        return (rgb[i] * 3 + rgb[i + 1] * 6 + rgb[i + 2]) / 10;
    }
};

class CarLineupRenderTest : public ::testing::Test {
protected:
    void SetUp() override {
        window = LineupWindow();
        if (!window) TARNWAY_SKIP_WITHOUT_GL() << "no GL context";
        RenderSettings::Reset();
        engine_ = std::make_unique<Engine>();
        engine_->Add(std::make_unique<PhysicsWorld>());
        renderer = &engine_->Add(std::make_unique<Renderer>(window));
        ASSERT_TRUE(renderer->ready());

        GameObject* ground = GameObject::Create("Ground");
        ground->transform().setPosition(Vector3(0, -0.5f, 0));
        ground->AddComponent<BoxCollider>()->setSize(Vector3(80, 1, 40));
        GameObject* tarmac = GameObject::Create("Tarmac");
        tarmac->AddComponent<MeshRenderer>(MeshBuilder::Plane(Vector2(80, 40)),
                                           Material::Create(ShaderKind::Lit, Color(0.36f, 0.37f, 0.39f)));

        GameObject* lists = GameObject::Create("PrefabsList");
        lists->setTag("PrefabsList");
        prefabs = lists->AddComponent<PrefabsList>();
        RegisterCarTemplates(*prefabs);
    }
    void TearDown() override {
        engine_.reset();
        RenderSettings::Reset();
    }

    // Two rows of four, noses towards the camera, turned a little so sides and fronts both show.
    void PlaceCars() {
        for (int i = 0; i < 8; ++i) {
            const Vector3 at(-7.8f + 5.2f * (i % 4), 0.12f, i >= 4 ? 6.5f : 0.f);
            GameObject* car = Instantiate(prefabs->PlayerCars[static_cast<size_t>(i)], at, math::Euler(0, Yaw(), 0));
            ASSERT_NE(car, nullptr);
            // Out of a race the rear wheels pull backwards (as on the garage turntable, which holds the
            // car in place): hold them here too.
            car->GetComponent<Rigidbody>()->setConstraints(RigidbodyConstraints::FreezeRotation |
                                                           RigidbodyConstraints::FreezePositionX |
                                                           RigidbodyConstraints::FreezePositionZ);
            spots.push_back(at);
        }
    }
    // TARNWAY_CARS_YAW turns every car (the default shows the front three-quarter).
    static float Yaw() {
        const char* yaw = std::getenv("TARNWAY_CARS_YAW");
        return yaw ? std::strtof(yaw, nullptr) : 215.f;
    }
    Camera* MakeCamera(const Color& background) {
        GameObject* go = GameObject::Create("Main Camera");
        go->transform().setPosition(Vector3(0, 7.f, -12.5f));
        go->transform().LookAt(Vector3(0, 0.f, 3.8f));
        auto* cam = go->AddComponent<Camera>();
        cam->fieldOfView = 38;
        cam->clearFlags = CameraClearFlags::SolidColor;
        cam->backgroundColor = background;
        return cam;
    }
    Shot Render(const std::string& file) {
        for (int i = 0; i < 90; ++i) engine_->Frame(1.f / 60); // let the cars settle on their springs
        const auto path = std::filesystem::temp_directory_path() / file;
        Shot s;
        if (!renderer->Screenshot(path.string())) return s;
        int comp = 0;
        unsigned char* data = stbi_load(path.string().c_str(), &s.w, &s.h, &comp, 3);
        if (data) s.rgb.assign(data, data + static_cast<size_t>(s.w) * static_cast<size_t>(s.h) * 3);
        stbi_image_free(data);
        std::error_code ec;
        std::filesystem::remove(path, ec);
        if (const char* keep = std::getenv("TARNWAY_CARS_SHOT")) renderer->Screenshot(keep);
        return s;
    }

    racetest::FreshInstall install;
    Window* window = nullptr;
    std::unique_ptr<Engine> engine_;
    Renderer* renderer = nullptr;
    PrefabsList* prefabs = nullptr;
    std::vector<Vector3> spots;
};

TEST_F(CarLineupRenderTest, DayLineupShowsEveryCarWithDarkTyres) {
    Camera* cam = MakeCamera(Color(0.55f, 0.7f, 0.85f));
    GameObject* sun = GameObject::Create("Sun");
    sun->transform().setEulerAngles(Vector3(45, -35, 0));
    sun->AddComponent<Light>()->intensity = 1.1f;
    RenderSettings::ambientLight = Color(0.45f, 0.45f, 0.5f);
    PlaceCars();
    const Shot shot = Render("tarnway-cars-day.png");
    ASSERT_EQ(shot.w, kW);
    const int tarmac = shot.Luma(8, 8);
    for (size_t i = 0; i < spots.size(); ++i) {
        // The roof centre differs from the tarmac around it.
        const Vector3 roof = cam->WorldToScreenPoint(spots[i] + Vector3(0, 1.1f, 0));
        EXPECT_GT(std::abs(shot.Luma(static_cast<int>(roof.x), static_cast<int>(roof.y)) - tarmac), 12)
            << "car " << i << " at " << roof.x << "," << roof.y;
    }
    // Tyres: the front-left tyre's outer face is near black.
    auto cars = FindObjectsOfType<CarController>(false);
    ASSERT_EQ(cars.size(), 8u);
    for (CarController* car : cars) {
        // Low on the tyre's outer face, below the rim.
        const float r = car->wheelFL.collider->radius();
        const Vector3 p = cam->WorldToScreenPoint(car->wheelFL.transform->position() + Vector3(0, -0.8f * r, 0) +
                                                  car->transform().right() * -0.14f);
        EXPECT_LT(shot.Luma(static_cast<int>(p.x), static_cast<int>(p.y)), 90)
            << car->gameObject().name() << " at " << p.x << "," << p.y;
    }
}

TEST_F(CarLineupRenderTest, NightLineupLightsTheHeadlamps) {
    Configuration::Instance()->setNightMode(true);
    Camera* cam = MakeCamera(Color(0.02f, 0.02f, 0.05f));
    RenderSettings::ambientLight = Color(0.06f, 0.05f, 0.12f);
    PlaceCars();
    // As the race does at night: no blob shadows.
    for (GameObject* shadow : GameObject::FindGameObjectsWithTag("CarShadow")) DestroyImmediate(shadow);
    const Shot shot = Render("tarnway-cars-night.png");
    ASSERT_EQ(shot.w, kW);
    for (CarController* car : FindObjectsOfType<CarController>(false)) {
        for (auto& light : car->frontLights) {
            ASSERT_TRUE(light);
            EXPECT_TRUE(light->enabled());
            const Vector3 p = cam->WorldToScreenPoint(light->transform().position());
            EXPECT_GT(shot.Luma(static_cast<int>(p.x), static_cast<int>(p.y)), 150) << car->gameObject().name();
        }
    }
}

} // namespace
