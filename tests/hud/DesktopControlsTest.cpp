// Keyboard and game controller: they press the HUD's controls, so the touch rules hold for them.
#include "HudTestSupport.h"

#include "world/CameraController.h"

using engine::ControllerButton;
using engine::KeyCode;
using hudtest::HudStage;

// Feeds made-up keys, controller buttons, stick and trigger values into the input and checks what
// the HUD makes of them. The usual path is to choose a control scheme, start a race, inject, run
// one frame and read the vertical and horizontal drive values. An injected press lasts until it is
// released, and an axis override until it is cleared, so the table tests undo both before the next
// case. Driving controls act while held, whereas horn, camera and pause act on release and need a
// second frame.
class DesktopControlsTest : public HudStage {
protected:
    // Changes the keys without running a frame, so they all take effect together in the caller's
    // next Frame().
    void Hold(std::initializer_list<KeyCode> keys, bool down) {
        for (KeyCode k : keys) input->InjectKey(k, down);
    }
};

TEST_F(DesktopControlsTest, KeysSetTheSameFlagsAsTheButtons) {
    // The two axes are settled apart from each other: in the last row right beats left while the
    // down arrow brakes, giving -1 and 1.
    struct Case {
        std::vector<KeyCode> keys;
        float vertical, horizontal;
    } cases[] = {
        {{KeyCode::UpArrow}, 1, 0},
        {{KeyCode::W}, 1, 0},
        {{KeyCode::DownArrow}, -1, 0},
        {{KeyCode::S}, -1, 0},
        {{KeyCode::Space}, -1, 0},
        {{KeyCode::W, KeyCode::S}, 1, 0}, // gas and brake together: gas
        {{KeyCode::LeftArrow}, 0, -1},
        {{KeyCode::A}, 0, -1},
        {{KeyCode::RightArrow}, 0, 1},
        {{KeyCode::D}, 0, 1},
        {{KeyCode::A, KeyCode::D}, 0, 1}, // left and right together: right
        {{KeyCode::LeftArrow, KeyCode::RightArrow, KeyCode::DownArrow}, -1, 1},
    };
    // With both schemes on buttons there is no automatic gas or tilt, so the values rest at 0 when
    // nothing is held.
    SetScheme(eInputMode::turnTouchButton, eInputMode::accelerateTouchButton);
    StartRace();
    for (const Case& c : cases) {
        std::string trace;
        for (KeyCode k : c.keys) trace += std::string(engine::KeyCodeName(k)) + " ";
        SCOPED_TRACE(trace);
        // All keys of a case go down before the frame, so no key of a pair gets a head start.
        for (KeyCode k : c.keys) input->InjectKey(k, true);
        Frame();
        EXPECT_FLOAT_EQ(Vertical(), c.vertical);
        EXPECT_FLOAT_EQ(Horizontal(), c.horizontal);
        for (KeyCode k : c.keys) input->InjectKey(k, false);
        Frame();
        // Back to 0 one frame after release, which also shows that nothing leaks into the next
        // case.
        EXPECT_FLOAT_EQ(Vertical(), 0);
        EXPECT_FLOAT_EQ(Horizontal(), 0);
    }
}

