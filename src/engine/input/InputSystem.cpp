/*
 * Turns SDL events and injected ones into input state that stays steady for a frame. HandleEvent
 * and the Inject calls mostly just queue an Event; BeginFrame clears the one-frame edges, ages the
 * touches, lets the script add its events, applies the queue and updates the axes. Touch events
 * that cannot be shown yet wait in deferred_ for the next frame. Sensor readings, screen size and
 * axis overrides skip the queue and act at once. Hand SDL events in before BeginFrame, and let the
 * game read after it.
 */
#include "engine/input/InputSystem.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/input/InputScript.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

bool Ended(TouchPhase p) { return p == TouchPhase::Ended || p == TouchPhase::Canceled; }

// Lands exactly on the target instead of overshooting: from 0.9 towards 1 with a step of 0.3 the
// result is 1.
float MoveTowards(float current, float target, float maxDelta) {
    if (std::fabs(target - current) <= maxDelta) return target;
    return current + (target > current ? maxDelta : -maxDelta);
}

// SDL numbers mouse buttons 1 left, 2 middle, 3 right; we use 0 left, 1 right, 2 middle.
int MouseButtonIndex(Uint8 sdlButton) {
    switch (sdlButton) {
    case SDL_BUTTON_LEFT: return 0;
    case SDL_BUTTON_RIGHT: return 1;
    case SDL_BUTTON_MIDDLE: return 2;
    case SDL_BUTTON_X1: return 3;
    case SDL_BUTTON_X2: return 4;
    // HandleEvent drops a button that maps to -1.
    default: return -1;
    }
}

} // namespace

// Registers itself as the current system at once, replacing an earlier one. The earlier one is not
// restored when this is destroyed.
InputSystem::InputSystem(InputSystemOptions options) : options_(options) {
    if (current_) Log::Warning("input: a second InputSystem was created; the new one takes over");
    current_ = this;
    SetScreenSize(options_.screenWidth, options_.screenHeight);
    // Clearing these lists each frame keeps their capacity, so ordinary frames need no allocation.
    queue_.reserve(256);
    applying_.reserve(256);
    deferred_.reserve(64);
    Engine* engine = Engine::CurrentOrNull();
    bool headless = engine && engine->headless();
    // The subsystem is started only if nobody else has done so, and ownsControllerInit_ records
    // that the destructor has to stop it.
    if (options_.openControllers && !headless && SDL_WasInit(SDL_INIT_GAMECONTROLLER) == 0) {
        // SDL then reports already connected pads as SDL_CONTROLLERDEVICEADDED through the app's loop.
        if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0)
            ownsControllerInit_ = true;
        else
            Log::Warning(std::string("input: no game controller support: ") + SDL_GetError());
    }
    if (options_.openControllers && !headless) OpenAccelerometer();
}

void InputSystem::OpenAccelerometer() {
    if (SDL_WasInit(SDL_INIT_SENSOR) == 0) {
        if (SDL_InitSubSystem(SDL_INIT_SENSOR) != 0) return; // no sensors on this machine
        ownsSensorInit_ = true;
    }
    // Stops at the first accelerometer that opens; one that fails to open leaves sensor_ null and
    // the search goes on.
    for (int i = 0; i < SDL_NumSensors() && !sensor_; ++i)
        if (SDL_SensorGetDeviceType(i) == SDL_SENSOR_ACCEL) sensor_ = SDL_SensorOpen(i);
    if (!sensor_) return;
    const char* name = SDL_SensorGetName(sensor_);
    Log::Info(std::string("input: accelerometer: ") + (name ? name : "unnamed"));
}

