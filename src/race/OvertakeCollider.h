#pragma once
#include "engine/core/Component.h"

namespace engine {
class Collider;
}

// A trigger volume on a child of the player's car. A traffic car leaving it, not crashed, while the
// player drives faster than Game::MinVelocityOverTake, is an overtake (oncoming cars count too).
class OvertakeCollider : public engine::Component {
public:
    void OnTriggerExit(engine::Collider& other) override;
};
