// The pause panel in a real race and the options scene, as the player meets them: the race paused by
// a tap on the HUD's pause button, the panel's buttons tapped through the GUI camera, the ads facade
// on the desktop platform answering every lose notice with the `Lose` report. Pictures of the panel
// over the race and of the options scene are written to $TARNWAY_PAUSE_SHOTS (default /tmp).
#include "ScreenScene.h"

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Layers.h"
#include "engine/gui/NumberText.h"
#include "engine/input/Input.h"
#include "engine/net/UrlOpener.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screen.h"
#include "engine/render/TextMesh.h"
#include "engine/render/Window.h"
#include "hud/GUIController.h"
#include "hud/GuiInGameOptions.h"
#include "menus/GuiCarSelection.h"
#include "menus/GuiRay.h"
#include "startup/PrivacyManager.h"
#include "support/ShotWindow.h"
#include "world/MusicController.h"
#include "support/NeedsGl.h"

#include <SDL2/SDL_video.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace gui = engine::gui;

namespace {

using engine::GameObject;
using engine::KeyCode;

// Shared fixture for the pause and options tests. Its lookups go by object name at each call and
// keep no pointer, since a scene load or a restart can replace what an earlier call found.
class PauseScenario : public racetest::ScreenScene {
protected:
    GUIController* Gui() {
        GameObject* cam = GameObject::Find("GUI Camera");
        return cam ? cam->GetComponent<GUIController>() : nullptr;
    }
    // Null means that no panel is found, and the tests use that as their check that the panel is
    // closed.
    GuiInGameOptions* PausePanel() {
        GameObject* go = GameObject::Find("GuiInGameOptions");
        return go ? go->GetComponent<GuiInGameOptions>() : nullptr;
    }
    bool Shown(const char* name) { return GameObject::Find(name) != nullptr; }