// Devices are closed before the subsystems that serve them are shut down, and only subsystems
// started here are stopped.
InputSystem::~InputSystem() {
    for (Controller& c : controllers_)
        if (c.handle) SDL_GameControllerClose(c.handle);
    if (ownsControllerInit_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    if (sensor_) SDL_SensorClose(sensor_);
    if (ownsSensorInit_) SDL_QuitSubSystem(SDL_INIT_SENSOR);
    // The test matters when a newer system has taken over: destroying the older one must not
    // unregister it.
    if (current_ == this) current_ = nullptr;
}

ScreenArea ScreenArea::Filling(int width, int height) { return {width, height, width, height, 0, 0, width, height}; }

// Sizes are raised to at least 1 because MouseToPixels divides by the window size, which could be
// given as 0. The offsets are kept as they are.
void InputSystem::SetScreenArea(const ScreenArea& area) {
    area_ = area;
    for (int* v : {&area_.windowWidth, &area_.windowHeight, &area_.surfaceWidth, &area_.surfaceHeight, &area_.width,
                   &area_.height})
        *v = std::max(1, *v);
}

// Points outside the game's area are not clamped; they come out negative or beyond its width and
// height.
Vector2 InputSystem::SurfaceToScreen(float sx, float sy) const {
    return {sx - static_cast<float>(area_.x), sy - static_cast<float>(area_.y)};
}

// SDL gives fingers as fractions of the surface with y down. On a 1000x500 surface with the area
// at (100, 0), finger (0.5, 0.2) is surface point (500, 400) and screen point (400, 400).
Vector2 InputSystem::FingerToPixels(float nx, float ny) const {
    return SurfaceToScreen(nx * static_cast<float>(area_.surfaceWidth),
                           (1.f - ny) * static_cast<float>(area_.surfaceHeight));
}

// With an 800x600 window on a 1600x1200 surface and no offset, mouse (100, 50) becomes (200,
// 1100): x doubles, and y is (600 - 50) * 2.
Vector2 InputSystem::MouseToPixels(int x, int y) const {
    // Window units to surface pixels (they differ on high-density screens), y flipped to point up.
    const float toPixelsX = static_cast<float>(area_.surfaceWidth) / static_cast<float>(area_.windowWidth);
    const float toPixelsY = static_cast<float>(area_.surfaceHeight) / static_cast<float>(area_.windowHeight);
    return SurfaceToScreen(static_cast<float>(x) * toPixelsX, static_cast<float>(area_.windowHeight - y) * toPixelsY);
}

// Maps SDL's 64-bit finger ids to the small ids the game sees. Lifted entries do not match, so a
// finger put down again gets a new mapping. Returns -1 when the table is full, or when the finger
// is unknown and `create` is false.
int InputSystem::FingerIdFor(std::int64_t sdlFinger, bool create) {
    for (std::size_t i = 0; i < fingerCount_; ++i)
        if (fingers_[i].sdlFinger == sdlFinger && !fingers_[i].lifted) return fingers_[i].id;
    if (!create || fingerCount_ == kMaxTouches) return -1;
    // Smallest id from 1 that no finger, live touch or queued event is using (0 is the mouse).
    for (int id = 1;; ++id) {
        // A finger that taps twice between two frames gets ids 1 and 2 if both are free: its first
        // entry is lifted but stays in the table until BeginFrame, so the two taps cannot merge.
        bool used = FindTouch(id) >= 0;
        for (std::size_t i = 0; i < fingerCount_ && !used; ++i) used = fingers_[i].id == id;
        for (const Event& e : deferred_) used = used || (e.type == EventType::Touch && e.code == id);
        if (used) continue;
        fingers_[fingerCount_++] = {sdlFinger, id, false};
        return id;
    }
}

// An instance of -1 marks a free slot. A button or axis event may claim a slot before the pad is
// opened; the later device event then finds the same slot and adds the handle. Returns null when
// no slot is left.
InputSystem::Controller* InputSystem::FindController(int instance, bool create) {
    for (Controller& c : controllers_)
        if (c.instance == instance) return &c;
    if (!create) return nullptr;
    for (Controller& c : controllers_)
        if (c.instance == -1) {
            c = Controller{};
            c.instance = instance;
            return &c;
        }
    return nullptr;
}

// Counting handles leaves out the injected pad, which occupies a slot without an SDL device.
int InputSystem::controllerCount() const {
    return static_cast<int>(std::count_if(controllers_.begin(), controllers_.end(),
                                          [](const Controller& c) { return c.handle != nullptr; }));
}

// Returns true for the kinds of event that belong to input, even if this one was dropped, and
// false for the rest.
bool InputSystem::HandleEvent(const SDL_Event& ev) {
    switch (ev.type) {
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
        if (ev.tfinger.touchId == SDL_MOUSE_TOUCHID) return true; // made up from the mouse, which is touch 0 already
        // Only a down creates a mapping. Motion or up from a finger whose down was dropped finds
        // none and is ignored below.
        int id = FingerIdFor(ev.tfinger.fingerId, ev.type == SDL_FINGERDOWN);
        if (id < 0) return true;
        TouchPhase phase = ev.type == SDL_FINGERDOWN ? TouchPhase::Began
                           : ev.type == SDL_FINGERUP ? TouchPhase::Ended
                                                     : TouchPhase::Moved;
        // The mapping is marked at once but removed only in BeginFrame, so the id stays taken
        // while its events are still queued.
        if (phase == TouchPhase::Ended)
            for (std::size_t i = 0; i < fingerCount_; ++i)
                if (fingers_[i].id == id) fingers_[i].lifted = true;
        Queue({EventType::Touch, phase, false, id, 0, FingerToPixels(ev.tfinger.x, ev.tfinger.y)});
        return true;
    }
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
        if (ev.button.which == SDL_TOUCH_MOUSEID) return true; // SDL's copy of a touch
        int b = MouseButtonIndex(ev.button.button);
        if (b >= 0)
            Queue({EventType::MouseButton, TouchPhase::Began, ev.type == SDL_MOUSEBUTTONDOWN, b, 0,
                   MouseToPixels(ev.button.x, ev.button.y)});
        return true;
    }
    case SDL_MOUSEMOTION:
        if (ev.motion.which == SDL_TOUCH_MOUSEID) return true;
        Queue({EventType::MouseMove, TouchPhase::Moved, false, 0, 0, MouseToPixels(ev.motion.x, ev.motion.y)});
        return true;
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
        if (ev.key.repeat) return true;
        // SDL scancodes serve directly as KeyCode values, so a KeyCode names a key's position and
        // not the letter printed on it.
        int code = ev.key.keysym.scancode;
        if (code == SDL_SCANCODE_AC_BACK) code = static_cast<int>(KeyCode::Escape); // Android's back key
        // The range check matters because the code later indexes the key sets without another
        // test.
        if (code > 0 && code < kKeyCodeCount) Queue({EventType::Key, TouchPhase::Began, ev.type == SDL_KEYDOWN, code});
        return true;
    }
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
        // SDL can report more buttons than ControllerButton lists; those beyond the count are
        // ignored.
        if (ev.cbutton.button < kControllerButtonCount)
            Queue({EventType::Button, TouchPhase::Began, ev.type == SDL_CONTROLLERBUTTONDOWN, ev.cbutton.button,
                   static_cast<int>(ev.cbutton.which)});
        return true;
    case SDL_CONTROLLERAXISMOTION: {
        Event e{EventType::StickAxis, TouchPhase::Began, false, ev.caxis.axis, static_cast<int>(ev.caxis.which)};
        // SDL's range is -32768 to 32767, so full negative travel divides to slightly below -1 and
        // is clamped.
        e.value = std::max(-1.f, ev.caxis.value / 32767.f);
        // The axis number later indexes the pad's axes array, so higher ones are dropped here.
        if (ev.caxis.axis < 6) Queue(e);
        return true;
    }
    case SDL_CONTROLLERDEVICEADDED: {
        if (SDL_WasInit(SDL_INIT_GAMECONTROLLER) == 0) return true;
        SDL_GameController* pad = SDL_GameControllerOpen(ev.cdevice.which);
        if (!pad) {
            Log::Warning(std::string("input: could not open a game controller: ") + SDL_GetError());
            return true;
        }
        // An added event carries a device index, while the pad's other events carry its instance
        // id, so slots are keyed by the latter.
        int instance = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad));
        Controller* c = FindController(instance, true);
        // A pad that already has a handle was announced twice. SDL counts opens, so the close
        // below gives back only the extra one.
        if (!c || c->handle) {
            if (!c) Log::Warning("input: too many game controllers; one is ignored");
            SDL_GameControllerClose(pad);
            return true;
        }
        c->handle = pad;
        // A pad's motion sensor tilts the car as a phone would.
        if (SDL_GameControllerHasSensor(pad, SDL_SENSOR_ACCEL) &&
            SDL_GameControllerSetSensorEnabled(pad, SDL_SENSOR_ACCEL, SDL_TRUE) == 0) {
            c->accelerometer = true;
            ++padSensors_;
        }
        const char* name = SDL_GameControllerName(pad);
        Log::Info(std::string("input: controller connected: ") + (name ? name : "unnamed"));
        return true;
    }
    case SDL_SENSORUPDATE:
        // SDL reports metres per second squared, pointing up at rest. Dividing by gravity and
        // negating gives the pull in g: (0, 9.80665, 0) becomes (0, -1, 0).
        if (sensor_ && ev.sensor.which == SDL_SensorGetInstanceID(sensor_))
            acceleration_ =
                Vector3(ev.sensor.data[0], ev.sensor.data[1], ev.sensor.data[2]) * (-1.f / SDL_STANDARD_GRAVITY);
        return true;
    case SDL_CONTROLLERSENSORUPDATE:
        // Phone and pad sensors write the same acceleration_, so the latest reading wins.
        if (ev.csensor.sensor == SDL_SENSOR_ACCEL)
            acceleration_ =
                Vector3(ev.csensor.data[0], ev.csensor.data[1], ev.csensor.data[2]) * (-1.f / SDL_STANDARD_GRAVITY);
        return true;
    // The removal is queued, not done here, so button events that came before it are applied
    // first.
    case SDL_CONTROLLERDEVICEREMOVED:
        Queue({EventType::ControllerRemoved, TouchPhase::Began, false, 0, static_cast<int>(ev.cdevice.which)});
        return true;
    case SDL_WINDOWEVENT:
        if (ev.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
            // Until the host says where the game's screen lies in it, the whole window is taken for it.
            SetScreenSize(ev.window.data1, ev.window.data2);
            return true;
        }
        if (ev.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
            // Keys and fingers released elsewhere never send their up events here.
            Queue({EventType::ReleaseAll});
            return true;
        }
        return false;
    default: return false;
    }
}

