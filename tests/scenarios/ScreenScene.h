#pragma once
// A race-ready engine that is driven through the screens as a player drives them: touches at the
// buttons' screen positions seen by the "GUI Camera", keys for back and focus.
#include "RaceScene.h"
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "engine/render/Camera.h"
#include "menus/GuiRay.h"

#include <string>

namespace racetest {

class ScreenScene : public RaceScene {
protected:
    ScreenScene() { input = engine::InputSystem::Current(); }

    const std::string& Scene() { return engine.scenes().activeSceneName(); }
    void Open(const char* scene) {
        engine.LoadSceneNow(scene);
        Frames(2);
    }
    engine::Vector2 At(const char* name) {
        engine::GameObject* go = engine::GameObject::Find(name);
        EXPECT_NE(go, nullptr) << name << " in " << Scene();
        engine::Camera* cam = GuiRay::FindGuiCamera();
        EXPECT_NE(cam, nullptr);
        if (!go || !cam) return {-1, -1};
        const engine::Vector3 p = cam->WorldToScreenPoint(go->transform().position());
        return {p.x, p.y};
    }
    // Down and up on a button, then frames for the scene change (at the end of the frame of the tap).
    void Tap(const char* name, int settle = 2) {
        input->InjectTouch(1, engine::TouchPhase::Began, At(name));
        Frames(1);
        input->InjectTouchUp(1);
        Frames(settle);
    }
    void Key(engine::KeyCode key, int settle = 2) {
        input->InjectKey(key, true);
        Frames(1);
        input->InjectKey(key, false);
        Frames(settle);
    }
    // Runs frames until `name` exists (true) or `limit` frames passed (false).
    bool WaitFor(const char* name, int limit = 600) {
        for (int i = 0; i < limit; ++i) {
            if (engine::GameObject::Find(name)) return true;
            Frames(1);
        }
        return engine::GameObject::Find(name) != nullptr;
    }

    engine::InputSystem* input = nullptr;
};

} // namespace racetest
