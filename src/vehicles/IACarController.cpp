/*
 * Moves a traffic car by hand along the road until a crash hands it to a rigid body. Update
 * decides and FixedUpdate acts: ray tests adjust velocity and may swap the lane, then moveCar
 * carries the transform towards _targetPosX at that velocity. A lane change sets only the lane and
 * its x; the new lane's speed follows in Update once the car is near enough. Activation passes
 * through init, which clears lane and speeds, so setNumeroCarril and setVelocity have to come
 * after setIsActive.
 */
#include "vehicles/IACarController.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshRenderer.h"
#include "race/Configuration.h"
#include "race/Game.h"
#include "race/RaceStats.h"

#include <cmath>

using engine::GameObject;
using engine::Vector3;
namespace math = engine::math;

namespace {

// What a ray hit, as the traffic rules see it: the nearest object up the hierarchy tagged as a car
// ("IACar" or "PlayerCar"), or null for anything else (road, rails, scenery, the rival).
GameObject* CarOwner(const engine::RaycastHit& hit) {
    for (engine::Transform* t = hit.collider ? &hit.collider->transform() : nullptr; t; t = t->parent()) {
        GameObject& go = t->gameObject();
        if (go.CompareTag("IACar") || go.CompareTag("PlayerCar")) return &go;
    }
    return nullptr;
}

// Sensors (spawner, overtake and removal volumes, road triggers) are not bodies in the way.
constexpr bool kHitTriggers = false;

} // namespace

IACarController::IACarController() {
    DefineMethod("cambiarCarril", [this] { cambiarCarril(); });
    DefineMethod("cambiarCarrilAutomatico", [this] { cambiarCarrilAutomatico(); });
    hits_.reserve(16);
}

void IACarController::Start() { SetUp(); }

// Runs once. Game mode and night mode are kept from here on, so a later change in the
// configuration does not reach this car. Without a Game the lane width is 0 and each lane centre
// falls at x = 0.
void IACarController::SetUp() {
    if (setUp_) return;
    setUp_ = true;
    _col = GetComponent<engine::BoxCollider>();
    _aS = GetComponent<engine::AudioSource>();
    _rb = GetComponent<engine::Rigidbody>();
    _game = Game::Find();
    Configuration* config = Configuration::Instance();
    _gameMode = config->getGameMode();
    _nightMode = config->getNightMode();
    const float w = _game ? _game->LaneWidth() : 0.f;
    _desplazamientoCarril = w / 2;
    if (!_wheels.empty() && _wheels.front()) _wheelsRenderer = _wheels.front()->GetComponent<engine::MeshRenderer>();
}

// Relies on the half width stored by SetUp. With a half width of 2, w is 4 and lane 3 has its
// centre at 3 * 4 - 2 = 10.
float IACarController::LaneCentre(int lane) const {
    const float w = _desplazamientoCarril * 2;
    return lane * w - w / 2;
}

float IACarController::Length() const {
    engine::BoxCollider* box = _col.get();
    if (!box) box = GetComponent<engine::BoxCollider>();
    return box ? box->size().z * std::abs(transform().lossyScale().z) : 0.f;
}

bool IACarController::IsSelf(const engine::RaycastHit& hit) const {
    for (engine::Transform* t = hit.collider ? &hit.collider->transform() : nullptr; t; t = t->parent())
        if (&t->gameObject() == &gameObject()) return true;
    return false;
}

// ---------------------------------------------------------------------------------------------- lifecycle

void IACarController::init() {
    SetUp();
    if (engine::Rigidbody* rb = _rb.get()) {
        rb->setVelocity(Vector3(0));
        rb->setAngularVelocity(Vector3(0));
        // The body goes at the end of the frame; until then it must not be simulated in its parking place
        // among the other parked cars.
        rb->setIsKinematic(true);
        engine::Destroy(rb);
    }
    _rb.reset();
    _numeroCarril = 0;
    velocity = 0;
    _targetVelocity = 0;
    cambioCarrilAutomatico = false;
    _angulo = 0;
    _forward = false;
    _colision = false;
    _playerCarCollision = false;
    _blinkTurnLigths = false;
    _ligthsTurnEnabled = false;
    _ligthsBrakeEnabled = false;
    _ligthsEmergencyEnabled = false;
    _ligthsTimer = 0;
    if (GameObject* lamps = luzFrontal.get()) lamps->SetActive(true);
    transform().setLocalPosition(Vector3(0));
    transform().setLocalRotation(math::Identity());
    CancelInvoke("cambiarCarrilAutomatico");
    // A parked car shows no blinker left over from its last run.
    ColorTurnLights(false, false, false);
    // At night this leaves the rear lamps lit, since ColorBrakeLights also looks at _nightMode.
    ColorBrakeLights(false);
}

void IACarController::setIsActive(bool value) {
    _isActive = value;
    init();
}

void IACarController::setNumeroCarril(int pCarril) {
    SetUp();
    _numeroCarril = pCarril;
    _targetPosX = LaneCentre(pCarril);
}