void InputSystem::InjectTouch(int fingerId, TouchPhase phase, Vector2 position) {
    // Stationary is a phase BeginFrame assigns to touches without news; it is not an event to
    // queue.
    if (phase == TouchPhase::Stationary) return;
    Queue({EventType::Touch, phase, false, fingerId, 0, position});
}

// Marking the event inPlace makes ApplyTouch use the touch's position at the time it is applied,
// including moves queued earlier.
void InputSystem::InjectTouchUp(int fingerId, bool canceled) {
    Event e{EventType::Touch, canceled ? TouchPhase::Canceled : TouchPhase::Ended, false, fingerId};
    e.inPlace = true;
    Queue(e);
}

void InputSystem::InjectKey(KeyCode key, bool down) {
    if (ValidKey(key)) Queue({EventType::Key, TouchPhase::Began, down, static_cast<int>(key)});
}

void InputSystem::InjectMouseButton(int button, bool down, Vector2 position) {
    if (ValidMouse(button)) Queue({EventType::MouseButton, TouchPhase::Began, down, button, 0, position});
}

// Leaves the mouse position alone, unlike the overload that takes one.
void InputSystem::InjectMouseButton(int button, bool down) {
    if (!ValidMouse(button)) return;
    Event e{EventType::MouseButton, TouchPhase::Began, down, button};
    e.inPlace = true;
    Queue(e);
}

