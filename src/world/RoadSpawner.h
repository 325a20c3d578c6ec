#pragma once
#include "engine/core/Component.h"

namespace engine {
class Collider;
}

// On every road segment (with a trigger volume over the segment and a child "FrontLimit" at its far
// end): when the player's car enters the segment, the next segment of the circuit is placed at the far
// end, once per segment. Segments come from the race's RoadPool: a segment placed again behaves as a
// fresh one (its successor is placed again).
class RoadSpawner : public engine::Component {
public:
    // Advances the race controller's road chain (CircuitTable::Advance) and places a template of the new
    // current kind at (x, y, z) with this object's rotation (a parked copy of the pool when there is one).
    // Null when there is no race controller, no template list or no template of that kind (logged).
    engine::GameObject* spawnRoad(float x, float y, float z);

    void OnEnable() override;
    // Also stocks the race's RoadPool with the copies of the circuit (the first segment of a race does it).
    void Start() override;
    void OnTriggerEnter(engine::Collider& other) override;

    bool _collision = false; // the successor was already placed
};
