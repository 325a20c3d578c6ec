/*
 * Checks how raw input events turn into the key, button and axis state that game code polls.
 * Events go in through HandleEvent or the Inject calls, a frame is run, and the static Input
 * getters are read, so most checks need a Frame() between cause and effect; axis overrides and
 * acceleration are read back without one. The first tests cover press and release edges for keys
 * and controller pads, then name lookup, and the last group covers axes built from keys, d-pad,
 * stick and overrides. Within a test, state carries over from frame to frame, so table-driven
 * loops must undo or overwrite what each case set.
 */
#include "engine/input/Input.h"
#include "InputTestSupport.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace engine;

namespace {

class KeyInput : public ::testing::Test, public InputFixture {};

TEST_F(KeyInput, DownAndUpLastExactlyTheirFrame) {
    input.HandleEvent(KeyEvent(SDL_KEYDOWN, SDL_SCANCODE_SPACE));
    Frame();
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Space));
    EXPECT_TRUE(Input::GetKey(KeyCode::Space));
    EXPECT_TRUE(Input::anyKeyDown());
    input.HandleEvent(KeyEvent(SDL_KEYDOWN, SDL_SCANCODE_SPACE, true)); // auto-repeat
    Frame();
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::Space)) << "held, and repeats are not presses";
    EXPECT_TRUE(Input::GetKey(KeyCode::Space));
    EXPECT_TRUE(Input::anyKey());
    EXPECT_FALSE(Input::anyKeyDown());
    input.HandleEvent(KeyEvent(SDL_KEYUP, SDL_SCANCODE_SPACE));
    Frame();
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::Space));
    EXPECT_FALSE(Input::GetKey(KeyCode::Space));
    Frame();
    EXPECT_FALSE(Input::GetKeyUp(KeyCode::Space));
    EXPECT_FALSE(Input::anyKey());
}

// Each callback adds the bool to its counter, so a total of 1 after six frames means the edge was
// visible to that callback and gone by the next frame. The fixed count also relies on exactly one
// FixedUpdate running while the edge is up: none would give 0, two would give 2.
TEST_F(KeyInput, EdgesHoldThroughTheWholeFrame) {
    struct Probe : Component {
        int fixedDowns = 0, updateDowns = 0, lateDowns = 0;
        void FixedUpdate() override { fixedDowns += Input::GetKeyDown(KeyCode::Return); }
        void Update() override { updateDowns += Input::GetKeyDown(KeyCode::Return); }
        void LateUpdate() override { lateDowns += Input::GetKeyDown(KeyCode::Return); }
    };
    auto* probe = GameObject::Create("probe")->AddComponent<Probe>();
    input.InjectKey(KeyCode::Return, true);
    engine.Frame(0.02f);
    for (int i = 0; i < 5; ++i) engine.Frame(0.02f);
    EXPECT_EQ(probe->updateDowns, 1);
    EXPECT_EQ(probe->lateDowns, 1);
    EXPECT_EQ(probe->fixedDowns, 1);
}

// Both edges show in the same frame although the key is no longer held. Comparing only the held
// state of two frames would lose such a tap, because it is up in both.
TEST_F(KeyInput, PressAndReleaseBetweenFramesShowsBothEdges) {
    input.InjectKey(KeyCode::A, true);
    input.InjectKey(KeyCode::A, false);
    Frame();
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::A));
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::A));
    EXPECT_FALSE(Input::GetKey(KeyCode::A));
}

