/*
 * Drops traffic in batches ahead of the player, using this object's own z as the progress marker.
 * Start copies the options of the current game mode and the lane sizes; the player's body entering
 * the trigger then runs SpawnIACars and moves the trigger on. Update works apart from this,
 * watching for a new player car to give it a removal volume.
 */
#include "world/IACarSpawner.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "race/Configuration.h"
#include "race/Game.h"
#include "race/RaceStats.h"
#include "vehicles/IACarController.h"

#include <algorithm>
#include <cmath>

using engine::GameObject;
using engine::Vector3;

void IACarSpawner::Start() {
    _game = Game::Find();
    _gameMode = Configuration::Instance()->getGameMode();
    _modeOptions = _gameMode == eGameMode::Race ? RaceModeOptions : TimeModeOptions;
    _modoDebug = _game && _game->GetModoDebug();
    _anchoCarril = _game ? _game->LaneWidth() : 0.f;
    // Half a lane, so that adding whole lanes gives lane centres: 2, 6, 10 with lanes 4 wide.
    _desplazamientoCarril = _anchoCarril / 2;
}

int IACarSpawner::BatchSize(float z) const {
    if (_gameMode == eGameMode::Race) return _modeOptions.CantidadAutos;
    // With CantidadAutos 4 and z = 12000 this is 2.4 + 4 = 6.4, so 6 cars.
    return static_cast<int>(std::floor(z * 0.0002f + static_cast<float>(_modeOptions.CantidadAutos)));
}

void IACarSpawner::Update() {
    // Every car the race creates (start, restart, revive) gets its own removal volume.
    Game* game = _game.get();
    GameObject* car = game ? game->getPlayerCar() : nullptr;
    if (!car || car == carWithVolume_.get()) return;
    // Remembered before the template is checked, so a car is handled once even when there is no
    // volume to build.
    carWithVolume_ = car;
    if (IACarDeleteVolume.valid())
        engine::Instantiate(IACarDeleteVolume, car->transform().position(), engine::math::Identity(),
                            &car->transform());
}

void IACarSpawner::OnTriggerEnter(engine::Collider& other) {
    // The car's own body only: its sensors (overtake and removal volumes) ride on the same rigid body.
    if (other.isTrigger() || !other.gameObject().CompareTag("PlayerCar") || _modoDebug) return;
    // Must come before the jump, because the batch is measured from the current z. The jump equals
    // the stretch covered, so the next batch begins where this one ends.
    SpawnIACars();
    Vector3 p = transform().position();
    p.z += static_cast<float>(_modeOptions.LargoRoad);
    transform().setPosition(p);
}

void IACarSpawner::SpawnIACars() {
    // A batch asked for before the controller is known fetches it here, along with the options and
    // lane sizes.
    if (!_game) Start();
    Game* game = _game.get();
    if (!game) {
        engine::Log::Error("IACarSpawner: no race controller (\"Game\"); no traffic placed");
        return;
    }
    const float z = transform().position().z;
    const int n = BatchSize(z);
    const int lanes = game->CantidadCarriles;
    RaceStats& stats = RaceStats::Current();
    bool placed = false;
    for (int i = 0; i < n; ++i) {
        const int a = engine::Random::Global().Range(0, lanes);
        const float x = _desplazamientoCarril + _anchoCarril * static_cast<float>(a);
        // With LargoRoad 300 and n = 6 the cars are 50 apart, from z + 120 to z + 370.
        const float zi = z + 120.f + static_cast<float>(i) * (static_cast<float>(_modeOptions.LargoRoad) / n);
        GameObject* car = game->getIACar();
        if (!car) continue;
        IACarController* traffic = car->GetComponent<IACarController>();
        if (!traffic) continue;

        // Cars placed earlier in this batch must be where the ray looks for them.
        if (placed) engine::Physics::SyncTransforms();
        const float L = traffic->Length();
        const float span = L + 100.f;
        // The ray is centred on the spot: a car of length 4 gives a span of 104, from zi - 52 to
        // zi + 52. On a hit the car has not been marked active yet, so it is simply left alone.
        if (engine::Physics::Raycast(Vector3(x, 0.5f, zi - span / 2), Vector3(0, 0, 1), span, m_mask, false)) continue;

        traffic->_isActive = true;
        traffic->init();
        car->transform().setPosition(Vector3(x, 0.2f, zi));
        traffic->setNumeroCarril(a + 1);
        traffic->setVelocity();
        if (i == 1 || i == 5) {
            traffic->cambioCarrilAutomatico = true;
            traffic->cambiarCarrilAutomatico();
        }
        placed = true;
        ++stats.trafficSpawned;
    }
    stats.trafficActiveMax = std::max(stats.trafficActiveMax, game->getIACarsActive());
}
