/*
 * Fills the process-wide race statistics by hand and checks the JSON report built from them: null
 * after a reset, otherwise keys in a fixed order with enum values written as names. It also checks
 * that the statistics' road list stays within its reserved storage. The tests share one statistics
 * object, so each resets it before use.
 */
#include "race/RaceReport.h"

#include "race/RaceStats.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(RaceReportTest, NullUntilARaceRan) {
    RaceStats::Current().Reset();
    EXPECT_TRUE(RaceReport().is_null());
}

TEST(RaceReportTest, CountersInTheirOrderWithNames) {
    RaceStats& s = RaceStats::Current();
    s.Reset();
    s.raceRan = true;
    s.StateEntered(eGameState::begin);
    s.StateEntered(eGameState::play);
    s.RoadPlaced(eRoadType::TokyoCity);
    s.RoadPlaced(eRoadType::TokyoBridgeStart);
    s.Crash();
    s.Speed(120);
    // The lower speed comes second, so the 120 expected below proves that the highest is kept, not
    // the latest.
    s.Speed(90);
    s.state = eGameState::play;
    s.mode = eGameMode::TwoWay;
    s.score = 1500;
    s.coinsEarned = 375;
    auto r = RaceReport();
    const std::vector<std::string> keys = {"state",
                                           "states_entered",
                                           "mode",
                                           "night",
                                           "circuit",
                                           "score",
                                           "distance",
                                           "timer",
                                           "health",
                                           "overtakes",
                                           "checkpoints",
                                           "high_speed_total",
                                           "opposite_distance",
                                           "coins_earned",
                                           "crashes",
                                           "max_kph",
                                           "segments_placed",
                                           "segments_alive",
                                           "road_kinds"};
    std::vector<std::string> got;
    // Stops after as many keys as are listed, so keys added behind them pass, while a missing,
    // renamed or moved one fails.
    for (auto it = r.begin(); it != r.end() && got.size() < keys.size(); ++it) got.push_back(it.key());
    EXPECT_EQ(got, keys);
    EXPECT_EQ(r["states_entered"], nlohmann::ordered_json::array({"begin", "play"}));
    EXPECT_EQ(r["road_kinds"], nlohmann::ordered_json::array({"TokyoCity", "TokyoBridgeStart"}));
    EXPECT_EQ(r["mode"], "TwoWay");
    EXPECT_EQ(r["crashes"], 1);
    EXPECT_EQ(r["max_kph"], 120.0);
    EXPECT_EQ(r["segments_placed"], 2);
    EXPECT_EQ(r["coins_earned"], 375);
    s.Reset();
}

TEST(RaceReportTest, ListsStopGrowingAtTheirCapacityInsteadOfAllocating) {
    RaceStats& s = RaceStats::Current();
    s.Reset();
    size_t capacity = s.roadKinds.capacity();
    ASSERT_GE(capacity, 1000u);
    // Ten more than fit: with a capacity of 1000, 1010 roads are placed, the list holds 1000 and
    // the segment counter still reads 1010.
    for (size_t i = 0; i < capacity + 10; ++i) s.RoadPlaced(eRoadType::Acker);
    EXPECT_EQ(s.roadKinds.size(), capacity);
    EXPECT_EQ(s.roadKinds.capacity(), capacity);
    EXPECT_EQ(s.segmentsPlaced, static_cast<int>(capacity + 10));
    s.Reset();
    // Reset empties the list but must keep its buffer, so the next race can record without
    // allocating.
    EXPECT_TRUE(s.roadKinds.empty());
    EXPECT_EQ(s.roadKinds.capacity(), capacity) << "kept across races";
}

} // namespace