TEST_F(KeyInput, BackIsEscapeAndroidBackOrAControllersBOrBack) {
    struct Case {
        const char* what;
        SDL_Event down;
        bool back;
    };
    const Case cases[] = {
        {"Escape", KeyEvent(SDL_KEYDOWN, SDL_SCANCODE_ESCAPE), true},
        {"Android back", KeyEvent(SDL_KEYDOWN, SDL_SCANCODE_AC_BACK), true},
        {"pad B", PadButtonEvent(SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLER_BUTTON_B), true},
        {"pad Back", PadButtonEvent(SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLER_BUTTON_BACK), true},
        {"pad A", PadButtonEvent(SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLER_BUTTON_A), false},
        {"Backspace", KeyEvent(SDL_KEYDOWN, SDL_SCANCODE_BACKSPACE), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // HandleEvent reports the event as taken even for inputs that do not mean back, so its
        // result says nothing about backPressed.
        EXPECT_TRUE(input.HandleEvent(c.down));
        Frame();
        EXPECT_EQ(Input::backPressed(), c.back);
        Frame();
        EXPECT_FALSE(Input::backPressed()) << "only on the frame it went down";
        // The release is the press event with only its type changed, which keeps the same key or
        // the same pad and button. Any type other than SDL_KEYDOWN is taken for a controller
        // button, so a case of another kind would need its own release here.
        SDL_Event up = c.down;
        up.type = up.type == SDL_KEYDOWN ? SDL_KEYUP : SDL_CONTROLLERBUTTONUP;
        input.HandleEvent(up);
        Frame();
    }
    // This reads the frame run at the end of the loop, so it depends on Backspace being the last
    // case. A case added after it would use up the one frame in which its release shows.
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::Backspace));
}

// A button's state is joined over all pads: it goes down with the first pad that presses it and
// comes up only when the last one lets go. The last argument of the event is the pad's id.
TEST_F(KeyInput, ControllerButtonsDownHeldUpAcrossPads) {
    input.HandleEvent(PadButtonEvent(SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLER_BUTTON_START, 3));
    Frame();
    EXPECT_TRUE(Input::GetButtonDown(ControllerButton::Start));
    EXPECT_TRUE(Input::GetButton(ControllerButton::Start));
    input.HandleEvent(PadButtonEvent(SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLER_BUTTON_START, 4));
    Frame();
    EXPECT_FALSE(Input::GetButtonDown(ControllerButton::Start)) << "a second pad pressing it adds no edge";
    input.HandleEvent(PadButtonEvent(SDL_CONTROLLERBUTTONUP, SDL_CONTROLLER_BUTTON_START, 3));
    Frame();
    EXPECT_TRUE(Input::GetButton(ControllerButton::Start)) << "pad 4 still holds it";
    EXPECT_FALSE(Input::GetButtonUp(ControllerButton::Start));

    SDL_Event removed{};
    removed.type = SDL_CONTROLLERDEVICEREMOVED;
    // Pad 4 is the one still holding Start, so the removal has to produce the release edge that no
    // button-up event will bring.
    removed.cdevice.which = 4;
    input.HandleEvent(removed);
    Frame();
    EXPECT_TRUE(Input::GetButtonUp(ControllerButton::Start)) << "unplugging lets go of its buttons";
    EXPECT_FALSE(Input::GetButton(ControllerButton::Start));

    input.InjectControllerButton(ControllerButton::DPadUp, true);
    Frame();
    EXPECT_TRUE(Input::GetButtonDown(ControllerButton::DPadUp));
}

