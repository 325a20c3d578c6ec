// The traffic kinds side by side, rendered for real: by day every vehicle shows where it stands; at
// night, seen from behind, every one shows its red tail lamps, and from the front its headlamps glow.
// Set TARNWAY_TRAFFIC_SHOT=<prefix> to keep the pictures (<prefix>-day.png, -night-rear.png, -night-front.png).
#include "content/audio/GameSounds.h"
#include "content/traffic/TrafficTemplates.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Renderer.h"
#include "engine/render/Window.h"
#include "race/Configuration.h"
#include "race/RaceTestSupport.h"
#include "vehicles/IACarController.h"
#include "world/PrefabsList.h"
#include "support/ShotWindow.h"
#include "support/NeedsGl.h"

#include <gtest/gtest.h>
#include <stb_image.h>

#include <cstdlib>
#include <filesystem>
#include <algorithm>
#include <map>
#include <set>
#include <memory>
#include <string>
#include <vector>

using namespace engine;

namespace {

// Cars are placed on a dark plane in front of one camera, drawn for a few frames, and the picture
// is read back from a PNG so that single pixels can be judged. A test sets its light first, then
// makes the camera, places the cars and renders. It then projects points of the cars through the
// same camera and looks up the pixels there in the returned picture. Engine, renderer and car list
// are shared through the fixture, while the render settings outlive it and are reset around each
// test.
constexpr int kW = 1600;
constexpr int kH = 640;

Window* LineupWindow() { return testsupport::ShotWindow(kW, kH); }

// Pixels are held as three bytes each, with the top row first as in the image file. At flips y to
// match the camera's screen points: with h = 640, y = 0 reads row 639. At and Luma do not check
// their coordinates, so callers must pass a point inside the picture.
struct Shot {
    int w = 0, h = 0;
    std::vector<unsigned char> rgb;
    // Screen coordinates, y up.
    const unsigned char* At(int x, int y) const { return &rgb[static_cast<size_t>((h - 1 - y) * w + x) * 3]; }
    // Brightness from 0 to 255 in whole numbers, with green weighing most: white gives 255, while
    // pure red gives only 76. That is why the tail lamps are judged by Redness instead.
    int Luma(int x, int y) const {
        const unsigned char* p = At(x, y);
        return (p[0] * 3 + p[1] * 6 + p[2]) / 10;
    }
    // The reddest pixel near (x, y): red minus the larger of green and blue.
    int Redness(int x, int y, int radius) const {
        // The lowest value the difference can take, so the first pixel looked at always replaces
        // it or equals it. Grey scores 0, and a pixel of 200, 40, 60 scores 140.
        int best = -255;
        for (int dy = -radius; dy <= radius; ++dy)
            for (int dx = -radius; dx <= radius; ++dx) {
                // Clamped to the picture, so a lamp near the border reads edge pixels again rather
                // than memory outside the buffer.
                const int px = std::clamp(x + dx, 0, w - 1), py = std::clamp(y + dy, 0, h - 1);
                const unsigned char* p = At(px, py);
                best = std::max(best, p[0] - std::max(p[1], p[2]));
            }
        return best;
    }
};

class TrafficLineupRenderTest : public ::testing::Test {
protected:
    void SetUp() override {
        window = LineupWindow();
        // Skipping here leaves the engine unmade and the test body unrun, but TearDown is still
        // called.
        if (!window) TARNWAY_SKIP_WITHOUT_GL() << "no GL context";
        content::RegisterGameSounds();
        RenderSettings::Reset();
        engine_ = std::make_unique<Engine>();
        engine_->Add(std::make_unique<PhysicsWorld>());
        // The engine owns the renderer from here on; the fixture keeps a plain pointer that is
        // good only until engine_ is reset.
        renderer = &engine_->Add(std::make_unique<Renderer>(window));
        ASSERT_TRUE(renderer->ready());
        GameObject* tarmac = GameObject::Create("Tarmac");
        tarmac->AddComponent<MeshRenderer>(MeshBuilder::Plane(Vector2(90, 50)),
                                           Material::Create(ShaderKind::Lit, Color(0.3f, 0.31f, 0.33f)));
        GameObject* lists = GameObject::Create("PrefabsList");
        lists->setTag("PrefabsList");
        prefabs = lists->AddComponent<PrefabsList>();
        RegisterTrafficTemplates(*prefabs);
    }
    void TearDown() override {
        // Does nothing when SetUp skipped before making the engine. The settings are reset
        // afterwards because Night and the day test change the ambient light, which the next test
        // must not inherit.
        engine_.reset();
        RenderSettings::Reset();
    }

