// The speedometer: per-frame travel is the change of z alone (the first call measures from z = 0),
// speed is twice the forward velocity and negative when rolling back.
#include "vehicles/CarController.h"

#include <gtest/gtest.h>

namespace {

TEST(SpeedometerTest, DistanceIsTheChangeOfZAndKphTwiceTheVelocity) {
    struct Step {
        engine::Vector3 position;
        float velocity;
        float distance, kph;
    };
    const Step steps[] = {
        // A new car standing at z = 50 (a revive): its first frame counts the way from the origin.
        {{8.5f, 0.1f, 50.f}, 10.f, 50.f, 20.f},
        {{8.5f, 0.1f, 50.5f}, 30.f, 0.5f, 60.f},
        // Sideways and vertical moves are not travel.
        {{2.f, 0.4f, 50.5f}, 0.f, 0.f, 0.f},
        {{2.f, 0.f, 51.25f}, 125.f, 0.75f, 250.f},
        // Rolling back: travel stays positive, the speed goes negative.
        {{2.f, 0.f, 51.f}, -3.f, 0.25f, -6.f},
    };
    CarController::Speedometer s;
    for (const Step& step : steps) {
        s.CalcSpeed(step.position, step.velocity);
        EXPECT_NEAR(s.Distance, step.distance, 1e-4f) << "z " << step.position.z;
        EXPECT_FLOAT_EQ(s.KPH, step.kph);
        EXPECT_FLOAT_EQ(s.MPH, step.kph / 1.609344f);
        EXPECT_EQ(s.lastPos, engine::Vector3(0, 0, step.position.z));
    }
}

} // namespace
