// The driving controls: layouts per scheme, touches through the GUI camera, the axis rules, tilt,
// the horn, camera and pause buttons, and the state gate.
#include "HudTestSupport.h"

#include "engine/input/Input.h"
#include "hud/HudButton.h"
#include "world/CameraController.h"

using engine::TouchPhase;
using hudtest::HudStage;

namespace {

// The layout string is the name of the HUD child that should be active. HeldControlsGiveTheAxes
// also builds its trace from it, so a scheme used there needs a layout.
struct Scheme {
    eInputMode turn, accelerate;
    const char* layout; // nullptr: none shown
};

// Only these three pairs of steering and accelerator modes are expected to show a layout;
// EachSchemeShowsItsOwnLayoutAndOthersNone also tries three mixed pairs that show none.
constexpr Scheme kTilt{eInputMode::turnAccelerometer, eInputMode::accelerateTouchArea, "Input1"};
constexpr Scheme kButtons{eInputMode::turnTouchButton, eInputMode::accelerateTouchButton, "Input2"};
constexpr Scheme kAreas{eInputMode::turnTouchArea, eInputMode::accelerateAutomatic, "Input3"};

} // namespace

class HudControls : public HudStage {
protected:
    // Called before StartRace or Enter in the tests here, so that the panel made next is set up
    // for the scheme.
    void Use(const Scheme& s) { SetScheme(s.turn, s.accelerate); }
};

// A plain TEST, since the lookup needs a name and no stage. The last four rows show that the match
// is exact: another spelling, another case, a mere prefix and an empty name all give None.
TEST(HudControlNames, EveryNameOfTheControlTable) {
    struct Case {
        const char* name;
        HUD::Control control;
    } cases[] = {
        {"btn_accelerate", HUD::Control::Accelerate},
        {"area_accelerate", HUD::Control::Accelerate},
        {"btn_brake", HUD::Control::Brake},
        {"area_brake", HUD::Control::Brake},
        {"btn_left", HUD::Control::TurnLeft},
        {"area_turn_left", HUD::Control::TurnLeft},
        {"btn_right", HUD::Control::TurnRight},
        {"area_turn_right", HUD::Control::TurnRight},
        {"btn_horn", HUD::Control::Horn},
        {"btn_camara", HUD::Control::Camara},
        {"btn_pause", HUD::Control::Pause},
        {"btn_camera", HUD::Control::None},
        {"Btn_pause", HUD::Control::None},
        {"area_turn", HUD::Control::None},
        {"", HUD::Control::None},
    };
    for (const Case& c : cases) EXPECT_EQ(HUD::ControlFromName(c.name), c.control) << '"' << c.name << '"';
}

TEST_F(HudControls, EachSchemeShowsItsOwnLayoutAndOthersNone) {
    const Scheme cases[] = {kTilt,
                            kButtons,
                            kAreas,
                            {eInputMode::turnTouchButton, eInputMode::accelerateAutomatic, nullptr},
                            {eInputMode::turnAccelerometer, eInputMode::accelerateTouchButton, nullptr},
                            {eInputMode::turnTouchArea, eInputMode::accelerateTouchArea, nullptr}};
    for (const Scheme& s : cases) {
        SCOPED_TRACE(s.layout ? s.layout : "no layout");
        Use(s);
        Enter(eGameState::begin); // a fresh panel, a fresh init
        Frame();
        HUD* hud = Hud();
        ASSERT_NE(hud, nullptr);
        for (auto* layout : {hud->Input1.get(), hud->Input2.get(), hud->Input3.get()}) {
            ASSERT_NE(layout, nullptr);
            // The null check has to come first, because comparing a std::string with a null
            // pointer is undefined. For a scheme without a layout it makes the expected value
            // false for all three.
            EXPECT_EQ(layout->activeSelf(), s.layout && layout->name() == s.layout) << layout->name();
        }
    }
}

