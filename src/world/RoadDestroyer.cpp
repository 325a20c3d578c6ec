/*
 * Compares the segment's limit point with the player's car along z every frame, then hands the
 * segment to the pool or destroys it.
 */
#include "world/RoadDestroyer.h"

#include "engine/core/GameObject.h"
#include "race/Game.h"
#include "world/RoadPool.h"
#include "world/WorldTags.h"

void RoadDestroyer::Start() { _game = world::FindGame(); }

void RoadDestroyer::Update() {
    if (!_game) _game = world::FindGame();
    if (!_game || !_limit || gameObject().destroyQueued()) return;
    engine::GameObject* car = _game->getPlayerCar();
    if (!car) return;
    // With the car at z = 1000 the segment stays while its limit is at 800 or more, and goes at
    // 799.
    if (_limit->transform().position().z >= car->transform().position().z - cDistanceBehind) return;
    RoadPool* pool = RoadPool::Instance();
    if (!pool || !pool->Park(gameObject())) engine::Destroy(&gameObject());
}
