/*
 * Moves the light row forward along z in fixed jumps, at most one per frame, as the player's car
 * passes its origin.
 */
#include "world/RoadLightController.h"

#include "engine/core/GameObject.h"
#include "race/Game.h"
#include "world/WorldTags.h"

void RoadLightController::Start() { _game = world::FindGame(); }

void RoadLightController::Update() {
    if (!_game) return;
    engine::GameObject* car = _game->getPlayerCar();
    if (!car) return;
    const float z = transform().position().z;
    // With z = 100 and a jump of 40, a car at 101 moves the row to 140; x and y are set to 0 each
    // time.
    if (z < car->transform().position().z) transform().setPosition(engine::Vector3(0, 0, z + _desplazamiento));
}
