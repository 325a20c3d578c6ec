#pragma once
#include "engine/core/Math.h"
#include "engine/input/ControllerButton.h"
#include "engine/input/KeyCode.h"
#include "engine/input/Touch.h"

#include <span>
#include <string_view>

namespace engine {

// What the player is doing this frame, read anywhere in the frame: touches, mouse, keys, controllers
// and device tilt. Backed by the engine's InputSystem; without one everything reads as idle.
class Input {
public:
    static int touchCount();
    // The index-th touch of this frame; a default Touch (fingerId -1) and an error line when out of range.
    static Touch GetTouch(int index);
    static std::span<const Touch> touches();

    // Pixels, origin bottom-left, y up; z is always 0.
    static Vector3 mousePosition();
    // 0 left, 1 right, 2 middle.
    static bool GetMouseButton(int button);
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButtonUp(int button);

    static bool GetKey(KeyCode key);
    static bool GetKeyDown(KeyCode key);
    static bool GetKeyUp(KeyCode key);
    static bool anyKey();
    static bool anyKeyDown();
    // The back key went down this frame: Escape (Android's back key arrives as Escape) or a controller's B or Back.
    static bool backPressed();

    static bool GetButton(ControllerButton button);
    static bool GetButtonDown(ControllerButton button);
    static bool GetButtonUp(ControllerButton button);
    // "Horizontal" / "Vertical", -1..1 (see InputSystem::GetAxis).
    static float GetAxis(std::string_view axis);
    static float GetAxisRaw(std::string_view axis);

    // Device tilt in g; zero on desktop unless a test or script sets it.
    static Vector3 acceleration();
    static void setAcceleration(const Vector3& acceleration);
    // A real accelerometer (phone, tablet, a pad's motion sensor) or a simulated one supplies acceleration().
    static bool accelerometerPresent();
    static void setAccelerometerSimulated(bool present);
};

} // namespace engine