TEST_F(HudControls, HeldControlsGiveTheAxes) {
    // Opposite controls do not cancel out: the accelerator beats the brake and right beats left,
    // whichever finger came first. Right, left and brake held by fingers 1, 2 and 3 give vertical
    // -1 and horizontal 1. With automatic gas the idle value is 1 and the brake turns it into -1.
    struct Case {
        Scheme scheme;
        std::vector<const char*> held;
        float vertical, horizontal;
    } cases[] = {
        {kButtons, {}, 0, 0},
        {kButtons, {"btn_accelerate"}, 1, 0},
        {kButtons, {"btn_brake"}, -1, 0},
        {kButtons, {"btn_accelerate", "btn_brake"}, 1, 0},
        {kButtons, {"btn_left"}, 0, -1},
        {kButtons, {"btn_right"}, 0, 1},
        {kButtons, {"btn_left", "btn_right"}, 0, 1},
        {kButtons, {"btn_right", "btn_left", "btn_brake"}, -1, 1},
        {kAreas, {}, 1, 0}, // the accelerator is automatic
        {kAreas, {"btn_brake"}, -1, 0},
        {kAreas, {"area_turn_left"}, 1, -1},
        {kAreas, {"area_turn_right", "btn_brake"}, -1, 1},
        {kAreas, {"area_turn_left", "area_turn_right"}, 1, 1},
        {kTilt, {}, 0, 0},
        {kTilt, {"area_accelerate"}, 1, 0},
        {kTilt, {"area_brake"}, -1, 0},
        {kTilt, {"area_brake", "area_accelerate"}, 1, 0},
    };
    for (const Case& c : cases) {
        std::string trace = c.scheme.layout;
        for (const char* h : c.held) trace += std::string(" ") + h;
        SCOPED_TRACE(trace);
        Use(c.scheme);
        StartRace();
        // Fingers are numbered from 1, and after the presses this is one past the last used, which
        // bounds the release loop. With nothing held, that loop does not run.
        int finger = 1;
        for (const char* name : c.held) Press(finger++, name);
        Frame(); // Began
        EXPECT_FLOAT_EQ(Vertical(), c.vertical);
        EXPECT_FLOAT_EQ(Horizontal(), c.horizontal);
        Frame(); // Stationary holds as well
        EXPECT_FLOAT_EQ(Vertical(), c.vertical);
        EXPECT_FLOAT_EQ(Horizontal(), c.horizontal);
        // The HUD's own fields must agree with what reached the car: ejeY is the vertical axis and
        // ejeX the horizontal one.
        EXPECT_FLOAT_EQ(Hud()->ejeY, c.vertical);
        EXPECT_FLOAT_EQ(Hud()->ejeX, c.horizontal);
        // The fingers go up and two frames pass, so that the ended touches are over before the
        // next case uses the same numbers again.
        for (int f = 1; f < finger; ++f) Release(f);
        Frame();
        Frame();
    }
}

TEST_F(HudControls, MovingFingerKeepsDriving) {
    Use(kButtons);
    StartRace();
    Press(1, "btn_accelerate");
    Frame();
    engine::Vector2 p = ScreenPointOf("btn_accelerate");
    // A shift of a few pixels stays on the button. The phase is checked below so that the test
    // cannot pass on a touch that was merely stationary.
    input->InjectTouch(1, TouchPhase::Moved, p + engine::Vector2(4, 6));
    Frame();
    EXPECT_EQ(engine::Input::GetTouch(0).phase, TouchPhase::Moved);
    EXPECT_FLOAT_EQ(Vertical(), 1);
}

TEST_F(HudControls, TouchEndingOverADrivingControlDoesNotDrive) {
    Use(kButtons);
    StartRace();
    // Both events are queued before a single frame runs, and the input hands them out over two:
    // the first frame drives with 1, the second sees Ended and gives 0. Pause, horn and camera are
    // the opposite and act on Ended.
    input->InjectTouch(1, TouchPhase::Began, ScreenPointOf("btn_accelerate"));
    input->InjectTouchUp(1); // lifted on the same frame: seen Began, then Ended
    Frame();
    EXPECT_FLOAT_EQ(Vertical(), 1);
    Frame();
    EXPECT_EQ(engine::Input::GetTouch(0).phase, TouchPhase::Ended);
    EXPECT_FLOAT_EQ(Vertical(), 0);
}

