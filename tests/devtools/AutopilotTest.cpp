// The test driver: it may only press HUD controls (and answer the revive offer by tapping it), and it
// must drive like a careful player: change lanes only into room, keep a stopping distance that allows
// for traffic braking hard, keep out of a faster car's way, use the oncoming half only when it is
// empty, and sound the horn when it stays behind a slow car. Real rays against real traffic cars.
#include "hud/HudTestSupport.h"
#include "scenarios/RaceScene.h"

#include "content/hud/HudStyle.h"
#include "engine/input/Input.h"
#include "engine/physics/Rigidbody.h"
#include "devtools/Autopilot.h"
#include "menus/EffectButton.h"
#include "menus/GuiRay.h"
#include "race/Common.h"
#include "vehicles/IACarController.h"

#include <string>
#include <vector>

using engine::Vector3;
using hudtest::HudStage;

namespace {
constexpr float kLane = 17.f / 4; // lane width of the test road
constexpr float kOurZ = 100;
constexpr float kOurSpeed = 30;

float LaneX(int lane) { return kLane * (lane + 0.5f); }

// Lifts seen on the GUI layer, by the name of the object under the finger (a stand-in for a panel).
class TapRecorder : public engine::Component {
public:
    void Update() override {
        for (const engine::Touch& touch : engine::Input::touches()) {
            if (touch.phase != engine::TouchPhase::Ended) continue;
            engine::GameObject* hit =
                GuiRay::Hit(GuiRay::FindGuiCamera(), touch.position, 30.f, engine::Layers::Mask(hudstyle::kGuiLayer));
            taps.push_back(hit ? hit->name() : "");
        }
    }
    std::vector<std::string> taps;
};
} // namespace

class AutopilotTest : public HudStage {
protected:
    AutopilotTest() {
        Autopilot::Enable(true);
        // The player's car: a body with a box, in lane 1 (x 4.25..8.5), moving at 30 m/s.
        car->gameObject().transform().setPosition({LaneX(1), 0.5f, kOurZ});
        car->gameObject().AddComponent<engine::BoxCollider>()->setSize({2, 1.2f, 4.4f});
        body = car->gameObject().AddComponent<engine::Rigidbody>();
        body->setVelocity({0, 0, kOurSpeed});
        car->breakSystem._breakForce = 16; // the first car's brakes: what the stopping distances assume
    }
    ~AutopilotTest() override {
        Autopilot::Enable(false);
        Configuration::Instance()->setGameMode(eGameMode::OneWay);
    }

    // A traffic car at `x`, `z` going at `speed` along z, as the traffic controller moves them; parked
    // (not active) so it stays where the test puts it.
    IACarController* TrafficAt(float x, float z, float speed) {
        engine::GameObject* go = engine::GameObject::Create("traffic");
        go->setTag("IACar");
        go->transform().setPosition({x, 0.5f, z});
        go->AddComponent<engine::BoxCollider>()->setSize({2, 1.2f, 4.4f});
        auto* ia = go->AddComponent<IACarController>();
        ia->velocity = speed;
        return ia;
    }
    IACarController* Traffic(int lane, float z, float speed = 0) { return TrafficAt(LaneX(lane), z, speed); }

    void Drive(float x = LaneX(1)) {
        // Keep the car where the test put it: only the decision matters here.
        car->gameObject().transform().setPosition({x, 0.5f, kOurZ});
        body->setVelocity({0, 0, kOurSpeed});
        Frame();
    }
    Autopilot* Pilot() const { return Panel() ? Panel()->GetComponent<Autopilot>() : nullptr; }

    engine::Rigidbody* body = nullptr;
};