void InputSystem::InjectMouseMove(Vector2 position) {
    Queue({EventType::MouseMove, TouchPhase::Moved, false, 0, 0, position});
}

// Injected buttons come from a pad of their own that no real controller can have as its instance id.
constexpr int kInjectedPad = -2;

// The first such event to be applied claims a controller slot with no SDL handle, after which its
// buttons are combined with those of real pads.
void InputSystem::InjectControllerButton(ControllerButton button, bool down) {
    Queue({EventType::Button, TouchPhase::Began, down, static_cast<int>(button), kInjectedPad});
}

// Names match in exact case. An unknown one gives -1 and is remembered, so a query repeated every
// frame logs its error once.
int InputSystem::AxisIndex(std::string_view axis) const {
    if (axis == "Horizontal") return Horizontal;
    if (axis == "Vertical") return Vertical;
    if (axis == "TriggerLeft") return TriggerLeft;
    if (axis == "TriggerRight") return TriggerRight;
    if (std::find(unknownAxes_.begin(), unknownAxes_.end(), axis) == unknownAxes_.end()) {
        unknownAxes_.emplace_back(axis);
        Log::Error("Input Axis " + std::string(axis) + " is not setup.");
    }
    return -1;
}

void InputSystem::SetAxisOverride(std::string_view axis, float value) {
    int i = AxisIndex(axis);
    if (i < 0) return;
    // A value that is not finite becomes 0, since clamp would pass NaN through to whoever reads
    // the axis.
    axisOverride_[i] = std::isfinite(value) ? std::clamp(value, -1.f, 1.f) : 0.f;
    axisOverridden_[i] = true;
}