    // One of each kind in two rows of four, long ones at the back; yaw 0 shows the rear to the camera.
    void Place(float yaw) {
        std::map<std::string, const Template*> kinds;
        // The list can hold several entries of one name; emplace keeps the first and ignores the
        // rest. The pointers refer into the list, so it must not change while cars are being
        // placed.
        for (const Template& t : prefabs->IACars) kinds.emplace(t.name, &t);
        const char* order[] = {"IACarCompact", "IACarSedan", "IACarTaxi",  "IACarPolice",
                               "IACarSuv",     "IACarVan",   "IACarTruck", "IACarBus"};
        for (int i = 0; i < 8; ++i) {
            // Columns stand at x -9, -3, 3 and 9. Indices 0 to 3 go to z = 0 and 4 to 7 to z = 12,
            // so the van (i = 5) lands at x = -3, z = 12.
            const Vector3 at(-9.f + 6.f * (i % 4), 0.1f, i >= 4 ? 12.f : 0.f);
            // A kind missing from the list makes at() throw, which fails the test instead of
            // leaving a gap in the line-up.
            GameObject* car = Instantiate(*kinds.at(order[i]), at, math::Euler(0, yaw, 0));
            ASSERT_NE(car, nullptr);
            cars.push_back(car->GetComponent<IACarController>());
        }
    }
    Camera* MakeCamera(const Color& background, float z) {
        GameObject* go = GameObject::Create("Main Camera");
        go->transform().setPosition(Vector3(0, 6.5f, z));
        // Aims at z = 6, midway between the two rows, so both are in view from a camera placed at
        // negative z.
        go->transform().LookAt(Vector3(0, 0.5f, 6.f));
        auto* cam = go->AddComponent<Camera>();
        cam->fieldOfView = 48;
        cam->clearFlags = CameraClearFlags::SolidColor;
        cam->backgroundColor = background;
        return cam;
    }
    Shot Render(const std::string& name) {
        // The frames run before the picture is taken so that the cars' own updates, such as
        // switching lamps on, have shown their effect.
        for (int i = 0; i < 3; ++i) engine_->Frame(1.f / 60);
        const auto path = std::filesystem::temp_directory_path() / ("tarnway-traffic-" + name + ".png");
        Shot s;
        // A failed screenshot returns an empty Shot whose width is 0. The tests compare the width
        // with kW before they read any pixel.
        if (!renderer->Screenshot(path.string())) return s;
        int comp = 0;
        // The last argument asks for three channels whatever the file holds, which is the layout
        // At relies on.
        unsigned char* data = stbi_load(path.string().c_str(), &s.w, &s.h, &comp, 3);
        if (data) s.rgb.assign(data, data + static_cast<size_t>(s.w) * static_cast<size_t>(s.h) * 3);
        stbi_image_free(data);
        std::error_code ec;
        // The error code form does not throw, so a temporary file that cannot be deleted does not
        // fail the test.
        std::filesystem::remove(path, ec);
        if (const char* keep = std::getenv("TARNWAY_TRAFFIC_SHOT"))
            renderer->Screenshot(std::string(keep) + "-" + name + ".png");
        return s;
    }
    // Called before Place, so that the cars are instantiated with night mode already on.
    void Night() {
        Configuration::Instance()->setNightMode(true);
        RenderSettings::ambientLight = Color(0.06f, 0.05f, 0.12f);
    }