TEST_F(DesktopControlsTest, ControllerSetsTheSameFlags) {
    // The stick works like a switch: 0.8 gives a full 1, while 0.2 gives nothing.
    struct Case {
        std::vector<ControllerButton> buttons;
        float stickX, stickY;
        float vertical, horizontal;
    } cases[] = {
        {{ControllerButton::A}, 0, 0, 1, 0},
        {{ControllerButton::RightShoulder}, 0, 0, 1, 0},
        {{ControllerButton::X}, 0, 0, -1, 0},
        {{ControllerButton::LeftShoulder}, 0, 0, -1, 0},
        {{ControllerButton::A, ControllerButton::X}, 0, 0, 1, 0},
        {{ControllerButton::DPadLeft}, 0, 0, 0, -1},
        {{ControllerButton::DPadRight}, 0, 0, 0, 1},
        {{}, -0.8f, 0, 0, -1},
        {{}, 0.8f, 0, 0, 1},
        {{}, 0.2f, 0, 0, 0}, // inside the threshold
        {{}, 0, 0.9f, 1, 0},
        {{}, 0, -0.9f, -1, 0},
    };
    SetScheme(eInputMode::turnTouchButton, eInputMode::accelerateTouchButton);
    StartRace();
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.buttons.size() << " buttons, stick " << c.stickX << "," << c.stickY);
        for (ControllerButton b : c.buttons) input->InjectControllerButton(b, true);
        // Set for the button cases too, where 0 holds the stick still and leaves the buttons to
        // act alone.
        input->SetAxisOverride("Horizontal", c.stickX);
        input->SetAxisOverride("Vertical", c.stickY);
        Frame();
        EXPECT_FLOAT_EQ(Vertical(), c.vertical);
        EXPECT_FLOAT_EQ(Horizontal(), c.horizontal);
        for (ControllerButton b : c.buttons) input->InjectControllerButton(b, false);
        // Clearing hands the axis back to its normal source, where an override of 0 would go on
        // holding it.
        input->ClearAxisOverride("Horizontal");
        input->ClearAxisOverride("Vertical");
        Frame();
    }
}

TEST_F(DesktopControlsTest, TriggersAccelerateAndBrake) {
    struct Case {
        // The right trigger is gas and the left one brake. A pull of 0.2 is too light to count,
        // and with both fully pulled gas wins, as it does for the keys.
        float right, left;
        float vertical;
    } cases[] = {{1, 0, 1}, {0, 1, -1}, {0.2f, 0, 0}, {1, 1, 1}};
    SetScheme(eInputMode::turnTouchButton, eInputMode::accelerateTouchButton);
    StartRace();
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "right " << c.right << ", left " << c.left);
        input->SetAxisOverride("TriggerRight", c.right);
        input->SetAxisOverride("TriggerLeft", c.left);
        Frame();
        EXPECT_FLOAT_EQ(Vertical(), c.vertical);
        input->ClearAxisOverride("TriggerRight");
        input->ClearAxisOverride("TriggerLeft");
        Frame();
    }
}

TEST_F(DesktopControlsTest, AutomaticGasAndTiltRulesHoldForKeysToo) {
    SetScheme(eInputMode::turnTouchArea, eInputMode::accelerateAutomatic);
    StartRace();
    Frame();
    // No key has been pressed yet, so this 1 comes from the automatic gas. Below, the brake key
    // has to beat it.
    EXPECT_FLOAT_EQ(Vertical(), 1);
    input->InjectKey(KeyCode::S, true);
    Frame();
    EXPECT_FLOAT_EQ(Vertical(), -1);
    input->InjectKey(KeyCode::S, false);

    // Tilt steering: the steering keys do not steer, the device does.
    SetScheme(eInputMode::turnAccelerometer, eInputMode::accelerateTouchArea);
    StartRace();
    // A stays down during the tilt check. If keys still steered, the result would be -1 and not a
    // positive value.
    input->InjectKey(KeyCode::A, true);
    input->SetAcceleration({0.2f, 0, 0});
    Frame();
    // The tilt is tripled: 0.2 * 3 = 0.6.
    EXPECT_NEAR(Horizontal(), 0.6f, 1e-5f);
}