// The sign of the velocity alone decides the way of travel, since moveCar adds it to z; _angulo
// only turns the body. With positive lane speeds, oncomingVelocityFactor must therefore be
// negative for oncoming cars to drive the way they face. A lane outside 1 to 4 gives target speed
// 0.
void IACarController::setVelocity() {
    SetUp();
    const bool twoWay = _gameMode == eGameMode::TwoWay;
    const int lane = _numeroCarril;
    _targetVelocity = 0;
    if (lane >= 1 && lane <= 4) {
        _targetVelocity = laneVelocity[static_cast<size_t>(lane - 1)];
        if (twoWay && lane <= 2) _targetVelocity *= oncomingVelocityFactor;
    }
    const bool oncoming = twoWay && lane <= 2;
    _angulo = oncoming ? 180.f : 0.f;
    _forward = !oncoming;
}

void IACarController::cambiarCarril() {
    SetUp();
    int lane = _numeroCarril;
    if (lane == 1 || lane == 3)
        ++lane;
    else if (lane == 2 || lane == 4)
        --lane;
    else
        return;
    _numeroCarril = lane;
    _targetPosX = LaneCentre(lane);
}

// Clearing the flag needs no CancelInvoke: the call still pending finds it false and returns
// without arming another.
void IACarController::setCambioCarrilAutomatico(bool value) {
    cambioCarrilAutomatico = value;
    cambiarCarrilAutomatico();
}

void IACarController::cambiarCarrilAutomatico() {
    if (!cambioCarrilAutomatico) return;
    Invoke("cambiarCarrilAutomatico", 7.f);
    cambiarCarril();
}

// Cancelling first makes quick repeated requests count as one. Two pending calls would take the
// car from lane 1 to 2 and straight back to 1.
void IACarController::darLugar() {
    CancelInvoke("cambiarCarril");
    Invoke("cambiarCarril", 0.5f);
}

// The early return keeps a car with several contacts from being counted twice in trafficCrashed.
// _colision also stops moveCar, which would otherwise overwrite the position the physics engine
// gives the body.
void IACarController::setCollision() {
    if (_colision) return;
    _colision = true;
    if (!_rb) _rb = GetComponent<engine::Rigidbody>();
    if (!_rb) {
        engine::Rigidbody* rb = gameObject().AddComponent<engine::Rigidbody>();
        rb->setMass(1000);
        rb->setCollisionDetectionMode(engine::CollisionDetectionMode::Discrete);
        _rb = rb;
    }
    _blinkTurnLigths = false;
    _ligthsTimer = 0;
    _hornTimer = 0.5f; // the first horn half a second after the crash
    if (GameObject* lamps = luzFrontal.get()) lamps->SetActive(false);
    ++RaceStats::Current().trafficCrashed;
}

// ---------------------------------------------------------------------------------------------- frame

void IACarController::FixedUpdate() {
    if (_isActive && !_colision) moveCar(engine::Time::deltaTime());
}

// x closes in at 1.5 units a second without overshooting, so a lane change over a width of 3 takes
// 2 seconds whatever the forward speed. y is pinned at 0.1 on each step.
void IACarController::moveCar(float deltaTime) {
    Vector3 p = transform().position();
    p.z += velocity * deltaTime;
    p.y = 0.1f;
    p.x = math::MoveTowards(p.x, _targetPosX, 1.5f * deltaTime);
    transform().SetPositionAndRotation(p, math::Euler(0, _angulo, 0));
}

void IACarController::Update() {
    // Comes before the early return so that a parked car gets its engine sound switched off.
    updateEngineSound();
    if (!_isActive) return;
    const float dt = engine::Time::deltaTime();

    if (_colision) {
        _ligthsBrakeEnabled = true;
        _ligthsEmergencyEnabled = true;
        _hornTimer += dt;
        if (_hornTimer > 1) {
            engine::AudioSource* source = _aS.get();
            Game* game = _game.get();
            if (source && source->isActiveAndEnabled() && game && game->IACarHornSound)
                source->PlayOneShot(game->IACarHornSound);
            _hornTimer = 0;
        }
    } else {
        const float d = std::abs(transform().position().x - _targetPosX);
        // With lanes 4 wide, a change starts at d = 4 and the new speed applies once d is below 2.
        // From there down to 0.01 setVelocity runs each frame and overwrites a target given
        // through setTargetVelocity.
        if (d > 0.01f) {
            _ligthsTurnEnabled = true;
            // Half-way into the new lane the car takes on that lane's speed.
            if (d < _desplazamientoCarril) setVelocity();
        }
        // Both branches change the speed by a share that grows with dt. At dt = 0.02 a blocked car
        // drops from 20 to 19.2, while a free one with a target of 30 rises from 20 to 20.2.
        // Scaling also slows a car whose velocity is negative.
        if (detectForwardCars()) {
            _ligthsBrakeEnabled = true;
            velocity *= 1 - 2 * dt;
        } else {
            velocity += (_targetVelocity - velocity) * dt;
        }
        // The way across is taken: back to the lane it came from.
        if (detectSideCars()) cambiarCarril();
        WheelAlign();
    }

    // Timer and blink state are kept while no light is requested, so the next signal resumes where
    // the last one stopped. setCollision resets both, so hazards first light after half a second.
    if (_ligthsEmergencyEnabled || _ligthsTurnEnabled) {
        _ligthsTimer += dt;
        if (_ligthsTimer > 0.5f) {
            _ligthsTimer = 0;
            _blinkTurnLigths = !_blinkTurnLigths;
        }
    }
    ColorTurnLights(_ligthsTurnEnabled, _ligthsEmergencyEnabled, transform().position().x > _targetPosX);
    ColorBrakeLights(_ligthsBrakeEnabled);
    // Requests last one frame: the branches above must raise them again in the next Update, so a
    // lamp goes out once its cause ends.
    _ligthsTurnEnabled = false;
    _ligthsBrakeEnabled = false;
    _ligthsEmergencyEnabled = false;
}

