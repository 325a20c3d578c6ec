#pragma once
#include "race/Enums.h"

#include <span>

// The six fixed circuits of the road chain. Each is a cycle of road kinds, each kind repeated a fixed
// number of times; a race starts at the cycle's first kind. Game::SelectRandomCircuit and
// RoadSpawner::spawnRoad read it.
class CircuitTable {
public:
    static constexpr int cCircuits = 6;

    // A kind and how many segments of it are placed in a row.
    struct Run {
        eRoadType roadType;
        int maxRoadCount;
    };
    // What choosing a circuit sets on the race controller.
    struct Start {
        int circuito;
        float RaceDistance;
        eRoadType roadType;
        int maxRoadCount;
    };

    // The row of a pick 0 .. 5 (a pick outside wraps into range).
    static Start ForPick(int pick);
    // The cycle of a circuit, in placement order; empty outside 0 .. 5.
    static std::span<const Run> Cycle(int circuito);
    // The run that follows a completed run of `current`; false when the circuit has no entry for it
    // (then the kind repeats with its run length unchanged).
    static bool Next(int circuito, eRoadType current, Run& next);
    // One placement step of the chain (spawnRoad's steps 1 and 2): when the run is complete the kind and
    // run length move on (or stay, without an entry) and the count restarts at 1; otherwise it grows by 1.
    static void Advance(int circuito, eRoadType& roadType, int& maxRoadCount, int& roadCount);
};
