/*
 * Reduces one frame of keyboard, pad and stick state to the HUD's control flags. Each driving
 * control first becomes a single bool from its keys, buttons and axes, then a Touch flag and a
 * MarkHeld call. Flags are only raised here, never lowered, so an idle keyboard or pad leaves what
 * a finger has already set. Horn, camera and pause are marked while held but act on release.
 */
#include "hud/DesktopControls.h"

#include "engine/input/Input.h"
#include "hud/HUD.h"

using engine::ControllerButton;
using engine::Input;
using engine::KeyCode;

namespace {

bool AnyKey(std::initializer_list<KeyCode> keys) {
    for (KeyCode k : keys)
        if (Input::GetKey(k)) return true;
    return false;
}

bool AnyButton(std::initializer_list<ControllerButton> buttons) {
    for (ControllerButton b : buttons)
        if (Input::GetButton(b)) return true;
    return false;
}

} // namespace

bool DesktopControls::Read(HUD& hud) {
    // Raw axes fold in the left stick; keys are also read one by one so that left and right held
    // together behave as two fingers on both buttons would (right wins).
    const float stickX = Input::GetAxisRaw("Horizontal");
    const float stickY = Input::GetAxisRaw("Vertical");

    // The test is strict and signed: a stick at -0.5 counts as left, while one at -0.2 or resting
    // exactly on the threshold does not.
    const bool left = AnyKey({KeyCode::LeftArrow, KeyCode::A}) || Input::GetButton(ControllerButton::DPadLeft) ||
                      stickX < -cStickThreshold;
    const bool right = AnyKey({KeyCode::RightArrow, KeyCode::D}) || Input::GetButton(ControllerButton::DPadRight) ||
                       stickX > cStickThreshold;
    // The triggers are read as axes, so they share the stick's threshold: pulled to 0.5 one
    // counts, at 0.2 it does not.
    const bool gas = AnyKey({KeyCode::UpArrow, KeyCode::W}) ||
                     AnyButton({ControllerButton::A, ControllerButton::RightShoulder, ControllerButton::DPadUp}) ||
                     stickY > cStickThreshold || Input::GetAxisRaw("TriggerRight") > cStickThreshold;
    const bool brake = AnyKey({KeyCode::DownArrow, KeyCode::S, KeyCode::Space}) ||
                       AnyButton({ControllerButton::X, ControllerButton::LeftShoulder, ControllerButton::DPadDown}) ||
                       stickY < -cStickThreshold || Input::GetAxisRaw("TriggerLeft") > cStickThreshold;

    // Four separate tests with no else: opposite controls held together both raise their flags,
    // and nothing here picks between them.
    if (left) {
        hud.TouchTurnLeft = true;
        hud.MarkHeld(HUD::Control::TurnLeft);
    }
    if (right) {
        hud.TouchTurnRight = true;
        hud.MarkHeld(HUD::Control::TurnRight);
    }
    if (gas) {
        hud.TouchAccelerate = true;
        hud.MarkHeld(HUD::Control::Accelerate);
    }
    if (brake) {
        hud.TouchBrake = true;
        hud.MarkHeld(HUD::Control::Brake);
    }

    // The three buttons act when let go, as their on-screen twins do.
    if (Input::GetKey(KeyCode::H) || Input::GetButton(ControllerButton::Y)) hud.MarkHeld(HUD::Control::Horn);
    if (Input::GetKeyUp(KeyCode::H) || Input::GetButtonUp(ControllerButton::Y)) hud.TouchHorn = true;

    if (Input::GetKey(KeyCode::C) || Input::GetButton(ControllerButton::Back)) hud.MarkHeld(HUD::Control::Camara);
    // Unlike the horn, which leaves a flag behind, camera and pause call the HUD at once, within
    // this read.
    if (Input::GetKeyUp(KeyCode::C) || Input::GetButtonUp(ControllerButton::Back)) hud.pressCamara();

    if (Input::GetKey(KeyCode::P) || Input::GetButton(ControllerButton::Start)) hud.MarkHeld(HUD::Control::Pause);
    if (Input::GetKeyUp(KeyCode::P) || Input::GetButtonUp(ControllerButton::Start)) hud.pressPause();
    // Horn, camera and pause are left out, so a frame with only P held returns false.
    return left || right || gas || brake;
}
