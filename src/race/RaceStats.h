#pragma once
#include "race/Enums.h"

#include <vector>

// Counters of the current (or last) race that several subsystems add to and the run report reads.
// Game resets it at every race start and publishes its own counters into it each frame.
// Road segments: Game::crearRoad reports the first one, RoadSpawner::spawnRoad each successor (RoadPlaced).
// Game counts a crash each time the player's car takes damage from traffic (reduceHealth, called once per
// new collision) and reports the car's speed (Speed) every frame of play.
struct RaceStats {
    static RaceStats& Current();

    // World: every segment instantiated, the first one included.
    void RoadPlaced(eRoadType kind) {
        ++segmentsPlaced;
        if (roadKinds.size() < roadKinds.capacity()) roadKinds.push_back(kind);
    }
    // Each new collision of the player's car with a traffic car.
    void Crash() { ++crashes; }
    // The player's speedometer KPH; keeps the highest.
    void Speed(float kph) {
        if (kph > maxKph) maxKph = kph;
    }
    // GameState: every state entered, in order.
    void StateEntered(eGameState entered) {
        if (statesEntered.size() < statesEntered.capacity()) statesEntered.push_back(entered);
    }
    // Game: a new race starts (init); drops everything of the previous one and reserves the lists.
    void Reset();

    bool raceRan = false;
    int segmentsPlaced = 0;
    std::vector<eRoadType> roadKinds; // in placement order; the first 4096 kept
    int crashes = 0;
    float maxKph = 0;
    std::vector<eGameState> statesEntered; // the first 4096 kept

    // Published by Game.
    eGameState state = eGameState::play;
    eGameMode mode = eGameMode::OneWay;
    bool night = false;
    int circuit = 0;
    float score = 0, distance = 0, timer = 0, health = 0;
    int overtakes = 0, checkpoints = 0;
    float highSpeedTotal = 0, oppositeDistance = 0;
    int coinsEarned = 0; // floor(score x coin coefficient): what the race is worth now
    int coinsPaid = 0;   // coins given by SavePlayerGameInfo since the race started

    // Traffic: the spawner counts placements and the most cars on the road after a batch, the cars
    // their crashes, the overtake volume the overtaken oncoming cars (`_forward` false).
    int trafficSpawned = 0, trafficActiveMax = 0, trafficCrashed = 0, overtakesOncoming = 0;
    // Race mode, written by the rival: player z - rival z when the race ended (or now), and the result.
    bool rivalRan = false;
    float rivalGap = 0;
    bool playerWon = false;
};
