/*
 * Rebuilds the driving input from nothing every frame and hands it to the player's car. Fingers
 * are turned into rays through the GUI camera, and the name of the object hit decides which flag
 * is set or which button acts. Keys, pads and an attached driver add to the same flags, the flags
 * become two axes, and tilt, where the scheme uses it, supplies the steering axis last. That order
 * matters, since each step reads what the one before it left in the shared flags. The control
 * scheme is read from Configuration when needed, but the visible layout changes only when init()
 * runs.
 */
#include "hud/HUD.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/render/TextMesh.h"
#include "hud/DesktopControls.h"
#include "hud/HudDriver.h"
#include "platform/SystemOverlays.h"
#include "race/Configuration.h"
#include "race/Game.h"
#include "vehicles/CarController.h"
#include "world/CameraController.h"

#include <algorithm>
#include <cmath>

using engine::GameObject;
using engine::Input;
using engine::Vector3;

// The match is exact and case-sensitive, so renaming a control object in the scene disconnects it
// without any error. Button and area names share one value, which lets all layouts use the same
// handling.
HUD::Control HUD::ControlFromName(std::string_view name) {
    if (name == "btn_accelerate" || name == "area_accelerate") return Control::Accelerate;
    if (name == "btn_brake" || name == "area_brake") return Control::Brake;
    if (name == "btn_left" || name == "area_turn_left") return Control::TurnLeft;
    if (name == "btn_right" || name == "area_turn_right") return Control::TurnRight;
    if (name == "btn_horn") return Control::Horn;
    if (name == "btn_camara") return Control::Camara;
    if (name == "btn_pause") return Control::Pause;
    return Control::None;
}

void HUD::Awake() {
    Configuration* config = Configuration::Instance();
    transform().setLocalScale({config->getScaleXFactor(), config->getScaleYFactor(), 1.f});
    ClearFlags();
    ejeX = ejeY = 0;
    // The last "GUI Camera" in the engine's list wins.
    for (engine::Camera* cam : engine::Camera::allCameras())
        if (cam->gameObject().name() == "GUI Camera") _guiCamera = cam;
    // Looked up only here; while the reference is empty, Update keeps both axes at 0 and
    // pressPause does nothing.
    _game = Game::Find();
    car = nullptr;
    if (HudDriver::attach && !GetComponent<HudDriver>()) HudDriver::attach(gameObject());
    init();
}

void HUD::init() {
    // All layouts go off first, so calling this again after a scheme change never leaves two
    // showing, and a pair of modes without a layout shows none.
    for (GameObject* layout : {Input1.get(), Input2.get(), Input3.get()})
        if (layout) layout->SetActive(false);
    const sInputMode mode = Configuration::Instance()->getDrivingInputMode();
    GameObject* shown = nullptr;
    if (mode.turnMode == eInputMode::turnAccelerometer && mode.accelerateMode == eInputMode::accelerateTouchArea)
        shown = Input1.get();
    else if (mode.turnMode == eInputMode::turnTouchButton && mode.accelerateMode == eInputMode::accelerateTouchButton)
        shown = Input2.get();
    else if (mode.turnMode == eInputMode::turnTouchArea && mode.accelerateMode == eInputMode::accelerateAutomatic)
        shown = Input3.get();
    if (shown) shown->SetActive(true);
    _shownLayout = shown;
}

void HUD::ClearFlags() {
    TouchHorn = TouchAccelerate = TouchTurnLeft = TouchTurnRight = TouchBrake = false;
    held_.fill(false);
}

void HUD::Update() {
    // Nothing is carried over: a control counts as held only if something sets it again this
    // frame, so lifting the finger is enough to release it.
    ClearFlags();
    HideCameraViewWhenDue();
    Game* game = _game.get();
    if (game && game->getGameState() == eGameState::play) {
        leerTouch();
        actualizarEjes();
        leerAcelerometro();
    } else {
        ejeX = ejeY = 0;
    }

    // Fetched anew each frame, so a changed or vanished player car is picked up at once.
    car = nullptr;
    if (game)
        if (GameObject* playerCar = game->getPlayerCar()) car = playerCar->GetComponent<CarController>();
    if (CarController* c = car.get()) {
        // Acceleration goes first, steering second.
        c->getInputer().SetAxis(ejeY, ejeX);
        if (TouchHorn) c->getInputer().horn = true;
    }
}

