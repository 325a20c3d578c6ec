#pragma once
// Shared by the traffic pool and spawner tests: the road world fixture (a race controller that never
// starts, a kinematic player car) with the real traffic templates in the template lists.
#include "content/traffic/TrafficTemplates.h"
#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "race/Configuration.h"
#include "race/IACarsPool.h"
#include "vehicles/IACarController.h"
#include "world/IACarSpawner.h"
#include "world/WorldTestSupport.h"

#include <algorithm>
#include <vector>

namespace iacartest {

constexpr float kLane = 17.f / 4;
inline float Centre(int lane) { return lane * kLane - kLane / 2; }

class TrafficFixture : public worldtest::WorldFixture {
public:
    explicit TrafficFixture(eGameMode mode = eGameMode::OneWay) : WorldFixture(false) {
        Configuration::Instance()->setGameMode(mode);
        RegisterTrafficTemplates(*prefabs);
    }

    // The scene object "IACarSpawner" as the race scene has it, at (10, 0, z), with these options.
    IACarSpawner* Spawner(float z, int cars, int largoRoad) {
        engine::GameObject* go = engine::GameObject::Create("IACarSpawner");
        go->transform().setPosition({10, 0, z});
        SetUpIACarSpawner(*go);
        IACarSpawner* s = go->GetComponent<IACarSpawner>();
        s->TimeModeOptions = {cars, largoRoad};
        s->RaceModeOptions = {cars, largoRoad};
        return s;
    }

    // The active cars of the pool, nearest first.
    std::vector<IACarController*> ActiveCars() const {
        std::vector<IACarController*> out;
        for (int i = 0; i < game->_iaCarsPool->size(); ++i)
            if (IACarController* c = game->_iaCarsPool->controller(i); c && c->_isActive) out.push_back(c);
        std::sort(out.begin(), out.end(), [](IACarController* a, IACarController* b) {
            return a->transform().position().z < b->transform().position().z;
        });
        return out;
    }
};

} // namespace iacartest
