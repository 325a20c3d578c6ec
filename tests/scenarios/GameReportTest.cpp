// The game's own report fields, from runs of the real binary.
#include "engine/net/Image.h"
#include "support/RunGame.h"
#include "support/NeedsGl.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fstream>
#include <sstream>

namespace {

TEST(GameReport, ListsLoadedScenesAndTheCoinBalanceAtExit) {
    auto dir = FreshTempDir("game-report");
    const std::string data = (dir / "data").string();
    ASSERT_EQ(RunGame({"--headless", "--frames", "30", "--give-coins", "1234", "--report", (dir / "a.json").string(),
                       "--data-dir", data}),
              0);
    auto a = nlohmann::json::parse(ReadAll(dir / "a.json"));
    // 30 frames of a launch are spent in its first scene.
    EXPECT_EQ(a["scenes_loaded"], nlohmann::json::array({"SceneLaunch"}));
    const long long first = a["coins"].get<long long>();
    EXPECT_GE(first, 1234);

    // The coins were saved: a second run on the same data starts from them.
    ASSERT_EQ(RunGame({"--headless", "--scene", "SceneOptions", "--frames", "30", "--give-coins", "10", "--report",
                       (dir / "b.json").string(), "--data-dir", data}),
              0);
    auto b = nlohmann::json::parse(ReadAll(dir / "b.json"));
    EXPECT_EQ(b["scenes_loaded"], nlohmann::json::array({"SceneOptions"}));
    EXPECT_EQ(b["coins"].get<long long>(), first + 10);
}

TEST(GameReport, BadCoinGrantStopsTheRunBeforeItStarts) {
    auto dir = FreshTempDir("game-report-bad");
    for (const char* bad : {"lots", "-5", "0", "12x"}) {
        const std::string data = (dir / bad).string();
        const int code = RunGame({"--headless", "--frames", "5", "--give-coins", bad, "--report",
                                  (dir / "r.json").string(), "--data-dir", data},
                                 dir / "log.txt");
        EXPECT_EQ(code, 2) << bad;
        EXPECT_NE(ReadAll(dir / "log.txt").find("--give-coins"), std::string::npos) << bad;
        EXPECT_TRUE(!std::filesystem::exists(data) || std::filesystem::is_empty(data)) << bad << ": nothing saved";
    }
}

TEST(GameReport, DebugOverlaySwitchShowsItsButton) {
    auto dir = FreshTempDir("debug-overlay");
    // Pink pixels of the overlay's menu pill, top left.
    auto pinkPixels = [&](bool overlay) {
        const auto png = dir / (overlay ? "on.png" : "off.png");
        // A chosen scene: the launch's ad card would cover the pill on a default start.
        std::vector<std::string> args = {"--headless", "--scene",    "SceneMainMenu",
                                         "--frames",   "30",         "--screenshot",
                                         png.string(), "--data-dir", (dir / "data").string()};
        if (overlay) args.push_back("--debug-overlay");
        EXPECT_EQ(RunGame(args), 0);
        engine::Image img = engine::Image::Decode(ReadAll(png));
        if (!img.valid()) return -1;
        int pink = 0;
        for (int y = img.height / 6; y < img.height / 3; ++y)
            for (int x = 0; x < img.width / 10; ++x) {
                const std::uint8_t* p = &img.rgba[static_cast<size_t>(y * img.width + x) * 4];
                if (p[0] > 200 && p[1] < 140 && p[2] > 100) ++pink;
            }
        return pink;
    };
    const int off = pinkPixels(false);
    if (off < 0) TARNWAY_SKIP_WITHOUT_GL() << "no picture (no OpenGL context)";
    EXPECT_EQ(off, 0);
    EXPECT_GT(pinkPixels(true), 20);
}

} // namespace
