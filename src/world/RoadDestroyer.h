#pragma once
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class GameObject;
}
class Game;

// On every road segment: takes the segment off the road once its limit point lies more than
// cDistanceBehind metres behind the player's car: parked in the race's RoadPool when the pool placed it,
// destroyed otherwise.
class RoadDestroyer : public engine::Component {
public:
    static constexpr float cDistanceBehind = 200.f;

    void Start() override;
    void Update() override;

    engine::Ref<engine::GameObject> _limit; // scene value: the point that decides the removal
    engine::Ref<Game> _game;                // found through "Game" on start
};
