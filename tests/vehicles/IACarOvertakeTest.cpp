// Overtakes as the traffic makes them: a traffic car leaving the player's overtake volume counts when
// it has not crashed and the player is faster than the minimum; oncoming cars are counted apart too.
#include "content/traffic/TrafficTemplates.h"
#include "engine/core/Layers.h"
#include "engine/physics/Physics.h"
#include "race/OvertakeCollider.h"
#include "race/RaceStats.h"
#include "vehicles/VehicleTestSupport.h"

#include <string>

using engine::GameObject;
using engine::Vector3;
using vehicletest::kFrame;

namespace {

class IACarOvertakeTest : public vehicletest::VehicleFixture {
protected:
    void SetUp() override {
        VehicleFixture::SetUp();
        RegisterTrafficTemplates(*prefabs);
    }
    void Race(eGameMode mode) {
        StartRace(ePlayerCarType::CarPontiac, mode);
        game->MinVelocityOverTake = 40;
        game->instantiateIACars(3);
        // The overtake volume the race gives the player's car: 13 wide, 9 long, centred on it.
        GameObject* volume = GameObject::Create("OvertakeCollider", &PlayerObject()->transform());
        volume->transform().setLocalPosition(Vector3(0, 1.5f, 0));
        volume->setLayer(engine::Layers::IgnoreRaycast);
        auto* box = volume->AddComponent<engine::BoxCollider>();
        box->setSize(Vector3(13, 3, 9));
        box->setIsTrigger(true);
        volume->AddComponent<OvertakeCollider>();
        engine.Frame(kFrame);
    }
    // A pool car alongside the player, inside the volume, not moving by itself (parked flags aside).
    IACarController* Alongside(int lane) {
        IACarController* car = game->_iaCarsPool->controller(0);
        car->init();
        car->setNumeroCarril(lane);
        car->setVelocity();
        car->_isActive = false; // the test moves it
        const Vector3 p = PlayerObject()->transform().position();
        car->transform().setPosition(Vector3(lane * 4.25f - 2.125f, 0.1f, p.z));
        engine.Frame(0.02f);
        return car;
    }
    // Steps the car out of the back of the volume a metre per physics step, the player at `kph`.
    void FallBehind(IACarController* car, float kph) {
        for (int i = 0; i < 12; ++i) {
            const Vector3 p = PlayerObject()->transform().position();
            const Vector3 c = car->transform().position();
            car->transform().setPosition(Vector3(c.x, c.y, std::min(c.z, p.z) - 1.f));
            Car()->speedometer.KPH = kph;
            engine.Frame(0.02f);
        }
    }
};

TEST_F(IACarOvertakeTest, ATrafficCarLeftBehindAboveTheMinimumSpeedCounts) {
    Race(eGameMode::OneWay);
    IACarController* car = Alongside(1);
    FallBehind(car, 41);
    EXPECT_EQ(game->getOverTakes(), 1);
    EXPECT_EQ(RaceStats::Current().overtakesOncoming, 0);
}

TEST_F(IACarOvertakeTest, OvertakingAtExactlyTheMinimumSpeedDoesNotCount) {
    Race(eGameMode::OneWay);
    IACarController* car = Alongside(1);
    FallBehind(car, 40);
    EXPECT_EQ(game->getOverTakes(), 0);
}

TEST_F(IACarOvertakeTest, ACrashedCarIsNeverCountedEvenWhenTheRemovalVolumeParksItBehind) {
    Race(eGameMode::OneWay);
    // The race's removal volume rides behind the car, as the spawner hangs it.
    GameObject* spawner = GameObject::Create("IACarSpawner");
    spawner->transform().setPosition(Vector3(10, 0, 5000));
    SetUpIACarSpawner(*spawner);
    engine.Frame(kFrame);
    ASSERT_NE(PlayerObject()->transform().Find("IACarDelete"), nullptr);

    IACarController* car = Alongside(1);
    car->_isActive = true; // so the removal volume takes it back
    car->setCollision();
    for (int i = 0; i < 45 && car->_isActive; ++i) {
        const Vector3 p = PlayerObject()->transform().position();
        const Vector3 c = car->transform().position();
        car->transform().setPosition(Vector3(c.x, c.y, std::min(c.z, p.z) - 1.f));
        Car()->speedometer.KPH = 120;
        engine.Frame(0.02f);
    }
    EXPECT_FALSE(car->_isActive) << "parked by the removal volume";
    EXPECT_FALSE(car->getCollision());
    EXPECT_EQ(game->getOverTakes(), 0);
}

TEST_F(IACarOvertakeTest, OncomingCarsPassingCountAndAreCountedApart) {
    Race(eGameMode::TwoWay);
    IACarController* car = Alongside(1);
    ASSERT_FALSE(car->getForward());
    FallBehind(car, 60);
    EXPECT_EQ(game->getOverTakes(), 1);
    EXPECT_EQ(RaceStats::Current().overtakesOncoming, 1);
}

} // namespace
