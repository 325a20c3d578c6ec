/*
 * Parses a text script into a list of commands and replays them into an InputSystem. Load reads a
 * file and hands its text to Parse, which appends one Command for each good line, so several
 * scripts can be added together. Feed, called once a frame, fires the commands that have come due,
 * and Fire turns each into an Inject or Set call. Each command's fired flag and firstPending_ hold
 * the progress, and Rewind clears both.
 */
#include "engine/input/InputScript.h"
#include "engine/core/FloatChars.h"

#include "engine/core/Log.h"
#include "engine/input/InputSystem.h"
#include "engine/input/Touch.h"
#include "engine/io/AtomicFile.h"

#include <charconv>
#include <cmath>

namespace engine {

namespace {

// Splits on spaces and tabs; at most `max` words.
int Words(std::string_view line, std::string_view* out, int max) {
    int n = 0;
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r')) ++i;
        // Only separators were left, so trailing blanks do not count as a word. A carriage return
        // is a separator too, which lets files with CRLF line ends parse alike.
        if (i >= line.size()) break;
        size_t j = i;
        while (j < line.size() && line[j] != ' ' && line[j] != '\t' && line[j] != '\r') ++j;
        // Returning max + 1 tells the caller there were too many without writing past the `max`
        // slots of `out`.
        if (n == max) return max + 1; // too many
        out[n++] = line.substr(i, j - i);
        i = j;
    }
    return n;
}

bool ToInt(std::string_view s, long long& out) {
    auto r = std::from_chars(s.data(), s.data() + s.size(), out);
    // The whole word must be used up: "12x" parses as 12 but stops before the x, so it is refused.
    return r.ec == std::errc() && r.ptr == s.data() + s.size();
}

bool ToFloat(std::string_view s, double& out) {
    auto r = engine::FromChars(s.data(), s.data() + s.size(), out);
    // The finite test keeps infinities and NaN out of times, positions and axis values.
    return r.ec == std::errc() && r.ptr == s.data() + s.size() && std::isfinite(out);
}

} // namespace

bool InputScript::Load(const std::filesystem::path& path) {
    // A regular file of bounded size only: a pipe or a device would hold the game before its first frame.
    AtomicFile::ReadResult file = AtomicFile::ReadFile(path, kFileLimit);
    if (!file.ok()) {
        Log::Error("input script: cannot read " + path.string() + (file.reason.empty() ? "" : ": " + file.reason));
        return false;
    }
    // Bad lines do not make the load fail; they are logged and added to badLineCount().
    Parse(file.text, path.string());
    return true;
}

int InputScript::Parse(std::string_view text, std::string_view source) {
    int bad = 0;
    int lineNumber = 0;
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(start, end - start);
        start = end + 1;
        ++lineNumber;
        // The comment is cut before words are counted, so its words cannot push a line over the
        // limit.
        if (size_t hash = line.find('#'); hash != std::string_view::npos) line = line.substr(0, hash);
        std::string_view probe[1];
        // One slot is enough to tell blank from not blank: a line of several words returns 2 here,
        // not 0.
        if (Words(line, probe, 1) == 0) {
            if (end == text.size()) break;
            continue;
        }
        Command c;
        c.line = lineNumber;
        std::string error;
        if (ParseLine(line, c, error)) {
            // Appending keeps file order, which is the order Feed fires commands due on the same
            // frame.
            commands_.push_back(std::move(c));
        } else {
            ++bad;
            Log::Error(std::string(source) + ":" + std::to_string(lineNumber) + ": " + error +
                       " (line skipped): " + std::string(line));
        }
        if (end == text.size()) break;
    }
    // The member adds up over repeated Parse calls, while the return value covers this call alone.
    badLines_ += bad;
    return bad;
}

