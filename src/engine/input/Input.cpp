/*
 * Forwards static input queries to whichever InputSystem is current, so game code needs no
 * reference to it. The system is looked up anew on each call and nothing is cached here, so a
 * replaced or destroyed system is noticed at once. With no system, queries give false, zero or an
 * empty list, and setters do nothing.
 */
#include "engine/input/Input.h"

#include "engine/core/Log.h"
#include "engine/input/InputSystem.h"

namespace engine {

namespace {
InputSystem* Sys() { return InputSystem::Current(); }
} // namespace

int Input::touchCount() { return Sys() ? static_cast<int>(Sys()->touches().size()) : 0; }

Touch Input::GetTouch(int index) {
    // Without a system touchCount() is 0, so this test rejects every index and also guards the
    // unchecked Sys() dereference below.
    if (index < 0 || index >= touchCount()) {
        Log::Error("Input.GetTouch: index " + std::to_string(index) + " out of bounds (" +
                   std::to_string(touchCount()) + " touches)");
        return {};
    }
    return Sys()->touches()[static_cast<size_t>(index)];
}

// A span views storage it does not own, so copy out a Touch that has to outlive the frame.
std::span<const Touch> Input::touches() { return Sys() ? Sys()->touches() : std::span<const Touch>(); }

Vector3 Input::mousePosition() { return Sys() ? Vector3(Sys()->mousePosition(), 0) : Vector3(0); }
bool Input::GetMouseButton(int b) { return Sys() && Sys()->GetMouseButton(b); }
bool Input::GetMouseButtonDown(int b) { return Sys() && Sys()->GetMouseButtonDown(b); }
bool Input::GetMouseButtonUp(int b) { return Sys() && Sys()->GetMouseButtonUp(b); }

bool Input::GetKey(KeyCode k) { return Sys() && Sys()->GetKey(k); }
bool Input::GetKeyDown(KeyCode k) { return Sys() && Sys()->GetKeyDown(k); }
bool Input::GetKeyUp(KeyCode k) { return Sys() && Sys()->GetKeyUp(k); }
bool Input::anyKey() { return Sys() && Sys()->anyKey(); }
bool Input::anyKeyDown() { return Sys() && Sys()->anyKeyDown(); }
bool Input::backPressed() { return Sys() && Sys()->backPressed(); }

bool Input::GetButton(ControllerButton b) { return Sys() && Sys()->GetButton(b); }
bool Input::GetButtonDown(ControllerButton b) { return Sys() && Sys()->GetButtonDown(b); }
bool Input::GetButtonUp(ControllerButton b) { return Sys() && Sys()->GetButtonUp(b); }
float Input::GetAxis(std::string_view axis) { return Sys() ? Sys()->GetAxis(axis) : 0.f; }
float Input::GetAxisRaw(std::string_view axis) { return Sys() ? Sys()->GetAxisRaw(axis) : 0.f; }

Vector3 Input::acceleration() { return Sys() ? Sys()->acceleration() : Vector3(0); }
// The value is dropped when there is no system; it is not kept for one created later.
void Input::setAcceleration(const Vector3& a) {
    if (Sys()) Sys()->SetAcceleration(a);
}
bool Input::accelerometerPresent() { return Sys() && Sys()->accelerometerPresent(); }
void Input::setAccelerometerSimulated(bool present) {
    if (Sys()) Sys()->SetAccelerometerSimulated(present);
}

} // namespace engine
