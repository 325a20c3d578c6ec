/*
 * Checks how finger and mouse events become the list of touches that a game reads each frame.
 * Events are queued by HandleEvent or the Inject calls and take effect at the next Frame(), where
 * each listed touch shows exactly one phase; a phase that does not fit waits for a later frame.
 * Positions are in pixels with the origin at the bottom left, while SDL counts y from the top, so
 * many expected values are flipped. The later tests cover bars around the screen, the mouse as a
 * touch, tap counting, loss of focus and reading without an input system.
 */
#include "engine/input/Input.h"
#include "InputTestSupport.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace engine;

namespace {

// Phases() turns the whole list into text, so one comparison checks the number of touches, their
// order, their ids and their phases together.
class TouchInput : public ::testing::Test, public InputFixture {
protected:
    // "id:Phase" for every touch this frame, in order.
    std::vector<std::string> Phases() {
        std::vector<std::string> out;
        for (const Touch& t : Input::touches())
            out.push_back(std::to_string(t.fingerId) + ":" + TouchPhaseName(t.phase));
        return out;
    }
    using P = std::vector<std::string>;
};

TEST_F(TouchInput, OneFingerGoesBeganStationaryMovedEndedThenGone) {
    input.InjectTouch(1, TouchPhase::Began, {100, 200});
    EXPECT_EQ(Input::touchCount(), 0) << "events wait for the next frame";
    Frame();
    ASSERT_EQ(Phases(), P{"1:Began"});
    Touch t = Input::GetTouch(0);
    EXPECT_EQ(t.position, Vector2(100, 200));
    EXPECT_EQ(t.deltaPosition, Vector2(0));
    EXPECT_EQ(t.tapCount, 1);
    EXPECT_FLOAT_EQ(t.deltaTime, 0.f);

    Frame();
    EXPECT_EQ(Phases(), P{"1:Stationary"});

    // From (100, 200) the touch goes through (110, 190) to (130, 195). The delta is measured from
    // the last frame's position, not from the last event: (30, -5).
    input.InjectTouch(1, TouchPhase::Moved, {110, 190});
    input.InjectTouch(1, TouchPhase::Moved, {130, 195});
    Frame();
    EXPECT_EQ(Phases(), P{"1:Moved"});
    EXPECT_EQ(Input::GetTouch(0).position, Vector2(130, 195));
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, Vector2(30, -5)) << "moves of one frame add up";
    // Two frames have passed since Began. The Stationary frame between them does not restart the
    // clock, which is why this is 2/60 and not 1/60.
    EXPECT_NEAR(Input::GetTouch(0).deltaTime, 2.f / 60.f, 1e-5f) << "since the touch last changed";

    Frame();
    EXPECT_EQ(Phases(), P{"1:Stationary"});
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, Vector2(0));

    input.InjectTouch(1, TouchPhase::Moved, {130, 195}); // no real movement
    Frame();
    EXPECT_EQ(Phases(), P{"1:Stationary"});

    input.InjectTouchUp(1);
    Frame();
    EXPECT_EQ(Phases(), P{"1:Ended"});
    EXPECT_EQ(Input::GetTouch(0).position, Vector2(130, 195)) << "lifted where it was";
    Frame();
    EXPECT_EQ(Input::touchCount(), 0);
}

// The position jumps to the latest one at once, so Began already reports (30, 10), but Ended is
// held back a frame. The move gets no frame of its own; it is folded into Began.
TEST_F(TouchInput, EveryPhaseIsSeenEvenWhenDownAndUpArriveBetweenTwoFrames) {
    input.InjectTouch(4, TouchPhase::Began, {10, 10});
    input.InjectTouch(4, TouchPhase::Moved, {20, 10});
    input.InjectTouch(4, TouchPhase::Ended, {30, 10});
    Frame();
    EXPECT_EQ(Phases(), P{"4:Began"});
    EXPECT_EQ(Input::GetTouch(0).position, Vector2(30, 10));
    Frame();
    EXPECT_EQ(Phases(), P{"4:Ended"});
    Frame();
    EXPECT_EQ(Phases(), P{});
}