// Fills `c` from one line, or sets `error` and returns false. On failure `c` may be half filled,
// so the caller has to discard it.
bool InputScript::ParseLine(std::string_view line, Command& c, std::string& error) const {
    std::string_view w[8];
    // Seven words are the timing pair, the event name and up to four arguments; the argument count
    // is then checked for each event.
    int n = Words(line, w, 7);
    if (n > 7) {
        error = "too many words";
        return false;
    }
    if (n < 3) {
        error = "expected 'frame N EVENT ...' or 'at SECONDS EVENT ...'";
        return false;
    }
    if (w[0] == "frame") {
        long long f = 0;
        if (!ToInt(w[1], f) || f < 0) {
            error = "bad frame number '" + std::string(w[1]) + "'";
            return false;
        }
        c.frame = static_cast<std::uint64_t>(f);
    } else if (w[0] == "at") {
        double s = 0;
        if (!ToFloat(w[1], s) || s < 0) {
            error = "bad time '" + std::string(w[1]) + "'";
            return false;
        }
        c.atTime = true;
        c.seconds = s;
    } else {
        error = "lines start with 'frame' or 'at', not '" + std::string(w[0]) + "'";
        return false;
    }

    const std::string_view op = w[2];
    const std::string_view* args = w + 3;
    const int argc = n - 3;
    // Reads `count` words from args[from] on, at most three since they land in a Vector3. The
    // caller must have checked the argument count first.
    auto numbers = [&](int from, int count, bool& ok) {
        Vector3 v(0);
        for (int i = 0; i < count; ++i) {
            double d = 0;
            if (!ToFloat(args[from + i], d)) {
                ok = false;
                error = "'" + std::string(args[from + i]) + "' is not a number";
                return v;
            }
            v[i] = static_cast<float>(d);
        }
        return v;
    };
    auto integer = [&](std::string_view s, int& out) {
        long long v = 0;
        // The upper bound keeps the cast to int below from overflowing.
        if (!ToInt(s, v) || v < 0 || v > 1000000) {
            error = "'" + std::string(s) + "' is not an id";
            return false;
        }
        out = static_cast<int>(v);
        return true;
    };
    // Accepts every count from lo to hi, though the message says "1 or 3". Events that refuse the
    // 2 in between test for it themselves.
    auto arity = [&](int lo, int hi) {
        if (argc >= lo && argc <= hi) return true;
        error = std::string(op) + " takes " + std::to_string(lo) + (lo == hi ? "" : " or " + std::to_string(hi)) +
                (hi == 1 ? " value" : " values") + ", got " + std::to_string(argc);
        return false;
    };
    auto fail = [&](std::string message) {
        error = std::move(message);
        return false;
    };
    bool ok = true;
    // Touch and mouse: ID [X Y].
    auto pointer = [&](Op o, int lo, int hi) {
        c.op = o;
        // The count check must come first, because args[0] exists only once it has passed.
        if (!arity(lo, hi) || !integer(args[0], c.id)) return false;
        if (argc == 3) {
            c.value = numbers(1, 2, ok);
            c.hasPosition = true;
        }
        return ok;
    };

    if (op == "touch-down") return pointer(Op::TouchDown, 3, 3);
    if (op == "touch-move") return pointer(Op::TouchMove, 3, 3);
    if (op == "touch-up") {
        // "frame 5 touch-up 1 640" has two arguments, inside the range 1 to 3 but with half a
        // position, so it is turned away here.
        if (argc == 2) return fail("touch-up takes ID [X Y]");
        return pointer(Op::TouchUp, 1, 3);
    }
    if (op == "touch-cancel") return pointer(Op::TouchCancel, 1, 1);
    if (op == "mouse-down") {
        if (!pointer(Op::MouseDown, 3, 3)) return false;
        // Negative ids were already refused by `integer`, leaving only the upper end to check.
        if (c.id > 4) return fail("mouse buttons are 0 to 4");
        return true;
    }
    if (op == "mouse-up") {
        if (!pointer(Op::MouseUp, 1, 3)) return false;
        if (argc == 2) return fail("mouse-up takes B [X Y]");
        if (c.id > 4) return fail("mouse buttons are 0 to 4");
        return true;
    }
    if (op == "mouse-move") {
        c.op = Op::MouseMove;
        if (!arity(2, 2)) return false;
        c.value = numbers(0, 2, ok);
        c.hasPosition = true;
        return ok;
    }
    if (op == "key-down" || op == "key-up") {
        c.op = op == "key-down" ? Op::KeyDown : Op::KeyUp;
        if (!arity(1, 1)) return false;
        if (!KeyCodeFromName(args[0], c.key)) return fail("unknown key '" + std::string(args[0]) + "'");
        return true;
    }
    if (op == "button-down" || op == "button-up") {
        c.op = op == "button-down" ? Op::ButtonDown : Op::ButtonUp;
        if (!arity(1, 1)) return false;
        if (!ControllerButtonFromName(args[0], c.button))
            return fail("unknown controller button '" + std::string(args[0]) + "'");
        return true;
    }
    if (op == "axis") {
        if (!arity(2, 2)) return false;
        // Axis names must match in exact case, and only these two can be scripted.
        if (args[0] != "Horizontal" && args[0] != "Vertical")
            return fail("unknown axis '" + std::string(args[0]) + "'");
        c.axis = std::string(args[0]);
        // This has to be tested before the number is read, as "off" would fail as one.
        if (args[1] == "off") {
            c.op = Op::AxisOff;
            return true;
        }
        c.op = Op::Axis;
        c.value = numbers(1, 1, ok);
        if (ok && std::fabs(c.value.x) > 1.f) return fail("axis values are -1 to 1");
        return ok;
    }
    if (op == "accel") {
        c.op = Op::Accel;
        if (!arity(3, 3)) return false;
        c.value = numbers(0, 3, ok);
        return ok;
    }
    error = "unknown event '" + std::string(op) + "'";
    return false;
}

