// Leaving the game from the main menu, with the real ads library behind the facade (the Android
// platform and the ads manager on the local ad network): EXIT and the back key ask for the exit
// moment, the manager reports Exit closed (after an exit interstitial when the settings ask for one)
// and the app quits. Also through the game binary: a headless run ends early, with exit code 0.
#include "AdsLibraryScene.h"
#include "ads/AdsTestSupport.h"
#include "menus/GUINEwMotos.h"
#include "platform/AdOverlay.h"
#include "support/RunGame.h"

#include <nlohmann/json.hpp>

#include <fstream>
#include <sstream>

namespace {

using adstest::SettingsOf;
using Report = racetest::RecordingListener::Report;

class ExitGameScenario : public racetest::AdsLibraryScene {
protected:
    ExitGameScenario() {
        platform::LocalAdNetwork::Settings s;
        s.interstitialSeconds = 5;
        s.autoClose = false;
        StartAds(s);
        StepUntil([this] { return manager->IsInterstitialAdAvailableToShow(); }, 20);
    }

    // The title screen, the new-cars popup of a first start seen already.
    void OpenMainMenu() {
        engine::PlayerPrefs::SetInt(GUINEwMotos::kPrefKey, 1);
        Open("SceneMainMenu");
        Steps(3);
        ASSERT_EQ(Scene(), "SceneMainMenu");
    }
    void ExpectQuitBy(bool byKey) {
        OpenMainMenu();
        if (HasFatalFailure()) return;
        if (byKey)
            Key(engine::KeyCode::Escape);
        else
            Tap("btn_exit");
        Steps(3);
        EXPECT_EQ(ReportsOf(Placements::Exit), (std::vector<Report>{{Placements::Exit, false}}));
        EXPECT_TRUE(engine.quitRequested());
        EXPECT_EQ(platform::AdOverlay::Current(), nullptr) << "no exit ad unless the settings ask for one";
    }
};

TEST_F(ExitGameScenario, TheExitButtonQuitsFromTheMainMenu) { ExpectQuitBy(false); }

TEST_F(ExitGameScenario, TheBackKeyQuitsFromTheMainMenu) { ExpectQuitBy(true); }

TEST_F(ExitGameScenario, AnExitAdTheSettingsAskForComesFirst) {
    ASSERT_TRUE(manager->IsInterstitialAdAvailableToShow());
    SettingsOf(*manager).adOnExit = 1;
    OpenMainMenu();
    if (HasFatalFailure()) return;
    Tap("btn_exit");
    Steps(3);
    platform::AdOverlay* card = platform::AdOverlay::Current();
    ASSERT_NE(card, nullptr) << "the exit interstitial";
    EXPECT_FALSE(engine.quitRequested()) << "the app waits for the ad";
    EXPECT_TRUE(ReportsOf(Placements::Exit).empty());
    for (int i = 0; i < 400 && !card->canClose(); ++i) Step(); // its countdown
    card->PressClose();
    Steps(6);
    EXPECT_EQ(ReportsOf(Placements::Exit), (std::vector<Report>{{Placements::Exit, true}}));
    EXPECT_TRUE(engine.quitRequested());
}

// The game binary, headless on the title screen of a first start for up to 30 s (no coins, so no
// new-cars popup in the way): the back key or a click on EXIT ends the run at once.
class ExitGameBinary : public racetest::ScreenScene {};

TEST_F(ExitGameBinary, EscapeAndExitEndAHeadlessRunEarlyWithExitCodeZero) {
    Open("SceneMainMenu");
    const engine::Vector2 exit = At("btn_exit");
    const struct {
        const char* name;
        std::string script;
    } cases[] = {
        {"escape", "at 0.5 key-down Escape\nat 0.55 key-up Escape\n"},
        {"exit-button",
         "at 1 mouse-down 0 " + std::to_string(exit.x) + " " + std::to_string(exit.y) + "\nat 1.05 mouse-up 0\n"},
    };
    const std::filesystem::path dir = FreshTempDir("exit-game");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::filesystem::path script = dir / (std::string(c.name) + ".txt");
        std::ofstream(script) << c.script;
        const std::filesystem::path report = dir / (std::string(c.name) + ".json");
        const int code =
            RunGame({"--headless", "--scene", "SceneMainMenu", "--seconds", "30", "--dt", "0.016667", "--data-dir",
                     (dir / c.name).string(), "--input-script", script.string(), "--report", report.string()},
                    dir / (std::string(c.name) + ".log"));
        EXPECT_EQ(code, 0) << ReadAll(dir / (std::string(c.name) + ".log"));
        const nlohmann::json r = nlohmann::json::parse(ReadAll(report), nullptr, false);
        ASSERT_TRUE(r.is_object()) << "no report";
        EXPECT_LT(r["frames"].get<int>(), 200) << "the run went on after the exit (30 s are 1800 frames)";
        ASSERT_TRUE(r["ads"].is_object());
        EXPECT_EQ(r["ads"]["closed"].back(), (nlohmann::json{{"placement", "Exit"}, {"result", false}}));
    }
}

} // namespace
