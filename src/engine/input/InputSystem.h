#pragma once
#include "engine/core/Math.h"
#include "engine/core/Subsystem.h"
#include "engine/input/ControllerButton.h"
#include "engine/input/KeyCode.h"
#include "engine/input/Touch.h"

#include <SDL2/SDL_events.h>
#include <SDL2/SDL_sensor.h>

#include <array>
#include <bitset>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class InputScript;

// Where the game's screen lies in the window, to put SDL's positions onto it: the window in the units
// of its mouse events, its drawing surface in pixels, and the game's screen on that surface (from the
// surface's bottom-left corner; smaller than the surface when the screen keeps its proportions).
struct ScreenArea {
    int windowWidth = 1280, windowHeight = 720;
    int surfaceWidth = 1280, surfaceHeight = 720;
    int x = 0, y = 0, width = 1280, height = 720;
    // A window, surface and screen of one size.
    static ScreenArea Filling(int width, int height);
};

struct InputSystemOptions {
    int screenWidth = 1280; // pixels; touch coordinates are scaled to this
    int screenHeight = 720;
    bool mouseAsTouch = true; // the left mouse button drives touch 0
    // Initialises SDL's game controller subsystem when nobody has (never in a headless engine).
    bool openControllers = true;
};

// Turns SDL events (and injected or scripted ones) into per-frame input state. Events arrive between
// frames through HandleEvent and the Inject calls, are queued, and are applied in BeginFrame, so the whole
// frame sees one consistent state: edges (key down/up, touch Began/Ended) last exactly that frame.
// Read it through the Input facade.
class InputSystem : public Subsystem {
public:
    static constexpr int kMaxTouches = 16;
    static constexpr int kMaxControllers = 8;
    static constexpr int kMouseButtons = 5; // 0 left, 1 right, 2 middle, 3 and 4 side buttons

    explicit InputSystem(InputSystemOptions options = {});
    ~InputSystem() override;
    InputSystem(const InputSystem&) = delete;
    InputSystem& operator=(const InputSystem&) = delete;

    // The live input system, nullptr when none was added.
    static InputSystem* Current() { return current_; }

    // Takes one SDL event from the app's loop; true when it was an input event (used or deliberately
    // ignored, like the mouse events SDL makes up from touches).
    bool HandleEvent(const SDL_Event& event);

    // Programmatic input, applied at the next BeginFrame like real events. `phase` says what happened to
    // the finger: Began (down), Moved, Ended (up) or Canceled; Stationary is ignored.
    void InjectTouch(int fingerId, TouchPhase phase, Vector2 position);
    // Lifts (or cancels) a finger where it is.
    void InjectTouchUp(int fingerId, bool canceled = false);
    void InjectKey(KeyCode key, bool down);
    void InjectMouseButton(int button, bool down, Vector2 position);
    // At the pointer's position when the event is applied.
    void InjectMouseButton(int button, bool down);
    void InjectMouseMove(Vector2 position);
    void InjectControllerButton(ControllerButton button, bool down);
    // Holds a named axis at `value` as if a stick were there, until ClearAxisOverride. Takes effect at once.
    void SetAxisOverride(std::string_view axis, float value);
    void ClearAxisOverride(std::string_view axis);
    void SetAcceleration(Vector3 acceleration) { acceleration_ = acceleration; }
    // Tests and scripted runs stand in for a device with an accelerometer.
    void SetAccelerometerSimulated(bool present) { accelerometerSimulated_ = present; }

    // Replays `script` from the next frame on; nullptr stops a running one.
    void SetScript(std::unique_ptr<InputScript> script);
    // Loads and plays a script file; false (and logs) when it cannot be read.
    [[nodiscard]] bool LoadScript(const std::filesystem::path& path);
    InputScript* script() const { return script_.get(); }

    // Positions are measured on the game's screen: touches and the mouse over a bar beside it lie
    // outside 0..width, 0..height.
    void SetScreenArea(const ScreenArea& area);
    void SetScreenSize(int width, int height) { SetScreenArea(ScreenArea::Filling(width, height)); }
    const ScreenArea& screenArea() const { return area_; }
    int controllerCount() const;

    void BeginFrame() override;

    // State of this frame (the Input facade reads these).
    std::span<const Touch> touches() const { return {touches_.data(), static_cast<size_t>(touchCount_)}; }
    Vector2 mousePosition() const { return mousePosition_; }
    bool GetMouseButton(int b) const { return ValidMouse(b) && (mouseHeld_ >> b & 1u); }
    bool GetMouseButtonDown(int b) const { return ValidMouse(b) && (mouseDown_ >> b & 1u); }
    bool GetMouseButtonUp(int b) const { return ValidMouse(b) && (mouseUp_ >> b & 1u); }
    bool GetKey(KeyCode k) const { return ValidKey(k) && keyHeld_[static_cast<size_t>(k)]; }
    bool GetKeyDown(KeyCode k) const { return ValidKey(k) && keyDown_[static_cast<size_t>(k)]; }
    bool GetKeyUp(KeyCode k) const { return ValidKey(k) && keyUp_[static_cast<size_t>(k)]; }
    bool anyKey() const { return keyHeld_.any() || mouseHeld_ != 0 || buttonHeld_ != 0; }
    bool anyKeyDown() const { return keyDown_.any() || mouseDown_ != 0 || buttonDown_ != 0; }
    bool GetButton(ControllerButton b) const { return buttonHeld_ >> static_cast<int>(b) & 1u; }
    bool GetButtonDown(ControllerButton b) const { return buttonDown_ >> static_cast<int>(b) & 1u; }
    bool GetButtonUp(ControllerButton b) const { return buttonUp_ >> static_cast<int>(b) & 1u; }
    bool backPressed() const;
    // "TriggerLeft" and "TriggerRight" read a pad's analogue triggers, 0..1.
    // "Horizontal" or "Vertical", -1..1: arrow keys, WASD and the d-pad (eased in and out, like a
    // keyboard axis should be) plus the left stick past its dead zone. Unknown names log once and read 0.
    float GetAxis(std::string_view axis) const;
    // The same without easing: keys read -1, 0 or 1 at once.
    float GetAxisRaw(std::string_view axis) const;
    // In g, as a phone reports it (lying flat: z = -1): from the device's accelerometer or a game
    // controller's motion sensor, whichever reported last.
    Vector3 acceleration() const { return acceleration_; }
    // True when something real (or simulated) supplies acceleration().
    bool accelerometerPresent() const { return sensor_ || padSensors_ > 0 || accelerometerSimulated_; }