    racetest::FreshInstall install;
    Window* window = nullptr;
    std::unique_ptr<Engine> engine_;
    Renderer* renderer = nullptr;
    PrefabsList* prefabs = nullptr;
    std::vector<IACarController*> cars;
};

TEST_F(TrafficLineupRenderTest, ByDayEveryKindShowsWhereItStands) {
    Camera* cam = MakeCamera(Color(0.55f, 0.7f, 0.85f), -13.f);
    GameObject* sun = GameObject::Create("Sun");
    sun->transform().setEulerAngles(Vector3(45, -35, 0));
    sun->AddComponent<Light>()->intensity = 1.1f;
    RenderSettings::ambientLight = Color(0.45f, 0.45f, 0.5f);
    // Twenty degrees past a straight front view, so the cars show some of their side as well.
    Place(200);
    const Shot shot = Render("day");
    ASSERT_EQ(shot.w, kW);
    // A spot of bare tarmac between the first two columns (x -9 and -3) and 3 units nearer the
    // camera than the front row. Its brightness is what the cars are compared with.
    const Vector3 gap = cam->WorldToScreenPoint(Vector3(-6, 0, -3));
    const int tarmac = shot.Luma(static_cast<int>(gap.x), static_cast<int>(gap.y));
    for (IACarController* car : cars) {
        const Vector3 body = cam->WorldToScreenPoint(car->transform().position() + Vector3(0, 1.f, 0));
        std::set<int> lumas;
        // Five samples along a short horizontal line, at -6, -3, 0, 3 and 6 pixels from a point
        // one unit above the car's origin. One of them differing from the tarmac by more than 12
        // is enough, so a single matching patch does not fail the car.
        for (int d = -6; d <= 6; d += 3)
            lumas.insert(shot.Luma(static_cast<int>(body.x) + d, static_cast<int>(body.y)));
        bool differs = false;
        for (int l : lumas) differs |= std::abs(l - tarmac) > 12;
        EXPECT_TRUE(differs) << car->gameObject().name();
    }
}

TEST_F(TrafficLineupRenderTest, AtNightTailLampsShowRedFromBehind) {
    Night();
    Camera* cam = MakeCamera(Color(0.02f, 0.02f, 0.05f), -13.f);
    Place(0);
    // Set before Render, whose frames then give the controllers the chance to switch the lamps on.
    for (IACarController* car : cars) car->_isActive = true; // an active car lights its tail lamps at night
    const Shot shot = Render("night-rear");
    ASSERT_EQ(shot.w, kW);
    for (IACarController* car : cars) {
        ASSERT_TRUE(car->_lights.BrakeLeft->activeSelf()) << car->gameObject().name();
        // The lamp's mesh is projected rather than the object that holds it. The search radius of
        // 3 then covers 7 by 7 pixels, which absorbs rounding.
        const Vector3 p = cam->WorldToScreenPoint(
            car->_lights.BrakeLeft->GetComponentInChildren<MeshRenderer>(true)->transform().position());
        EXPECT_GT(shot.Redness(static_cast<int>(p.x), static_cast<int>(p.y), 3), 90) << car->gameObject().name();
    }
}

TEST_F(TrafficLineupRenderTest, AtNightHeadlampsGlowFromTheFront) {
    Night();
    Camera* cam = MakeCamera(Color(0.02f, 0.02f, 0.05f), -13.f);
    Place(180);
    const Shot shot = Render("night-front");
    ASSERT_EQ(shot.w, kW);
    for (IACarController* car : cars) {
        for (MeshRenderer* lamp : car->luzFrontal->GetComponentsInChildren<MeshRenderer>()) {
            // Other meshes under the headlight object are passed over, as only the lamp itself has
            // to be bright.
            if (lamp->gameObject().name() != "HeadLamp") continue;
            const Vector3 p = cam->WorldToScreenPoint(lamp->transform().position());
            EXPECT_GT(shot.Luma(static_cast<int>(p.x), static_cast<int>(p.y)), 170) << car->gameObject().name();
        }
    }
}

} // namespace
