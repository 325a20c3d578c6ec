#pragma once
#include "engine/core/Log.h"

#include <cstdint>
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
    // Options the game adds (see GameOptions): name without dashes -> value ("" for switches).
    std::map<std::string, std::string> game;

    bool Has(const std::string& gameOption) const { return game.count(gameOption) > 0; }
    std::string Get(const std::string& gameOption, const std::string& fallback = "") const {
        auto it = game.find(gameOption);
        return it == game.end() ? fallback : it->second;
    }
};

// An option of the game layer: "--name VALUE" or a switch "--name".
struct GameOption {
    std::string name;
    bool takesValue;
    std::string help;
};

// Parses argv. On a bad command line returns false and sets `error` (the caller prints it, exit code 2).
bool ParseCommandLine(const std::vector<std::string>& args, const std::vector<GameOption>& gameOptions,
                      CommandLine& out, std::string& error);
std::string CommandLineHelp(const std::vector<GameOption>& gameOptions);
