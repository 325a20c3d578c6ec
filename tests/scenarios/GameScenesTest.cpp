// The game's scene table through the binary: every scene it names opens with --scene and is built
// without an error line, and a name the table does not know stops the run before anything starts.
#include "content/scenes/GameScenes.h"
#include "support/RunGame.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace {

TEST(GameScenes, EveryNamedSceneOpensWithTheSceneOption) {
    const auto dir = FreshTempDir("game-scenes");
    EXPECT_EQ(FirstSceneName(), "SceneLaunch");
    for (const GameScene& scene : GameScenes()) {
        const std::string name(scene.name);
        SCOPED_TRACE(name);
        const auto report = dir / (name + ".json");
        const int code = RunGame({"--headless", "--scene", name, "--frames", "5", "--offline", "--data-dir",
                                  (dir / name).string(), "--report", report.string()},
                                 dir / (name + ".log"));
        ASSERT_EQ(code, 0) << ReadAll(dir / (name + ".log"));
        const auto r = nlohmann::json::parse(ReadAll(report), nullptr, false);
        ASSERT_TRUE(r.is_object());
        EXPECT_EQ(r["scenes_loaded"].front(), name);
        EXPECT_EQ(r["log_errors"], 0) << ReadAll(dir / (name + ".log"));
    }
}

TEST(GameScenes, AnUnknownSceneStopsTheRunAndNamesTheKnownOnes) {
    const auto dir = FreshTempDir("game-scenes-unknown");
    const int code =
        RunGame({"--headless", "--scene", "SceneNowhere", "--frames", "5", "--data-dir", (dir / "data").string()},
                dir / "log.txt");
    EXPECT_EQ(code, 2);
    const std::string log = ReadAll(dir / "log.txt");
    EXPECT_NE(log.find("unknown scene 'SceneNowhere'"), std::string::npos) << log;
    EXPECT_NE(log.find(NamesOfGameScenes()), std::string::npos) << log;
    EXPECT_FALSE(std::filesystem::exists(dir / "data")) << "nothing started";
}

} // namespace
