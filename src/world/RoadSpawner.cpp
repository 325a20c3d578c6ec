/*
 * Builds the road ahead as a chain: the player's car entering one segment places the next. The
 * chain's position (kind, run length and count) is held by Game, not by the segments, so spawnRoad
 * reads it, advances it and writes it back. RoadPool supplies the segment objects, and _collision
 * limits each segment to one successor per activation.
 */
#include "world/RoadSpawner.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Templates.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "race/Game.h"
#include "race/RaceStats.h"
#include "world/CircuitTable.h"
#include "world/PrefabsList.h"
#include "world/RoadPool.h"
#include "world/WorldTags.h"

// A parked segment is switched on again when reused; without this reset it would still count as
// used and the road would end after it.
void RoadSpawner::OnEnable() { _collision = false; }

void RoadSpawner::Start() {
    _collision = false;
    Game* game = world::FindGame();
    PrefabsList* prefabs = game ? world::FindPrefabs(*game) : nullptr;
    // Each segment asks on its start, but Fill returns early when the circuit is already stocked.
    if (prefabs) RoadPool::Ensure().Fill(*prefabs, game->circuito, game->getRoadType());
}

void RoadSpawner::OnTriggerEnter(engine::Collider& other) {
    if (_collision || !world::IsPlayerCar(other)) return;
    // Set before the placement, so further colliders of the same car, or a segment without the
    // limit child, do not trigger a second attempt.
    _collision = true;
    const engine::Transform* front = transform().Find(world::cFrontLimit);
    if (!front) {
        engine::Log::Error("RoadSpawner: segment '" + gameObject().name() + "' has no FrontLimit");
        return;
    }
    const engine::Vector3 own = transform().position();
    // Only z comes from the limit point; x and y are this segment's own, so the road keeps its
    // line and height.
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
    // Advance updates the three locals, which are then stored in Game. This happens before the
    // template lookup, so the chain has moved on even when nothing gets placed.
    CircuitTable::Advance(game->circuito, kind, maxCount, count);
    game->setRoadType(kind);
    game->setMaxRoadCount(maxCount);
    game->setRoadCount(count);

    PrefabsList* prefabs = world::FindPrefabs(*game);
    if (!prefabs) {
        engine::Log::Error("RoadSpawner: no template lists");
        return nullptr;
    }
    // PrefabsList::getRandomRoad's pick (the same draw of the generator), without copying the template.
    const PrefabsList::TemplateList* list = prefabs->getRoadList(kind);
    if (!list || list->empty()) {
        prefabs->getRandomRoad(kind); // logs why
        return nullptr;
    }
    const int pick = engine::Random::Global().Range(0, static_cast<int>(list->size()));
    const engine::Template& tmpl = (*list)[static_cast<size_t>(pick)];
    if (!tmpl.valid()) return nullptr;
    engine::GameObject* road = RoadPool::Ensure().Place(tmpl, engine::Vector3(x, y, z), transform().rotation());
    // Counted only when a segment was really placed.
    if (road) RaceStats::Current().RoadPlaced(kind);
    return road;
}
