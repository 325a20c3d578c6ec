// Crashes on the real Bullet world: the player's car driven into a parked traffic car loses 0.1 x its
// speed in health once per traffic car, shakes the camera, bounces, throws sparks, and has no drive
// for 1.5 s; the traffic car is left to physics and spun away.
#include "VehicleTestSupport.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Resources.h"

using namespace vehicletest;
using engine::GameObject;
using engine::Vector3;

namespace {

class CarCollisionTest : public VehicleFixture {
protected:
    void SetUp() override {
        VehicleFixture::SetUp();
        StartRace(ePlayerCarType::CarShelby);
        game->_crashSounds = {engine::Resources::Load<engine::AudioClip>("Sounds/Crash1")};
        DriveTo(30);
    }
    void DriveTo(float metresPerSecond) {
        for (int i = 0; i < 3000 && Body()->velocity().z < metresPerSecond; ++i) Drive(1, 1);
    }
    // Full throttle until the car touches the traffic car; returns the speed shown just before.
    float DriveInto(GameObject* traffic, int maxFrames = 600) {
        auto* ia = traffic->GetComponent<IACarController>();
        float kph = 0;
        for (int i = 0; i < maxFrames && !ia->_colision; ++i) {
            kph = Car()->speedometer.KPH;
            Drive(1, 1);
        }
        return kph;
    }
    int Sparks() const {
        int n = 0;
        for (engine::Transform* child : PlayerObject()->transform().children())
            if (child->gameObject().name() == "Spark") ++n;
        return n;
    }
};

TEST_F(CarCollisionTest, CrashCostsATenthOfTheSpeedAndShakesTheCamera) {
    const Vector3 p = PlayerObject()->transform().position();
    GameObject* traffic = TrafficCar(Vector3(p.x, 0, p.z + 25));
    const float kph = DriveInto(traffic);
    auto* ia = traffic->GetComponent<IACarController>();
    ASSERT_TRUE(ia->_colision);
    EXPECT_TRUE(ia->_playerCarCollision);
    ASSERT_GT(kph, 60.f);
    EXPECT_NEAR(game->_healt, 100.f - 0.1f * kph, 0.6f) << "speed at impact " << kph;
    EXPECT_TRUE(Car()->choque);
    EXPECT_TRUE(Car()->IsInvoking("ChoqueFreno"));
    EXPECT_GT(camera->_collisionTime, 0.f);
    EXPECT_NEAR(camera->desplazamientoX, 0.003f * kph, 0.02f);
    EXPECT_EQ(Sparks(), 1);
    EXPECT_TRUE(game->GetComponent<engine::AudioSource>()->isPlaying()) << "crash sound";
    // The traffic car is now a 1000 kg body, spun and pushed along.
    auto* trafficBody = traffic->GetComponent<engine::Rigidbody>();
    ASSERT_NE(trafficBody, nullptr);
    EXPECT_FLOAT_EQ(trafficBody->mass(), 1000.f);
}

TEST_F(CarCollisionTest, NoDriveForOneAndAHalfSecondsAfterACrash) {
    const Vector3 p = PlayerObject()->transform().position();
    DriveInto(TrafficCar(Vector3(p.x, 0, p.z + 25)));
    ASSERT_TRUE(Car()->choque);
    Drive(1, 1);
    EXPECT_FLOAT_EQ(Car()->wheelRL.collider->motorTorque(), -0.4f * Car()->engine.force()) << "throttle ignored";
    EXPECT_NEAR(Body()->velocity().z, 5.f, 0.01f) << "bounced back, held at the racing minimum";
    Drive(80, 1); // 1.33 s
    EXPECT_TRUE(Car()->choque);
    Drive(15, 1); // past 1.5 s
    EXPECT_FALSE(Car()->choque);
    Drive(1, 1);
    EXPECT_GT(Car()->wheelRL.collider->motorTorque(), 0.f);
}

TEST_F(CarCollisionTest, TheSameTrafficCarCostsHealthOnlyOnce) {
    const Vector3 p = PlayerObject()->transform().position();
    GameObject* traffic = TrafficCar(Vector3(p.x, 0, p.z + 25));
    DriveInto(traffic);
    const float afterFirst = game->_healt;
    ASSERT_LT(afterFirst, 100.f);
    // Pin the wreck in front of the car and keep ramming it.
    traffic->GetComponent<engine::Rigidbody>()->setIsKinematic(true);
    traffic->transform().setPosition(PlayerObject()->transform().position() + Vector3(0, 0, 6));
    Car()->ChoqueFreno();
    Drive(240, 1);
    EXPECT_EQ(game->_healt, afterFirst);

    // A second traffic car costs again.
    traffic->transform().setPosition(Vector3(0, -50, 0));
    const Vector3 q = PlayerObject()->transform().position();
    GameObject* second = TrafficCar(Vector3(q.x, 0, q.z + 20));
    DriveInto(second);
    EXPECT_LT(game->_healt, afterFirst);
}

TEST_F(CarCollisionTest, HeavyCrashAtLowHealthEmptiesIt) {
    game->_healt = 8;
    const Vector3 p = PlayerObject()->transform().position();
    DriveInto(TrafficCar(Vector3(p.x, 0, p.z + 25)));
    EXPECT_EQ(game->_healt, 0.f);
}

} // namespace
