#pragma once
#include "app/CommandLine.h"

#include <nlohmann/json.hpp>

#include <functional>
#include <string>
#include <vector>

namespace engine {
class Engine;
}

// What the game adds to the host: its options, its content and its report sections.
struct GameHooks {
    std::vector<GameOption> options;
    // The scene that opens when --scene is not given.
    std::string firstScene;
    // Registers scenes, templates and resources; creates long-lived objects. Called once, before the first scene.
    std::function<void(engine::Engine&, const CommandLine&)> setUp;
    // True while the game waits on outside work that answers in real time other than a web request
    // (the ad network's work: its start, a load, an ad's close): a fixed-step run keeps to real time then too.
    std::function<bool()> waitingOnOutside;
    // Extra report sections by name, read when the run ends.
    std::vector<std::pair<std::string, std::function<nlohmann::ordered_json()>>> reportSections;
};

// Runs the game: sets up the engine and its subsystems (window or headless), loads the first scene, runs
// frames until the player quits or --frames/--seconds are reached, then writes the screenshot, the report and
// the settings. Returns the process exit code.
int RunGame(const CommandLine& commandLine, const GameHooks& hooks);
