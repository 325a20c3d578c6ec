/*
 * Keeps one compile-time table that pairs scene names with the functions that build them, and
 * answers from it which scene comes first, whether a name exists and what the names are.
 * RegisterGameScenes hands the same pairs to the engine's scene manager, so a row added to the
 * table reaches the name check, the message list and the manager together.
 */
#include "content/scenes/GameScenes.h"

#include "content/crosspromo/SplashPanelTemplate.h"
#include "content/menus/GarageScene.h"
#include "content/menus/MenuScenes.h"
#include "content/menus/OptionsScene.h"
#include "content/scenes/LaunchScenes.h"
#include "content/scenes/SceneEngineDemo.h"
#include "content/scenes/SceneInGame.h"
#include "engine/core/Engine.h"

#include <algorithm>
#include <array>
#include <string>

namespace {

// The first row is what FirstSceneName returns, so the launch scene has to stay on top. The two
// race rows wrap BuildRaceScene in lambdas without captures, since `build` is a plain function
// pointer that takes no arguments.
constexpr std::array kScenes{
    GameScene{"SceneLaunch", BuildFirstScene},
    GameScene{"SceneLoading", BuildLoadingScene},
    GameScene{"SceneMainMenu", BuildMainMenu},
    GameScene{"SceneModeSelection", BuildModeSelection},
    GameScene{"SceneTimeSelection", BuildTimeSelection},
    GameScene{"SceneInputSelection", BuildInputSelection},
    GameScene{"SceneOptions", BuildOptions},
    GameScene{"SceneCarSelection", BuildGarage},
    GameScene{"SceneInGame", [] { BuildRaceScene(false); }},
    GameScene{"SceneInGameNight", [] { BuildRaceScene(true); }},
    GameScene{"SceneCrossPromotionPreview", BuildCrossPromotionPreview},
    GameScene{"SceneEngineDemo", BuildSceneEngineDemo},
};

} // namespace

std::span<const GameScene> GameScenes() { return kScenes; }

std::string_view FirstSceneName() { return kScenes.front().name; }

bool IsGameScene(std::string_view name) {
    return std::any_of(kScenes.begin(), kScenes.end(), [name](const GameScene& s) { return s.name == name; });
}

std::string NamesOfGameScenes() {
    std::string out;
    for (const GameScene& s : kScenes) {
        if (!out.empty()) out += ", ";
        out += s.name;
    }
    return out;
}

void RegisterGameScenes(engine::Engine& engine) {
    for (const GameScene& s : kScenes) engine.scenes().Register(std::string(s.name), s.build);
}
