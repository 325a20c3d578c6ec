#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

#include <array>
#include <cstdint>
#include <string_view>

namespace engine {
class Camera;
class TextMesh;
class GameObject;
} // namespace engine
class CarController;
class Game;

// The driving controls of the in-game panel: turns touches (through the "GUI Camera"), the device's
// tilt, the keyboard and game controllers into the player car's two axes and horn, and handles the
// horn, camera and pause buttons. Three control layouts exist, one per control scheme:
//   Input1  tilt steering       + touch areas to accelerate and brake
//   Input2  touch buttons       + accelerator and brake buttons
//   Input3  touch areas to steer + automatic accelerator (brake to hold back)
// Only the race state `play` reads input; in every other state the car gets (0, 0) each frame.
class HUD : public engine::Component {
public:
    // What a control does, by the name of the object a touch ray hits.
    enum class Control { None, Accelerate, Brake, TurnLeft, TurnRight, Horn, Camara, Pause, Count };
    // "btn_accelerate"/"area_accelerate" -> Accelerate, ... "btn_pause" -> Pause; None for other names.
    static Control ControlFromName(std::string_view name);

    static constexpr float cHoldRayDistance = 20.f;
    static constexpr float cReleaseRayDistance = 10.f;
    static constexpr float cTiltDeadZone = 0.1f;
    static constexpr float cTiltGain = 3.f;

    // Shows the layout of the current control scheme (none for a scheme without one).
    void init();
    // Back key, touches, desktop controls and the automatic accelerator; true when a driving flag is set.
    bool leerTouch();
    // A touch held down at `position` (screen pixels) sets the driving flag of the control under it.
    void OnPointerHold(const engine::Vector3& position);
    // A touch lifted at `position` presses the horn, camera or pause button under it.
    void OnPointerDown(const engine::Vector3& position);
    // Flags to axes: ejeY always, ejeX unless steering is by tilt.
    void actualizarEjes();
    // Tilt steering: ejeX from the device's x acceleration; false when the scheme does not steer by tilt.
    bool leerAcelerometro();

    // Camera and pause buttons' actions (also used by the desktop controls).
    void pressCamara();
    void pressPause();

    // A control was held this frame (press feedback of the on-screen buttons reads this).
    bool IsHeld(Control control) const { return held_[static_cast<size_t>(control)]; }
    // Marks a control held this frame without a touch (keyboard, controller, autopilot).
    void MarkHeld(Control control) { held_[static_cast<size_t>(control)] = true; }

    void Awake() override;
    void Update() override;

    // Scene values.
    std::uint32_t Layer = 0; // layer mask of the controls
    engine::Ref<engine::GameObject> Input1, Input2, Input3;

    float ejeX = 0;
    float ejeY = 0;
    bool TouchAccelerate = false, TouchTurnLeft = false, TouchTurnRight = false, TouchBrake = false, TouchHorn = false;
    engine::Ref<engine::Camera> _guiCamera;
    engine::Ref<Game> _game;
    engine::Ref<CarController> car;

    // The layout of the driving scheme, hidden while keys or a pad drive.
    engine::Ref<engine::GameObject> _shownLayout;

    // Names the view for `cameraViewSeconds` (real time) after the camera button switches it.
    engine::Ref<engine::TextMesh> _labelCameraView;
    float cameraViewSeconds = 1.5f;

private:
    // The object a ray from the GUI camera through `position` hits within `distance`, or null.
    engine::GameObject* HitAt(const engine::Vector3& position, float distance) const;
    void ClearFlags();
    void HideCameraViewWhenDue();

    double cameraViewUntil_ = 0;

    std::array<bool, static_cast<size_t>(Control::Count)> held_{};
};
