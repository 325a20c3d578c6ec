// The fixed-step clock keeps to real time only while a web request is on its way.
#include "app/RealTimePacer.h"

#include <gtest/gtest.h>

#include <thread>

namespace {

TEST(RealTimePacer, AFrameWithARequestInFlightWaitsForRealTimeToCatchUp) {
    bool inFlight = false;
    RealTimePacer pacer([&] { return inFlight; });
    std::vector<RealTimePacer::Clock::duration> waits;
    pacer.sleepUntil = [&](RealTimePacer::Clock::time_point due) {
        waits.push_back(due - RealTimePacer::Clock::now());
        std::this_thread::sleep_until(due);
    };

    EXPECT_EQ(pacer.BeforeFrame(0.5f), 0) << "the first frame has nothing to catch up with";
    EXPECT_EQ(pacer.BeforeFrame(0.5f), 0) << "no request: full speed";
    EXPECT_TRUE(waits.empty());

    inFlight = true;
    const double slept = pacer.BeforeFrame(0.5f);
    ASSERT_EQ(waits.size(), 1u);
    EXPECT_GT(slept, 0.4);
    EXPECT_LE(slept, 0.5);
    // A frame time the real clock has already passed costs nothing.
    EXPECT_EQ(pacer.BeforeFrame(1e-9f), 0);
    EXPECT_EQ(waits.size(), 1u);
}

} // namespace