void InputSystem::ClearAxisOverride(std::string_view axis) {
    if (int i = AxisIndex(axis); i >= 0) axisOverridden_[i] = false;
}

void InputSystem::SetScript(std::unique_ptr<InputScript> script) { script_ = std::move(script); }

bool InputSystem::LoadScript(const std::filesystem::path& path) {
    auto script = std::make_unique<InputScript>();
    // Loading into a fresh object keeps the script already in place when the new file cannot be
    // read.
    if (!script->Load(path)) return false;
    SetScript(std::move(script));
    return true;
}

int InputSystem::FindTouch(int id) const {
    for (int i = 0; i < touchCount_; ++i)
        if (touches_[static_cast<size_t>(i)].fingerId == id) return i;
    return -1;
}

// Puts the touch in its final phase but leaves it listed, so the game can see it for the rest of
// the frame; the next BeginFrame removes it.
void InputSystem::EndTouch(int index, TouchPhase phase, double now) {
    Touch& t = touches_[static_cast<size_t>(index)];
    TouchInfo& info = touchInfo_[static_cast<size_t>(index)];
    t.phase = phase;
    t.deltaTime = static_cast<float>(now - info.lastChange);
    info.lastChange = now;
    // Only a short press that really ended counts as a tap; a canceled one leaves the multi-tap
    // chain as it was.
    if (phase == TouchPhase::Ended && now - info.began <= multiTapTime) {
        lastTapPosition_ = t.position;
        lastTapTime_ = now;
        lastTapCount_ = t.tapCount;
    }
}

// Returns false only when the event has to wait for a later frame, which happens to a Began for a
// finger that is still ending. Events dropped for good return true.
bool InputSystem::ApplyTouch(const Event& e) {
    const double now = Time::unscaledTime();
    const int id = e.code;
    TouchPhase phase = e.phase;
    int i = FindTouch(id);
    Touch* t = i >= 0 ? &touches_[static_cast<size_t>(i)] : nullptr;
    TouchInfo* info = i >= 0 ? &touchInfo_[static_cast<size_t>(i)] : nullptr;
    // A touch with pendingEnd still shows Began but is already over, so it accepts no further
    // moves or lifts.
    const bool ending = t && (Ended(t->phase) || info->pendingEnd);
    const Vector2 position = e.inPlace && t ? t->position : e.position;

    if (phase == TouchPhase::Began) {
        if (ending) return false; // the same finger again: it begins once this one has gone
        if (t)
            phase = TouchPhase::Moved; // a down we already had; keep the finger, take the position
        else {
            // With the table full the new finger is dropped, and its later moves and lift find no
            // touch and do nothing.
            if (touchCount_ == kMaxTouches) return true;
            // The time runs from the end of the previous tap to this press, and the distance from
            // where that tap lifted.
            bool multiTap =
                now - lastTapTime_ <= multiTapTime && glm::length(position - lastTapPosition_) <= multiTapDistance;
            Touch fresh;
            fresh.fingerId = id;
            fresh.position = position;
            fresh.phase = TouchPhase::Began;
            fresh.tapCount = multiTap ? lastTapCount_ + 1 : 1;
            touches_[static_cast<size_t>(touchCount_)] = fresh;
            touchInfo_[static_cast<size_t>(touchCount_)] = TouchInfo{false, TouchPhase::Ended, now, now};
            ++touchCount_;
            if (multiTap) lastTapTime_ = -1e9; // each tap continues the chain once
            return true;
        }
    }
    if (!t || ending) return true; // nothing to move or lift
    if (position != t->position) {
        // Moves within one frame add up: x going 10, 14, 20 leaves a delta of 10, not the last
        // step of 6.
        t->deltaPosition += position - t->position;
        t->position = position;
        // Only a Stationary touch turns to Moved. One that began this frame keeps Began, so the
        // game cannot miss its start.
        if (t->phase == TouchPhase::Stationary) {
            t->phase = TouchPhase::Moved;
            t->deltaTime = static_cast<float>(now - info->lastChange);
            info->lastChange = now;
        }
    }
    if (phase == TouchPhase::Ended || phase == TouchPhase::Canceled) {
        if (t->phase == TouchPhase::Began) {
            info->pendingEnd = true; // let the game see Began first
            info->endPhase = phase;
        } else {
            EndTouch(i, phase, now);
        }
    }
    return true;
}

