#pragma once
// A running race for benchmarks: the real race scene, headless, in a fresh install of its own, the game's
// traffic and the autopilot at the wheel, run up to `play`.
#include "app/HeadlessGame.h"
#include "engine/core/Engine.h"
#include "engine/io/DataPaths.h"
#include "engine/io/PlayerPrefs.h"
#include "engine/io/PreferenceStore.h"
#include "devtools/Autopilot.h"
#include "race/Configuration.h"
#include "race/Game.h"

#include <filesystem>
#include <memory>
#include <string>

#include <unistd.h>

namespace benchrace {

constexpr float kFrame = 1.f / 60;

// A fresh install in a temp folder: settings and progress there while the race lives. Declared before
// the engine, so it goes after the engine's objects have written their last save.
struct DataFolder {
    DataFolder() {
        dir = std::filesystem::temp_directory_path() / ("tarnway-bench-race-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir);
        engine::DataPaths::SetDataDirOverride(dir);
        prefs = std::make_unique<engine::PreferenceStore>(dir / "prefs.json");
        engine::PlayerPrefs::SetStore(prefs.get());
    }
    ~DataFolder() {
        engine::PlayerPrefs::SetStore(nullptr);
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
    std::filesystem::path dir;
    std::unique_ptr<engine::PreferenceStore> prefs;
};

// The race scene loaded and the autopilot driving.
class AutopilotRace {
public:
    AutopilotRace(eGameMode mode, bool night) : engine(Options()) {
        AddHeadlessSubsystems(engine);
        AddGameContent(engine);
        Autopilot::Enable(true);
        Configuration::Instance()->setGameMode(mode);
        engine.LoadSceneNow(night ? "SceneInGameNight" : "SceneInGame");
        engine.Frame(kFrame);
        game = Game::Find();
        for (int i = 0; i < 600 && game && game->getGameState() != eGameState::play; ++i) engine.Frame(kFrame);
    }
    ~AutopilotRace() { Autopilot::Enable(false); }
    void Frame() { engine.Frame(kFrame); }

    DataFolder folder_; // first: it outlives the engine
    engine::Engine engine;
    Game* game = nullptr;

private:
    static engine::EngineOptions Options() {
        engine::EngineOptions o;
        o.headless = true;
        return o;
    }
};

} // namespace benchrace
