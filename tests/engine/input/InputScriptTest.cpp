/*
 * Replays scripted input through the real input system and checks what game code sees on each
 * frame. A script is parsed first, handed to the input object and then played as the engine runs
 * frames, while a Recorder component notes every change it finds in Update. Lines are due either
 * at a frame number or at a time in seconds. The parsing tests check that a bad line is logged
 * with its number and skipped while the rest of the script stays usable.
 */
#include "engine/input/Input.h"
#include "engine/input/InputScript.h"
#include "InputTestSupport.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

using namespace engine;

namespace {

const char* kGoodScript = R"(# the opening of a demo run
frame 10 touch-down 1 640 360
frame 12 touch-move 1 650 360   # drag right
frame 20 touch-up 1
frame 30 key-down Escape
frame 31 key-up Escape

frame 40 accel 0.1 0 -1
frame 50 axis Horizontal 0.5
frame 55 axis Horizontal off
at 1.5 button-down A
at 1.5 button-up A
frame 60 mouse-down 0 100 200
frame 61 mouse-move 120 200
frame 62 mouse-up 0
frame 70 touch-down 2 1 1
frame 71 touch-cancel 2
)";

// What the game saw, frame by frame, written from an Update.
struct Recorder : Component {
    std::vector<std::string> seen;
    void Note(const std::string& s) { seen.push_back(std::to_string(Time::frameCount()) + " " + s); }
    void Update() override {
        // A finger that is down but not moving is left out, or it would add an entry on every
        // frame it is held.
        for (const Touch& t : Input::touches())
            if (t.phase != TouchPhase::Stationary)
                Note("touch " + std::to_string(t.fingerId) + " " + TouchPhaseName(t.phase) + " " +
                     std::to_string(static_cast<int>(t.position.x)) + "," +
                     std::to_string(static_cast<int>(t.position.y)));
        if (Input::GetKeyDown(KeyCode::Escape)) Note("escape down");
        if (Input::GetKeyUp(KeyCode::Escape)) Note("escape up");
        if (Input::backPressed()) Note("back");
        // Noted only on a change, as the script's value stays in force on later frames.
        if (Input::acceleration() != lastAccel) Note("accel " + std::to_string(Input::acceleration().z));
        lastAccel = Input::acceleration();
        float h = Input::GetAxis("Horizontal");
        if (h != lastH) Note("horizontal " + std::to_string(h));
        lastH = h;
        if (Input::GetButtonDown(ControllerButton::A)) Note("A down");
        if (Input::GetButtonUp(ControllerButton::A)) Note("A up");
        if (Input::GetMouseButtonDown(0)) Note("mouse down");
        if (Input::GetMouseButtonUp(0)) Note("mouse up");
    }
    // These match the input at rest; other starting values would make the first Update note a
    // change that no script line caused.
    Vector3 lastAccel{0};
    float lastH = 0;
};

class ScriptReplay : public ::testing::Test, public InputFixture {};

TEST_F(ScriptReplay, EventsLandOnTheFramesTheyName) {
    auto script = std::make_unique<InputScript>();
    // Parse returns the number of bad lines, so 0 means that each line was accepted.
    EXPECT_EQ(script->Parse(kGoodScript, "demo.txt"), 0);
    EXPECT_EQ(script->commandCount(), 15);
    // Ownership passes to the input object and the local pointer is empty afterwards, so the
    // script is reached through input.script() below.
    input.SetScript(std::move(script));
    auto* rec = GameObject::Create("recorder")->AddComponent<Recorder>();
    engine.RunFrames(80, 1.f / 60.f);
    // One command can show up in several ways: Escape also counts as back, and mouse button 0 also
    // acts as touch 0. A touch-up or touch-cancel without a position ends at the last known one,
    // here 650,360 for touch 1.
    const std::vector<std::string> expected = {
        "10 touch 1 Began 640,360",
        "12 touch 1 Moved 650,360",
        "20 touch 1 Ended 650,360",
        "30 escape down",
        "30 back",
        "31 escape up",
        "40 accel -1.000000",
        "50 horizontal 0.500000",
        "55 horizontal 0.000000",
        "60 touch 0 Began 100,200",
        "60 mouse down",
        "61 touch 0 Moved 120,200",
        "62 touch 0 Ended 120,200",
        "62 mouse up",
        "70 touch 2 Began 1,1",
        "71 touch 2 Canceled 1,1",
        "90 A down",
        "90 A up",
    };
    // 'at 1.5' needs 90 frames of 1/60 s, so it lands after the frame-numbered lines above.
    engine.RunFrames(20, 1.f / 60.f);
    EXPECT_EQ(rec->seen, expected);
    EXPECT_TRUE(input.script()->finished());
}

TEST_F(ScriptReplay, TimedLinesFollowUnscaledTimeNotFrames) {
    auto script = std::make_unique<InputScript>();
    script->Parse("at 0.5 key-down Space\nat 0.55 key-up Space\n");
    input.SetScript(std::move(script));
    // At this scale a frame adds only 0.005 s of scaled time, so a script following scaled time
    // would need 100 frames to reach 0.5 s and the loop of 40 would see no key at all.
    Time::setTimeScale(0.1f); // slow motion does not slow the script
    int downFrame = 0, upFrame = 0;
    for (int f = 1; f <= 40; ++f) {
        engine.Frame(0.05f);
        if (Input::GetKeyDown(KeyCode::Space)) downFrame = f;
        if (Input::GetKeyUp(KeyCode::Space)) upFrame = f;
    }
    // Ten frames of 0.05 s make 0.5 s, and the eleventh reaches 0.55 s.
    EXPECT_EQ(downFrame, 10);
    EXPECT_EQ(upFrame, 11);
}