// Once one event of a finger is held back, its later ones wait behind it to keep their order. With
// down, up, down, up in one frame, the frames show Began, Ended, Began, Ended: the second pair is
// held over until the first touch has gone.
void InputSystem::RouteTouch(const Event& touch) {
    for (const Event& e : deferred_)
        if (e.type == EventType::Touch && e.code == touch.code) {
            deferred_.push_back(touch);
            return;
        }
    if (!ApplyTouch(touch)) deferred_.push_back(touch);
}

void InputSystem::ApplyButton(Controller& c, int button, bool down) {
    std::uint32_t bit = 1u << button;
    c.buttons = down ? (c.buttons | bit) : (c.buttons & ~bit);
    RecountButtons();
}

void InputSystem::RecountButtons() {
    // Several pads may hold the same button; it is down when the first presses it and up when the last lets go.
    std::uint32_t held = 0;
    for (const Controller& pad : controllers_)
        if (pad.instance != -1) held |= pad.buttons;
    // Comparing with the old held set gives the edges. They accumulate, so a button pressed and
    // released within one frame reports both down and up. If pad 1 lets go while pad 2 still holds
    // the same button, `held` does not change and no up is reported.
    buttonDown_ |= held & ~buttonHeld_;
    buttonUp_ |= buttonHeld_ & ~held;
    buttonHeld_ = held;
}

bool InputSystem::Apply(const Event& e) {
    switch (e.type) {
    case EventType::Touch: RouteTouch(e); return true;
    case EventType::MouseButton: {
        std::uint32_t bit = 1u << e.code;
        if (!e.inPlace) mousePosition_ = e.position;
        // Edges come only from real changes. A repeated down or a stray up returns early below and
        // so sends no touch either.
        if (e.down && !(mouseHeld_ & bit)) {
            mouseHeld_ |= bit;
            mouseDown_ |= bit;
        } else if (!e.down && (mouseHeld_ & bit)) {
            mouseHeld_ &= ~bit;
            mouseUp_ |= bit;
        } else {
            return true;
        }
        // The left button acts as finger 0, an id that FingerIdFor does not hand out to real
        // fingers.
        if (e.code == 0 && options_.mouseAsTouch)
            RouteTouch({EventType::Touch, e.down ? TouchPhase::Began : TouchPhase::Ended, false, 0, 0, mousePosition_});
        return true;
    }
    case EventType::MouseMove:
        mousePosition_ = e.position;
        if ((mouseHeld_ & 1u) && options_.mouseAsTouch)
            RouteTouch({EventType::Touch, TouchPhase::Moved, false, 0, 0, e.position});
        return true;
    case EventType::Key: {
        auto k = static_cast<size_t>(e.code);
        if (e.down && !keyHeld_[k]) {
            keyHeld_[k] = true;
            keyDown_[k] = true;
        } else if (!e.down && keyHeld_[k]) {
            keyHeld_[k] = false;
            keyUp_[k] = true;
        }
        return true;
    }
    case EventType::Button:
        // When no controller slot is free the event is dropped.
        if (Controller* c = FindController(e.controller, true)) ApplyButton(*c, e.code, e.down);
        return true;
    case EventType::StickAxis:
        if (Controller* c = FindController(e.controller, true)) c->axes[e.code] = e.value;
        return true;
    case EventType::ControllerRemoved:
        if (Controller* c = FindController(e.controller, false)) {
            if (c->handle) {
                SDL_GameControllerClose(c->handle);
                Log::Info("input: controller disconnected");
            }
            // Balances the increment made when the pad was opened, before the reset of the slot
            // clears the flag.
            if (c->accelerometer) --padSensors_;
            *c = Controller{};
            RecountButtons(); // what it held is released
        }
        return true;
    case EventType::ReleaseAll: ReleaseAll(); return true;
    }
    return true;
}