TEST_F(DesktopControlsTest, HornCameraAndPauseActOnRelease) {
    engine::GameObject* camGo = engine::GameObject::Create("Main Camera");
    auto* chase = camGo->AddComponent<CameraController>();
    // The camera's mode has to change even though the component is disabled.
    chase->setEnabled(false);
    SetScheme(eInputMode::turnTouchButton, eInputMode::accelerateTouchButton);
    StartRace();

    input->InjectKey(KeyCode::H, true);
    Frame();
    EXPECT_FALSE(car->inputer.horn);
    EXPECT_TRUE(Hud()->IsHeld(HUD::Control::Horn)) << "the horn button lights up while H is held";
    input->InjectKey(KeyCode::H, false);
    Frame();
    EXPECT_TRUE(car->inputer.horn);
    // Cleared by hand, so that the next true can only come from the controller button.
    car->inputer.horn = false;
    input->InjectControllerButton(ControllerButton::Y, true);
    Frame();
    EXPECT_FALSE(car->inputer.horn);
    input->InjectControllerButton(ControllerButton::Y, false);
    Frame();
    EXPECT_TRUE(car->inputer.horn);

    // Only a change of mode is checked, so the test does not depend on the order of the modes.
    const eCamara before = chase->_camaraActual;
    input->InjectKey(KeyCode::C, true);
    Frame();
    EXPECT_EQ(chase->_camaraActual, before);
    input->InjectKey(KeyCode::C, false);
    Frame();
    EXPECT_NE(chase->_camaraActual, before);

    input->InjectKey(KeyCode::P, true);
    Frame();
    // Still in play with the key down: the pause comes with the release.
    EXPECT_EQ(game->getGameState(), eGameState::play);
    input->InjectKey(KeyCode::P, false);
    Frame();
    EXPECT_EQ(game->getGameState(), eGameState::pause);
}

TEST_F(DesktopControlsTest, ControllerStartPausesAndKeysAreIgnoredOutsidePlay) {
    SetScheme(eInputMode::turnTouchButton, eInputMode::accelerateTouchButton);
    Enter(eGameState::begin);
    Frame();
    // W is not released anywhere in this test. It does nothing in the begin state, and once play
    // starts it drives without a new press.
    input->InjectKey(KeyCode::W, true);
    input->InjectControllerButton(ControllerButton::Start, true);
    Frame();
    input->InjectControllerButton(ControllerButton::Start, false);
    Frame();
    EXPECT_FLOAT_EQ(Vertical(), 0);
    EXPECT_EQ(game->getGameState(), eGameState::begin);

    Enter(eGameState::play);
    Frame();
    EXPECT_FLOAT_EQ(Vertical(), 1);
    input->InjectControllerButton(ControllerButton::Start, true);
    Frame();
    input->InjectControllerButton(ControllerButton::Start, false);
    Frame();
    EXPECT_EQ(game->getGameState(), eGameState::pause);
}

// Driving by keys or pad puts the on-screen pedals and arrows away; the first touch brings them back.
TEST_F(DesktopControlsTest, OnScreenControlsStepAsideForKeysAndReturnOnATouch) {
    SetScheme(eInputMode::turnTouchButton, eInputMode::accelerateTouchButton);
    StartRace();
    engine::GameObject* layout = engine::GameObject::Find("Input2");
    // The pointer is used for the rest of the test, so a missing layout has to stop it here.
    ASSERT_NE(layout, nullptr);
    Hold({KeyCode::UpArrow}, true);
    Frame();
    Hold({KeyCode::UpArrow}, false);
    Frame();
    // Checked after the key is up again: the controls do not come back just because driving by
    // keys has stopped.
    EXPECT_FALSE(layout->activeSelf()) << "keys drive: the pedals step aside";
    input->InjectControllerButton(ControllerButton::A, true);
    Frame();
    input->InjectControllerButton(ControllerButton::A, false);
    EXPECT_FALSE(layout->activeSelf());
    input->InjectTouch(1, engine::TouchPhase::Began, {640, 360});
    Frame();
    input->InjectTouchUp(1);
    Frame();
    // The finger has already lifted by now, so the controls stay after the touch ends.
    EXPECT_TRUE(layout->activeSelf()) << "a finger is back: so are the pedals";
}
