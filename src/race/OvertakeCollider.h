#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {
class Collider;
class GameObject;
} // namespace engine

// A trigger volume on a child of the player's car. A traffic car leaving it, not crashed, while the
// player drives faster than Game::MinVelocityOverTake, is an overtake (oncoming cars count too).
class OvertakeCollider : public engine::Component {
public:
    // Adds the volume as a child "OvertakeCollider" of `car` (a box trigger of `size` centred on the car,
    // on the layer ray casts skip) unless the car already carries one. Returns the component.
    static OvertakeCollider* AddTo(engine::GameObject& car, const engine::Vector3& size);

    void OnTriggerExit(engine::Collider& other) override;
};