TEST_F(AutopilotTest, JoinsThePanelOnlyWhenSwitchedOn) {
    StartRace();
    EXPECT_NE(Pilot(), nullptr);
    Autopilot::Enable(false);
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

TEST_F(AutopilotTest, OvertakesASlowCarIntoTheOpenLane) {
    SetScheme(eInputMode::turnTouchButton, eInputMode::accelerateTouchButton);
    Traffic(1, 140, 20); // 40 m ahead, 10 m/s slower: time to go round it, no need to brake yet
    Traffic(0, 160, 20); // the lane to the left is taken further on, the right one is free
    StartRace();
    Drive();
    EXPECT_EQ(Pilot()->targetLane, 2);
    EXPECT_FLOAT_EQ(Horizontal(), 1);
    EXPECT_FLOAT_EQ(Vertical(), 1);
    EXPECT_FALSE(car->inputer.horn) << "no horn for a car it is leaving behind";
}

TEST_F(AutopilotTest, NeverMovesIntoACarAlongsideOrCatchingUp) {
    // Our lane has a slow car ahead; the only other way out is closed in different ways.
    struct Case {
        const char* what;
        float z, speed;
    };
    const Case cases[] = {
        {"a car beside us", kOurZ + 1, kOurSpeed},
        {"a faster car just behind", kOurZ - 9, kOurSpeed + 15},
        {"a car just ahead that we would run into", kOurZ + 10, kOurSpeed - 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetScheme(eInputMode::turnTouchButton, eInputMode::accelerateTouchButton);
        for (auto* go : engine::GameObject::FindGameObjectsWithTag("IACar")) engine::Destroy(go);
        Frame();
        Traffic(1, 150, 15);
        Traffic(0, kOurZ, kOurSpeed); // the left lane is taken alongside too
        Traffic(2, c.z, c.speed);
        StartRace();
        Drive();
        EXPECT_EQ(Pilot()->targetLane, 1);
    }
}

TEST_F(AutopilotTest, BrakesWhenEveryLaneIsBlockedClose) {
    SetScheme(eInputMode::turnTouchArea, eInputMode::accelerateAutomatic);
    for (int lane = 0; lane < 4; ++lane) Traffic(lane, 112);
    StartRace();
    Drive();
    EXPECT_FLOAT_EQ(Vertical(), -1) << "braking holds back the automatic gas";
    EXPECT_TRUE(Pilot()->braking);
}

TEST_F(AutopilotTest, ExpectsACarThatIsAboutToBrakeToBrake) {
    // A car 35 m ahead at our speed is no reason to let off, unless something is within its own
    // braking reach: then it will shed speed far faster than we can.
    for (bool carAheadOfIt : {false, true}) {
        SCOPED_TRACE(carAheadOfIt ? "something ahead of it" : "open road ahead of it");
        SetScheme(eInputMode::turnTouchButton, eInputMode::accelerateTouchButton);
        for (auto* go : engine::GameObject::FindGameObjectsWithTag("IACar")) engine::Destroy(go);
        Frame();
        Traffic(1, kOurZ + 35, kOurSpeed);
        if (carAheadOfIt) Traffic(1, kOurZ + 55, kOurSpeed);
        Traffic(0, kOurZ, kOurSpeed); // nowhere to go round it
        Traffic(2, kOurZ, kOurSpeed);
        StartRace();
        Drive();
        EXPECT_EQ(Pilot()->targetLane, 1);
        if (carAheadOfIt)
            EXPECT_LT(Vertical(), 1.f) << "lets off or brakes";
        else
            EXPECT_FLOAT_EQ(Vertical(), 1.f);
    }
}

TEST_F(AutopilotTest, HonksOnceAtASlowCarItStaysBehind) {
    SetScheme(eInputMode::turnTouchButton, eInputMode::accelerateTouchButton);
    Traffic(1, kOurZ + 18, kOurSpeed - 3);
    Traffic(0, kOurZ, kOurSpeed);
    Traffic(2, kOurZ, kOurSpeed);
    StartRace();
    Drive();
    EXPECT_EQ(Pilot()->targetLane, 1);
    EXPECT_TRUE(car->inputer.horn);
    car->inputer.horn = false;
    Drive();
    EXPECT_FALSE(car->inputer.horn) << "the horn waits before sounding again";
}

TEST_F(AutopilotTest, SeesACarDriftingIntoItsLane) {
    // A car in the next lane, moving over towards ours: once it has been seen moving, our lane counts
    // as taken by it, and we are closing on it fast enough to brake.
    SetScheme(eInputMode::turnTouchButton, eInputMode::accelerateTouchButton);
    Traffic(0, kOurZ, kOurSpeed);
    IACarController* drifter = Traffic(2, kOurZ + 25, 12);
    StartRace();
    Drive();
    EXPECT_FLOAT_EQ(Vertical(), 1.f) << "a car keeping to its own lane is no reason to brake";
    for (int i = 0; i < 3; ++i) {
        Vector3 p = drifter->transform().position();
        p.x -= 1.5f * kDt;
        drifter->transform().setPosition(p);
        Drive();
    }
    EXPECT_FLOAT_EQ(Vertical(), -1.f);
    EXPECT_NE(Pilot()->targetLane, 2);
}

TEST_F(AutopilotTest, UsesTheOncomingHalfOnlyWhenItIsEmptyFarAhead) {
    struct Case {
        const char* what;
        bool oncomingCar;
        int lane;
    };
    const Case cases[] = {{"empty", false, 1}, {"a car coming 150 m ahead", true, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Configuration::Instance()->setGameMode(eGameMode::TwoWay);
        SetScheme(eInputMode::turnTouchButton, eInputMode::accelerateTouchButton);
        for (auto* go : engine::GameObject::FindGameObjectsWithTag("IACar")) engine::Destroy(go);
        Frame();
        Traffic(2, kOurZ + 40, 20); // slow car ahead of us in our half
        Traffic(3, kOurZ + 12, 20); // and the other lane of our half closed just ahead
        if (c.oncomingCar) Traffic(1, kOurZ + 150, -25);
        StartRace();
        Drive(LaneX(2));
        EXPECT_EQ(Pilot()->targetLane, c.lane);
        EXPECT_EQ(Horizontal() < 0, c.lane == 1);
    }
}

TEST_F(AutopilotTest, TiltSteeringTiltsTheDevice) {
    SetScheme(eInputMode::turnAccelerometer, eInputMode::accelerateTouchArea);
    Traffic(1, 140, 15);
    Traffic(2, 100, kOurSpeed);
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

TEST_F(AutopilotTest, AnswersTheReviveOfferByTappingIt) {
    // The coin button when it can be paid, else "no"; the answer comes after the in-game panel (and
    // its autopilot) are gone, and only once the player has had time to read the offer.
    for (bool payable : {true, false}) {
        SCOPED_TRACE(payable ? "coins enough" : "coin button disabled");
        StartRace();
        ASSERT_NE(engine::GameObject::Find(Autopilot::kReviveWatcherName), nullptr);
        engine::Destroy(Panel());
        Frame();

        // The offer comes with the race waiting in its revive state.
        game->gameState->setGameState(eGameState::revive, false);
        engine::GameObject* panel = engine::GameObject::Create("GuiRevive");
        auto* recorder = panel->AddComponent<TapRecorder>();
        auto button = [&](const char* name, float x) {
            engine::GameObject* go = engine::GameObject::Create(name, &panel->transform());
            go->setLayer(hudstyle::kGuiLayer);
            go->transform().setPosition({x, -1, 0});
            go->AddComponent<engine::BoxCollider>()->setSize({1.5f, 0.8f, 0.2f});
            return go->AddComponent<EffectButton>();
        };
        button("btn_reviveCoins_yes", -2)->enable = payable;
        button("btn_revive_no", 2);
        Frames(30); // half a second: still reading
        EXPECT_TRUE(recorder->taps.empty());
        Frames(60);
        ASSERT_EQ(recorder->taps.size(), 1u);
        EXPECT_EQ(recorder->taps[0], payable ? "btn_reviveCoins_yes" : "btn_revive_no");
        engine::Destroy(panel);
        Frame();
    }
}

// The same against the game's own revive offer in a real race: the race runs out of health with the
// autopilot at the wheel, and it answers the offer that comes 3 s later.
class AutopilotRevive : public racetest::RaceScene {
protected:
    AutopilotRevive() { Autopilot::Enable(true); }
    ~AutopilotRevive() override { Autopilot::Enable(false); }
    GUIController* Gui() const { return engine::GameObject::Find("GUI Camera")->GetComponent<GUIController>(); }
};

TEST_F(AutopilotRevive, PaysWithCoinsWhenItCanElseDeclines) {
    struct Case {
        const char* what;
        float coins;
        bool video;
        bool revived;
    };
    const Case cases[] = {
        {"coins enough", static_cast<float>(Common::revive_coins), false, true},
        {"one coin short, a video on offer", static_cast<float>(Common::revive_coins - 1), true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        store().SetCoins(c.coins);
        EditorPlatform::Test().rewardedAvailable = c.video;
        ASSERT_NE(Load(), nullptr);
        ASSERT_GE(RunUntil(eGameState::play), 0);
        Frames(30);
        game->_healt = 0;
        Frames(1);
        ASSERT_EQ(game->getGameState(), eGameState::revive);
        // The offer comes after 3 s; the answer a little after that, and only one.
        Frames(static_cast<int>(GUIController::cRevivePanelDelay * 60) + 10);
        ASSERT_TRUE(static_cast<bool>(Gui()->_guiRevive)) << "the offer is up, not answered yet";
        Frames(120);
        EXPECT_FALSE(static_cast<bool>(Gui()->_guiRevive));
        if (c.revived) {
            EXPECT_FLOAT_EQ(store().Coins(), 0.f);
            EXPECT_GE(RunUntil(eGameState::play), 0) << "back in the race after the countdown";
            EXPECT_FLOAT_EQ(game->_healt, game->MaxHealth);
        } else {
            EXPECT_EQ(game->getGameState(), eGameState::end);
            EXPECT_TRUE(static_cast<bool>(Gui()->_guiEndGame)) << "declined: the end screen at once";
        }
    }
}
