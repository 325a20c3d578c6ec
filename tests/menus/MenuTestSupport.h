#pragma once
// A headless menu stage: a real engine with physics and input, a fresh data folder, and an
// orthographic "GUI Camera". Touches go in through the input system and reach the buttons by ray
// casts through that camera, exactly as on a phone.
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/input/InputSystem.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "race/RaceTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace menutest {

inline constexpr int kMenuLayer = 8;

class MenuStage : public ::testing::Test {
protected:
    static constexpr float kDt = 1.f / 60;

    MenuStage() {
        engine::Screen::SetSize(1280, 720);
        engine.Add(std::make_unique<engine::PhysicsWorld>());
        engine::InputSystemOptions options;
        options.openControllers = false;
        input = &engine.Add(std::make_unique<engine::InputSystem>(options));
    }
    ~MenuStage() override { engine::Screen::SetSize(1280, 720); }

    engine::Camera* AddGuiCamera() {
        engine::GameObject* go = engine::GameObject::Create("GUI Camera");
        go->transform().setPosition({0, 0, -10});
        auto* cam = go->AddComponent<engine::Camera>();
        cam->orthographic = true;
        cam->orthographicSize = 5;
        cam->nearClipPlane = 0.3f;
        cam->farClipPlane = 30;
        cam->cullingMask = engine::Layers::Mask(kMenuLayer);
        return cam;
    }

    // A touchable box of `size` at world `pos` on the menu layer.
    engine::GameObject* AddButton(const std::string& name, engine::Vector3 pos, engine::Vector3 size = {2, 1, 0.2f},
                                  engine::Transform* parent = nullptr) {
        engine::GameObject* go = engine::GameObject::Create(name, parent);
        go->setLayer(kMenuLayer);
        go->transform().setPosition(pos);
        go->AddComponent<engine::BoxCollider>()->setSize(size);
        return go;
    }

    engine::Vector2 ScreenPointOf(const engine::GameObject* go) const {
        engine::Camera* cam = nullptr;
        for (engine::Camera* c : engine::Camera::allCameras())
            if (c->gameObject().name() == "GUI Camera") cam = c;
        EXPECT_NE(cam, nullptr);
        if (!cam || !go) return {-1, -1};
        engine::Vector3 p = cam->WorldToScreenPoint(go->transform().position());
        return {p.x, p.y};
    }

    // A full tap: down one frame, up the next.
    void Tap(const engine::GameObject* go, int finger = 1) {
        input->InjectTouch(finger, engine::TouchPhase::Began, ScreenPointOf(go));
        Frame();
        input->InjectTouchUp(finger);
        Frame();
    }
    void Key(engine::KeyCode key) {
        input->InjectKey(key, true);
        Frame();
        input->InjectKey(key, false);
        Frame();
    }

    void Frame(float dt = kDt) { engine.Frame(dt); }
    void Frames(int n, float dt = kDt) {
        for (int i = 0; i < n; ++i) engine.Frame(dt);
    }

    racetest::FreshInstall install;
    engine::Engine engine;
    engine::InputSystem* input = nullptr;
};

} // namespace menutest
