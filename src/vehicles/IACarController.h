#pragma once
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/physics/RaycastHit.h"
#include "race/Enums.h"
#include "vehicles/IACarLight.h"

#include <array>
#include <cstdint>
#include <vector>

namespace engine {
class AudioSource;
class BoxCollider;
class GameObject;
class MeshRenderer;
class Rigidbody;
} // namespace engine
class Game;

// A traffic car. It is not driven by physics: while active and not crashed it is moved along its lane
// on every fixed step, eases towards its lane's speed, slows for what is ahead, changes between the two
// lanes of its half of the road (by itself, or to give way to the player's horn) and shows turn, brake
// and hazard lights. Once the player hits it, it gets a 1000 kg rigid body and is left to the physics
// engine, blinking and honking, until the pool parks it again (init removes the body).
//
// Lanes are 1..4 from x = 0; lane k has its centre at k*w - w/2 with w = AnchoRoad / CantidadCarriles.
// Lanes 1-2 and 3-4 are the two halves of the road; in two-way mode 1-2 carry the oncoming traffic.
class IACarController : public engine::Component {
public:
    IACarController();

    // Parked and idle: no lane, no speed, no body, lights off, headlights on, at the pool parent's
    // origin; the periodic lane change is cancelled. `_isActive` keeps its value.
    void init();
    void setIsActive(bool value);
    // Lane and `_targetPosX` (the lane's centre).
    void setNumeroCarril(int pCarril);
    // Target speed, heading and `_forward` from the lane and the game mode.
    void setVelocity();
    // To the other lane of the same half: 1 <-> 2, 3 <-> 4; any other lane stays.
    void cambiarCarril();
    // Sets the flag; when set, changes lane now and every 7 s after.
    void setCambioCarrilAutomatico(bool value = true);
    void cambiarCarrilAutomatico();
    // Give way to the horn: a pending lane change is replaced by one 0.5 s from now.
    void darLugar();
    // The car has been hit: from now on it is left to the physics engine. Only the first call acts.
    void setCollision();

    // True when something it must slow for is ahead (or the player's car is at its rear bumper).
    bool detectForwardCars();
    // True when the way across to its lane's centre is not free.
    bool detectSideCars();
    void moveCar(float deltaTime);
    void WheelAlign();
    // pLeft: the car is moving towards smaller x.
    void ColorTurnLights(bool pTurn, bool pEmergency, bool pLeft);
    void ColorBrakeLights(bool pEnabled);
    // The engine loop plays only while the car is active and within its audio range of the player.
    void updateEngineSound();

    bool getCollision() const { return _colision; }
    void setPlayerCarCollision(bool value) { _playerCarCollision = value; }
    bool getPlayerCarCollision() const { return _playerCarCollision; }
    bool getForward() const { return _forward; }
    bool getIsActive() const { return _isActive; }
    float getVelocity() const { return velocity; }
    void setTargetVelocity(float value) { _targetVelocity = value; }
    float getTargetVelocity() const { return _targetVelocity; }
    // Length of the car's box along z (scaled).
    float Length() const;

    void Start() override;
    void FixedUpdate() override;
    void Update() override;

    // Scene values (template).
    std::uint32_t m_mask = 0;
    std::vector<engine::Ref<engine::GameObject>> _wheels;
    IACarLight _lights;
    engine::Ref<engine::GameObject> luzFrontal;
    // Lane speeds of lanes 1..4 along +z, and the factor the oncoming lanes of a two-way road take.
    std::array<float, 4> laneVelocity{};
    float oncomingVelocityFactor = 0;

    // State.
    engine::Ref<engine::MeshRenderer> _wheelsRenderer;
    float _angulo = 0;
    bool _forward = false;
    bool _colision = false;
    bool _playerCarCollision = false;
    bool _isActive = false;
    bool _blinkTurnLigths = false;
    bool _ligthsTurnEnabled = false;
    bool _ligthsBrakeEnabled = false;
    bool _ligthsEmergencyEnabled = false;
    float _ligthsTimer = 0;
    float _hornTimer = 0;
    float _desplazamientoCarril = 0;
    float velocity = 0;
    float _targetVelocity = 0;
    float _targetPosX = 0;
    int _numeroCarril = 0;
    bool _nightMode = false;
    bool cambioCarrilAutomatico = false;
    engine::Ref<Game> _game;
    eGameMode _gameMode = eGameMode::OneWay;
    engine::Ref<engine::Rigidbody> _rb;
    engine::Ref<engine::AudioSource> _aS;
    engine::Ref<engine::BoxCollider> _col;

private:
    // Start's work; also done on first need, so a car placed before its first frame has its lane width.
    void SetUp();
    float LaneCentre(int lane) const;
    // The hit belongs to this car (its own object or one of its children).
    bool IsSelf(const engine::RaycastHit& hit) const;

    bool setUp_ = false;
    std::vector<engine::RaycastHit> hits_; // reused by every ray
};
