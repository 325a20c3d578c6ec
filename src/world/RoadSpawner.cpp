#include "world/RoadSpawner.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Templates.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "race/Game.h"
#include "race/RaceStats.h"
#include "world/CircuitTable.h"
#include "world/PrefabsList.h"
#include "world/WorldTags.h"

void RoadSpawner::Start() { _collision = false; }

void RoadSpawner::OnTriggerEnter(engine::Collider& other) {
    if (_collision || !world::IsPlayerCar(other)) return;
    _collision = true;
    const engine::Transform* front = transform().Find(world::cFrontLimit);
    if (!front) {
        engine::Log::Error("RoadSpawner: segment '" + gameObject().name() + "' has no FrontLimit");
        return;
    }
    const engine::Vector3 own = transform().position();
    spawnRoad(own.x, own.y, front->position().z);
}

engine::GameObject* RoadSpawner::spawnRoad(float x, float y, float z) {
    Game* game = world::FindGame();
    if (!game) {
        engine::Log::Error("RoadSpawner: no race controller");
        return nullptr;
    }
    eRoadType kind = game->getRoadType();
    int maxCount = game->getMaxRoadCount();
    int count = game->getRoadCount();
    CircuitTable::Advance(game->circuito, kind, maxCount, count);
    game->setRoadType(kind);
    game->setMaxRoadCount(maxCount);
    game->setRoadCount(count);

    PrefabsList* prefabs = world::FindPrefabs(*game);
    if (!prefabs) {
        engine::Log::Error("RoadSpawner: no template lists");
        return nullptr;
    }
    const engine::Template tmpl = prefabs->getRandomRoad(kind);
    if (!tmpl.valid()) return nullptr;
    engine::GameObject* road = engine::Instantiate(tmpl, engine::Vector3(x, y, z), transform().rotation());
    if (road) RaceStats::Current().RoadPlaced(kind);
    return road;
}
