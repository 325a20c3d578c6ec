#pragma once
// Shared by the road world tests: a headless engine with physics, a race controller that is only a holder
// of the road chain state (its own start never runs), the template lists and a kinematic player car.
#include "content/roads/RoadTemplates.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/RenderSettings.h"
#include "race/Game.h"
#include "race/RaceStats.h"
#include "race/RaceTestSupport.h"
#include "world/CircuitTable.h"
#include "world/PrefabsList.h"

#include <memory>
#include <string>

namespace worldtest {

class WorldFixture {
public:
    explicit WorldFixture(bool withRoads = true) {
        engine::RenderSettings::Reset();
        engine_.Add(std::make_unique<engine::PhysicsWorld>());
        engine::BuildScope scope;
        engine::GameObject* lists = engine::GameObject::Create("PrefabsList");
        lists->setTag("PrefabsList");
        prefabs = lists->AddComponent<PrefabsList>();
        if (withRoads) RegisterRoadTemplates(*prefabs);
        engine::GameObject* g = engine::GameObject::Create("Game");
        game = g->AddComponent<Game>();
        // Only the chain state and the car are wanted: the race itself must not start.
        game->setEnabled(false);
        game->AnchoRoad = 17;
        game->CantidadCarriles = 4;
        game->_PrefabsList = prefabs;
    }
    ~WorldFixture() { engine::RenderSettings::Reset(); }

    engine::Engine& engine() { return engine_; }

    // Sets the chain to a circuit's start, as a race start does.
    void StartCircuit(int pick) {
        const CircuitTable::Start s = CircuitTable::ForPick(pick);
        game->circuito = s.circuito;
        game->RaceDistance = s.RaceDistance;
        game->_roadType = s.roadType;
        game->_maxRoadCount = s.maxRoadCount;
        game->_roadCount = 1;
    }

    // A kinematic box tagged "PlayerCar", given to the race controller as its car.
    engine::GameObject* MakeCar(float z, const std::string& tag = "PlayerCar") {
        engine::BuildScope scope;
        engine::GameObject* car = engine::GameObject::Create(tag);
        car->setTag(tag);
        car->transform().setPosition({8.5f, 0.8f, z});
        auto* body = car->AddComponent<engine::Rigidbody>();
        body->setIsKinematic(true);
        body->setUseGravity(false);
        auto* box = car->AddComponent<engine::BoxCollider>();
        box->setSize({2.f, 1.4f, 4.5f});
        if (tag == "PlayerCar") game->_playerCar = car;
        return car;
    }

    void Frame(float dt = 1.f / 60) { engine_.Frame(dt); }

    PrefabsList* prefabs = nullptr;
    Game* game = nullptr;

private:
    racetest::FreshInstall install_;
    engine::Engine engine_;
};

} // namespace worldtest