// Most events go through the Inject calls, which queue them; axis overrides and acceleration take
// effect at once.
void InputScript::Fire(InputSystem& input, const Command& c) const {
    // This is (0, 0) for a command without a position, so the up events test hasPosition before
    // using it.
    const Vector2 p(c.value.x, c.value.y);
    switch (c.op) {
    case Op::TouchDown: input.InjectTouch(c.id, TouchPhase::Began, p); break;
    case Op::TouchMove: input.InjectTouch(c.id, TouchPhase::Moved, p); break;
    case Op::TouchUp:
    case Op::TouchCancel:
        // Without a position the finger lifts wherever it is. A scripted touch-cancel takes only
        // an ID and so always goes that way.
        if (c.hasPosition)
            input.InjectTouch(c.id, c.op == Op::TouchUp ? TouchPhase::Ended : TouchPhase::Canceled, p);
        else
            input.InjectTouchUp(c.id, c.op == Op::TouchCancel);
        break;
    case Op::MouseDown: input.InjectMouseButton(c.id, true, p); break;
    case Op::MouseMove: input.InjectMouseMove(p); break;
    case Op::MouseUp:
        if (c.hasPosition)
            input.InjectMouseButton(c.id, false, p);
        else
            input.InjectMouseButton(c.id, false);
        break;
    case Op::KeyDown: input.InjectKey(c.key, true); break;
    case Op::KeyUp: input.InjectKey(c.key, false); break;
    case Op::ButtonDown: input.InjectControllerButton(c.button, true); break;
    case Op::ButtonUp: input.InjectControllerButton(c.button, false); break;
    case Op::Axis: input.SetAxisOverride(c.axis, c.value.x); break;
    case Op::AxisOff: input.ClearAxisOverride(c.axis); break;
    case Op::Accel: input.SetAcceleration(c.value); break;
    }
}

void InputScript::Feed(InputSystem& input, std::uint64_t frame, double unscaledTime) {
    // A small slack absorbs float steps: 90 frames of 1/60 s must count as 1.5 s.
    constexpr double kSlack = 1e-6;
    // The scan runs to the end instead of stopping at the first line not yet due, since lines need
    // not be in time order. With "frame 100" before "frame 5", the second fires on frame 5 while
    // firstPending_ stays at 0 until frame 100.
    for (size_t i = firstPending_; i < commands_.size(); ++i) {
        Command& c = commands_[i];
        if (c.fired) continue;
        // Comparing with >= lets a line still fire when its exact frame or time was passed over.
        bool due = c.atTime ? unscaledTime + kSlack >= c.seconds : frame >= c.frame;
        if (!due) continue;
        c.fired = true;
        Fire(input, c);
    }
    while (firstPending_ < commands_.size() && commands_[firstPending_].fired) ++firstPending_;
}

// Due times are absolute, so the next Feed refires at once whatever is already due: after a rewind
// at frame 200, "frame 10" and "frame 150" both fire on that next call.
void InputScript::Rewind() {
    for (Command& c : commands_) c.fired = false;
    firstPending_ = 0;
}

} // namespace engine
