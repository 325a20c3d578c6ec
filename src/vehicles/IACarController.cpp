#include "vehicles/IACarController.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Rigidbody.h"
#include "race/Game.h"

IACarController::IACarController() {
    DefineMethod("cambiarCarril", [this] { cambiarCarril(); });
}

void IACarController::setCollision() {
    if (_colision) return;
    _colision = true;
    if (!_rb) _rb = GetComponent<engine::Rigidbody>();
    if (!_rb) {
        _rb = gameObject().AddComponent<engine::Rigidbody>();
        _rb->setMass(1000);
        _rb->setCollisionDetectionMode(engine::CollisionDetectionMode::Discrete);
    }
}

void IACarController::darLugar() {
    CancelInvoke("cambiarCarril");
    Invoke("cambiarCarril", 0.5f);
}

void IACarController::cambiarCarril() {
    int lane = _numeroCarril;
    if (lane == 1 || lane == 3)
        ++lane;
    else if (lane == 2 || lane == 4)
        --lane;
    else
        return;
    _numeroCarril = lane;
    Game* game = Game::Find();
    const float w = game ? game->LaneWidth() : 0.f;
    _targetPosX = lane * w - w / 2;
}
