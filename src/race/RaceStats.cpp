/*
 * Holds the process's single RaceStats and clears it between races without giving up the lists'
 * buffers.
 */
#include "race/RaceStats.h"

#include <cstddef>

namespace {
constexpr std::size_t kListCap = 4096;
}

RaceStats& RaceStats::Current() {
    static RaceStats stats = [] {
        RaceStats s;
        s.roadKinds.reserve(kListCap);
        s.statesEntered.reserve(kListCap);
        return s;
    }();
    return stats;
}

void RaceStats::Reset() {
    // Moved out first because assigning a fresh RaceStats would replace the buffers; RoadPlaced
    // and StateEntered drop entries when capacity runs out.
    std::vector<eRoadType> kinds = std::move(roadKinds);
    std::vector<eGameState> states = std::move(statesEntered);
    kinds.clear();
    states.clear();
    *this = RaceStats{};
    roadKinds = std::move(kinds);
    statesEntered = std::move(states);
    roadKinds.reserve(kListCap);
    statesEntered.reserve(kListCap);
}