    // A race driven into `play`, a score to pay, then paused from the HUD's own button.
    void PlayThenPause(float score = 0) {
        // An ASSERT inside a helper ends the helper, not the test that called it; the caller goes
        // on to its next line with the failure recorded.
        ASSERT_NE(Load(), nullptr);
        // RunUntil gives the number of frames it took, and a negative result means the state was
        // not reached.
        ASSERT_GE(RunUntil(eGameState::play), 0);
        Frames(30);
        // The score is written straight into the race, so the payout is known in advance; with the
        // default of 0 the race keeps whatever it scored while driving.
        if (score > 0) game->_score = score;
        Tap("btn_pause");
        ASSERT_EQ(game->getGameState(), eGameState::pause);
        ASSERT_NE(PausePanel(), nullptr);
        ASSERT_TRUE(PausePanel()->inGame());
    }
    // Rounds down to whole coins: were the coefficient 0.01, a score of 23456 would give 234.56
    // and so 234 coins.
    int EarnedFor(float score) { return static_cast<int>(std::floor(score * game->getCoeficienteMoney())); }
    std::string SaveFileText() {
        // Has to come before the file is opened, so that the text read includes the latest
        // booking.
        SavesWritten();
        auto location = store().SaveFileLocation();
        // Without a file the text is empty, so a search for a balance in it finds nothing and the
        // expectation fails.
        if (!location) return {};
        std::ifstream in(*location);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }
};

TEST_F(PauseScenario, MainMenuBooksTheUnfinishedRaceBeforeTheGarageOpens) {
    store().SetCoins(1000);
    PlayThenPause(23456);
    // Worked out before the tap, while the race whose coefficient it reads is still loaded.
    const int earned = EarnedFor(23456);
    // With zero earned, the balance checks below would pass even if nothing had been booked.
    ASSERT_GT(earned, 0);
    Tap("btn_mainmenu");
    EXPECT_EQ(Scene(), "SceneCarSelection");
    EXPECT_FLOAT_EQ(store().Coins(), 1000.f + earned);
    const std::string balance = std::to_string(1000 + earned);
    // A plain search for the digits anywhere in the file; it does not depend on the store's format
    // or on a key name.
    EXPECT_NE(SaveFileText().find(balance), std::string::npos) << "the store file holds " << balance;
    // The garage's first look already shows the booked coins.
    ASSERT_NE(GuiCarSelection::s_instance, nullptr);
    ASSERT_NE(GuiCarSelection::s_instance->LabelMoney, nullptr);
    EXPECT_EQ(GuiCarSelection::s_instance->LabelMoney->text(), gui::NumberText::N0(1000 + earned));
    EXPECT_EQ(engine::Time::timeScale(), 1.f);
    if (MusicController* music = MusicController::Instance()) {
        EXPECT_EQ(music->m_audio->clip, music->MenuMusic) << "back to the menu music";
    }
}

TEST_F(PauseScenario, RestartBooksTheCoinsAndStartsAgainInTheSameScene) {
    // Starting from zero makes the balance equal to the payout, so a second booking would show at
    // once as a doubled figure.
    store().SetCoins(0);
    PlayThenPause(8000);
    const int earned = EarnedFor(8000);
    // Kept to compare addresses after the restart: the same pointer means that the race was reset
    // in place.
    Game* before = game;
    Tap("btn_restart");
    EXPECT_EQ(Scene(), "SceneInGame");
    EXPECT_EQ(Game::Find(), before) << "the same race controller, no scene load";
    EXPECT_FLOAT_EQ(store().Coins(), static_cast<float>(earned));
    EXPECT_NE(SaveFileText().find(std::to_string(earned)), std::string::npos);
    EXPECT_EQ(game->getGameState(), eGameState::begin);
    EXPECT_FLOAT_EQ(game->getScore(), 0.f);
    EXPECT_FLOAT_EQ(game->getTimer(), game->InitialTime);
    EXPECT_EQ(PausePanel(), nullptr);
    ASSERT_NE(Gui(), nullptr);
    EXPECT_NE(Gui()->_guiInGame.get(), nullptr);
    EXPECT_GE(RunUntil(eGameState::play), 0) << "the new race counts down and starts";
    // Only one booking: the race that follows pays nothing extra until it ends.
    EXPECT_FLOAT_EQ(store().Coins(), static_cast<float>(earned));
}

TEST_F(PauseScenario, AChangedControlSchemeShowsOnlyAfterResume) {
    // Both modes are set before the race loads, so it starts with the Input2 controls; the panel's
    // third button then has to change turning and acceleration together.
    Configuration::Instance()->setTurnMode(eInputMode::turnTouchButton);
    Configuration::Instance()->setAccelerationMode(eInputMode::accelerateTouchButton);
    ASSERT_NE(Load(), nullptr);
    ASSERT_GE(RunUntil(eGameState::play), 0);
    EXPECT_TRUE(Shown("Input2"));
    EXPECT_FALSE(Shown("Input3"));
    Tap("btn_pause");
    Tap("btn_inputmode3");
    // The choice is stored as soon as the button is tapped, while the controls on screen wait for
    // the resume.
    EXPECT_EQ(Configuration::Instance()->getInputMode().turnMode, eInputMode::turnTouchArea);
    EXPECT_EQ(Configuration::Instance()->getInputMode().accelerateMode, eInputMode::accelerateAutomatic);
    EXPECT_EQ(game->getGameState(), eGameState::pause);
    EXPECT_FALSE(Shown("GuiInGame")) << "no driving controls while paused";
    EXPECT_FALSE(Shown("Input3"));
    Tap("btn_resume");
    EXPECT_TRUE(Shown("Input3"));
    EXPECT_FALSE(Shown("Input2"));
    EXPECT_FALSE(Shown("Input1"));
}

TEST_F(PauseScenario, ResumeAndTheBackKeyGoBackThroughTheCountdown) {
    for (const char* how : {"btn_resume", "Escape"}) {
        PlayThenPause();
        EXPECT_EQ(engine::AudioListener::volume(), 0.f) << "silent while paused";
        // The first letter tells the two ways apart: "btn_resume" is tapped as a button, and
        // "Escape" goes in as a key.
        if (how[0] == 'b')
            Tap(how);
        else
            Key(KeyCode::Escape);
        EXPECT_EQ(game->getGameState(), eGameState::begin) << how;
        // The race is all but frozen during the countdown: two real seconds move the game clock by
        // 0.00002 seconds. The digits therefore have to run on real time, or play would not be
        // reached.
        EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0.00001f) << how;
        EXPECT_EQ(PausePanel(), nullptr) << how;
        EXPECT_TRUE(Shown("3")) << how << ": the countdown starts over";
        EXPECT_EQ(engine::AudioListener::volume(), 1.f) << how;
        const int frames = RunUntil(eGameState::play);
        EXPECT_GT(frames, 60) << how << ": about two real seconds of countdown";
        EXPECT_GE(frames, 0) << how;
        EXPECT_EQ(engine::Time::timeScale(), 1.f) << how;
    }
}