    float stickDeadZone = 0.2f;    // fraction of the stick's travel ignored around the centre
    float axisSensitivity = 3.f;   // units per second a key axis moves towards its target
    float axisGravity = 3.f;       // units per second it falls back to 0 once released
    float multiTapTime = 0.35f;    // seconds between taps that still count as one multi-tap
    float multiTapDistance = 40.f; // pixels

private:
    enum class EventType : std::uint8_t {
        Touch,
        MouseButton,
        MouseMove,
        Key,
        Button,
        StickAxis,
        ControllerRemoved,
        ReleaseAll
    };
    struct Event {
        EventType type;
        TouchPhase phase = TouchPhase::Began;
        bool down = false;
        int code = 0;       // finger id, key, mouse button or controller button
        int controller = 0; // controller instance for Button, StickAxis, ControllerRemoved
        Vector2 position{0};
        float value = 0;      // stick axis, -1..1
        bool inPlace = false; // touch up or mouse button where the pointer already is
    };
    struct TouchInfo {
        bool pendingEnd = false; // lifted on the frame it began: ends next frame so Began is seen
        TouchPhase endPhase = TouchPhase::Ended;
        double began = 0;
        double lastChange = 0;
    };
    struct Controller {
        int instance = -1;
        SDL_GameController* handle = nullptr; // null for injected or not yet opened pads
        bool accelerometer = false;           // its motion sensor is switched on
        std::uint32_t buttons = 0;
        float axes[6] = {};
    };
    struct FingerMap {
        std::int64_t sdlFinger = 0;
        int id = 0;
        bool lifted = false;
    };
    enum Axis { Horizontal, Vertical, TriggerLeft, TriggerRight, AxisCount };

    static bool ValidMouse(int b) { return b >= 0 && b < kMouseButtons; }
    static bool ValidKey(KeyCode k) { return static_cast<int>(k) > 0 && static_cast<int>(k) < kKeyCodeCount; }
    int AxisIndex(std::string_view axis) const;
    float DigitalAxis(int axis) const;
    float StickAxis(int axis) const;
    Vector2 SurfaceToScreen(float sx, float sy) const;
    Vector2 FingerToPixels(float nx, float ny) const;
    Vector2 MouseToPixels(int x, int y) const;
    int FingerIdFor(std::int64_t sdlFinger, bool create);
    Controller* FindController(int instance, bool create);
    void RemoveController(int instance);
    void Queue(const Event& e) { queue_.push_back(e); }
    // Applies one event; false when it must wait for the next frame (a finger that ends this frame).
    bool Apply(const Event& e);
    bool ApplyTouch(const Event& e);
    // A touch waits behind earlier waiting events of the same finger, so their order holds.
    void RouteTouch(const Event& touch);
    void ApplyButton(Controller& c, int button, bool down);
    void RecountButtons();
    void EndTouch(int index, TouchPhase phase, double now);
    int FindTouch(int id) const;
    void ReleaseAll();
    void UpdateAxes(float dt);

    static inline InputSystem* current_ = nullptr;
    InputSystemOptions options_;
    ScreenArea area_;
    bool ownsControllerInit_ = false;
    bool ownsSensorInit_ = false;
    void OpenAccelerometer();
    SDL_Sensor* sensor_ = nullptr; // the device's own accelerometer
    int padSensors_ = 0;           // open controllers with an accelerometer switched on
    bool accelerometerSimulated_ = false;
    std::vector<Event> queue_;
    std::vector<Event> applying_;
    std::vector<Event> deferred_;
    std::array<Touch, kMaxTouches> touches_{};
    std::array<TouchInfo, kMaxTouches> touchInfo_{};
    int touchCount_ = 0;
    std::array<FingerMap, kMaxTouches> fingers_{};
    std::size_t fingerCount_ = 0;
    std::array<Controller, kMaxControllers> controllers_{};
    std::bitset<kKeyCodeCount> keyHeld_, keyDown_, keyUp_;
    std::uint32_t mouseHeld_ = 0, mouseDown_ = 0, mouseUp_ = 0;
    std::uint32_t buttonHeld_ = 0, buttonDown_ = 0, buttonUp_ = 0;
    Vector2 mousePosition_{0};
    Vector3 acceleration_{0};
    float smoothedDigital_[AxisCount] = {};
    float axisOverride_[AxisCount] = {};
    bool axisOverridden_[AxisCount] = {};
    mutable std::vector<std::string> unknownAxes_;
    // Where and when the last tap ended, for tapCount.
    Vector2 lastTapPosition_{0};
    double lastTapTime_ = -1e9;
    int lastTapCount_ = 0;
    std::unique_ptr<InputScript> script_;
};

} // namespace engine
