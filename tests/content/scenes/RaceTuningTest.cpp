#include "content/scenes/RaceTuning.h"

#include "engine/io/DataPaths.h"
#include "engine/io/IoTestSupport.h"
#include "vehicles/CarController.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <fstream>

namespace {

nlohmann::json ReadJson(const std::filesystem::path& p) {
    std::ifstream in(p);
    return nlohmann::json::parse(in);
}

TEST(RaceTuningTest, ShippedValuesLoad) {
    RaceTuning t;
    std::string error;
    ASSERT_TRUE(RaceTuning::Load(RaceTuning::DefaultPath(), t, error)) << error;
    // Full health is 100: the health bar and the drive-safe achievement count on it.
    EXPECT_EQ(t.maxHealth, 100.f);
    EXPECT_FALSE(t.modoDebug);
    EXPECT_GT(t.initialTime, 0.f);
    EXPECT_GT(t.checkpointTime, 0.f);
    EXPECT_GT(t.minVelocityHighSpeed, t.minVelocityOverTake);
    EXPECT_GT(t.coeficienteMoneyNight, t.coeficienteMoneyDay) << "night races are harder";
    EXPECT_EQ(t.crashSounds.size(), 3u);
    EXPECT_GT(t.maxIACarPool, 0);
}

// The car is held to x 2 .. 15; four lanes of AnchoRoad / 4 must sit inside that, centred on the road.
TEST(RaceTuningTest, RoadFitsTheCarLimitsWithFourLanes) {
    const RaceTuning& t = RaceTuning::Get();
    EXPECT_EQ(t.cantidadCarriles, 4);
    EXPECT_FLOAT_EQ(t.anchoRoad - CarController::MaxX, CarController::MinX) << "symmetric edges";
    float lane = t.anchoRoad / t.cantidadCarriles;
    for (int i = 0; i < t.cantidadCarriles; ++i) {
        float centre = lane * (i + 0.5f);
        EXPECT_GT(centre, CarController::MinX);
        EXPECT_LT(centre, CarController::MaxX);
    }
    // The road segments are built for the same width.
    auto world = ReadJson(engine::DataPaths::GameFile("world.json"));
    EXPECT_FLOAT_EQ(world["road"]["width"].get<float>(), t.anchoRoad);
    EXPECT_EQ(world["road"]["lanes"].get<int>(), t.cantidadCarriles);
}

// A typical three-minute one-way run: about 7 km at a cruising speed, a minute above the high-speed
// mark, thirty overtakes and one checkpoint. It should earn a few thousand coins, so the cheapest car
// (20 000) takes a handful of races and the dearest (400 000) a long career.
// A good day race as the test driver drives one (docs/economy.md): about 33 km over five gates.
TEST(RaceTuningTest, AGoodRunPaysForANewCarInThreeToFiveRaces) {
    const RaceTuning& t = RaceTuning::Get();
    float score =
        33000.f * t.scoreDistance + 600.f * t.scoreHighSpeedTime + 200.f * t.scoreOverTake + 5.f * t.scoreCheckpoint;
    int coins = static_cast<int>(std::floor(score * t.coeficienteMoneyDay));
    EXPECT_GE(coins, 8000);
    EXPECT_LE(coins, 16000);
    auto store = ReadJson(engine::DataPaths::GameFile("store.json"));
    float cheapest = 1e9f, dearest = 0;
    for (auto& car : store["cars"]) {
        float price = car["price"].get<float>();
        if (price > 0) cheapest = std::min(cheapest, price);
        dearest = std::max(dearest, price);
    }
    EXPECT_GE(cheapest / coins, 3.f);
    EXPECT_LE(cheapest / coins, 5.f);
    EXPECT_LE(dearest / coins, 8.f);
}

TEST(RaceTuningTest, BrokenFilesAreRefusedWithTheReason) {
    iotest::TempDir dir;
    struct Case {
        const char* text;
        const char* reason;
    } cases[] = {
        {"{", "race.json"},
        {R"({"game": {}})", "missing \"_modoDebug\""},
        {R"({"game": {"_modoDebug": 0}})", "_modoDebug"},
    };
    for (const Case& c : cases) {
        std::ofstream(dir / "race.json") << c.text;
        RaceTuning t;
        t.maxHealth = 42;
        std::string error;
        EXPECT_FALSE(RaceTuning::Load(dir / "race.json", t, error)) << c.text;
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
        EXPECT_EQ(t.maxHealth, 42.f) << "untouched on failure";
    }
    std::string error;
    RaceTuning t;
    EXPECT_FALSE(RaceTuning::Load(dir / "absent.json", t, error));
    EXPECT_NE(error.find("cannot be read"), std::string::npos);

    // A wrong type in the middle is named.
    auto shipped = ReadJson(RaceTuning::DefaultPath());
    shipped["game"]["CantidadCarriles"] = 4.5;
    std::ofstream(dir / "race.json") << shipped.dump();
    EXPECT_FALSE(RaceTuning::Load(dir / "race.json", t, error));
    EXPECT_NE(error.find("CantidadCarriles"), std::string::npos) << error;
}

} // namespace