// One finger can show only one phase per frame, so the new press waits behind Ended. The move
// after it has to wait as well, or it would reach the touch that is ending instead of the new one.
TEST_F(TouchInput, AFingerPressedAgainWhileEndingBeginsOnTheNextFrame) {
    input.InjectTouch(2, TouchPhase::Began, {10, 10});
    Frame();
    input.InjectTouchUp(2);
    input.InjectTouch(2, TouchPhase::Began, {50, 50});
    input.InjectTouch(2, TouchPhase::Moved, {60, 50});
    Frame();
    EXPECT_EQ(Phases(), P{"2:Ended"});
    Frame();
    EXPECT_EQ(Phases(), P{"2:Began"});
    EXPECT_EQ(Input::GetTouch(0).position, Vector2(60, 50)) << "the held-back move follows its down";
    Frame();
    EXPECT_EQ(Phases(), P{"2:Stationary"});
}

TEST_F(TouchInput, TwoFingersKeepTheirOwnPhases) {
    input.InjectTouch(1, TouchPhase::Began, {100, 100});
    Frame();
    input.InjectTouch(2, TouchPhase::Began, {500, 300});
    input.InjectTouch(1, TouchPhase::Moved, {120, 100});
    Frame();
    // Touches are listed in the order they began, not in the order of their events: finger 2's
    // press was injected before finger 1's move. The extra parentheses are needed because the
    // macro would otherwise split its arguments at the comma inside the braces.
    EXPECT_EQ(Phases(), (P{"1:Moved", "2:Began"}));
    input.InjectTouch(1, TouchPhase::Canceled, {120, 100});
    Frame();
    EXPECT_EQ(Phases(), (P{"1:Canceled", "2:Stationary"}));
    Frame();
    EXPECT_EQ(Phases(), (P{"2:Stationary"}));
    // Once finger 1 is gone, finger 2 moves up to index 0. An index is therefore good for one
    // frame only, and a finger is followed by its fingerId.
    EXPECT_EQ(Input::GetTouch(0).position, Vector2(500, 300));
}

TEST_F(TouchInput, SdlFingersBecomePixelTouchesWithSmallIds) {
    input.HandleEvent(FingerEvent(SDL_FINGERDOWN, 9001, 0.5f, 0.25f));
    input.HandleEvent(FingerEvent(SDL_FINGERDOWN, 77, 0.f, 1.f));
    Frame();
    ASSERT_EQ(Phases(), (P{"1:Began", "2:Began"})) << "0 is the mouse's; fingers count from 1";
    // On the 1280x720 screen, 0.5 * 1280 = 640 and (1 - 0.25) * 720 = 540.
    EXPECT_EQ(Input::GetTouch(0).position, Vector2(640, 540)) << "y flipped: origin bottom-left";
    EXPECT_EQ(Input::GetTouch(1).position, Vector2(0, 0));

    input.HandleEvent(FingerEvent(SDL_FINGERMOTION, 77, 0.25f, 1.f));
    input.HandleEvent(FingerEvent(SDL_FINGERUP, 9001, 0.5f, 0.25f));
    input.HandleEvent(FingerEvent(SDL_FINGERDOWN, 5, 0.1f, 0.1f));
    Frame();
    EXPECT_EQ(Phases(), (P{"1:Ended", "2:Moved", "3:Began"})) << "an ending finger's id is not reused yet";
    EXPECT_EQ(Input::GetTouch(1).deltaPosition, Vector2(320, 0));
    // This frame drops the ended touch from the list, which frees id 1 for the next finger. That
    // finger still goes to the end of the list, since order follows the time of the press and not
    // the id.
    Frame();
    input.HandleEvent(FingerEvent(SDL_FINGERDOWN, 6, 0.1f, 0.1f));
    Frame();
    EXPECT_EQ(Phases(), (P{"2:Stationary", "3:Stationary", "1:Began"})) << "a lifted finger's id comes back";

    input.SetScreenSize(800, 600);
    input.HandleEvent(FingerEvent(SDL_FINGERMOTION, 6, 0.5f, 0.5f));
    Frame();
    EXPECT_EQ(Input::GetTouch(2).position, Vector2(400, 300));
}