TEST_F(PauseScenario, GoingToTheBackgroundDuringTheCountdownHidesItsDigitUnderThePanel) {
    ASSERT_NE(Load(), nullptr);
    ASSERT_EQ(game->getGameState(), eGameState::begin);
    // Lets the first digit appear, so that its absence later shows that it was removed.
    Frames(2);
    ASSERT_TRUE(Shown("3"));
    // Sent to the background and brought back, the game has to be in the pause state with its
    // panel open, although no button was tapped.
    engine.SetApplicationPaused(true);
    Frames(2);
    engine.SetApplicationPaused(false);
    ASSERT_EQ(game->getGameState(), eGameState::pause);
    ASSERT_NE(PausePanel(), nullptr);
    for (const char* digit : {"3", "2", "1", "GO"}) EXPECT_FALSE(Shown(digit)) << digit;
    Tap("btn_resume");
    EXPECT_TRUE(Shown("3")) << "the countdown starts over";
}

TEST_F(PauseScenario, SoundAndMusicSwitchesInTheRace) {
    PlayThenPause();
    GameObject* musicGo = GameObject::Find("MusicSource");
    ASSERT_NE(musicGo, nullptr);
    auto* music = musicGo->GetComponent<engine::AudioSource>();
    Tap("btn_music");
    // The default of -1 tells a missing entry from a stored 0, so this passes only if the switch
    // wrote its value.
    EXPECT_EQ(engine::PlayerPrefs::GetInt("Music", -1), 0);
    EXPECT_EQ(music->volume, 0.f);
    Tap("btn_sound");
    EXPECT_EQ(engine::PlayerPrefs::GetInt("Sound", -1), 0);
    // The pause has already silenced the listener, so here the stored preference is what shows the
    // switch working; the volume can tell on and off apart only after a resume.
    EXPECT_EQ(engine::AudioListener::volume(), 0.f);
    Tap("btn_sound");
    EXPECT_EQ(engine::PlayerPrefs::GetInt("Sound", -1), 1);
    EXPECT_EQ(engine::AudioListener::volume(), 0.f) << "switched on, the frozen race stays silent";
    // Resumed with sound off, the race stays silent; the music stays off too.
    Tap("btn_sound");
    // Three taps have taken the sound from on to off, on and off again, so the race resumes with
    // it off.
    Tap("btn_resume");
    EXPECT_EQ(engine::AudioListener::volume(), 0.f);
    ASSERT_GE(RunUntil(eGameState::play), 0);
    EXPECT_EQ(music->volume, 0.f);
    EXPECT_FALSE(Configuration::Instance()->getMusic());
    // Switched on in the next pause, the sound comes back with the resume.
    Tap("btn_pause");
    Tap("btn_sound");
    EXPECT_EQ(engine::AudioListener::volume(), 0.f);
    Tap("btn_resume");
    EXPECT_EQ(engine::AudioListener::volume(), 1.f);
}

TEST_F(PauseScenario, OptionsSceneWithoutConsentHidesTheConsentButton) {
    engine.LoadSceneNow("SceneOptions");
    Frames(2);
    GuiInGameOptions* panel = PausePanel();
    ASSERT_NE(panel, nullptr);
    EXPECT_FALSE(panel->inGame());
    EXPECT_FALSE(Shown("btn_gdpr_show"));
    ASSERT_TRUE(Shown("btn_privacy_policy"));
    // Without the consent button the policy button sits in the middle at x = 0; where both are
    // shown it moves to the right.
    EXPECT_FLOAT_EQ(GameObject::Find("btn_privacy_policy")->transform().localPosition().x, 0.f);
    EXPECT_TRUE(Shown("btn_back"));
    EXPECT_FALSE(Shown("btn_resume"));
    Tap("btn_back");
    EXPECT_EQ(Scene(), "SceneMainMenu");
}

