// Every car run flat out on a flat road, headless, at each engine level: the speedometer's top figure
// per car and level, printed as a table. The garage promises a ladder: dearer cars are faster, the first
// one tops out near 200, the last one above 300, and every engine level is worth having.
#include "VehicleTestSupport.h"

#include <algorithm>
#include <array>
#include <cstdio>

using namespace vehicletest;

namespace {

struct SpeedRun {
    float topKph = 0;
    float secondsTo200 = -1; // from the 10 m/s start; -1 when never reached
};

class TopSpeedTest : public VehicleFixture {
protected:
    // Full throttle until the top figure has not risen for three seconds (or a minute has passed).
    SpeedRun FlatOut(ePlayerCarType type, int engineLevel) {
        SetLevels(type, engineLevel, 0, 0);
        if (!game)
            StartRace(type);
        else
            Restart(type);
        SpeedRun run;
        float sinceRise = 0, t = 0;
        constexpr float dt = 1.f / 30;
        while (sinceRise < 3.f && t < 60.f) {
            Drive(1, 1.f, 0.f, dt);
            t += dt;
            const float kph = Car()->speedometer.KPH;
            if (run.secondsTo200 < 0 && kph >= 200) run.secondsTo200 = t;
            if (kph > run.topKph + 0.05f) {
                run.topKph = kph;
                sinceRise = 0;
            } else {
                sinceRise += dt;
            }
        }
        return run;
    }
};

TEST_F(TopSpeedTest, CarsClimbTheLadderAndEveryEngineLevelAddsSpeed) {
    constexpr size_t kCars = static_cast<size_t>(ePlayerCarType::MaxCars);
    std::array<std::array<SpeedRun, 4>, kCars> runs{};
    for (size_t car = 0; car < kCars; ++car)
        for (size_t level = 0; level <= 3; ++level)
            runs[car][level] = FlatOut(static_cast<ePlayerCarType>(car), static_cast<int>(level));

    std::printf("\n  top KPH by engine level (seconds from 20 to 200 KPH at level 0)\n");
    std::printf("  %-10s %7s %7s %7s %7s %9s\n", "car", "L0", "L1", "L2", "L3", "to 200");
    for (size_t car = 0; car < kCars; ++car) {
        const auto& r = runs[car];
        std::printf("  %-10s %7.1f %7.1f %7.1f %7.1f %9.1f\n", prefabs->PlayerCars[car].name.c_str() + 3, r[0].topKph,
                    r[1].topKph, r[2].topKph, r[3].topKph, r[0].secondsTo200);
    }

    EXPECT_GT(runs[0][0].topKph, 190.f);
    EXPECT_LT(runs[0][0].topKph, 215.f);
    EXPECT_GT(runs[kCars - 1][0].topKph, 300.f);
    for (size_t car = 1; car < kCars; ++car)
        EXPECT_GT(runs[car][0].topKph, runs[car - 1][0].topKph + 5.f)
            << "car " << car << " is not faster than car " << car - 1;
    for (size_t car = 0; car < kCars; ++car) {
        for (size_t level = 1; level <= 3; ++level)
            EXPECT_GT(runs[car][level].topKph, runs[car][level - 1].topKph * 1.035f)
                << "car " << car << " level " << level;
        // The engine's redline rises 15 % over the three levels, and the top speed with it.
        EXPECT_NEAR(runs[car][3].topKph / runs[car][0].topKph, 1.15f, 0.03f) << "car " << car;
    }
}

} // namespace
