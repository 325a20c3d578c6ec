#pragma once
#include <span>
#include <string>
#include <string_view>

namespace engine {
class Engine;
}

// The game's scenes, name to builder, in one table: the launch opens the first of them, --scene may
// name any of them, and loading a scene builds it from here.
struct GameScene {
    std::string_view name;
    void (*build)();
};

std::span<const GameScene> GameScenes();
// The first scene: the launch's "SceneLaunch".
std::string_view FirstSceneName();
bool IsGameScene(std::string_view name);
// Every name of the table, comma-separated (for messages).
std::string NamesOfGameScenes();
// Registers every scene of the table with the engine's scene manager.
void RegisterGameScenes(engine::Engine& engine);
