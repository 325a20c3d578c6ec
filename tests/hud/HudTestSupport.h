#pragma once
// A headless race stage for the HUD tests: a real engine with physics and input, the "GUI Camera" and
// "CountDown" of the race content, a race controller (kept from running its own race) and a player car
// whose controls the tests read. Touches go in through the input system and reach the controls by
// ray casts through the GUI camera, exactly as on a phone.
#include "content/hud/HudStyle.h"
#include "content/hud/HudTemplates.h"
#include "engine/input/Input.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/input/InputSystem.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "hud/GUIController.h"
#include "hud/HUD.h"
#include "race/Game.h"
#include "race/RaceTestSupport.h"
#include "vehicles/CarController.h"

#include <gtest/gtest.h>

#include <memory>
#include <string_view>

namespace hudtest {

class HudStage : public ::testing::Test {
protected:
    static constexpr float kDt = 1.f / 60;

    HudStage() {
        engine::Screen::SetSize(1280, 720);
        engine.Add(std::make_unique<engine::PhysicsWorld>());
        engine::InputSystemOptions options;
        options.openControllers = false;
        input = &engine.Add(std::make_unique<engine::InputSystem>(options));

        ads = engine::GameObject::Create("KeloAds")->AddComponent<KeloAds>();
        platform = racetest::InstallRecordingPlatform(*ads);

        gui = BuildGuiCamera()->GetComponent<GUIController>();
        guiCamera = gui->GetComponent<engine::Camera>();

        // The race controller only holds the state and counters here: the tests play its part.
        engine::GameObject* gameGo = engine::GameObject::Create("Game");
        game = gameGo->AddComponent<Game>();
        game->setEnabled(false);
        game->gameState = std::make_unique<GameState>();
        game->MaxHealth = 100;
        game->_healt = 100;
        game->AnchoRoad = 17;
        game->CantidadCarriles = 4;

        engine::GameObject* carGo = engine::GameObject::Create("PlayerCar");
        carGo->setTag("PlayerCar");
        car = carGo->AddComponent<CarController>();
        car->setEnabled(false); // keeps its Inputer as the HUD wrote it
        game->_playerCar = carGo;
    }
    ~HudStage() override { engine::Screen::SetSize(1280, 720); }

    // A tilt scheme comes with a device that can tilt (headless runs have no accelerometer).
    void SetScheme(eInputMode turn, eInputMode accelerate) {
        engine::Input::setAccelerometerSimulated(turn == eInputMode::turnAccelerometer);
        Configuration::Instance()->setTurnMode(turn);
        Configuration::Instance()->setAccelerationMode(accelerate);
    }

    // Enters a state the way the race does: entry effects, then the panel switcher.
    void Enter(eGameState state) { game->gameState->setGameState(state, true); }

    // Race start: `begin` creates the panel; one frame lets it wake; then `play`.
    void StartRace() {
        Enter(eGameState::begin);
        Frame();
        Enter(eGameState::play);
    }

    void Frame(float dt = kDt) { engine.Frame(dt); }
    void Frames(int n, float dt = kDt) {
        for (int i = 0; i < n; ++i) engine.Frame(dt);
    }

    engine::GameObject* Panel() const { return gui->_guiInGame.get(); }
    HUD* Hud() const { return Panel() ? Panel()->GetComponent<HUD>() : nullptr; }

    // The first active control named `name` in the in-game panel.
    engine::GameObject* Control(std::string_view name) const {
        engine::GameObject* panel = Panel();
        if (!panel) return nullptr;
        for (auto* collider : panel->GetComponentsInChildren<engine::BoxCollider>())
            if (collider->gameObject().name() == name) return &collider->gameObject();
        return nullptr;
    }
    // Where a control is on the screen, in pixels.
    engine::Vector2 ScreenPointOf(std::string_view name) const {
        engine::GameObject* go = Control(name);
        EXPECT_NE(go, nullptr) << "no active control " << name;
        if (!go) return {-1, -1};
        engine::Vector3 p = guiCamera->WorldToScreenPoint(go->GetComponent<engine::BoxCollider>()->worldCenter());
        return {p.x, p.y};
    }

    // Finger `finger` goes down on a control (seen as Began next frame, then Stationary).
    void Press(int finger, std::string_view name) {
        input->InjectTouch(finger, engine::TouchPhase::Began, ScreenPointOf(name));
    }
    void Release(int finger) { input->InjectTouchUp(finger); }

    float Vertical() const { return car->inputer.vertical; }
    float Horizontal() const { return car->inputer.horizontal; }

    racetest::FreshInstall install;
    engine::Engine engine;
    engine::InputSystem* input = nullptr;
    KeloAds* ads = nullptr;
    racetest::RecordingPlatform* platform = nullptr;
    GUIController* gui = nullptr;
    engine::Camera* guiCamera = nullptr;
    Game* game = nullptr;
    CarController* car = nullptr;
};

} // namespace hudtest