// Lets go of keys, buttons, sticks and touches as if each had been released, with up edges for
// what was held. Axis overrides stay in force.
void InputSystem::ReleaseAll() {
    keyUp_ |= keyHeld_;
    keyHeld_.reset();
    mouseUp_ |= mouseHeld_;
    mouseHeld_ = 0;
    // The pads' own masks must be cleared along with buttonHeld_, or the next RecountButtons would
    // report their buttons as pressed again.
    for (Controller& c : controllers_) {
        c.buttons = 0;
        std::fill(std::begin(c.axes), std::end(c.axes), 0.f);
    }
    buttonUp_ |= buttonHeld_;
    buttonHeld_ = 0;
    const double now = Time::unscaledTime();
    for (int i = 0; i < touchCount_; ++i) {
        Touch& t = touches_[static_cast<size_t>(i)];
        if (Ended(t.phase) || touchInfo_[static_cast<size_t>(i)].pendingEnd) continue;
        // A touch that began this frame is canceled in the next BeginFrame, so the game still sees
        // it begin. Canceled, unlike Ended, does not count as a tap.
        if (t.phase == TouchPhase::Began) {
            touchInfo_[static_cast<size_t>(i)].pendingEnd = true;
            touchInfo_[static_cast<size_t>(i)].endPhase = TouchPhase::Canceled;
        } else {
            EndTouch(i, TouchPhase::Canceled, now);
        }
    }
}

// Call once a frame. The order of the steps matters: old edges and touches are cleared before new
// events arrive, and axes are computed last, from the resulting keys.
void InputSystem::BeginFrame() {
    keyDown_.reset();
    keyUp_.reset();
    mouseDown_ = mouseUp_ = 0;
    buttonDown_ = buttonUp_ = 0;
    const double now = Time::unscaledTime();

    // Touches that ended last frame go; the rest hold still until an event says otherwise.
    int kept = 0;
    for (int i = 0; i < touchCount_; ++i) {
        if (Ended(touches_[static_cast<size_t>(i)].phase)) continue;
        // touches_ and touchInfo_ are parallel arrays, so both are compacted with the same index;
        // the order of the remaining touches is kept.
        touches_[static_cast<size_t>(kept)] = touches_[static_cast<size_t>(i)];
        touchInfo_[static_cast<size_t>(kept)] = touchInfo_[static_cast<size_t>(i)];
        ++kept;
    }
    touchCount_ = kept;
    for (int i = 0; i < touchCount_; ++i) {
        Touch& t = touches_[static_cast<size_t>(i)];
        TouchInfo& info = touchInfo_[static_cast<size_t>(i)];
        t.deltaPosition = Vector2(0);
        // Here a touch that began and lifted within one frame gets its end, one frame after the
        // game saw Began.
        if (info.pendingEnd) {
            info.pendingEnd = false;
            EndTouch(i, info.endPhase, now);
        } else {
            t.phase = TouchPhase::Stationary;
        }
    }

    // The script must run before queue_ is copied, so its events apply in this frame, after the
    // ones already queued.
    if (script_) script_->Feed(*this, Time::frameCount(), now);

    // Events held back last frame go first, in their order.
    applying_.clear();
    // Working from a separate list is needed because Apply may add to deferred_ while the loop
    // runs.
    applying_.insert(applying_.end(), deferred_.begin(), deferred_.end());
    applying_.insert(applying_.end(), queue_.begin(), queue_.end());
    deferred_.clear();
    queue_.clear();
    for (const Event& e : applying_) Apply(e);

    // Lifted fingers free their SDL mapping; their ids stay taken while the touch is listed.
    std::size_t f = 0;
    // This waits until the events are applied; freeing an entry sooner could let its id be given
    // out while its events were still queued.
    for (std::size_t i = 0; i < fingerCount_; ++i)
        if (!fingers_[i].lifted) fingers_[f++] = fingers_[i];
    fingerCount_ = f;

    UpdateAxes(Time::unscaledDeltaTime());
}