TEST_F(TouchInput, WindowResizeRescalesFingers) {
    SDL_Event resize{};
    resize.type = SDL_WINDOWEVENT;
    resize.window.event = SDL_WINDOWEVENT_SIZE_CHANGED;
    resize.window.data1 = 1920;
    resize.window.data2 = 1080;
    EXPECT_TRUE(input.HandleEvent(resize));
    // The window's top right corner, which is (1920, 1080) after the flip. With the size from
    // before the resize it would be (1280, 720).
    input.HandleEvent(FingerEvent(SDL_FINGERDOWN, 1, 1.f, 0.f));
    Frame();
    EXPECT_EQ(Input::GetTouch(0).position, Vector2(1920, 1080));
}

TEST_F(TouchInput, FingersAndTheMouseLandOnTheGameScreenBetweenItsBars) {
    // A 1600x720 window showing a 1280x720 screen between bars of 160 pixels, its surface drawn at
    // twice the window's units, as on a high-density display.
    input.SetScreenArea({1600, 720, 3200, 1440, 320, 0, 2560, 1440});
    // Fingers scale with the surface, then lose the bar: 0.5 * 3200 - 320 = 1280, and 0 * 3200 -
    // 320 = -320, which is not clamped. The mouse comes in window units and is doubled first: 160
    // * 2 - 320 = 0.
    input.HandleEvent(FingerEvent(SDL_FINGERDOWN, 1, 0.5f, 0.5f));
    input.HandleEvent(FingerEvent(SDL_FINGERDOWN, 2, 0.f, 1.f));
    input.HandleEvent(MouseMotionEvent(160, 720));
    Frame();
    EXPECT_EQ(Input::GetTouch(0).position, Vector2(1280, 720)) << "the window's middle is the screen's";
    EXPECT_EQ(Input::GetTouch(1).position, Vector2(-320, 0)) << "over the left bar: left of the screen";
    EXPECT_EQ(Input::mousePosition(), Vector3(0, 0, 0)) << "the bar's edge is the screen's corner";
    // Setting a plain size also drops the bars and the scale, so the mouse's y is just 600 - 100 =
    // 500.
    input.SetScreenSize(800, 600);
    input.HandleEvent(MouseMotionEvent(100, 100));
    Frame();
    EXPECT_EQ(Input::mousePosition(), Vector3(100, 500, 0)) << "a filling screen maps one to one";
}

TEST_F(TouchInput, MouseIsTouchZero) {
    input.HandleEvent(MouseMotionEvent(300, 700));
    Frame();
    EXPECT_EQ(Input::touchCount(), 0) << "a hovering mouse is no touch";
    EXPECT_EQ(Input::mousePosition(), Vector3(300, 20, 0));

    input.HandleEvent(MouseButtonEvent(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 300, 700));
    Frame();
    EXPECT_EQ(Phases(), P{"0:Began"});
    EXPECT_EQ(Input::GetTouch(0).position, Vector2(300, 20));
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_TRUE(Input::GetMouseButton(0));

    input.HandleEvent(MouseMotionEvent(310, 690));
    Frame();
    EXPECT_EQ(Phases(), P{"0:Moved"});
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, Vector2(10, 10));
    EXPECT_FALSE(Input::GetMouseButtonDown(0));

    // The right press and the left release share a frame. The touch must end even though a mouse
    // button is still down, and SDL's right button reads as index 1.
    input.HandleEvent(MouseButtonEvent(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 310, 690));
    input.HandleEvent(MouseButtonEvent(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 310, 690));
    Frame();
    EXPECT_EQ(Phases(), P{"0:Ended"}) << "only the left button touches";
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    EXPECT_TRUE(Input::GetMouseButtonDown(1));
    Frame();
    EXPECT_EQ(Input::touchCount(), 0);
    EXPECT_TRUE(Input::GetMouseButton(1));
    // An index with no button behind it reads as not held.
    EXPECT_FALSE(Input::GetMouseButton(7));
}

