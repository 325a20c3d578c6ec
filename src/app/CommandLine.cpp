/*
 * Reads the arguments from left to right into a CommandLine, trying the engine's options first and
 * the game's own after them, and builds the help text from the same list of game options. Parsing
 * stops at the first bad argument with a message in error, and the result keeps what was read
 * before it. Rules that involve several options are checked after the loop, so the order of the
 * arguments does not matter to them.
 */
#include "app/CommandLine.h"

#include <charconv>
#include <cmath>
#include <sstream>

namespace {

// Succeeds only when the whole text is a number: for "12x" the parse ends after two of three
// characters, so the answer is false.
template <class T> bool ParseNumber(const std::string& text, T& out) {
    if (text.empty()) return false;
    if constexpr (std::is_floating_point_v<T>) {
        try {
            size_t used = 0;
            double v = std::stod(text, &used);
            // std::stod also reads "inf" and "nan"; a nan would pass a caller's check such as s <=
            // 0, since that comparison is false for it.
            if (used != text.size() || !std::isfinite(v)) return false;
            out = static_cast<T>(v);
            return true;
        } catch (...) {
            return false;
        }
    } else {
        // std::from_chars takes no minus sign for an unsigned type, so --seed -1 is refused
        // instead of wrapping round to a huge seed.
        auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
        return ec == std::errc() && end == text.data() + text.size();
    }
}

} // namespace

bool ParseCommandLine(const std::vector<std::string>& args, const std::vector<GameOption>& gameOptions,
                      CommandLine& out, std::string& error) {
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // Moves i onto the value, so the loop does not read it again as an option. arg still
        // refers to the option's own element, which keeps its name in the messages.
        auto value = [&](std::string& v) {
            if (i + 1 >= args.size()) {
                error = "option " + arg + " needs a value";
                return false;
            }
            v = args[++i];
            return true;
        };
        std::string v;
        if (arg == "--headless") out.headless = true;
        else if (arg == "--autopilot") out.autopilot = true;
        else if (arg == "--help" || arg == "-h") out.help = true;
        else if (arg == "--version") out.version = true;
        else if (arg == "--scene") { if (!value(out.scene)) return false; }
        else if (arg == "--data-dir") { if (!value(out.dataDir)) return false; }
        else if (arg == "--screenshot") { if (!value(out.screenshot)) return false; }
        else if (arg == "--input-script") { if (!value(out.inputScript)) return false; }
        else if (arg == "--report") { if (!value(out.report)) return false; }
        else if (arg == "--frames") {
            long n = 0;
            if (!value(v)) return false;
            if (!ParseNumber(v, n) || n <= 0) { error = "--frames needs a whole number above 0, not '" + v + "'"; return false; }
            out.frames = n;
        } else if (arg == "--seconds") {
            double s = 0;
            if (!value(v)) return false;
            if (!ParseNumber(v, s) || s <= 0) { error = "--seconds needs a number above 0, not '" + v + "'"; return false; }
            out.seconds = s;
        } else if (arg == "--dt") {
            float d = 0;
            if (!value(v)) return false;
            if (!ParseNumber(v, d) || d <= 0 || d > 1) { error = "--dt needs seconds between 0 and 1, not '" + v + "'"; return false; }
            out.dt = d;
            // Recorded apart from dt, whose default is already 1/60: a windowed run uses real time
            // unless this is set.
            out.dtGiven = true;
        } else if (arg == "--seed") {
            std::uint64_t s = 0;
            if (!value(v)) return false;
            if (!ParseNumber(v, s)) { error = "--seed needs a whole number, not '" + v + "'"; return false; }
            out.seed = s;
        } else if (arg == "--log-level") {
            if (!value(v)) return false;
            if (!engine::Log::ParseLevel(v, out.logLevel)) { error = "--log-level must be debug, info, warning, error or off, not '" + v + "'"; return false; }
        } else {
            bool known = false;
            for (const GameOption& g : gameOptions) {
                // Reached only by names that no engine option matched, so an engine option wins
                // over a game option of the same name.
                if (arg != "--" + g.name) continue;
                known = true;
                if (g.takesValue) {
                    if (!value(v)) return false;
                    out.game[g.name] = v;
                } else {
                    out.game[g.name] = "";
                }
            }
            if (!known) {
                error = "unknown option '" + arg + "' (see --help)";
                return false;
            }
        }
    }
    // Help and version are let through because they ask for no run that would have to end.
    if (out.headless && !out.frames && !out.seconds && !out.help && !out.version) {
        error = "--headless needs --frames N or --seconds S, or it would never end";
        return false;
    }
    if (out.frames && out.seconds) {
        error = "give --frames or --seconds, not both";
        return false;
    }
    return true;
}

std::string CommandLineHelp(const std::vector<GameOption>& gameOptions) {
    std::ostringstream h;
    h << "usage: tarnway [options]\n"
         "  --headless            no window, GPU or sound; needs --frames or --seconds\n"
         "  --scene NAME          start in this scene\n"
         "  --frames N            stop after N frames\n"
         "  --seconds S           stop after S seconds of simulated time\n"
         "  --dt S                fixed frame time (default 1/60 when headless; real time in a window)\n"
         "  --seed N              seed of the random generator\n"
         "  --data-dir DIR        keep settings and progress under DIR\n"
         "  --screenshot FILE     write a PNG of the last frame\n"
         "  --input-script FILE   replay scripted touches and keys\n"
         "  --report FILE         write a JSON summary at exit\n"
         "  --autopilot           let the test driver play\n"
         "  --log-level L         debug, info, warning, error or off\n"
         "  --help, --version\n";
    for (const GameOption& g : gameOptions) {
        // The help column starts where the engine options' does.
        const std::string left = "--" + g.name + (g.takesValue ? " VALUE" : "");
        // Pads to 22 characters: "--lap VALUE" has 11 and gets 11 spaces. A longer left side still
        // gets one space, so it never touches its help text.
        h << "  " << left << std::string(left.size() < 22 ? 22 - left.size() : 1, ' ') << g.help << "\n";
    }
    return h.str();
}