// The policy button puts the address on the panel, saying so when no browser could be started.
TEST_F(PauseScenario, APrivacyPolicyThatCannotOpenSaysWhereItIs) {
    GameObject::Create("PrivacyManager")->AddComponent<PrivacyManager>();
    engine::PlayerPrefs::SetInt("popUpMotos", 1);
    // The destructor also runs when an ASSERT leaves the test early. Without it the launcher,
    // which holds references to this test's local variables, would stay installed for later tests.
    struct RestoreLauncher {
        ~RestoreLauncher() { engine::SetUrlLauncher({}); }
    } restore;
    std::vector<std::string> opened;
    for (const bool browser : {false, true}) {
        opened.clear();
        // Stands in for the system's launcher: it records the address and reports success or
        // failure as the current round demands.
        engine::SetUrlLauncher([&](const std::string& url) {
            opened.push_back(url);
            return browser;
        });
        engine.LoadSceneNow("SceneOptions");
        Frames(2);
        Tap("btn_privacy_policy");
        GameObject* note = GameObject::Find("label_policy_note");
        ASSERT_NE(note, nullptr);
        const std::string text = note->GetComponent<engine::TextMesh>()->text();
        // Checked before opened[0] is read, which would be out of range if the tap had launched
        // nothing.
        ASSERT_EQ(opened.size(), 1u) << browser;
        // A started launcher is no proof of a browser: the address shows either way.
        EXPECT_NE(text.find(opened[0]), std::string::npos) << text;
        // Both sides must agree: with browser false the note has to contain "No browser", with
        // browser true it must not.
        EXPECT_EQ(text.find("No browser") != std::string::npos, !browser) << text;
    }
}

TEST_F(PauseScenario, OptionsBackKeyClosesTheConsentPanelThenLeaves) {
    // Stored before the manager is created, so the accepted status is already there when it
    // starts.
    engine::PlayerPrefs::SetInt("Consent_value", static_cast<int>(PrivacyConsentStatus::GDPR_accepted));
    GameObject::Create("PrivacyManager")->AddComponent<PrivacyManager>();
    engine::PlayerPrefs::SetInt("popUpMotos", 1);
    engine.LoadSceneNow("SceneOptions");
    Frames(2);
    ASSERT_TRUE(Shown("btn_gdpr_show"));
    EXPECT_GT(GameObject::Find("btn_privacy_policy")->transform().localPosition().x, 0.f);
    Tap("btn_gdpr_show");
    EXPECT_TRUE(Shown("panel_gdpr"));
    Key(KeyCode::Escape);
    EXPECT_FALSE(Shown("panel_gdpr"));
    // The first press is used up by the consent panel; leaving the scene takes a second one.
    EXPECT_EQ(Scene(), "SceneOptions");
    Key(KeyCode::Escape);
    EXPECT_EQ(Scene(), "SceneMainMenu");
}

// --- Pictures -----------------------------------------------------------------------------------

engine::Window* ShotWindow() { return testsupport::ShotWindow(); }

std::string ShotPath(const std::string& name) {
    // An empty variable counts as unset. With neither set, "pause_race_4x3" becomes
    // /tmp/pause_race_4x3.png.
    const char* dir = std::getenv("TARNWAY_PAUSE_SHOTS");
    return (std::filesystem::path(dir && *dir ? dir : "/tmp") / (name + ".png")).string();
}

