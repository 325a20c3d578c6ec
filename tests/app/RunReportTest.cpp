// The --report summary of frame times: the first frame apart, stalls counted after it.
#include "app/RunReport.h"

#include <gtest/gtest.h>

TEST(RunReportTest, FirstFrameStandsApartAndLaterStallsAreCounted) {
    RunReport report;
    // The values are CPU milliseconds, wall milliseconds and the time in seconds, as the checks
    // below read them back.
    report.AddFrame(5, 3000, 0); // the first frame builds what the scene needs
    // With the first frame these make 98, so the three added next are frames 99, 100 and 101,
    // counted from 1.
    for (int i = 0; i < 97; ++i) report.AddFrame(4, 16, 0.5 + i * 0.016);
    report.AddFrame(4, 51, 2.25); // a stall
    report.AddFrame(6, 200, 2.5); // another
    report.AddFrame(4, 50, 2.75); // at the limit: not one
    const nlohmann::ordered_json r = report.Build(10, 12, 0);
    EXPECT_EQ(r["frames"], 101);
    EXPECT_DOUBLE_EQ(r["frame_wall_ms"]["first"].get<double>(), 3000);
    EXPECT_DOUBLE_EQ(r["frame_wall_ms"]["median"].get<double>(), 16);
    EXPECT_DOUBLE_EQ(r["frame_wall_ms"]["max"].get<double>(), 200) << "the first frame is not among the later ones";
    EXPECT_DOUBLE_EQ(r["frame_wall_ms"]["min"].get<double>(), 16);
    // The frames of 51 and 200 ms count. The one of exactly 50 does not, nor does the first with
    // its 3000.
    EXPECT_EQ(r["slow_frames"], 2);
    EXPECT_DOUBLE_EQ(r["frame_cpu_ms"]["max"].get<double>(), 6);
    EXPECT_DOUBLE_EQ(r["frame_cpu_ms"]["median"].get<double>(), 4);
    const auto& slowest = r["slowest_frames"];
    ASSERT_EQ(slowest.size(), RunReport::kSlowestListed);
    EXPECT_EQ(slowest[0]["frame"], 100);
    EXPECT_DOUBLE_EQ(slowest[0]["at_s"].get<double>(), 2.5);
    EXPECT_DOUBLE_EQ(slowest[0]["ms"].get<double>(), 200);
    EXPECT_EQ(slowest[1]["frame"], 99);
    // The list ranks by wall time whatever the stall limit, so the 50 ms frame takes third place.
    EXPECT_EQ(slowest[2]["frame"], 101);
    // The 97 frames of 16 ms tie for this place, so the frame number is left unchecked.
    EXPECT_DOUBLE_EQ(slowest[3]["ms"].get<double>(), 16);
}

TEST(RunReportTest, ARunWithoutFramesReportsZeros) {
    const nlohmann::ordered_json r = RunReport().Build(0, 0, 0);
    EXPECT_EQ(r["frames"], 0);
    EXPECT_EQ(r["slow_frames"], 0);
    EXPECT_DOUBLE_EQ(r["frame_wall_ms"]["first"].get<double>(), 0);
    EXPECT_DOUBLE_EQ(r["frame_wall_ms"]["max"].get<double>(), 0);
    EXPECT_TRUE(r["slowest_frames"].empty());
}
