/*
 * Checks the order of road segments that CircuitTable produces. Placements walks a circuit as a
 * race would, taking the start from ForPick and then calling Advance once per segment, while
 * Expand builds the expected order from run lengths written by hand. Both go through Names, so a
 * mismatch prints road names. The remaining tests call Advance and Next directly for runs in
 * progress, kinds outside a circuit and circuit numbers that do not exist.
 */
#include "world/CircuitTable.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

using R = eRoadType;

// The kinds placed, in order, over `count` segments: the first by the race start, the others by
// successive spawnRoad steps.
std::vector<R> Placements(int pick, int count) {
    const CircuitTable::Start s = CircuitTable::ForPick(pick);
    R kind = s.roadType;
    // The race start has already put down the first segment, so the count begins at 1 and not 0.
    int max = s.maxRoadCount, placed = 1;
    std::vector<R> out{kind};
    while (static_cast<int>(out.size()) < count) {
        // Advance changes all three by reference. With a run of 7, six calls only raise the count
        // and the seventh switches to the next kind and its run length, so these variables must
        // carry over from call to call.
        CircuitTable::Advance(s.circuito, kind, max, placed);
        out.push_back(kind);
    }
    return out;
}

// Runs of (kind, length), written out from the circuit descriptions, for two full cycles.
std::vector<R> Expand(const std::vector<std::pair<R, int>>& runs, int cycles) {
    std::vector<R> out;
    for (int c = 0; c < cycles; ++c)
        for (auto [kind, n] : runs)
            for (int i = 0; i < n; ++i) out.push_back(kind);
    return out;
}

std::string Names(const std::vector<R>& kinds) {
    std::string s;
    for (R k : kinds) s += std::string(ToString(k)) + " ";
    return s;
}

TEST(CircuitTable, CircuitZeroPlacesTokyoBridgeSuburbsCheckpointThenTokyoAgain) {
    std::vector<R> expected(7, R::TokyoCity);
    expected.push_back(R::TokyoBridgeStart);
    expected.push_back(R::TokyoBridgeEnd);
    expected.insert(expected.end(), 6, R::TokyoSuburbs);
    expected.push_back(R::TokyoChekPoint);
    // The run after the checkpoint shows that the circuit returns to its first kind with the full
    // length of 7.
    expected.insert(expected.end(), 7, R::TokyoCity);
    EXPECT_EQ(Names(Placements(0, static_cast<int>(expected.size()))), Names(expected));
}

TEST(CircuitTable, EveryCircuitCyclesThroughItsKindsWithTheirRunLengths) {
    struct Case {
        int pick;
        std::vector<std::pair<R, int>> runs;
    };
    // Each list is one full cycle, starting with the kind the race starts on. The order of the
    // pairs matters, as they are laid end to end.
    const Case cases[] = {
        {0,
         {{R::TokyoCity, 7},
          {R::TokyoBridgeStart, 1},
          {R::TokyoBridgeEnd, 1},
          {R::TokyoSuburbs, 6},
          {R::TokyoChekPoint, 1}}},
        {1, {{R::Acker, 7}, {R::AckerToCity, 1}, {R::City, 6}, {R::CityToAcker, 1}, {R::AckerCheckPoint, 1}}},
        {2, {{R::City, 7}, {R::CityToForest, 1}, {R::Forest, 6}, {R::ForestToCity, 1}, {R::CityCheckPoint, 1}}},
        {3, {{R::Forest, 7}, {R::ForestToAcker, 1}, {R::Acker, 7}, {R::AckerToFores, 1}, {R::ForestCheckPoint, 1}}},
        {4,
         {{R::CanyonA, 5},
          {R::CanyonBridge, 1},
          {R::CanyonB, 4},
          {R::CanyonTunnelIn, 1},
          {R::Tunnel, 1},
          {R::CanyonC, 2},
          {R::CanyonTunnelIn3, 1},
          {R::Tunnel3, 1},
          {R::CanyonCheckPoint, 1}}},
        {5,
         {{R::Acker, 7},
          {R::AckerToCity, 1},
          {R::City, 7},
          {R::CityToAcker, 1},
          {R::AckerCheckPoint, 1},
          {R::AckerToFores, 1},
          {R::Forest, 8},
          {R::ForestCheckPoint, 1},
          {R::ForestToAcker, 1}}},
    };
    for (const Case& c : cases) {
        // Two cycles also cover the step from the last run back to the first. Circuit 4 has 17
        // segments per cycle, so 34 are compared.
        const std::vector<R> expected = Expand(c.runs, 2);
        EXPECT_EQ(Names(Placements(c.pick, static_cast<int>(expected.size()))), Names(expected))
            << "circuit " << c.pick;
    }
}

