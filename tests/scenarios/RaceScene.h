#pragma once
// A real race scene, headless: the game's content and long-lived objects in a fresh install, then
// "SceneInGame" or "SceneInGameNight" loaded and driven frame by frame at 60 frames per second.
#include "ads/EditorPlatform.h"
#include "ads/KeloAds.h"
#include "app/HeadlessGame.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/io/FileWriter.h"
#include "engine/io/PlayerPrefs.h"
#include "market/Store.h"
#include "platform/LocalGameServices.h"
#include "race/Configuration.h"
#include "race/Game.h"
#include "race/RaceTestSupport.h"
#include "services/GameServicesManager.h"

#include <gtest/gtest.h>

#include <memory>

namespace racetest {

inline constexpr float kFrame = 1.f / 60.f;

class RaceScene : public ::testing::Test {
protected:
    RaceScene() {
        AddHeadlessSubsystems(engine);
        // A games service of this test's own data folder.
        GameServicesManager::SetDefaultProvider(nullptr);
        AddGameContent(engine);
    }
    ~RaceScene() override { GameServicesManager::SetDefaultProvider(nullptr); }

    // Loads the race scene for `mode` and runs its first frame (the race controller starts there).
    Game* Load(eGameMode mode = eGameMode::OneWay, bool night = false) {
        Configuration::Instance()->setGameMode(mode);
        engine.LoadSceneNow(night ? "SceneInGameNight" : "SceneInGame");
        engine.Frame(kFrame);
        game = Game::Find();
        return game;
    }
    void Frames(int n) { engine.RunFrames(n, kFrame); }
    // Runs frames until the race is in `state`; the number of frames it took, or -1 after `limit`.
    int RunUntil(eGameState state, int limit = 1200) {
        for (int i = 0; i < limit; ++i) {
            if (game->getGameState() == state) return i;
            engine.Frame(kFrame);
        }
        return game->getGameState() == state ? limit : -1;
    }
    Market::Store& store() { return *Market::Store::Instance(); }
    // The saves on their way (the game writes them off the frame) are on disk and reported, as they
    // would be a few frames later. Before a test reads a file the game saved.
    void SavesWritten() {
        if (engine::FileWriter* writer = engine::FileWriter::Current()) writer->Flush();
    }
    platform::LocalGameServices& services() {
        return static_cast<platform::LocalGameServices&>(GameServicesManager::GetInstance()->provider());
    }

    FreshInstall install;
    engine::Engine engine;
    Game* game = nullptr;
};

} // namespace racetest
