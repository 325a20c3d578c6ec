#pragma once
// Shared by the vehicle tests: a real engine with the Bullet world, a long flat road of ground boxes,
// the real car templates in the template lists, the store, and a race controller ("Game") that places
// the player's car the way a race does.
#include "content/audio/GameSounds.h"
#include "content/cars/CarTemplates.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "market/TicketCar.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/WheelCollider.h"
#include "market/Store.h"
#include "race/Configuration.h"
#include "race/Game.h"
#include "race/RaceTestSupport.h"
#include "vehicles/CarController.h"
#include "vehicles/IACarController.h"
#include "world/CameraController.h"
#include "world/PrefabsList.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace vehicletest {

constexpr float kRoadWidth = 17.f;
constexpr float kFrame = 1.f / 60;

class VehicleFixture : public ::testing::Test {
protected:
    void SetUp() override {
        content::RegisterGameSounds();
        // Separate boxes: a single very long one makes rays lose accuracy far from its centre.
        for (int i = 0; i < kGroundBoxes; ++i) {
            engine::GameObject* g = engine::GameObject::Create("Ground" + std::to_string(i));
            g->transform().setPosition(engine::Vector3(kRoadWidth * 0.5f, -0.5f, -200.f + 400.f * i + 200.f));
            g->AddComponent<engine::BoxCollider>()->setSize(engine::Vector3(60, 1, 400));
        }
        engine::GameObject* lists = engine::GameObject::Create("PrefabsList");
        lists->setTag("PrefabsList");
        prefabs = lists->AddComponent<PrefabsList>();
        RegisterCarTemplates(*prefabs);
        store = engine::GameObject::Create("Store")->AddComponent<Market::Store>();
    }

    // A race starts only with a car the player owns.
    void Own(ePlayerCarType car) {
        if (Market::TicketCar* ticket = store->FindCarTicket(car); ticket && ticket->Quantity() < 1)
            (void)store->Give(ticket, 1);
    }

    void SetLevels(ePlayerCarType car, int engineLevel, int brakeLevel, int handlingLevel) {
        store->FindUpgradeTicket(car, eUpgradeType::Engine)->setUpgradeLevel(engineLevel);
        store->FindUpgradeTicket(car, eUpgradeType::Brake)->setUpgradeLevel(brakeLevel);
        store->FindUpgradeTicket(car, eUpgradeType::Handling)->setUpgradeLevel(handlingLevel);
    }

    // The race scene's objects; the controller's start places the player's car (x = 8.5, z = 50,
    // 10 m/s forward in the traffic modes). Left in `play` unless told otherwise.
    Game* StartRace(ePlayerCarType type, eGameMode mode = eGameMode::OneWay, bool play = true) {
        Own(type);
        Configuration::Instance()->setPlayerCarType(type);
        Configuration::Instance()->setGameMode(mode);
        engine::GameObject* cam = engine::GameObject::Create("Main Camera");
        cam->setTag("MainCamera");
        camera = cam->AddComponent<CameraController>();
        engine::GameObject* go = engine::GameObject::Create("Game");
        go->AddComponent<engine::AudioSource>()->playOnAwake = false; // the race's one-shots
        game = go->AddComponent<Game>();
        game->AnchoRoad = kRoadWidth;
        game->CantidadCarriles = 4;
        game->MaxHealth = 100;
        game->InitialTime = 100000; // the clock never runs out (at 0 the car would coast to a stop)
        game->CheckpointTime = 100000;
        engine.Frame(kFrame);
        if (play) game->setSimpleGameState(eGameState::play);
        return game;
    }
    // A new car of the current settings, as a restart does.
    void Restart(ePlayerCarType type) {
        Own(type);
        Configuration::Instance()->setPlayerCarType(type);
        game->init();
        game->setSimpleGameState(eGameState::play);
        engine.Frame(kFrame);
    }

    engine::GameObject* PlayerObject() const { return game ? game->getPlayerCar() : nullptr; }
    CarController* Car() const {
        engine::GameObject* go = PlayerObject();
        return go ? go->GetComponent<CarController>() : nullptr;
    }
    engine::Rigidbody* Body() const {
        engine::GameObject* go = PlayerObject();
        return go ? go->GetComponent<engine::Rigidbody>() : nullptr;
    }
    // One frame with the controls held as a HUD would write them.
    void Drive(int frames, float vertical, float horizontal = 0, float dt = kFrame) {
        for (int i = 0; i < frames; ++i) {
            if (CarController* c = Car()) c->getInputer().SetAxis(vertical, horizontal);
            engine.Frame(dt);
        }
    }

    // A parked traffic car: a box tagged "IACar" with its controller and no rigid body.
    engine::GameObject* TrafficCar(const engine::Vector3& at) {
        engine::GameObject* go = engine::GameObject::Create("Traffic");
        go->setTag("IACar");
        go->transform().setPosition(at);
        auto* box = go->AddComponent<engine::BoxCollider>();
        box->setSize(engine::Vector3(1.9f, 1.5f, 4.4f));
        box->setCenter(engine::Vector3(0, 0.75f, 0));
        go->AddComponent<IACarController>()->_isActive = true;
        return go;
    }

    static constexpr int kGroundBoxes = 24;

    racetest::FreshInstall install; // outlives the engine
    engine::Engine engine;
    engine::PhysicsWorld& physics = engine.Add(std::make_unique<engine::PhysicsWorld>());
    engine::AudioSystem& audio = engine.Add(std::make_unique<engine::AudioSystem>(engine::AudioSystemOptions{true}));
    PrefabsList* prefabs = nullptr;
    Market::Store* store = nullptr;
    Game* game = nullptr;
    CameraController* camera = nullptr;
};

} // namespace vehicletest
