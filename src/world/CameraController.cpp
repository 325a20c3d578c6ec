/*
 * Rebuilds the camera's pose from the current view and the car's position on each LateUpdate, so
 * shake offsets never add up from frame to frame. Start and init load the stored view through
 * ReadView, while changeCamera steps the view and stores it. setCollision only sets a timer and
 * two offsets, which LateUpdate then uses up.
 */
#include "world/CameraController.h"

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Time.h"
#include "race/Configuration.h"
#include "race/Game.h"
#include "world/WorldTags.h"

namespace {
// Outlives the calls to currentView, which can so return a reference even when Camaras has no
// entry for the index.
const Camara kNoView{};
}

const Camara& CameraController::currentView() const {
    const int i = static_cast<int>(_camaraActual);
    if (i < 0 || i >= static_cast<int>(Camaras.size())) return kNoView;
    return Camaras[static_cast<size_t>(i)];
}

engine::Transform* CameraController::playerCar() const {
    engine::GameObject* car = _playerCar.get();
    return car ? &car->transform() : nullptr;
}

void CameraController::setPlayerCar(engine::Transform* playerCar) {
    _playerCar = playerCar ? &playerCar->gameObject() : nullptr;
}

void CameraController::ReadView() {
    int stored = Configuration::Instance()->getCamara();
    if (stored < 0 || stored >= static_cast<int>(eCamara::MaxCamaras)) stored = static_cast<int>(eCamara::Camara2);
    _camaraActual = static_cast<eCamara>(stored);
    if (Game* game = world::FindGame()) _posX = game->AnchoRoad * 0.5f;
    transform().setRotation(engine::math::Euler(currentView().Inclinacion, 0, 0));
}

void CameraController::Start() {
    ReadView();
    _collisionTime = 0;
}

void CameraController::init() { ReadView(); }

void CameraController::changeCamera() {
    const int next = (static_cast<int>(_camaraActual) + 1) % static_cast<int>(eCamara::MaxCamaras);
    _camaraActual = static_cast<eCamara>(next);
    Configuration::Instance()->setCamara(next);
}

void CameraController::setCollision(float pFuerza) {
    _collisionTime = cColisiontime;
    desplazamientoX = 0.003f * pFuerza;
    desplazamientoY = 0.003f * pFuerza;
}

void CameraController::LateUpdate() {
    const Camara& view = currentView();
    transform().setRotation(engine::math::Euler(view.Inclinacion, 0, 0));
    const engine::Transform* car = playerCar();
    // Without a car only the pitch is updated: the position stays and the shake timer does not run
    // down.
    if (!car) return;
    const engine::Vector3 carPos = car->position();
    float x = view.PlayerPos ? carPos.x : _posX;
    float y = view.Altura;
    const float z = carPos.z - view.DesplazamientoZ;

    if (_collisionTime > 0) _collisionTime -= engine::Time::deltaTime();
    const float t = _collisionTime;
    // Right, left, right again: a short jolt rather than a drift.
    if (t > 0) {
        // With 0.02 s frames a new shake gives t = 0.08, 0.06 and 0.04: right, left, right.
        const bool left = t > 0.05f && t <= 0.075f;
        x += left ? -desplazamientoX : desplazamientoX;
        y += desplazamientoY;
    }

    transform().setPosition(engine::Vector3(x, y, z));
}