TEST_F(HudControls, PausePressedOnlyWhenLifted) {
    Use(kButtons);
    StartRace();
    Press(1, "btn_pause");
    // Holding for several frames must change nothing; the pause comes with the release.
    Frames(3);
    EXPECT_EQ(game->getGameState(), eGameState::play);
    Release(1);
    Frame();
    EXPECT_EQ(game->getGameState(), eGameState::pause);
    Frame(); // the panel goes at the end of the frame
    EXPECT_EQ(gui->_guiInGame.get(), nullptr);
    EXPECT_NE(gui->_guiInGameOptions.get(), nullptr);
}

TEST_F(HudControls, HornSoundsOnReleaseAndTheHudNeverClearsIt) {
    Use(kAreas); // the horn sits over the right steering area
    StartRace();
    Press(1, "btn_horn");
    Frames(2);
    EXPECT_FALSE(car->inputer.horn);
    EXPECT_FLOAT_EQ(Horizontal(), 0) << "the horn button shields the area behind it";
    Release(1);
    Frame();
    // Set in the frame of the release and still set a frame later. A HUD that wrote false on each
    // frame without a release would wipe the horn before the car could read it.
    EXPECT_TRUE(car->inputer.horn);
    Frame();
    EXPECT_TRUE(car->inputer.horn) << "the car consumes the horn, not the HUD";
}

TEST_F(HudControls, CameraButtonCyclesTheChaseCamera) {
    engine::GameObject* camGo = engine::GameObject::Create("Main Camera");
    auto* chase = camGo->AddComponent<CameraController>();
    // Disabled so that the controller's own update stays out of the test; it only holds the
    // selected camera.
    chase->setEnabled(false);
    chase->_camaraActual = eCamara::Camara2;
    Use(kButtons);
    StartRace();
    // Starting from Camara2, the presses give 2, then 3, then wrap round to 0. The configuration
    // has to follow each step, and press and release each get a frame because the button acts on
    // release.
    for (int expected : {2, 3, 0}) {
        Press(1, "btn_camara");
        Frame();
        Release(1);
        Frame();
        EXPECT_EQ(static_cast<int>(chase->_camaraActual), expected);
        EXPECT_EQ(Configuration::Instance()->getCamara(), expected);
    }
}

TEST_F(HudControls, TiltSteersThroughTheDeadZoneAndClamp) {
    // The axis is three times the tilt, held within -1 and 1: 0.2 gives 0.6, and 0.34 would give
    // 1.02 and is cut to 1. A tilt of 0.1 still lies in the dead zone. Past it the whole tilt
    // counts and not just the part beyond 0.1, so the axis jumps from 0 to above 0.3.
    struct Case {
        float a, axis;
    } cases[] = {{0.08f, 0},   {-0.08f, 0},  {0.1f, 0},     {0.2f, 0.6f}, {-0.2f, -0.6f},
                 {0.3f, 0.9f}, {0.34f, 1.f}, {-0.5f, -1.f}, {1.5f, 1.f}};
    Use(kTilt);
    StartRace();
    // The gas is held through all the cases to show that touch and tilt work together: the
    // vertical axis stays 1 whatever the tilt.
    Press(1, "area_accelerate");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.a);
        input->SetAcceleration({c.a, 0.7f, -0.7f});
        Frame();
        EXPECT_NEAR(Horizontal(), c.axis, 1e-5f);
        EXPECT_FLOAT_EQ(Vertical(), 1);
    }
}

TEST_F(HudControls, TiltIsIgnoredByTheOtherSchemesAndButtonsByTilt) {
    // Set once and left alone for both halves, so the same tilt gives 0 with buttons and the full
    // 1 in tilt steering.
    input->SetAcceleration({0.5f, 0, 0});
    Use(kButtons);
    StartRace();
    Frame();
    EXPECT_FLOAT_EQ(Horizontal(), 0);

    // In tilt steering there are no steering buttons, and the tilt alone steers.
    Use(kTilt);
    StartRace();
    Frame();
    EXPECT_FLOAT_EQ(Horizontal(), 1);
    EXPECT_EQ(Control("btn_left"), nullptr);
}

