/*
 * Holds the circuits as constant tables and walks them without keeping any state: the caller owns
 * the current kind, run length and count. ForPick supplies the opening values, then Advance makes
 * one step per segment and asks Next for the following run when the current one is full. Next
 * finds its place by road kind alone, so a kind may appear only once in a cycle.
 */
#include "world/CircuitTable.h"

#include <array>

namespace {

using R = eRoadType;
using Run = CircuitTable::Run;

// Each row's kind and length repeat the first run of the cycle with the same index, so the two
// tables must change together.
constexpr std::array<CircuitTable::Start, CircuitTable::cCircuits> kStarts{{
    {0, 6400.f, R::TokyoCity, 7},
    {1, 6400.f, R::Acker, 7},
    {2, 6400.f, R::City, 7},
    {3, 6800.f, R::Forest, 7},
    {4, 6800.f, R::CanyonA, 5},
    {5, 6800.f, R::Acker, 7},
}};

constexpr Run kCircuit0[] = {{R::TokyoCity, 7},
                             {R::TokyoBridgeStart, 1},
                             {R::TokyoBridgeEnd, 1},
                             {R::TokyoSuburbs, 6},
                             {R::TokyoChekPoint, 1}};
constexpr Run kCircuit1[] = {{R::Acker, 7},
                             {R::AckerToCity, 1},
                             {R::City, 6},
                             {R::CityToAcker, 1},
                             {R::AckerCheckPoint, 1}};
constexpr Run kCircuit2[] = {{R::City, 7},
                             {R::CityToForest, 1},
                             {R::Forest, 6},
                             {R::ForestToCity, 1},
                             {R::CityCheckPoint, 1}};
constexpr Run kCircuit3[] = {{R::Forest, 7},
                             {R::ForestToAcker, 1},
                             {R::Acker, 7},
                             {R::AckerToFores, 1},
                             {R::ForestCheckPoint, 1}};
constexpr Run kCircuit4[] = {{R::CanyonA, 5},         {R::CanyonBridge, 1}, {R::CanyonB, 4},
                             {R::CanyonTunnelIn, 1},  {R::Tunnel, 1},       {R::CanyonC, 2},
                             {R::CanyonTunnelIn3, 1}, {R::Tunnel3, 1},      {R::CanyonCheckPoint, 1}};
constexpr Run kCircuit5[] = {{R::Acker, 7},       {R::AckerToCity, 1},      {R::City, 7},
                             {R::CityToAcker, 1}, {R::AckerCheckPoint, 1},  {R::AckerToFores, 1},
                             {R::Forest, 8},      {R::ForestCheckPoint, 1}, {R::ForestToAcker, 1}};

// Indexed by circuito, in the same order as kStarts.
constexpr std::array<std::span<const Run>, CircuitTable::cCircuits> kCycles{
    std::span<const Run>(kCircuit0), std::span<const Run>(kCircuit1), std::span<const Run>(kCircuit2),
    std::span<const Run>(kCircuit3), std::span<const Run>(kCircuit4), std::span<const Run>(kCircuit5)};

} // namespace

CircuitTable::Start CircuitTable::ForPick(int pick) {
    // % keeps the sign of a negative pick, hence the added cCircuits: -1 becomes 5, and 7 becomes
    // 1 + 6 = 7, then 1.
    const int i = ((pick % cCircuits) + cCircuits) % cCircuits;
    return kStarts[static_cast<size_t>(i)];
}

std::span<const CircuitTable::Run> CircuitTable::Cycle(int circuito) {
    if (circuito < 0 || circuito >= cCircuits) return {};
    return kCycles[static_cast<size_t>(circuito)];
}

bool CircuitTable::Next(int circuito, eRoadType current, Run& next) {
    const auto cycle = Cycle(circuito);
    for (size_t i = 0; i < cycle.size(); ++i) {
        if (cycle[i].roadType != current) continue;
        // The wrap leads from the last run back to the first; an empty cycle never gets here, so
        // the divisor is not zero.
        next = cycle[(i + 1) % cycle.size()];
        return true;
    }
    return false;
}

void CircuitTable::Advance(int circuito, eRoadType& roadType, int& maxRoadCount, int& roadCount) {
    // Circuit 0 after its 7th TokyoCity: 7 == 7, so the kind becomes TokyoBridgeStart with length
    // 1 and count 1; the next call finds 1 == 1 and moves on to TokyoBridgeEnd.
    if (roadCount == maxRoadCount) {
        Run next{};
        if (Next(circuito, roadType, next)) {
            roadType = next.roadType;
            maxRoadCount = next.maxRoadCount;
        }
        roadCount = 1;
    } else {
        roadCount += 1;
    }
}