TEST(CircuitTable, PicksSetCircuitRaceDistanceFirstKindAndRunLength) {
    struct Row {
        int circuito;
        float distance;
        R first;
        int run;
    };
    // The row index is the pick, and each pick leads to the circuit of the same number.
    const Row rows[] = {{0, 6400, R::TokyoCity, 7}, {1, 6400, R::Acker, 7},   {2, 6400, R::City, 7},
                        {3, 6800, R::Forest, 7},    {4, 6800, R::CanyonA, 5}, {5, 6800, R::Acker, 7}};
    for (int pick = 0; pick < 6; ++pick) {
        const CircuitTable::Start s = CircuitTable::ForPick(pick);
        EXPECT_EQ(s.circuito, rows[pick].circuito);
        EXPECT_FLOAT_EQ(s.RaceDistance, rows[pick].distance);
        EXPECT_EQ(s.roadType, rows[pick].first);
        EXPECT_EQ(s.maxRoadCount, rows[pick].run);
    }
}

TEST(CircuitTable, FirstCheckpointLiesAboutTheRaceDistanceFromTheStart) {
    // 425 m segments: 15 segments before the first checkpoint in circuits 0-2, 16 in circuits 3-5.
    for (int pick = 0; pick < 6; ++pick) {
        const std::vector<R> kinds = Placements(pick, 40);
        int before = 0;
        // The bound is tested before the element is read. The comparison relies on the enum order:
        // checkpoint kinds must not come before TokyoChekPoint, and the kinds ahead of a first
        // checkpoint must.
        while (before < 40 &&
               static_cast<int>(kinds[static_cast<size_t>(before)]) < static_cast<int>(R::TokyoChekPoint))
            ++before;
        EXPECT_EQ(before, pick < 3 ? 15 : 16) << "circuit " << pick;
        // 15 * 425 = 6375 is 25 short of 6400, and 16 * 425 = 6800 is exact, so 30 covers both but
        // not a segment more or less.
        EXPECT_NEAR(before * 425.f, CircuitTable::ForPick(pick).RaceDistance, 30.f);
    }
}

TEST(CircuitTable, KindOutsideTheCircuitRepeatsWithItsRunUnchanged) {
    // Tunnel2 and CanyonTunnelIn2 belong to no circuit; City is not in circuit 4.
    struct Case {
        int circuito;
        R kind;
    };
    for (const Case& c : {Case{4, R::Tunnel2}, Case{4, R::CanyonTunnelIn2}, Case{4, R::City}, Case{0, R::Forest}}) {
        R kind = c.kind;
        // A full run, 3 of 3, forces Advance to look for a successor. There is none, so kind and
        // length stay and the count restarts at 1 for the segment being placed.
        int max = 3, count = 3;
        CircuitTable::Advance(c.circuito, kind, max, count);
        EXPECT_EQ(kind, c.kind);
        EXPECT_EQ(max, 3);
        EXPECT_EQ(count, 1);
        CircuitTable::Run next{};
        EXPECT_FALSE(CircuitTable::Next(c.circuito, c.kind, next));
    }
}

TEST(CircuitTable, RunInProgressOnlyCounts) {
    R kind = R::Forest;
    // 3 of 7 is in the middle of a run, so no successor is looked up.
    int max = 7, count = 3;
    CircuitTable::Advance(3, kind, max, count);
    EXPECT_EQ(kind, R::Forest);
    EXPECT_EQ(max, 7);
    EXPECT_EQ(count, 4);
}

TEST(CircuitTable, CircuitsOneAndFiveShareTheirStartButPartAfterTheCheckpoint) {
    // The same kind has a different successor or run length depending on the circuit, so the kind
    // alone cannot identify the step.
    CircuitTable::Run next{};
    ASSERT_TRUE(CircuitTable::Next(1, R::AckerCheckPoint, next));
    EXPECT_EQ(next.roadType, R::Acker);
    ASSERT_TRUE(CircuitTable::Next(5, R::AckerCheckPoint, next));
    EXPECT_EQ(next.roadType, R::AckerToFores);
    ASSERT_TRUE(CircuitTable::Next(1, R::AckerToCity, next));
    EXPECT_EQ(next.maxRoadCount, 6);
    ASSERT_TRUE(CircuitTable::Next(5, R::AckerToCity, next));
    EXPECT_EQ(next.maxRoadCount, 7);
    // Numbers just outside 0 to 5 give an empty cycle instead of reading past the table.
    EXPECT_TRUE(CircuitTable::Cycle(6).empty());
    EXPECT_TRUE(CircuitTable::Cycle(-1).empty());
}

} // namespace