class PauseShots : public PauseScenario {
protected:
    void SetUp() override {
        window = ShotWindow();
        if (!window) TARNWAY_SKIP_WITHOUT_GL() << "no OpenGL context could be made";
        // The engine takes ownership of the renderer; the fixture keeps a plain pointer and must
        // not delete it.
        renderer = &engine.Add(std::make_unique<engine::Renderer>(window));
        if (!renderer->ready()) TARNWAY_SKIP_WITHOUT_GL() << "renderer not ready";
    }
    void TearDown() override {
        // Runs even when SetUp stopped early, hence the null test. The window is not owned by the
        // fixture, so its size is put back for whoever uses it next.
        if (window) testsupport::SizeWindow(window, 1280, 720);
    }
    void Resize(int w, int h) {
        testsupport::SizeWindow(window, w, h);
        // The new size is checked after a frame has run, before anything is laid out for it.
        Frames(1);
        ASSERT_EQ(engine::Screen::width(), w);
        ASSERT_EQ(engine::Screen::height(), h);
    }
    // Every button of the panel that is shown lies inside the screen and a tap on it finds it.
    void ExpectButtonsOnScreen(const char* shot) {
        engine::Camera* cam = GuiRay::FindGuiCamera();
        ASSERT_NE(cam, nullptr);
        for (const char* name :
             {"btn_cruz", "btn_inputmode1", "btn_inputmode2", "btn_inputmode3", "btn_sound", "btn_music",
              "btn_mainmenu", "btn_restart", "btn_resume", "btn_back", "btn_gdpr_show", "btn_privacy_policy"}) {
            GameObject* go = GameObject::Find(name);
            // The list covers both the race panel and the options scene, so a button that the
            // current one lacks is passed over.
            if (!go) continue;
            // This is the button's own position, not its outline, so the limits below apply to
            // that one point.
            const engine::Vector3 p = cam->WorldToScreenPoint(go->transform().position());
            EXPECT_GT(p.x, 0) << name << " in " << shot;
            EXPECT_LT(p.x, engine::Screen::width()) << name << " in " << shot;
            EXPECT_GT(p.y, 0) << name << " in " << shot;
            EXPECT_LT(p.y, engine::Screen::height()) << name << " in " << shot;
            // The ray has to return this very button; another object in front of it at that point
            // would fail the check.
            EXPECT_EQ(GuiRay::HitAny({p.x, p.y}, 10, engine::Layers::Mask(8)), go) << name << " in " << shot;
        }
    }

    engine::Window* window = nullptr;
    engine::Renderer* renderer = nullptr;
};

TEST_F(PauseShots, PausePanelOverTheRace) {
    struct Shot {
        const char* file;
        int w, h;
    };
    for (const Shot& s :
         {Shot{"pause_race_16x9", 1280, 720}, Shot{"pause_race_4x3", 1024, 768}, Shot{"pause_race_21x9", 1680, 720}}) {
        // Resized before the race loads, so the panel is opened at the final size. The shapes
        // follow from the numbers: 1024 by 768 is 4:3, 1680 by 720 is 21:9.
        Resize(s.w, s.h);
        PlayThenPause(15320);
        Frames(2);
        ExpectButtonsOnScreen(s.file);
        EXPECT_TRUE(renderer->Screenshot(ShotPath(s.file))) << s.file;
        // Leaves the pause before the next round loads a fresh race.
        Tap("btn_resume");
    }
}

TEST_F(PauseShots, OptionsScene) {
    engine::PlayerPrefs::SetInt("Consent_value", static_cast<int>(PrivacyConsentStatus::GDPR_accepted));
    GameObject::Create("PrivacyManager")->AddComponent<PrivacyManager>();
    struct Shot {
        const char* file;
        int w, h;
        bool consent;
    };
    for (const Shot& s :
         {Shot{"options_16x9", 1280, 720, false}, Shot{"options_4x3", 1024, 768, false},
          Shot{"options_consent_16x9", 1280, 720, true}, Shot{"options_consent_4x3", 1024, 768, true}}) {
        Resize(s.w, s.h);
        engine.LoadSceneNow("SceneOptions");
        Frames(2);
        // The buttons are checked before the consent panel is opened, and the picture is taken
        // after it.
        ExpectButtonsOnScreen(s.file);
        if (s.consent) Tap("btn_gdpr_show");
        Frames(2);
        EXPECT_TRUE(renderer->Screenshot(ShotPath(s.file))) << s.file;
    }
}

} // namespace