// Names map to codes and back without any input state, so no fixture is needed. Lookup ignores
// case but wants the whole name: "escape" is found, while "Esc" and the empty string are refused.
TEST(KeyCodeNames, RoundTripAndCaseInsensitive) {
    struct Case {
        const char* name;
        KeyCode key;
        SDL_Scancode sdl;
    };
    const Case cases[] = {
        {"Escape", KeyCode::Escape, SDL_SCANCODE_ESCAPE},
        {"A", KeyCode::A, SDL_SCANCODE_A},
        {"X", KeyCode::X, SDL_SCANCODE_X},
        {"Alpha1", KeyCode::Alpha1, SDL_SCANCODE_1},
        {"LeftArrow", KeyCode::LeftArrow, SDL_SCANCODE_LEFT},
        {"Space", KeyCode::Space, SDL_SCANCODE_SPACE},
        {"Return", KeyCode::Return, SDL_SCANCODE_RETURN},
        {"F12", KeyCode::F12, SDL_SCANCODE_F12},
        {"RightShift", KeyCode::RightShift, SDL_SCANCODE_RSHIFT},
    };
    for (const Case& c : cases) {
        KeyCode k = KeyCode::None;
        ASSERT_TRUE(KeyCodeFromName(c.name, k)) << c.name;
        EXPECT_EQ(k, c.key);
        // KeyCode values are numerically equal to SDL scancodes, so renumbering the enum would
        // fail here even if the names still matched.
        EXPECT_EQ(static_cast<int>(k), static_cast<int>(c.sdl));
        EXPECT_STREQ(KeyCodeName(k), c.name);
    }
    KeyCode k = KeyCode::None;
    EXPECT_TRUE(KeyCodeFromName("escape", k));
    EXPECT_EQ(k, KeyCode::Escape);
    EXPECT_FALSE(KeyCodeFromName("Esc", k));
    EXPECT_FALSE(KeyCodeFromName("", k));

    ControllerButton b = ControllerButton::A;
    EXPECT_TRUE(ControllerButtonFromName("dpadleft", b));
    EXPECT_EQ(b, ControllerButton::DPadLeft);
    EXPECT_STREQ(ControllerButtonName(ControllerButton::Back), "Back");
    EXPECT_FALSE(ControllerButtonFromName("Select", b));
}

class InputAxis : public ::testing::Test, public InputFixture {};

