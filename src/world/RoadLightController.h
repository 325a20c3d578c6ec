#pragma once
#include "engine/core/Component.h"
#include "engine/core/Object.h"

class Game;

// On "RoadLights", the street-light row: whenever the row's origin falls behind the player's car it
// jumps forward by _desplazamiento (one lamp spacing), so evenly spaced lamps seem to stand still.
class RoadLightController : public engine::Component {
public:
    void Start() override;
    void Update() override;

    float _desplazamiento = 0; // scene value: jump length
    engine::Ref<Game> _game;   // found on start
};
