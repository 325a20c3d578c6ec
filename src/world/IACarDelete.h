#pragma once
#include "engine/core/Component.h"

namespace engine {
class Collider;
}

// The removal volume (a trigger on this object): an active traffic car that enters it is parked back
// in the pool (inactive, init). It rides behind the player's car but keeps its world rotation at none,
// so the car's yaw never swings it across the road.
class IACarDelete : public engine::Component {
public:
    void Update() override;
    void OnTriggerEnter(engine::Collider& other) override;
};
