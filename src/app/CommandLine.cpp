/*
 * Turns the argument list into a CommandLine, or into a one-line reason why it is refused, and
 * prints the help from the same tables. ParseCommandLine looks each argument up first in the
 * engine's own option table, then among the options the game passes in. The matching row stores an
 * engine value itself, while a game value is checked and kept as text in `game`. Rules that
 * involve several options are tested after the last argument, so the order in which options are
 * given does not matter. After a refusal the CommandLine may be partly filled and should not be
 * used.
 */
#include "app/CommandLine.h"
#include "engine/core/FloatChars.h"

#include <charconv>
#include <cmath>
#include <filesystem>
#include <sstream>
#include <system_error>

namespace {

namespace fs = std::filesystem;

// One row per engine option. `value` names the value in the help (null for a switch); `set` stores
// the value and answers why it is refused (empty when accepted). Add an option by adding a row.
struct EngineOption {
    const char* name;
    const char* value;
    const char* help;
    std::function<std::string(const std::string& value, CommandLine& out)> set;
    // Compared with the whole argument, so it carries its own dash ("-h"), unlike `name`, which
    // gets "--" put in front.
    const char* alias = nullptr;
};

// An argument as it may appear in the one error line: control characters (a newline could forge a
// second log line) are shown as \xNN.
std::string Quoted(const std::string& v) {
    static const char* hex = "0123456789abcdef";
    std::string out = "'";
    for (const char ch : v) {
        // Where char is signed, a UTF-8 byte such as 0xc3 would be negative and pass the `< 0x20`
        // test. As unsigned it is left as it is, so accented names stay readable. A newline (0x0a)
        // gives hex[0] and hex[10], shown as \x0a.
        const auto c = static_cast<unsigned char>(ch);
        if (c < 0x20 || c == 0x7f) {
            out += "\\x";
            out += hex[c >> 4];
            out += hex[c & 15];
        } else {
            out += static_cast<char>(c);
        }
    }
    return out + "'";
}

std::string NeedsText(const char* option, const std::string& v) {
    return v.empty() ? std::string("--") + option + " needs a non-empty value" : std::string();
}

// A file the game will write: any name that is not a folder.
std::string WritableFile(const char* option, const std::string& v) {
    // The empty text is refused first. A path that does not exist yet, or cannot be examined,
    // makes is_directory answer false without throwing, and so is accepted here.
    if (std::string e = NeedsText(option, v); !e.empty()) return e;
    std::error_code ec;
    if (fs::is_directory(v, ec)) return std::string("--") + option + " needs a file name, not the folder " + Quoted(v);
    return {};
}

const std::vector<EngineOption>& EngineOptions() {
    // Built on the first call and kept until the program ends, so the row pointers held by
    // ParseCommandLine stay valid.
    static const std::vector<EngineOption> options = {
        {"headless", nullptr, "no window, GPU or sound; needs --frames or --seconds",
         [](const std::string&, CommandLine& c) {
             c.headless = true;
             return std::string();
         }},
        {"scene", "NAME", "start in this scene",
         [](const std::string& v, CommandLine& c) {
             c.scene = v;
             return NeedsText("scene", v);
         }},
        {"frames", "N", "stop after N frames",
         [](const std::string& v, CommandLine& c) {
             long long n = 0;
             // The range is tested while the number is still a long long. kMaxFrames fits even a
             // 32-bit long, so the cast below loses nothing.
             if (!ParseWholeNumber(v, n) || n <= 0 || n > CommandLine::kMaxFrames)
                 return "--frames needs a whole number from 1 to " + std::to_string(CommandLine::kMaxFrames) +
                        ", not " + Quoted(v);
             c.frames = static_cast<long>(n);
             return std::string();
         }},
        {"seconds", "S", "stop after S seconds of simulated time",
         [](const std::string& v, CommandLine& c) {
             double s = 0;
             if (!ParseDecimal(v, s) || s <= 0 || s > CommandLine::kMaxSeconds)
                 return "--seconds needs a number above 0 and at most 1000000, not " + Quoted(v);
             c.seconds = s;
             return std::string();
         }},
        {"dt", "S", "fixed frame time (default 1/60 when headless; real time in a window)",
         [](const std::string& v, CommandLine& c) {
             double d = 0;
             if (!ParseDecimal(v, d) || d < CommandLine::kMinDt || d > CommandLine::kMaxDt)
                 return "--dt needs seconds between 0.0001 and 1, not " + Quoted(v);
             c.dt = static_cast<float>(d);
             // A given --dt of 1/60 looks the same as the default, so the flag tells them apart:
             // in a window it replaces the measured frame time by the fixed one.
             c.dtGiven = true;
             return std::string();
         }},
        {"seed", "N", "seed of the random generator",
         [](const std::string& v, CommandLine& c) {
             // Read straight into the unsigned field because the upper half of the range does not
             // fit ParseWholeNumber's long long. For an unsigned type from_chars takes no minus
             // sign, so "-1" is refused rather than wrapped.
             auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), c.seed);
             if (v.empty() || ec != std::errc() || end != v.data() + v.size())
                 return "--seed needs a whole number from 0 to 18446744073709551615, not " + Quoted(v);
             return std::string();
         }},
        {"data-dir", "DIR", "keep settings and progress under DIR",
         [](const std::string& v, CommandLine& c) {
             c.dataDir = v;
             if (std::string e = NeedsText("data-dir", v); !e.empty()) return e;
             std::error_code ec;
             // A folder that does not exist yet is accepted; an existing file of that name is not.
             if (fs::exists(v, ec) && !fs::is_directory(v, ec))
                 return "--data-dir needs a folder; " + Quoted(v) + " is not one";
             return std::string();
         }},
        {"screenshot", "FILE", "write a PNG of the last frame",
         [](const std::string& v, CommandLine& c) {
             c.screenshot = v;
             return WritableFile("screenshot", v);
         }},
        {"input-script", "FILE", "replay scripted touches and keys",
         [](const std::string& v, CommandLine& c) {
             c.inputScript = v;
             if (std::string e = NeedsText("input-script", v); !e.empty()) return e;
             // A folder or a pipe would stop the game before its first frame.
             std::error_code ec;
             if (!fs::is_regular_file(v, ec))
                 return "--input-script needs a readable file; " + Quoted(v) + " is not one";
             return std::string();
         }},
        {"report", "FILE", "write a JSON summary at exit",
         [](const std::string& v, CommandLine& c) {
             c.report = v;
             return WritableFile("report", v);
         }},
        {"autopilot", nullptr, "let the test driver play",
         [](const std::string&, CommandLine& c) {
             c.autopilot = true;
             return std::string();
         }},
        {"log-level", "L", "debug, info, warning, error or off",
         [](const std::string& v, CommandLine& c) {
             if (!engine::Log::ParseLevel(v, c.logLevel))
                 return "--log-level must be debug, info, warning, error or off, not " + Quoted(v);
             return std::string();
         }},
        {"help", nullptr, "this text",
         [](const std::string&, CommandLine& c) {
             c.help = true;
             return std::string();
         },
         "-h"},
        {"version", nullptr, "the game's version",
         [](const std::string&, CommandLine& c) {
             c.version = true;
             return std::string();
         }},
    };
    return options;
}