void IACarController::updateEngineSound() {
    engine::AudioSource* source = _aS.get();
    if (!source) return;
    bool audible = false;
    if (_isActive) {
        Game* game = _game.get();
        if (GameObject* player = game ? game->getPlayerCar() : nullptr) {
            const float dz = std::abs(player->transform().position().z - transform().position().z);
            audible = dz < source->maxDistance;
        }
    }
    source->setEnabled(audible);
}

bool IACarController::detectForwardCars() {
    const float L = Length();
    const Vector3 p = transform().position();
    // Both rays start at the rear bumper, so the long one runs through the car's own box; blocked
    // therefore skips the car itself. Adding L to the reach makes up for that stretch.
    const float rear = _forward ? p.z - L / 2 : p.z + L / 2;
    const float ahead = _forward ? 1.f : -1.f;

    // The player's car counts wherever its origin lies; traffic counts only with its origin ahead
    // in the travel direction, so a car level or behind does not slow this one.
    auto blocked = [&] {
        for (const engine::RaycastHit& hit : hits_) {
            GameObject* other = CarOwner(hit);
            if (!other || other == &gameObject()) continue;
            if (other->CompareTag("PlayerCar")) return true;
            const float oz = other->transform().position().z;
            if (_forward ? oz > p.z : oz < p.z) return true;
        }
        return false;
    };

    // Straight down at the rear bumper: someone right on our tail.
    engine::Physics::RaycastAll(Vector3(p.x, 4, rear), Vector3(0, -1, 0), hits_, 4, m_mask, kHitTriggers);
    if (blocked()) return true;
    const float reach = (_forward ? 30.f : 60.f) + L;
    engine::Physics::RaycastAll(Vector3(p.x, 0.5f, rear), Vector3(0, 0, ahead), hits_, reach, m_mask, kHitTriggers);
    return blocked();
}

// Closer than 0.1 to the centre, no ray is cast. Otherwise one ray goes across to the target
// centre and a second may follow along that lane. For L = 4 the second spans from 2.4 below the
// car's z to 3.6 above it.
bool IACarController::detectSideCars() {
    SetUp();
    const Vector3 p = transform().position();
    const float c = LaneCentre(_numeroCarril);
    const float gap = std::abs(p.x - c);
    if (gap <= 0.1f) return false;
    const float L = Length();
    const float zBack = p.z - 0.6f * L;
    const int count = engine::Physics::RaycastAll(Vector3(p.x, 0.5f, zBack), Vector3(p.x < c ? 1.f : -1.f, 0, 0), hits_,
                                                  gap, m_mask, kHitTriggers);
    for (const engine::RaycastHit& hit : hits_)
        if (!IsSelf(hit)) return true;
    if (count > 0) return false;
    // Nothing in the way across: is the target lane free alongside?
    engine::Physics::RaycastAll(Vector3(c, 0.5f, zBack), Vector3(0, 0, 1), hits_, 1.5f * L, m_mask, kHitTriggers);
    for (const engine::RaycastHit& hit : hits_)
        if (!IsSelf(hit)) return true;
    return false;
}

void IACarController::WheelAlign() {
    const float degrees = 1700.f * engine::Time::deltaTime();
    for (auto& wheel : _wheels)
        if (GameObject* go = wheel.get()) go->transform().Rotate(Vector3(-degrees, 0, 0));
}

void IACarController::ColorTurnLights(bool pTurn, bool pEmergency, bool pLeft) {
    bool left = false, right = false;
    if (pEmergency) {
        left = right = _blinkTurnLigths;
    } else if (pTurn) {
        left = pLeft && _blinkTurnLigths;
        right = !pLeft && _blinkTurnLigths;
    }
    if (GameObject* go = _lights.TurnLeft.get()) go->SetActive(left);
    if (GameObject* go = _lights.TurnRight.get()) go->SetActive(right);
}

void IACarController::ColorBrakeLights(bool pEnabled) {
    const bool on = pEnabled || _nightMode;
    if (GameObject* go = _lights.BrakeLeft.get()) go->SetActive(on);
    if (GameObject* go = _lights.BrakeRight.get()) go->SetActive(on);
}
