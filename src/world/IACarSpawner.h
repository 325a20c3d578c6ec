#pragma once
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Templates.h"
#include "race/Enums.h"
#include "world/IACarSpawnerOptions.h"

#include <cstdint>

namespace engine {
class Collider;
class GameObject;
} // namespace engine
class Game;

// On the scene object "IACarSpawner", which carries a trigger volume across the road ahead of the
// player. Each time the player's car reaches it (debug mode off) it places a batch of pooled traffic
// cars over the stretch 120 m ahead of it and jumps forward by LargoRoad. Outside race mode a batch
// grows by one car per 5000 m of road. It also hangs the removal volume (IACarDelete) behind every
// player car the race creates.
class IACarSpawner : public engine::Component {
public:
    // One batch: n cars at spawner z + 120 + i * LargoRoad / n, each in a random lane, skipped when the
    // pool is empty or the spot (the car's length + 100 m around it) is taken. Cars 1 and 5 start
    // changing lanes at once and every 7 s.
    void SpawnIACars();
    // Cars per batch at spawner z `z`: CantidadAutos in race mode, else floor(z * 0.0002 + CantidadAutos).
    int BatchSize(float z) const;

    void Start() override;
    void Update() override;
    void OnTriggerEnter(engine::Collider& other) override;

    // Scene values.
    std::uint32_t m_mask = 0;
    IACarSpawnerOptions RaceModeOptions;
    IACarSpawnerOptions TimeModeOptions;
    // Built under each new player car: the removal volume.
    engine::Template IACarDeleteVolume;

    // Taken on start.
    IACarSpawnerOptions _modeOptions;
    float _anchoCarril = 0;
    float _desplazamientoCarril = 0;
    bool _modoDebug = false;
    engine::Ref<Game> _game;
    eGameMode _gameMode = eGameMode::OneWay;

private:
    engine::Ref<engine::GameObject> carWithVolume_;
};