// Raw axes reach their full value in the first frame. Opposite directions sum to 0, as with
// LeftArrow and D, but two keys for the same direction count once, so UpArrow with W gives 1 and
// not 2.
TEST_F(InputAxis, RawAxesFromArrowsWasdAndDPad) {
    struct Case {
        const char* what;
        std::vector<KeyCode> keys;
        std::vector<ControllerButton> buttons;
        float h, v;
    };
    const std::vector<Case> cases = {
        {"nothing", {}, {}, 0, 0},
        {"right arrow", {KeyCode::RightArrow}, {}, 1, 0},
        {"A", {KeyCode::A}, {}, -1, 0},
        {"W and D", {KeyCode::W, KeyCode::D}, {}, 1, 1},
        {"S", {KeyCode::S}, {}, 0, -1},
        {"left and right cancel", {KeyCode::LeftArrow, KeyCode::D}, {}, 0, 0},
        {"arrow and its letter", {KeyCode::UpArrow, KeyCode::W}, {}, 0, 1},
        {"d-pad down-left", {}, {ControllerButton::DPadDown, ControllerButton::DPadLeft}, -1, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (KeyCode k : c.keys) input.InjectKey(k, true);
        for (ControllerButton b : c.buttons) input.InjectControllerButton(b, true);
        Frame();
        EXPECT_FLOAT_EQ(Input::GetAxisRaw("Horizontal"), c.h);
        EXPECT_FLOAT_EQ(Input::GetAxisRaw("Vertical"), c.v);
        // Everything is let go and a frame is run, so the next case starts with nothing held.
        for (KeyCode k : c.keys) input.InjectKey(k, false);
        for (ControllerButton b : c.buttons) input.InjectControllerButton(b, false);
        Frame();
    }
}

TEST_F(InputAxis, KeyAxisEasesInSnapsOnReversalAndFallsBack) {
    input.InjectKey(KeyCode::RightArrow, true);
    Frame();
    EXPECT_NEAR(Input::GetAxis("Horizontal"), 0.05f, 1e-4f) << "3 units per second";
    // At 0.05 a frame, these nine frames and the one before make 10 * 0.05 = 0.5. The following
    // twenty would reach 1.5 and must stop at 1.
    for (int i = 0; i < 9; ++i) Frame();
    EXPECT_NEAR(Input::GetAxis("Horizontal"), 0.5f, 1e-4f);
    for (int i = 0; i < 20; ++i) Frame();
    EXPECT_FLOAT_EQ(Input::GetAxis("Horizontal"), 1.f);

    // Both changes land in one frame. Easing on from the old value would give 1 - 0.05 = 0.95; the
    // expected -0.05 shows that the value jumps to 0 first.
    input.InjectKey(KeyCode::RightArrow, false);
    input.InjectKey(KeyCode::LeftArrow, true);
    Frame();
    EXPECT_NEAR(Input::GetAxis("Horizontal"), -0.05f, 1e-4f) << "reversing starts from the centre";

    input.InjectKey(KeyCode::LeftArrow, false);
    // Only 0.05 has built up by now, so one frame is enough to get back to 0, and it must not
    // overshoot to the other side.
    Frame();
    EXPECT_FLOAT_EQ(Input::GetAxis("Horizontal"), 0.f);
}

TEST_F(InputAxis, LeftStickPastItsDeadZone) {
    struct Case {
        Sint16 x, y;
        float h, v;
    };
    const Case cases[] = {
        {0, 0, 0, 0},           {6000, 0, 0, 0},                           // inside the dead zone (0.18 < 0.2)
        {32767, 0, 1, 0},       {-32768, 0, -1, 0}, {16384, 0, 0.375f, 0}, // (0.5 - 0.2) / 0.8
        {0, -32768, 0, 1},                                                 // SDL's up is negative
        {0, 16384, 0, -0.375f},
    };
    // No reset is needed between cases, because each sends both stick axes and so overwrites the
    // last position. The tolerance matters: 16384 / 32767 is slightly more than 0.5. GetAxis gives
    // the full stick value after one frame, without the easing that keys get.
    for (const Case& c : cases) {
        input.HandleEvent(PadAxisEvent(SDL_CONTROLLER_AXIS_LEFTX, c.x));
        input.HandleEvent(PadAxisEvent(SDL_CONTROLLER_AXIS_LEFTY, c.y));
        Frame();
        EXPECT_NEAR(Input::GetAxis("Horizontal"), c.h, 1e-3f) << c.x << "," << c.y;
        EXPECT_NEAR(Input::GetAxisRaw("Vertical"), c.v, 1e-3f) << c.x << "," << c.y;
    }
}

TEST_F(InputAxis, OverrideHoldsLikeAStickAndUnknownAxesLogOnce) {
    // An override is readable at once, with no frame in between. Values are clamped to the range
    // -1 to 1, so -3 reads as -1, and clearing one brings the axis back to 0.
    input.SetAxisOverride("Horizontal", 0.5f);
    EXPECT_FLOAT_EQ(Input::GetAxis("Horizontal"), 0.5f);
    input.SetAxisOverride("Vertical", -3.f);
    EXPECT_FLOAT_EQ(Input::GetAxis("Vertical"), -1.f);
    input.ClearAxisOverride("Horizontal");
    EXPECT_FLOAT_EQ(Input::GetAxis("Horizontal"), 0.f);

    LogCapture log;
    // An axis name that is not known reads as 0 on both calls, but the message is logged only for
    // the first, so polling it each frame does not flood the log.
    EXPECT_FLOAT_EQ(Input::GetAxis("Fire1"), 0.f);
    EXPECT_FLOAT_EQ(Input::GetAxis("Fire1"), 0.f);
    EXPECT_EQ(log.Count("Input Axis Fire1 is not setup."), 1);
}

TEST_F(InputAxis, AccelerationIsZeroOnDesktopAndSettable) {
    EXPECT_EQ(Input::acceleration(), Vector3(0));
    Input::setAcceleration({0.1f, 0, -1});
    EXPECT_EQ(Input::acceleration(), Vector3(0.1f, 0, -1));
}

} // namespace