void HelpLine(std::ostringstream& h, const std::string& name, const char* value, const std::string& help) {
    const std::string left = "--" + name + (value ? std::string(" ") + value : std::string());
    // Help texts start in one column: "--frames N" has 10 characters and gets 12 blanks. A left
    // part of 22 or more still gets one blank.
    h << "  " << left << std::string(left.size() < 22 ? 22 - left.size() : 1, ' ') << help << "\n";
}

} // namespace

// Success needs the parse to reach the end of the text: "12x" stops at the x and fails, though
// `out` then already holds 12. Callers must not use `out` after false. A leading "+" fails too.
bool ParseWholeNumber(const std::string& text, long long& out) {
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return !text.empty() && ec == std::errc() && end == text.data() + text.size();
}

bool ParseDecimal(const std::string& text, double& out) {
    // from_chars reads no hex without being asked, but does read "inf" and "nan".
    auto [end, ec] = engine::FromChars(text.data(), text.data() + text.size(), out);
    return !text.empty() && ec == std::errc() && end == text.data() + text.size() && std::isfinite(out);
}

GameOption::Check GameOption::OneOf(std::vector<std::string> choices) {
    // The check owns its copy of the choices, since it is called long after OneOf has returned.
    // Its reason leaves out the option's name, which ParseCommandLine puts in front.
    return [choices = std::move(choices)](const std::string& v) {
        std::string list;
        for (const std::string& c : choices) {
            if (c == v) return std::string();
            list += (list.empty() ? "" : ", ") + c;
        }
        return "needs one of " + list + ", not " + Quoted(v);
    };
}