TEST_F(HudControls, BackKeyPausesOnlyDuringPlay) {
    Use(kButtons);
    Enter(eGameState::begin);
    Frame();
    for (eGameState state : {eGameState::begin, eGameState::revive, eGameState::end}) {
        game->gameState->setGameState(state, false);
        input->InjectKey(engine::KeyCode::Escape, true);
        Frame();
        // The key goes up again with a frame of its own, so each state gets a new press and not
        // one held over from the state before.
        input->InjectKey(engine::KeyCode::Escape, false);
        Frame();
        EXPECT_EQ(game->getGameState(), state) << ToString(state);
    }
    // The same key does pause during play, which shows that the presses in the loop really could
    // have been seen.
    game->gameState->setGameState(eGameState::play, false);
    input->InjectKey(engine::KeyCode::Escape, true);
    Frame();
    EXPECT_EQ(game->getGameState(), eGameState::pause);
}

TEST_F(HudControls, OutsidePlayTheCarGetsZeroAxesEveryFrame) {
    Use(kAreas); // automatic gas would give 1 if input were read
    Enter(eGameState::begin);
    Frame();
    Press(1, "area_turn_right");
    for (eGameState state : {eGameState::begin, eGameState::revive, eGameState::end}) {
        SCOPED_TRACE(ToString(state));
        game->gameState->setGameState(state, false);
        // Values other than zero are planted before the frame, so the zeros after it must have
        // been written by it. Doing this twice per state shows that the write is repeated and does
        // not happen only when the state changes.
        car->inputer.SetAxis(0.7f, -0.4f);
        Frame();
        EXPECT_FLOAT_EQ(Vertical(), 0);
        EXPECT_FLOAT_EQ(Horizontal(), 0);
        car->inputer.SetAxis(0.7f, -0.4f);
        Frame();
        EXPECT_FLOAT_EQ(Vertical(), 0);
        EXPECT_FLOAT_EQ(Horizontal(), 0);
    }
    // The finger is still on the right steering area. Play now gives 1 on both axes, so the zeros
    // above came from the state and not from a touch that missed.
    game->gameState->setGameState(eGameState::play, false);
    Frame();
    EXPECT_FLOAT_EQ(Vertical(), 1);
    EXPECT_FLOAT_EQ(Horizontal(), 1);
}

TEST_F(HudControls, ControlsOnlyAnswerOnTheGuiLayer) {
    // A collider of the 3D world under the same screen point is never taken for a control.
    Use(kButtons);
    StartRace();
    // The decoy carries the name of a real control and its collider is large enough to cover the
    // screen centre. If the touch ray took colliders from other layers, the name alone would turn
    // this touch into gas.
    engine::GameObject* decoy = engine::GameObject::Create("btn_accelerate");
    decoy->AddComponent<engine::BoxCollider>()->setSize({40, 40, 0.2f});
    decoy->transform().setPosition({0, 0, -5});
    Frame();
    input->InjectTouch(1, TouchPhase::Began, {640, 360}); // screen centre: no GUI control there
    Frame();
    EXPECT_FLOAT_EQ(Vertical(), 0);
}

TEST_F(HudControls, PressedButtonsLookPressed) {
    Use(kButtons);
    StartRace();
    auto* button = Control("btn_accelerate")->GetComponent<HudButton>();
    ASSERT_NE(button, nullptr);
    // Taken before the press, as the size the button must return to.
    const engine::Vector3 rest = button->transform().localScale();
    Press(1, "btn_accelerate");
    Frame();
    EXPECT_TRUE(button->pressed());
    EXPECT_GT(button->transform().localScale().y, rest.y);
    Release(1);
    // The button gets 30 frames to shrink back, after which its height must match the resting one
    // and not just come near it.
    Frames(30);
    EXPECT_FALSE(button->pressed());
    EXPECT_FLOAT_EQ(button->transform().localScale().y, rest.y);
}
