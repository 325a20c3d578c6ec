#pragma once
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class Rigidbody;
}

// A traffic car. This is the part the player's car talks to: the crash flags, being hit, and giving way
// to the horn. Lane keeping, speed, detection and lights are added with the traffic itself.
class IACarController : public engine::Component {
public:
    IACarController();

    // The car has been hit: from now on it is left to the physics engine (a 1000 kg body is added when
    // it has none). Only the first call acts.
    void setCollision();
    // Give way: a pending lane change is replaced by one 0.5 s from now.
    void darLugar();
    // To the other lane of the same half of the road: 1 <-> 2, 3 <-> 4; any other lane stays.
    void cambiarCarril();

    bool getCollision() const { return _colision; }
    void setPlayerCarCollision(bool value) { _playerCarCollision = value; }
    bool getPlayerCarCollision() const { return _playerCarCollision; }
    bool getIsActive() const { return _isActive; }

    bool _colision = false;
    bool _playerCarCollision = false;
    bool _isActive = false;
    float _targetPosX = 0;
    int _numeroCarril = 0;
    engine::Ref<engine::Rigidbody> _rb;
};