TEST_F(ScriptReplay, RewindPlaysItAgain) {
    auto script = std::make_unique<InputScript>();
    script->Parse("frame 2 key-down Return\nframe 3 key-up Return\n");
    // Taken before the move. Moving a unique_ptr leaves the object where it is, so the reference
    // holds as long as the input object keeps this script.
    InputScript& s = *script;
    input.SetScript(std::move(script));
    int presses = 0;
    for (int i = 0; i < 5; ++i) {
        Frame();
        presses += Input::GetKeyDown(KeyCode::Return);
    }
    EXPECT_TRUE(s.finished());
    // Rewinding makes the lines pending again but does not turn back the frame count, so both are
    // already overdue.
    s.Rewind();
    EXPECT_FALSE(s.finished());
    Frame(); // frame 6 is past both lines: they fire at once, in order
    // The press must still be seen although the release lands in the same frame.
    presses += Input::GetKeyDown(KeyCode::Return);
    EXPECT_EQ(presses, 2);
}

TEST(ScriptParsing, BadLinesAreLoggedWithTheirNumberAndSkipped) {
    const char* text = "frame 1 key-down A\n"           // 1 good
                       "frame x key-down A\n"           // 2
                       "frame 5 key-down Esc\n"         // 3
                       "frame 5 jump\n"                 // 4
                       "later 5 key-down A\n"           // 5
                       "frame 6 touch-down 1 2\n"       // 6
                       "\n"                             // 7 blank
                       "frame 7 axis Throttle 1\n"      // 8
                       "frame 8 axis Vertical 2\n"      // 9
                       "frame 9 touch-move 1 nan 3\n"   // 10
                       "at -1 key-up A\n"               // 11
                       "frame 9 button-down Select\n"   // 12
                       "frame 9\n"                      // 13
                       "frame 9 mouse-down 9 1 1\n"     // 14
                       "frame 9 touch-up 1 5\n"         // 15
                       "frame 9 key-up A extra\n"       // 16
                       "  at 2.25   key-up A  # ok\r\n" // 17 good
                       "frame 10 accel 0 0 -1";         // 18 good, no final newline
    // Has to be alive before Parse runs, as the messages are checked after it.
    LogCapture log;
    InputScript script;
    EXPECT_EQ(script.Parse(text, "bad.txt"), 14);
    EXPECT_EQ(script.commandCount(), 3);
    EXPECT_EQ(script.badLineCount(), 14);
    // Only a telling part of each message is listed, so the rest of the wording can change without
    // breaking the test.
    const struct {
        int line;
        const char* why;
    } expected[] = {{2, "bad frame number"},
                    {3, "unknown key 'Esc'"},
                    {4, "unknown event 'jump'"},
                    {5, "'frame' or 'at'"},
                    {6, "takes 3 values"},
                    {8, "unknown axis 'Throttle'"},
                    {9, "-1 to 1"},
                    {10, "'nan' is not a number"},
                    {11, "bad time"},
                    {12, "unknown controller button 'Select'"},
                    {13, "expected"},
                    {14, "mouse buttons"},
                    {15, "touch-up takes ID [X Y]"},
                    {16, "takes 1 value,"}};
    for (auto& e : expected) {
        std::string prefix = "bad.txt:" + std::to_string(e.line) + ": ";
        bool found = false;
        for (auto& l : log.Lines())
            found = found || (l.text.rfind(prefix, 0) == 0 && l.text.find(e.why) != std::string::npos);
        EXPECT_TRUE(found) << prefix << e.why;
    }
    // Together with the search above, this shows that each bad line is reported exactly once.
    EXPECT_EQ(log.Errors(), 14);
}

TEST(ScriptParsing, LoadsARealFileAndReportsAMissingOne) {
    // The process id keeps test runs going on at the same time out of each other's directory.
    auto dir = std::filesystem::temp_directory_path() / ("tarnway-script-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    auto path = dir / "demo.txt";
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before it is loaded.
    std::ofstream(path) << kGoodScript << "frame 99 key-down Nope\n";

    LogCapture log;
    InputFixture fixture;
    // One bad line does not make the load fail: it is logged and the 15 good commands are kept.
    EXPECT_TRUE(fixture.input.LoadScript(path));
    ASSERT_NE(fixture.input.script(), nullptr);
    EXPECT_EQ(fixture.input.script()->commandCount(), 15);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "demo.txt:18: unknown key 'Nope'"));

    // A file that cannot be opened does fail. The script loaded before has to stay in place.
    EXPECT_FALSE(fixture.input.LoadScript(dir / "missing.txt"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "missing.txt"));
    EXPECT_NE(fixture.input.script(), nullptr) << "a failed load keeps the running script";
    std::filesystem::remove_all(dir);
}

} // namespace
