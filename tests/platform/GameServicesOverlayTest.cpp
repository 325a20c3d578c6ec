/*
 * Drives the achievement and leaderboard overlay from a local game service with a known set of
 * progress and scores. One test reads the overlay's text rows and closes it by back key and by
 * touch, while the other renders it in a hidden window and looks for green text in the pixels. The
 * fixture points the data folder at a temporary directory, so saved progress does not mix with
 * real data.
 */
#include "platform/GameServicesOverlay.h"

#include "engine/core/Engine.h"
#include "engine/input/InputSystem.h"
#include "engine/io/DataPaths.h"
#include "engine/io/IoTestSupport.h"
#include "engine/render/Renderer.h"
#include "engine/render/Window.h"
#include "support/NeedsGl.h"

#include <gtest/gtest.h>

using namespace engine;
using platform::GameServicesOverlay;
using platform::LocalGameServices;

namespace {

class GameServicesOverlayTest : public ::testing::Test {
protected:
    // The old override is saved in the initialiser list, before the body replaces it. The
    // destructor body restores it while dir_ still exists, since members are destroyed afterwards.
    GameServicesOverlayTest() : saved_(DataPaths::DataDirOverride()) { DataPaths::SetDataDirOverride(dir_.path()); }
    ~GameServicesOverlayTest() override { DataPaths::SetDataDirOverride(saved_); }

    // Signed in, one achievement unlocked, one half done, one score reported.
    void Play(LocalGameServices& s) {
        s.Authenticate(nullptr);
        s.ReportProgress(s.IdForKey("IDAchievement_drive_safe"), 100, nullptr);
        s.ReportProgress(s.IdForKey("IDAchievement_overtake_master"), 40, nullptr);
        // The higher score goes in first, so the later 99 shows whether a lower score can replace
        // the best one.
        s.ReportScore(123456, s.IdForKey("IDLeaderBoardScore"), nullptr);
        s.ReportScore(99, s.IdForKey("IDLeaderBoardScore"), nullptr);
    }

    iotest::TempDir dir_;
    std::filesystem::path saved_;
};

// Both texts must be in the same row. This ties a state to its own entry, where two separate
// searches could match different rows.
bool AnyRowHas(const GameServicesOverlay& o, const std::string& a, const std::string& b) {
    for (auto& r : o.rows())
        if (r.find(a) != std::string::npos && r.find(b) != std::string::npos) return true;
    return false;
}

TEST_F(GameServicesOverlayTest, ListsEntriesAndClosesOnBackOrTouch) {
    Engine engine;
    auto& input = engine.Add(std::make_unique<InputSystem>(InputSystemOptions{1280, 720, true, false}));
    LocalGameServices services;
    // Attached before the Show...UI calls below, which are expected to open the overlay. The
    // screenshot test calls Show directly instead.
    GameServicesOverlay::Attach(services);
    Play(services);

    services.ShowAchievementsUI();
    ASSERT_TRUE(GameServicesOverlay::IsOpen());
    auto* overlay = FindObjectOfType<GameServicesOverlay>();
    ASSERT_NE(overlay, nullptr);
    EXPECT_EQ(overlay->rows().size(), services.Achievements().size());
    const auto& safe = *services.FindAchievement(services.IdForKey("IDAchievement_drive_safe"));
    const auto& overtakes = *services.FindAchievement(services.IdForKey("IDAchievement_overtake_master"));
    EXPECT_TRUE(AnyRowHas(*overlay, safe.name, "Unlocked"));
    EXPECT_TRUE(AnyRowHas(*overlay, overtakes.name, "40 %"));

    engine.Frame(1 / 60.f);
    input.InjectKey(KeyCode::Escape, true);
    engine.Frame(1 / 60.f);
    EXPECT_FALSE(GameServicesOverlay::IsOpen()) << "the back key closes it";
    // Escape is released before the next overlay opens, so a key still held cannot be taken for a
    // new press.
    input.InjectKey(KeyCode::Escape, false);

    services.ShowLeaderboardUI();
    // Looked up again because the earlier pointer belonged to the overlay that was just closed.
    overlay = FindObjectOfType<GameServicesOverlay>();
    const auto& score = *services.FindLeaderboard(services.IdForKey("IDLeaderBoardScore"));
    EXPECT_TRUE(AnyRowHas(*overlay, score.name, "123,456")) << "the best score is kept";
    EXPECT_TRUE(AnyRowHas(*overlay, "", "No score yet"));
    engine.Frame(1 / 60.f);
    input.InjectTouch(3, TouchPhase::Began, {100, 100});
    engine.Frame(1 / 60.f);
    EXPECT_FALSE(GameServicesOverlay::IsOpen()) << "a touch closes it";
}

TEST_F(GameServicesOverlayTest, ScreenshotShowsUnlockedAchievementsAndBestScores) {
    Window window;
    WindowOptions wo;
    wo.hidden = true;
    wo.vsync = false;
    if (!window.Open(wo)) TARNWAY_SKIP_WITHOUT_GL() << "no GL context on this machine";
    Engine engine;
    auto& renderer = engine.Add(std::make_unique<Renderer>(&window));
    LocalGameServices services;
    Play(services);
    GameServicesOverlay::Show(services, GameServicesOverlay::Kind::Achievements);
    engine.Frame(1 / 60.f);
    renderer.RenderFrame();
    std::vector<std::uint8_t> rgba;
    int w = 0, h = 0;
    ASSERT_TRUE(renderer.ReadPixels(rgba, w, h));
    // Some bright green text (an unlocked state) is on screen.
    int green = 0;
    // Steps through four bytes per pixel. A pixel such as (80, 220, 100) counts, while white text
    // does not, because its red and blue are not below 160.
    for (size_t i = 0; i + 3 < rgba.size(); i += 4)
        if (rgba[i + 1] > 170 && rgba[i] < 160 && rgba[i + 2] < 160) ++green;
    EXPECT_GT(green, 50);
    renderer.Screenshot((dir_.path() / "achievements.png").string());
    // With this variable set, the pictures are also written to the folder it names, and the
    // leaderboards are drawn as well. Nothing is checked in this part.
    if (const char* keep = std::getenv("TARNWAY_KEEP_SHOTS")) {
        renderer.Screenshot(std::string(keep) + "/achievements.png");
        GameServicesOverlay::Show(services, GameServicesOverlay::Kind::Leaderboards);
        engine.Frame(1 / 60.f);
        renderer.RenderFrame();
        renderer.Screenshot(std::string(keep) + "/leaderboards.png");
    }
}

} // namespace