bool HUD::leerTouch() {
    // An ad or service screen over the race owns the keys and touches, also in the frame it closes:
    // the key that closes it must not pause the race too.
    if (platform::SystemOverlayHasInput()) return false;
    if (Input::GetKeyDown(engine::KeyCode::Escape)) pressPause();
    bool fingerDown = false;
    for (const engine::Touch& touch : Input::touches()) {
        fingerDown |= touch.phase == engine::TouchPhase::Began;
        const Vector3 position(touch.position, 0);
        // A lifted finger triggers the one-shot buttons once; every other phase counts as holding.
        // The two paths are exclusive, so the frame of the lift no longer sets a driving flag from
        // that touch.
        if (touch.phase == engine::TouchPhase::Ended)
            OnPointerDown(position);
        else
            OnPointerHold(position);
    }
    // Keyboard, game controllers and the autopilot press the same controls a finger would.
    const bool keysDrove = DesktopControls::Read(*this);
    // Keys or a pad drive: the on-screen pedals and arrows step aside, and come back with a finger.
    if (GameObject* layout = _shownLayout.get()) {
        // A new finger wins over keys in the same frame. This frame's rays have already been cast,
        // so a layout that comes back here can be hit from the next frame on.
        if (fingerDown && !layout->activeSelf())
            layout->SetActive(true);
        else if (keysDrove && !fingerDown && layout->activeSelf())
            layout->SetActive(false);
    }
    if (HudDriver* driver = GetComponent<HudDriver>(); driver && driver->isActiveAndEnabled()) driver->Drive(*this);

    // Must follow all the other sources, because the brake flag from any of them holds the
    // automatic accelerator back.
    if (Configuration::Instance()->getDrivingInputMode().accelerateMode == eInputMode::accelerateAutomatic &&
        !TouchBrake)
        TouchAccelerate = true;
    return TouchAccelerate || TouchBrake || TouchTurnLeft || TouchTurnRight;
}

GameObject* HUD::HitAt(const Vector3& position, float distance) const {
    engine::Camera* cam = _guiCamera.get();
    if (!cam) return nullptr;
    engine::RaycastHit hit;
    // The layer mask keeps other colliders from blocking a control.
    if (!engine::Physics::Raycast(cam->ScreenPointToRay(position), hit, distance, Layer) || !hit.collider)
        return nullptr;
    return &hit.collider->gameObject();
}

void HUD::OnPointerHold(const Vector3& position) {
    GameObject* hit = HitAt(position, cHoldRayDistance);
    if (!hit) return;
    const Control control = ControlFromName(hit->name());
    // Horn, camera and pause set no driving flag here; they act on release and only get the held
    // mark below.
    switch (control) {
    case Control::Accelerate: TouchAccelerate = true; break;
    case Control::Brake: TouchBrake = true; break;
    case Control::TurnLeft: TouchTurnLeft = true; break;
    case Control::TurnRight: TouchTurnRight = true; break;
    default: break;
    }
    // Buttons look pressed while a finger is on them, whatever they do on release.
    if (control != Control::None) MarkHeld(control);
}

void HUD::OnPointerDown(const Vector3& position) {
    GameObject* hit = HitAt(position, cReleaseRayDistance);
    if (!hit) return;
    switch (ControlFromName(hit->name())) {
    case Control::Horn: TouchHorn = true; break;
    case Control::Camara: pressCamara(); break;
    case Control::Pause: pressPause(); break;
    default: break;
    }
}

void HUD::actualizarEjes() {
    // Accelerate beats brake, and right beats left, when both are held.
    ejeY = TouchAccelerate ? 1.f : TouchBrake ? -1.f : 0.f;
    if (Configuration::Instance()->getDrivingInputMode().turnMode != eInputMode::turnAccelerometer)
        ejeX = TouchTurnRight ? 1.f : TouchTurnLeft ? -1.f : 0.f;
}

bool HUD::leerAcelerometro() {
    if (Configuration::Instance()->getDrivingInputMode().turnMode != eInputMode::turnAccelerometer) return false;
    const float a = Input::acceleration().x;
    const float v = std::fabs(a) > cTiltDeadZone ? cTiltGain * a : 0.f;
    // Dividing by at least 1 caps the result at -1 to 1 and keeps smaller values as they are. A
    // tilt of 0.2 gives 0.6 / 1 = 0.6, 0.5 gives 1.5 / 1.5 = 1, and 0.1 or less gives 0. Steering
    // therefore starts at about 0.3 just past the dead zone.
    ejeX = v / std::max(std::fabs(v), 1.f);
    return true;
}

void HUD::pressCamara() {
    GameObject* cam = GameObject::Find("Main Camera");
    auto* controller = cam ? cam->GetComponent<CameraController>() : nullptr;
    if (!controller) return;
    controller->changeCamera();
    if (engine::TextMesh* label = _labelCameraView.get()) {
        label->setText(controller->currentView().label);
        // A view with an empty label hides the text instead of leaving the previous view's name
        // up.
        label->gameObject().SetActive(!label->text().empty());
        cameraViewUntil_ = engine::Time::unscaledTime() + cameraViewSeconds;
    }
}

// On the real clock, so the name also goes while the race stands still (count-down, pause).
void HUD::HideCameraViewWhenDue() {
    engine::TextMesh* label = _labelCameraView.get();
    if (label && label->gameObject().activeSelf() && engine::Time::unscaledTime() >= cameraViewUntil_)
        label->gameObject().SetActive(false);
}

void HUD::pressPause() {
    if (Game* game = _game.get()) game->setGameState(eGameState::pause);
}