// SDL can send a finger a second time as a mouse event, marked SDL_TOUCH_MOUSEID. HandleEvent
// still returns true for it but changes nothing; otherwise one finger would show up both as touch
// 1 and as touch 0.
TEST_F(TouchInput, MouseEventsMadeUpFromTouchesAreIgnored) {
    input.HandleEvent(FingerEvent(SDL_FINGERDOWN, 40, 0.5f, 0.5f));
    EXPECT_TRUE(input.HandleEvent(MouseMotionEvent(640, 360, SDL_TOUCH_MOUSEID)));
    EXPECT_TRUE(input.HandleEvent(MouseButtonEvent(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 640, 360, SDL_TOUCH_MOUSEID)));
    Frame();
    EXPECT_EQ(Phases(), P{"1:Began"}) << "one finger, one touch";
    EXPECT_FALSE(Input::GetMouseButton(0));
    EXPECT_EQ(Input::mousePosition(), Vector3(0));

    // And the other way round: touches SDL makes up from the mouse.
    input.HandleEvent(MouseButtonEvent(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 10, 10));
    // Were this event not dropped, the same click would add a finger touch beside touch 0.
    input.HandleEvent(FingerEvent(SDL_FINGERDOWN, 0, 0.01f, 0.01f, SDL_MOUSE_TOUCHID));
    Frame();
    EXPECT_EQ(Phases(), (P{"1:Stationary", "0:Began"}));
}

// A tap adds to the count only if it is both soon enough and near enough. Five frames and 2 pixels
// pass; 40 frames fail on time alone, and 200 pixels fail on distance alone.
TEST_F(TouchInput, QuickSecondTapAtTheSamePlaceCountsTwo) {
    struct Case {
        const char* what;
        int gapFrames;
        Vector2 second;
        int tapCount;
    };
    const Case cases[] = {
        {"quick, same place", 5, {102, 100}, 2},
        {"slow", 40, {100, 100}, 1},
        {"far away", 5, {300, 100}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (int i = 0; i < 30; ++i) Frame(); // the chain of the previous case lapses
        input.InjectTouch(1, TouchPhase::Began, {100, 100});
        Frame();
        input.InjectTouchUp(1);
        Frame();
        for (int i = 0; i < c.gapFrames; ++i) Frame();
        input.InjectTouch(1, TouchPhase::Began, c.second);
        Frame();
        EXPECT_EQ(Input::GetTouch(0).tapCount, c.tapCount);
        input.InjectTouchUp(1);
        Frame();
    }
}

TEST_F(TouchInput, LosingFocusCancelsTouchesAndReleasesEverything) {
    input.InjectTouch(1, TouchPhase::Began, {1, 1});
    input.InjectKey(KeyCode::W, true);
    input.InjectMouseButton(1, true, {5, 5});
    Frame();
    // The second frame takes the key, the button and the touch past their first frame, so the
    // releases below can only come from the loss of focus. The touch ends as Canceled, not Ended,
    // so a game can tell it from a lifted finger.
    Frame();
    SDL_Event focus{};
    focus.type = SDL_WINDOWEVENT;
    focus.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    input.HandleEvent(focus);
    Frame();
    EXPECT_EQ(Phases(), P{"1:Canceled"});
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::W));
    EXPECT_FALSE(Input::GetKey(KeyCode::W));
    EXPECT_TRUE(Input::GetMouseButtonUp(1));
}

// With no touches even index 0 is out of range. Each bad call logs one error and returns a touch
// whose fingerId is -1, an id no real touch has, since the mouse is 0 and fingers start at 1.
TEST_F(TouchInput, GetTouchOutOfRangeLogsAndReturnsNoFinger) {
    LogCapture log;
    EXPECT_EQ(Input::GetTouch(0).fingerId, -1);
    EXPECT_EQ(Input::GetTouch(-1).fingerId, -1);
    EXPECT_EQ(log.Errors(), 2);
}

// Only an Engine is made here, without the fixture that provides the input object. The static
// getters must still answer with idle values.
TEST(TouchInputWithoutSystem, ReadsAsIdle) {
    Engine engine;
    engine.Frame(1.f / 60.f);
    EXPECT_EQ(Input::touchCount(), 0);
    EXPECT_TRUE(Input::touches().empty());
    EXPECT_FALSE(Input::GetKey(KeyCode::Space));
    EXPECT_FLOAT_EQ(Input::GetAxis("Horizontal"), 0.f);
}

} // namespace
