// The demo driver: it must only press HUD controls, pick free lanes, brake when boxed in and use the
// horn at a car close ahead. Real physics rays against real bodies.
#include "HudTestSupport.h"

#include "engine/input/Input.h"
#include "engine/physics/Rigidbody.h"
#include "hud/Autopilot.h"

using engine::Vector3;
using hudtest::HudStage;

class AutopilotTest : public HudStage {
protected:
    AutopilotTest() {
        Autopilot::enabled = true;
        // The player's car: a body with a box, in lane 1 (x 4.25..8.5), moving at 30 m/s.
        car->gameObject().transform().setPosition({6.4f, 0.5f, 100});
        car->gameObject().AddComponent<engine::BoxCollider>()->setSize({2, 1.2f, 4.4f});
        body = car->gameObject().AddComponent<engine::Rigidbody>();
        body->setVelocity({0, 0, 30});
    }
    ~AutopilotTest() override { Autopilot::enabled = false; }

    // A traffic car (kinematic, tagged "IACar") in `lane` at `z`.
    engine::GameObject* Traffic(int lane, float z) {
        engine::GameObject* go = engine::GameObject::Create("traffic");
        go->setTag("IACar");
        go->transform().setPosition({4.25f * (lane + 0.5f), 0.5f, z});
        go->AddComponent<engine::BoxCollider>()->setSize({2, 1.2f, 4.4f});
        go->AddComponent<engine::Rigidbody>()->setIsKinematic(true);
        return go;
    }
    void Drive() {
        // Keep the car where the test put it: only the decision matters here.
        car->gameObject().transform().setPosition({6.4f, 0.5f, 100});
        body->setVelocity({0, 0, 30});
        Frame();
    }
    Autopilot* Pilot() const { return Panel() ? Panel()->GetComponent<Autopilot>() : nullptr; }

    engine::Rigidbody* body = nullptr;
};

TEST_F(AutopilotTest, JoinsThePanelOnlyWhenSwitchedOn) {
    StartRace();
    EXPECT_NE(Pilot(), nullptr);
    Autopilot::enabled = false;
    StartRace();
    EXPECT_EQ(Pilot(), nullptr);
}

TEST_F(AutopilotTest, OpenRoadFullThrottleStraightOn) {
    SetScheme(eInputMode::turnTouchButton, eInputMode::accelerateTouchButton);
    StartRace();
    Drive();
    ASSERT_NE(Pilot(), nullptr);
    EXPECT_EQ(Pilot()->currentLane, 1);
    EXPECT_EQ(Pilot()->targetLane, 1);
    EXPECT_FLOAT_EQ(Vertical(), 1);
    EXPECT_FLOAT_EQ(Horizontal(), 0);
    EXPECT_FALSE(car->inputer.horn);
    EXPECT_TRUE(Hud()->IsHeld(HUD::Control::Accelerate)) << "the gas pedal lights up as if pressed";
}

TEST_F(AutopilotTest, SteersAroundACarAheadAndHonks) {
    SetScheme(eInputMode::turnTouchButton, eInputMode::accelerateTouchButton);
    Traffic(1, 118); // 18 m ahead in our lane
    Traffic(0, 140); // the lane to the left is taken further on, the right one is free
    StartRace();
    Drive();
    EXPECT_EQ(Pilot()->targetLane, 2);
    EXPECT_FLOAT_EQ(Horizontal(), 1);
    EXPECT_FLOAT_EQ(Vertical(), 1);
    EXPECT_TRUE(car->inputer.horn);
    car->inputer.horn = false;
    Drive();
    EXPECT_FALSE(car->inputer.horn) << "the horn waits before sounding again";
}

TEST_F(AutopilotTest, BrakesWhenEveryLaneIsBlockedClose) {
    SetScheme(eInputMode::turnTouchArea, eInputMode::accelerateAutomatic);
    for (int lane = 0; lane < 4; ++lane) Traffic(lane, 112);
    StartRace();
    Drive();
    EXPECT_FLOAT_EQ(Vertical(), -1) << "braking holds back the automatic gas";
}

TEST_F(AutopilotTest, TiltSteeringTiltsTheDevice) {
    SetScheme(eInputMode::turnAccelerometer, eInputMode::accelerateTouchArea);
    Traffic(1, 118);
    Traffic(2, 125);
    StartRace();
    Drive();
    EXPECT_EQ(Pilot()->targetLane, 0);
    EXPECT_LT(engine::Input::acceleration().x, -0.3f);
    EXPECT_FLOAT_EQ(Horizontal(), -1);
    // Gone with its panel, it leaves the device level.
    Enter(eGameState::pause);
    Frame();
    EXPECT_EQ(engine::Input::acceleration().x, 0.f);
}

TEST_F(AutopilotTest, DrivesNothingOutsidePlay) {
    StartRace();
    game->gameState->setGameState(eGameState::revive, false);
    Drive();
    EXPECT_FLOAT_EQ(Vertical(), 0);
    EXPECT_FLOAT_EQ(Horizontal(), 0);
}
