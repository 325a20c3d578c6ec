#pragma once
#include "engine/core/Log.h"

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

// What the player or a test asked for on the command line.
struct CommandLine {
    bool headless = false;
    std::string scene;
    std::optional<long> frames;
    std::optional<double> seconds;
    float dt = 1.f / 60.f;
    bool dtGiven = false;
    std::uint64_t seed = 1;
    std::string dataDir;
    std::string screenshot;
    std::string inputScript;
    std::string report;
    bool autopilot = false;
    engine::LogLevel logLevel = engine::LogLevel::Info;
    bool help = false;
    bool version = false;
    // Options the game adds (see GameOption): name without dashes -> value ("" for switches).
    std::map<std::string, std::string> game;

    bool Has(const std::string& gameOption) const { return game.count(gameOption) > 0; }
    std::string Get(const std::string& gameOption, const std::string& fallback = "") const {
        auto it = game.find(gameOption);
        return it == game.end() ? fallback : it->second;
    }

    // Bounds that keep every run finite: a headless run is at most kMaxFrames frames, or kMaxSeconds
    // of simulated time in frames of at least kMinDt.
    static constexpr long kMaxFrames = 100'000'000;
    static constexpr double kMaxSeconds = 1'000'000;
    static constexpr double kMinDt = 1e-4;
    static constexpr double kMaxDt = 1;
};

// An option of the game layer: "--name VALUE" or a switch "--name". `check`, when set, is asked about
// the value before the game starts: an empty answer accepts it, anything else is the reason it is
// refused (the run then exits with code 2).
struct GameOption {
    using Check = std::function<std::string(const std::string& value)>;
    GameOption(std::string optionName, bool withValue, std::string helpText, Check valueCheck = {})
        : name(std::move(optionName)), takesValue(withValue), help(std::move(helpText)), check(std::move(valueCheck)) {}

    std::string name;
    bool takesValue;
    std::string help;
    Check check;

    // Checks for the usual kinds of value.
    static Check OneOf(std::vector<std::string> choices);
    static Check WholeNumber(long long lo, long long hi);
    static Check NotEmpty();
};

// Parses argv. On a bad command line returns false and sets `error` to one line naming the option and
// the value (the caller prints it, exit code 2). Numbers are plain decimals: no hex, no "inf".
bool ParseCommandLine(const std::vector<std::string>& args, const std::vector<GameOption>& gameOptions,
                      CommandLine& out, std::string& error);
std::string CommandLineHelp(const std::vector<GameOption>& gameOptions);

// A plain decimal whole number or number; false for anything else (hex, blanks, trailing text, inf,
// nan, out of range).
[[nodiscard]] bool ParseWholeNumber(const std::string& text, long long& out);
[[nodiscard]] bool ParseDecimal(const std::string& text, double& out);