// Gives -1, 0 or 1; opposite keys held together cancel to 0.
float InputSystem::DigitalAxis(int axis) const {
    if (axis == TriggerLeft || axis == TriggerRight) return 0; // no key stands for an analogue trigger
    auto held = [&](KeyCode a, KeyCode b, ControllerButton c) { return GetKey(a) || GetKey(b) || GetButton(c); };
    if (axis == Horizontal)
        return static_cast<float>(held(KeyCode::RightArrow, KeyCode::D, ControllerButton::DPadRight)) -
               static_cast<float>(held(KeyCode::LeftArrow, KeyCode::A, ControllerButton::DPadLeft));
    return static_cast<float>(held(KeyCode::UpArrow, KeyCode::W, ControllerButton::DPadUp)) -
           static_cast<float>(held(KeyCode::DownArrow, KeyCode::S, ControllerButton::DPadDown));
}

float InputSystem::StickAxis(int axis) const {
    // An override replaces the pads' reading, but the getters still add the keys to it.
    if (axisOverridden_[axis]) return axisOverride_[axis];
    if (axis == TriggerLeft || axis == TriggerRight) {
        // Triggers rest at 0 and pull to 1; the one pulled furthest on any pad wins.
        const int sdlAxis = axis == TriggerLeft ? SDL_CONTROLLER_AXIS_TRIGGERLEFT : SDL_CONTROLLER_AXIS_TRIGGERRIGHT;
        float pulled = 0;
        for (const Controller& c : controllers_)
            if (c.instance != -1) pulled = std::max(pulled, c.axes[sdlAxis]);
        // Rescaling makes the value start from 0 at the edge of the dead zone instead of jumping:
        // with a dead zone of 0.2, a pull of 0.6 gives 0.4 / 0.8 = 0.5.
        return pulled > stickDeadZone ? (pulled - stickDeadZone) / (1.f - stickDeadZone) : 0.f;
    }
    // The stick pushed furthest wins; a radial dead zone keeps diagonals honest.
    float best = 0, bestMagnitude = 0;
    for (const Controller& c : controllers_) {
        if (c.instance == -1) continue;
        Vector2 stick(c.axes[SDL_CONTROLLER_AXIS_LEFTX], -c.axes[SDL_CONTROLLER_AXIS_LEFTY]); // SDL's y points down
        float m = std::min(1.f, glm::length(stick));
        // Skipping small magnitudes also keeps a centred stick of length 0 out of the division
        // below.
        if (m <= stickDeadZone || m <= bestMagnitude) continue;
        float scaled = (m - stickDeadZone) / (1.f - stickDeadZone);
        bestMagnitude = m;
        // The direction is kept and only the length rescaled. With a dead zone of 0.2, stick
        // (0.36, 0.48) has length 0.6, which scales to 0.5, giving 0.3 horizontally and 0.4
        // vertically.
        best = (axis == Horizontal ? stick.x : stick.y) / m * scaled;
    }
    return best;
}

// Eases key input towards its target at axisSensitivity per second and back to 0 at axisGravity
// per second. A sensitivity of 3 and a 0.1 s frame move it from 0 to 0.3.
void InputSystem::UpdateAxes(float dt) {
    for (int a = 0; a < AxisCount; ++a) {
        float target = DigitalAxis(a);
        float& v = smoothedDigital_[a];
        if (target != 0) {
            if (v * target < 0) v = 0; // reversing snaps through the centre
            v = MoveTowards(v, target, axisSensitivity * dt);
        } else {
            v = MoveTowards(v, 0, axisGravity * dt);
        }
    }
}

// Only the key part is smoothed; the stick is added as it stands. The sum is clamped because a key
// and a stick pushed the same way could reach 2.
float InputSystem::GetAxis(std::string_view axis) const {
    int a = AxisIndex(axis);
    return a < 0 ? 0.f : std::clamp(smoothedDigital_[a] + StickAxis(a), -1.f, 1.f);
}

// Uses the keys' state directly, so a press counts in full in the frame it arrives.
float InputSystem::GetAxisRaw(std::string_view axis) const {
    int a = AxisIndex(axis);
    return a < 0 ? 0.f : std::clamp(DigitalAxis(a) + StickAxis(a), -1.f, 1.f);
}

bool InputSystem::backPressed() const {
    return GetKeyDown(KeyCode::Escape) || GetButtonDown(ControllerButton::B) || GetButtonDown(ControllerButton::Back);
}

} // namespace engine
