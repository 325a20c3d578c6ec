// The player's car on a real race controller and the real Bullet world: braking and coasting down to
// the racing minimum, steering into the road edges, the gearbox and its backfires, skid marks and the
// skid sound, the horn, and the rival's speed tied to the player's.
#include "VehicleTestSupport.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Resources.h"
#include "engine/render/Light.h"
#include "engine/render/ParticleSystem.h"
#include "vehicles/SkidMark.h"

#include <cmath>

using namespace vehicletest;
using engine::GameObject;
using engine::Vector3;

namespace {

class CarDrivingTest : public VehicleFixture {
protected:
    Game* Race(ePlayerCarType type = ePlayerCarType::CarPontiac, eGameMode mode = eGameMode::OneWay) {
        StartRace(type, mode);
        game->_skidSound = engine::Resources::Load<engine::AudioClip>("Sounds/Skid");
        game->_hornSound = engine::Resources::Load<engine::AudioClip>("Sounds/Horn");
        game->_backfireSound = engine::Resources::Load<engine::AudioClip>("Sounds/Backfire");
        return game;
    }
    float Vz() const { return Body()->velocity().z; }
    // Up to speed on the throttle.
    void DriveTo(float metresPerSecond) {
        for (int i = 0; i < 3000 && Vz() < metresPerSecond; ++i) Drive(1, 1);
        ASSERT_GE(Vz(), metresPerSecond);
    }
    // Flames on the car; lit ones only unless asked (a burnt-out flame is switched off until the next
    // gear change plays it again).
    int Flames(bool burntOutToo = false) const {
        int n = 0;
        for (engine::Transform* child : PlayerObject()->transform().children()) {
            const GameObject& go = child->gameObject();
            if (go.name() == "CarFlames" && !go.destroyQueued() && (burntOutToo || go.activeSelf())) ++n;
        }
        return n;
    }
    int FlameParticles() const {
        int n = 0;
        for (engine::Transform* child : PlayerObject()->transform().children())
            if (child->gameObject().name() == "CarFlames")
                if (auto* ps = child->gameObject().GetComponentInChildren<engine::ParticleSystem>())
                    n += ps->particleCount();
        return n;
    }
    bool GameSoundPlaying() const { return game->GetComponent<engine::AudioSource>()->isPlaying(); }
};

TEST_F(CarDrivingTest, BrakingSlowsToFiveAndNoFurther) {
    Race();
    DriveTo(30);
    float last = Vz();
    for (int i = 0; i < 20; ++i) {
        Drive(1, -1);
        EXPECT_LT(Vz(), last + 1e-3f) << "frame " << i;
        last = Vz();
    }
    Drive(300, -1);
    EXPECT_NEAR(Vz(), 5.f, 1e-3f);
    for (int i = 0; i < 60; ++i) {
        Drive(1, -1);
        ASSERT_GE(Vz(), 5.f - 1e-3f);
    }
    // Brake lights while braking, dark again after.
    for (auto& light : Car()->rearLights) EXPECT_EQ(light->color, engine::Color(1, 0, 0, 1));
    Drive(1, 0);
    for (auto& light : Car()->rearLights) EXPECT_EQ(light->color, engine::Color(0, 0, 0, 1));
}

TEST_F(CarDrivingTest, NoInputPullsBackAndTheRaceHoldsTheCarAtFive) {
    Race();
    DriveTo(25);
    Drive(1, 0);
    const float torque = Car()->wheelRL.collider->motorTorque();
    EXPECT_FLOAT_EQ(torque, -0.4f * Car()->engine.force());
    EXPECT_FLOAT_EQ(Car()->wheelRR.collider->motorTorque(), torque);
    EXPECT_EQ(Car()->wheelFL.collider->motorTorque(), 0.f) << "front wheels never drive";
    const float before = Vz();
    Drive(30, 0);
    EXPECT_LT(Vz(), before - 2.f);
    Drive(600, 0);
    EXPECT_NEAR(Vz(), 5.f, 1e-3f);
}

TEST_F(CarDrivingTest, ThrottleDrivesTheRearWheelsWithTheEngineForce) {
    SetLevels(ePlayerCarType::CarShelby, 2, 0, 0);
    Race(ePlayerCarType::CarShelby);
    Drive(5, 0.5f);
    CarController* car = Car();
    EXPECT_FLOAT_EQ(car->wheelRL.collider->motorTorque(), 0.5f * car->engine._force * 1.1f);
    EXPECT_FLOAT_EQ(car->wheelRR.collider->motorTorque(), 0.5f * car->engine._force * 1.1f);
    EXPECT_EQ(car->wheelFR.collider->motorTorque(), 0.f);
    EXPECT_EQ(car->getInputer().vertical, 0.f) << "cleared after the frame";
}

// Steering right from the middle: the lateral speed grows by 2 H per second of full lock, the car turns
// by 0.7 degree and the body leans by 0.5 degree per unit of it; at x = 15 it is held there.
TEST_F(CarDrivingTest, SteeringIntoTheRightEdgeHoldsTheCarAtFifteen) {
    Race();
    DriveTo(20);
    Drive(1, 1, 1);
    const float vx = Body()->velocity().x;
    EXPECT_GT(vx, 0.f);
    const float yaw = engine::math::DeltaAngle(0, PlayerObject()->transform().eulerAngles().y);
    const float roll = engine::math::DeltaAngle(0, Car()->_playerCarBody->eulerAngles().z);
    // The turn and lean use the velocity read before the edge rule; both follow it closely.
    EXPECT_GT(yaw, 0.f);
    EXPECT_NEAR(roll / yaw, 0.5f / 0.7f, 0.01f);
    for (int i = 0; i < 240; ++i) {
        Drive(1, 1, 1);
        ASSERT_LE(PlayerObject()->transform().position().x, CarController::MaxX + 1e-4f);
    }
    EXPECT_FLOAT_EQ(PlayerObject()->transform().position().x, 15.f);
    EXPECT_FLOAT_EQ(Body()->velocity().x, 1.f);
    EXPECT_FLOAT_EQ(Body()->velocity().y, -5.f);
}

TEST_F(CarDrivingTest, SteeringIntoTheLeftEdgeHoldsTheCarAtTwo) {
    Race();
    DriveTo(20);
    Drive(240, 1, -1);
    EXPECT_FLOAT_EQ(PlayerObject()->transform().position().x, 2.f);
    EXPECT_FLOAT_EQ(Body()->velocity().x, -1.f);
    EXPECT_FLOAT_EQ(Body()->velocity().y, -5.f);
}

TEST_F(CarDrivingTest, LateralSpeedIsCappedByHandling) {
    SetLevels(ePlayerCarType::CarMcLaren, 0, 0, 3);
    Race(ePlayerCarType::CarMcLaren);
    // Far from both edges: start at the left edge and steer right.
    Body()->setPosition(Vector3(2.5f, Body()->position().y, Body()->position().z));
    DriveTo(20);
    Body()->setPosition(Vector3(2.5f, Body()->position().y, Body()->position().z));
    const float H = Car()->handling.handlingForce();
    float top = 0;
    for (int i = 0; i < 50 && PlayerObject()->transform().position().x < 14.f; ++i) {
        Drive(1, 1, 1);
        top = std::max(top, Body()->velocity().x);
    }
    EXPECT_FLOAT_EQ(top, H * 0.05f + 10.f);
    // Let go: the slide dies away.
    Drive(1, 1, 0);
    EXPECT_LT(Body()->velocity().x, top);
}

TEST_F(CarDrivingTest, GearsClimbWithBackfiresAndTheRevsStayUnderTheRedline) {
    Race(ePlayerCarType::CarMcLaren);
    CarController* car = Car();
    int gear = car->engine.currentGear;
    int shifts = 0, flamesSeen = 0;
    bool shifted = false;
    for (int i = 0; i < 900; ++i) {
        Drive(1, 1);
        // Every gear change shoots flames, the first from new ones, the later ones replayed.
        if (shifted) {
            EXPECT_GT(FlameParticles(), 0) << "after shift " << shifts;
        }
        shifted = car->engine.currentGear != gear;
        if (car->engine.currentGear != gear) {
            EXPECT_EQ(car->engine.currentGear, gear + 1) << "one gear at a time";
            gear = car->engine.currentGear;
            ++shifts;
            flamesSeen = std::max(flamesSeen, Flames());
            EXPECT_TRUE(GameSoundPlaying()) << "backfire";
        }
        if (gear + 1 < static_cast<int>(car->engine.gearRatios.size())) {
            ASSERT_LT(car->CalcEngineRPM(gear), car->engine.maxRPM()) << "frame " << i;
        }
    }
    EXPECT_EQ(shifts, static_cast<int>(car->engine.gearRatios.size()) - 1);
    EXPECT_EQ(flamesSeen, 2) << "one flame per exhaust";
    EXPECT_EQ(Flames(true), 2) << "each exhaust keeps its flame for the next gear change";
    Drive(60, 1);
    EXPECT_EQ(Flames(), 0) << "each flame goes out when burnt out";
    EXPECT_EQ(FlameParticles(), 0);
    const float pitch = std::min(std::abs(car->engine.RPM / car->engine.maxRPM()) + 0.25f, 2.f);
    EXPECT_FLOAT_EQ(car->GetComponent<engine::AudioSource>()->pitch, pitch);
}

// Engine speed never reads below 1000, so a downshift threshold below 1000 never fires. (At exactly
// 1000 the floor itself counts as "at or below the threshold" and the box looks for a gear.)
TEST_F(CarDrivingTest, RpmFloorOfAThousandKeepsLowThresholdsFromDownshifting) {
    Race(ePlayerCarType::CarAston);
    CarController* car = Car();
    const int top = static_cast<int>(car->engine.gearRatios.size()) - 1;
    car->engine.minRPM = 999;
    car->engine.currentGear = top;
    // Held at 20 m/s, where top gear turns the engine below 1000.
    for (int i = 0; i < 60; ++i) {
        Body()->setVelocity(Vector3(0, 0, 20));
        Drive(1, 0);
    }
    EXPECT_FLOAT_EQ(car->engine.RPM, 1000.f);
    EXPECT_EQ(car->engine.currentGear, top);
    // With a threshold the car does reach, it drops to the highest gear that keeps the revs above it.
    car->engine.minRPM = 2500;
    Body()->setVelocity(Vector3(0, 0, 20));
    Drive(1, 0);
    const int gear = car->engine.currentGear;
    EXPECT_LT(gear, top);
    EXPECT_GT(car->CalcEngineRPM(gear), 2500.f);
    EXPECT_LE(car->CalcEngineRPM(gear + 1), 2500.f);
}

TEST_F(CarDrivingTest, SteeringAtPointFourLeavesNoMarkAndPointSixStartsMarkAndSound) {
    Race();
    DriveTo(39); // KPH 78
    CarController* car = Car();
    GameObject* left = car->wheelRL.getSkidmark();
    GameObject* right = car->wheelRR.getSkidmark();
    ASSERT_TRUE(left && right);
    Drive(20, 1, 0.4f);
    EXPECT_FALSE(left->activeSelf());
    EXPECT_FALSE(right->activeSelf());
    EXPECT_TRUE(car->_playSkidSound);
    EXPECT_FALSE(GameSoundPlaying());
    ASSERT_GT(car->speedometer.KPH, 75.f);

    Drive(8, 1, 0.6f); // 0.13 s
    EXPECT_TRUE(left->activeSelf()) << "steering right marks the left tyre";
    EXPECT_FALSE(right->activeSelf());
    EXPECT_FALSE(car->_playSkidSound) << "played once";
    EXPECT_TRUE(GameSoundPlaying());
    Drive(14, 1, 0.6f); // past 0.3 s the mark is switched off
    EXPECT_FALSE(left->activeSelf());
    EXPECT_GT(left->GetComponent<SkidMark>()->piecesInUse(), 0) << "the trail stays on the road";
    Drive(1, 1, 0);
    EXPECT_TRUE(car->_playSkidSound) << "ready for the next skid";
}

TEST_F(CarDrivingTest, HornMakesTrafficAheadGiveWay) {
    Race();
    const Vector3 p = PlayerObject()->transform().position();
    GameObject* ahead = TrafficCar(Vector3(p.x, 0, p.z + 12));
    GameObject* far = TrafficCar(Vector3(p.x, 0, p.z + 40));
    engine.Frame(kFrame);
    Car()->getInputer().SetHorn(true);
    Drive(1, 1);
    EXPECT_FALSE(Car()->getInputer().horn);
    EXPECT_TRUE(ahead->GetComponent<IACarController>()->IsInvoking("cambiarCarril"));
    EXPECT_FALSE(far->GetComponent<IACarController>()->IsInvoking("cambiarCarril"));
    EXPECT_TRUE(GameSoundPlaying());
}

TEST_F(CarDrivingTest, OutOfTimeTheCarCoastsOnGrowingDrag) {
    Race();
    const float drag = Body()->drag();
    game->_timer = 0;
    game->setSimpleGameState(eGameState::end);
    Drive(10, 0);
    EXPECT_NEAR(Body()->drag(), drag + 1.f, 1e-3f);
    Drive(600, 0);
    EXPECT_FLOAT_EQ(Body()->drag(), 40.f);
}

TEST_F(CarDrivingTest, AfterTheRaceTheCarNeverRollsBackwards) {
    Race();
    game->setSimpleGameState(eGameState::end);
    Body()->setVelocity(Vector3(0, 0, -3));
    Drive(1, 0); // the speedometer sees the backward roll
    Drive(1, 0);
    EXPECT_EQ(Body()->velocity(), Vector3(0));
}

TEST_F(CarDrivingTest, ACarAboveHalfAMetreIsPulledDown) {
    Race();
    Body()->setPosition(Vector3(8.5f, 2.f, Body()->position().z));
    Drive(1, 1);
    EXPECT_FLOAT_EQ(PlayerObject()->transform().position().y, 0.5f);
    EXPECT_FLOAT_EQ(Body()->velocity().y, -20.f);
}

TEST_F(CarDrivingTest, BodyNosesDownOnTheBrakesAndUpOnTheThrottle) {
    Race();
    DriveTo(20);
    Drive(60, -1);
    EXPECT_NEAR(engine::math::DeltaAngle(0, Car()->_playerCarBody->eulerAngles().x), 2.4f, 0.2f);
    Drive(60, 1);
    EXPECT_NEAR(engine::math::DeltaAngle(0, Car()->_playerCarBody->eulerAngles().x), -1.6f, 0.2f);
    Drive(120, 0);
    EXPECT_NEAR(engine::math::DeltaAngle(0, Car()->_playerCarBody->eulerAngles().x), 0.f, 0.05f);
}

// The rival's engine pulls harder the further it is behind, and its speed is tied to the player's
// when the gap gets large.
TEST_F(CarDrivingTest, RivalSpeedFollowsTheGapToThePlayer) {
    Race(ePlayerCarType::CarCamaro, eGameMode::Race);
    GameObject* rivalObject = GameObject::Find("IACarRace");
    ASSERT_NE(rivalObject, nullptr);
    auto* rival = rivalObject->GetComponent<CarController>();
    auto* rivalBody = rivalObject->GetComponent<engine::Rigidbody>();
    Drive(30, 1);
    const float F = rival->engine.force();

    // 60 behind: 1.3 times the torque, and the speed set to 1.025 times the player's.
    rivalBody->setPosition(Vector3(6.4f, 0.1f, PlayerObject()->transform().position().z - 60));
    Drive(2, 1);
    const float gap = rival->_posPlayer - rival->_posIA;
    EXPECT_NEAR(gap, 60.f, 2.f);
    EXPECT_FLOAT_EQ(rival->_distPlayer, 0.005f * gap);
    ASSERT_LT(std::abs(rival->engine.RPM), rival->engine.maxRPM() * (1 + 0.005f * gap)) << "under its raised redline";
    EXPECT_FLOAT_EQ(rival->wheelRL.collider->motorTorque(), F * (1 + 0.005f * gap));
    EXPECT_FLOAT_EQ(rivalBody->velocity().z, 1.025f * rival->_velPlayer);

    // 200 ahead: 0.8 times the player's speed.
    rivalBody->setPosition(Vector3(6.4f, 0.1f, PlayerObject()->transform().position().z + 200));
    Drive(2, 1);
    EXPECT_FLOAT_EQ(rivalBody->velocity().z, 0.8f * rival->_velPlayer);
    EXPECT_LT(rival->_distPlayer, 0.f);
}

} // namespace
