// Dense two-way traffic on the night scene, rendered for real: the whole pool on the road ahead, the
// oncoming cars' headlamps glowing, the tail lamps of the cars ahead red, and the frame within the
// triangle budget of the race. Set TARNWAY_TRAFFIC_NIGHT_SHOT=<file.png> to keep the picture.
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Renderer.h"
#include "engine/render/Window.h"
#include "scenarios/RaceScene.h"
#include "vehicles/IACarController.h"
#include "support/ShotWindow.h"
#include "support/NeedsGl.h"

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <vector>

using engine::GameObject;
using engine::Vector3;
using racetest::kFrame;

namespace {

engine::Window* NightWindow() { return testsupport::ShotWindow(); }

class TrafficNightRender : public racetest::RaceScene {
protected:
    void SetUp() override {
        window = NightWindow();
        if (!window) TARNWAY_SKIP_WITHOUT_GL() << "no OpenGL context could be made";
        renderer = &engine.Add(std::make_unique<engine::Renderer>(window));
        if (!renderer->ready()) TARNWAY_SKIP_WITHOUT_GL() << "renderer not ready";
    }

    // Every pool car on the road ahead: lanes 1-2 oncoming, 3-4 with the player, a few metres apart.
    void FillTheRoad() {
        const float z = game->getPlayerCar()->transform().position().z;
        IACarsPool* pool = game->_iaCarsPool.get();
        for (int i = 0; i < pool->size(); ++i) {
            IACarController* car = pool->controller(i);
            const int lane = 1 + i % 4;
            car->_isActive = true;
            car->init();
            car->transform().setPosition(Vector3(lane * 4.25f - 2.125f, 0.2f, z + 14 + (i / 4) * 34.f + lane * 6.f));
            car->setNumeroCarril(lane);
            car->setVelocity();
            car->velocity = car->getTargetVelocity() * 0.5f;
        }
    }
    // The first car in `lane` ahead of the player.
    IACarController* Nearest(int lane) const {
        IACarController* best = nullptr;
        IACarsPool* pool = game->_iaCarsPool.get();
        for (int i = 0; i < pool->size(); ++i) {
            IACarController* car = pool->controller(i);
            if (!car->_isActive || car->_numeroCarril != lane) continue;
            if (!best || car->transform().position().z < best->transform().position().z) best = car;
        }
        return best;
    }

    engine::Window* window = nullptr;
    engine::Renderer* renderer = nullptr;
};

TEST_F(TrafficNightRender, DenseTwoWayTrafficShowsItsLampsWithinTheTriangleBudget) {
    ASSERT_NE(Load(eGameMode::TwoWay, true), nullptr);
    ASSERT_GE(RunUntil(eGameState::play), 0);
    Frames(30);
    FillTheRoad();
    Frames(4);
    std::vector<std::uint8_t> rgba;
    int w = 0, h = 0;
    ASSERT_TRUE(renderer->ReadPixels(rgba, w, h));
    if (const char* keep = std::getenv("TARNWAY_TRAFFIC_NIGHT_SHOT")) renderer->Screenshot(keep);
    EXPECT_LT(renderer->stats().triangles, 90000);
    EXPECT_EQ(renderer->stats().glErrors, 0);

    auto* camera = GameObject::Find("Main Camera")->GetComponent<engine::Camera>();
    ASSERT_NE(camera, nullptr);
    auto pixel = [&](const Vector3& world) {
        const Vector3 s = camera->WorldToScreenPoint(world);
        const int x = std::clamp(static_cast<int>(s.x), 0, w - 1);
        const int y = std::clamp(h - 1 - static_cast<int>(s.y), 0, h - 1);
        return &rgba[static_cast<size_t>(y * w + x) * 4];
    };
    // The oncoming car nearest in lane 2 faces the camera with both headlamps lit.
    IACarController* oncoming = Nearest(2);
    ASSERT_NE(oncoming, nullptr);
    for (auto* lamp : oncoming->luzFrontal->GetComponentsInChildren<engine::MeshRenderer>()) {
        if (lamp->gameObject().name() != "HeadLamp") continue;
        const std::uint8_t* p = pixel(lamp->transform().position());
        EXPECT_GT((p[0] * 3 + p[1] * 6 + p[2]) / 10, 170) << "oncoming headlamp";
    }
    // The car ahead in lane 4 shows red tail lamps.
    IACarController* ahead = Nearest(4);
    ASSERT_NE(ahead, nullptr);
    for (auto* lamp : {ahead->_lights.BrakeLeft.get(), ahead->_lights.BrakeRight.get()}) {
        ASSERT_TRUE(lamp->activeSelf());
        const std::uint8_t* p = pixel(lamp->transform().position());
        EXPECT_GT(p[0] - std::max(p[1], p[2]), 80) << "tail lamp";
    }
}

} // namespace