GameOption::Check GameOption::WholeNumber(long long lo, long long hi) {
    // Both ends are accepted. Text that is no number and a number out of range get the same
    // reason.
    return [lo, hi](const std::string& v) {
        long long n = 0;
        if (ParseWholeNumber(v, n) && n >= lo && n <= hi) return std::string();
        return "needs a whole number from " + std::to_string(lo) + " to " + std::to_string(hi) + ", not " + Quoted(v);
    };
}

GameOption::Check GameOption::NotEmpty() {
    return [](const std::string& v) { return v.empty() ? std::string("needs a non-empty value") : std::string(); };
}

bool ParseCommandLine(const std::vector<std::string>& args, const std::vector<GameOption>& gameOptions,
                      CommandLine& out, std::string& error) {
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        auto takeValue = [&](std::string& v) {
            if (i + 1 >= args.size()) {
                error = "option " + arg + " needs a value";
                return false;
            }
            // The next argument is taken whatever it looks like: "--scene --headless" sets the
            // scene to "--headless". Moving `i` on keeps the loop from reading the value as an
            // option; `arg` still refers to the option for the messages.
            v = args[++i];
            return true;
        };
        std::string v;
        const EngineOption* engineOption = nullptr;
        for (const EngineOption& o : EngineOptions())
            if (arg == std::string("--") + o.name || (o.alias && arg == o.alias)) engineOption = &o;
        // Engine options are handled before the game's are searched, so a game option with the
        // same name would never be reached.
        if (engineOption) {
            if (engineOption->value && !takeValue(v)) return false;
            // A switch passes an empty `v`, which its setter ignores.
            error = engineOption->set(v, out);
            if (!error.empty()) return false;
            continue;
        }
        const GameOption* gameOption = nullptr;
        for (const GameOption& g : gameOptions)
            if (arg == "--" + g.name) gameOption = &g;
        if (!gameOption) {
            error = "unknown option " + Quoted(arg) + " (see --help)";
            return false;
        }
        if (gameOption->takesValue && !takeValue(v)) return false;
        if (gameOption->check) {
            if (std::string why = gameOption->check(v); !why.empty()) {
                error = arg + " " + why;
                return false;
            }
        }
        // A repeated option keeps its last value. A switch is stored as "", so its presence has to
        // be asked with Has.
        out.game[gameOption->name] = v;
    }
    // --help and --version are exempt, so they can be combined with --headless without a limit.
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
    h << "usage: tarnway [options]\n";
    for (const EngineOption& o : EngineOptions()) HelpLine(h, o.name, o.value, o.help);
    // Game options have no value name of their own, so each one that takes a value shows the word
    // VALUE.
    for (const GameOption& g : gameOptions) HelpLine(h, g.name, g.takesValue ? "VALUE" : nullptr, g.help);
    return h.str();
}
