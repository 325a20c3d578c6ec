#pragma once
#include <cstddef>
// Scripted input for tests, demos and headless runs (--input-script). A script is a text file with one
// event per line, replayed by InputSystem at the start of the frame the line names:
//
//   # comment; blank lines are ignored, and so is anything after a '#'
//   frame 10 touch-down 1 640 360   on frame 10 (Time::frameCount(); the first frame is 1)
//   at 1.5 key-down Escape          on the first frame whose unscaled time has reached 1.5 s
//
// Events (positions in pixels, origin bottom-left, y up):
//   touch-down ID X Y | touch-move ID X Y | touch-up ID [X Y] | touch-cancel ID
//                                   ID is the fingerId the game sees (0 is also the mouse's)
//   mouse-down B X Y | mouse-move X Y | mouse-up B [X Y]      B: 0 left, 1 right, 2 middle
//   key-down KEY | key-up KEY       KEY is a KeyCode name: Escape, Space, A, Alpha1, LeftArrow, ...
//   button-down BUTTON | button-up BUTTON                     A B X Y Back Start DPadUp DPadLeft ...
//   axis NAME VALUE | axis NAME off holds Horizontal or Vertical at VALUE (-1..1), like a stick
//   accel X Y Z                     device tilt, in g
//
// Lines fire in file order among those due on the same frame. A line that cannot be read is logged with
// its line number and skipped; the rest of the script still plays.
#include "engine/core/Math.h"
#include "engine/input/ControllerButton.h"
#include "engine/input/KeyCode.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class InputSystem;

class InputScript {
public:
    // Scripts are text of a few thousand lines; a bigger file is refused.
    static constexpr std::size_t kFileLimit = 16u << 20;
    // Reads a script file; false (with an error line) when it is no regular file within the limit or
    // cannot be read.
    [[nodiscard]] bool Load(const std::filesystem::path& path);
    // Reads script text; `source` names it in log lines. Returns the number of lines skipped as bad.
    int Parse(std::string_view text, std::string_view source = "input script");

    // Feeds every line due by `frame` / `unscaledTime` that has not fired yet into `input`.
    void Feed(InputSystem& input, std::uint64_t frame, double unscaledTime);
    void Rewind();
    // Every line has fired.
    bool finished() const { return firstPending_ >= commands_.size(); }
    int commandCount() const { return static_cast<int>(commands_.size()); }
    int badLineCount() const { return badLines_; }

private:
    enum class Op {
        TouchDown,
        TouchMove,
        TouchUp,
        TouchCancel,
        MouseDown,
        MouseMove,
        MouseUp,
        KeyDown,
        KeyUp,
        ButtonDown,
        ButtonUp,
        Axis,
        AxisOff,
        Accel
    };
    struct Command {
        bool atTime = false; // `at S` rather than `frame N`
        std::uint64_t frame = 0;
        double seconds = 0;
        int line = 0;
        Op op = Op::KeyDown;
        int id = 0; // finger or mouse button
        bool hasPosition = false;
        Vector3 value{0}; // position (x, y), axis value (x) or acceleration
        KeyCode key = KeyCode::None;
        ControllerButton button = ControllerButton::A;
        std::string axis;
        bool fired = false;
    };
    [[nodiscard]] bool ParseLine(std::string_view line, Command& out, std::string& error) const;
    void Fire(InputSystem& input, const Command& c) const;

    std::vector<Command> commands_;
    size_t firstPending_ = 0;
    int badLines_ = 0;
};

} // namespace engine
