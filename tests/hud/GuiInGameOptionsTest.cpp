// The pause / options panel on its own: the role it picks, the on-markers, every button reached by a
// touch through the GUI camera, the back key, the keyboard focus and the consent panel. The whole trip
// (restart and leave answered by the ads facade in a real race) is in PauseScenarioTest.
#include "engine/input/Input.h"
#include "HudTestSupport.h"

#include "content/hud/PausePanel.h"
#include "content/menus/MenuKit.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/io/PlayerPrefs.h"
#include "hud/GuiInGameOptions.h"
#include "menus/BtnController.h"
#include "menus/GuiRay.h"
#include "startup/Logger.h"
#include "startup/PrivacyManager.h"
#include "support/LogCapture.h"

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

using engine::GameObject;
using engine::KeyCode;

namespace {

// Finds an object named `name` under `root`, active or not.
GameObject* FindUnder(GameObject* root, std::string_view name) {
    // Depth first, parent before children, and the first match wins. A null root gives null, so a
    // look-up on a panel that does not exist simply finds nothing.
    if (!root) return nullptr;
    if (root->name() == name) return root;
    for (engine::Transform* child : root->transform().children())
        if (GameObject* hit = FindUnder(&child->gameObject(), name)) return hit;
    return nullptr;
}

// Asks for the whole parent chain, so a button that is active itself but sits under a hidden group
// counts as not shown. Null counts as not shown too.
bool Shown(GameObject* go) { return go && go->activeInHierarchy(); }

// The on-marker child of a toggle or choice button.
bool Marked(GameObject* button) {
    // Reads the marker's own switch, not its visibility on screen. A missing button, controller or
    // marker gives false.
    auto* c = button ? button->GetComponent<BtnController>() : nullptr;
    return c && c->_btnOn && c->_btnOn->activeSelf();
}

// Taps, keys and look-ups on whichever panel the test made.
struct PanelDriver {
    // The driver owns nothing. Each fixture fills in these three members in its constructor,
    // before a test can use them.
    engine::InputSystem* input = nullptr;
    // A function, because the two fixtures advance time differently: one through the stage's
    // Frame, the other straight through the engine.
    std::function<void()> frame;
    // Asked again on each look-up, so the driver follows along when a test closes the panel and
    // gets a new one.
    std::function<GameObject*()> panel;

    GameObject* Find(std::string_view name) const { return FindUnder(panel(), name); }
    // Aims at the centre of the button's box collider, as seen by the GUI camera, so the named
    // object must carry a BoxCollider. A hidden button fails the test but still yields its point;
    // a missing button or camera yields (-1, -1).
    engine::Vector2 ScreenPointOf(std::string_view name) const {
        GameObject* go = Find(name);
        EXPECT_TRUE(Shown(go)) << name << " is not on screen";
        engine::Camera* cam = GuiRay::FindGuiCamera();
        if (!go || !cam) return {-1, -1};
        const engine::Vector3 p = cam->WorldToScreenPoint(go->GetComponent<engine::BoxCollider>()->worldCenter());
        return {p.x, p.y};
    }
    // Press and release get a frame each, so the panel sees the touch begin and then end. Sent
    // within one frame, the two steps could not be told apart.
    void TapAt(engine::Vector2 p) const {
        input->InjectTouch(1, engine::TouchPhase::Began, p);
        frame();
        input->InjectTouchUp(1);
        frame();
    }
    void Tap(std::string_view name) const { TapAt(ScreenPointOf(name)); }
    // Same pattern as TapAt: one frame with the key down, one with it up, so the next press of the
    // same key counts as new.
    void Key(KeyCode key) const {
        input->InjectKey(key, true);
        frame();
        input->InjectKey(key, false);
        frame();
    }
};

} // namespace

// ---------------------------------------------------------------------------------------------------
// In a race: the panel switcher makes the panel from its template when the race pauses.

// The lose notice goes out but no answer comes back (an ad still showing).
class QuietLosePlatform : public racetest::RecordingPlatform {
public:
    using RecordingPlatform::RecordingPlatform;
    // Only records the call and sends no report back, so the panel stays in its waiting state for
    // as long as the test needs.
    void OnLose() override { calls.push_back("OnLose"); }
};

// Fixture for the race role. The panel is never built by hand here: Pause drives the game state,
// and the driver reads whatever panel the GUI currently holds, so one test can pause several
// times.
class PausePanelTest : public hudtest::HudStage {
protected:
    PausePanelTest() {
        // The music switch acts on this source, and the test reads its volume afterwards.
        GameObject* music = GameObject::Create("MusicSource");
        musicSource = music->AddComponent<engine::AudioSource>();
        driver.input = input;
        driver.frame = [this] { Frame(); };
        driver.panel = [this] { return gui->_guiInGameOptions.get(); };
    }
    // The race runs, then pauses; one frame lets the panel start.
    GuiInGameOptions* Pause() {
        // The game has to be running before it can pause, hence the start and a frame first. Null
        // means that no panel appeared, and the callers assert on it.
        StartRace();
        Frame();
        Enter(eGameState::pause);
        Frame();
        GameObject* p = gui->_guiInGameOptions.get();
        return p ? p->GetComponent<GuiInGameOptions>() : nullptr;
    }
    QuietLosePlatform* InstallQuietPlatform() {
        // The callback leads back into the facade, as a real platform's reports would.
        auto quiet = std::make_unique<QuietLosePlatform>(
            [this](const std::string& method, const std::string& args) { ads->CallbackListener(method, args); });
        // The raw pointer is taken before the move, since the facade owns the platform from then
        // on. Calls made later are recorded in this object, so a test must read them here and not
        // through the fixture's platform.
        QuietLosePlatform* raw = quiet.get();
        ads->SetPlatform(std::move(quiet));
        return raw;
    }

    engine::AudioSource* musicSource = nullptr;
    PanelDriver driver;
};

TEST_F(PausePanelTest, InRaceRoleShowsTheRaceButtonsAndOnlyThePolicyLinkInTheMiddle) {
    GuiInGameOptions* panel = Pause();
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(panel->inGame());
    EXPECT_EQ(gui->_guiInGameOptions->name(), "GuiInGameOptions");
    // The panel's root is stretched sideways by the configured factor.
    EXPECT_FLOAT_EQ(gui->_guiInGameOptions->transform().localScale().x, Configuration::Instance()->getScaleXFactor());
    for (const char* name : {"btn_mainmenu", "btn_resume", "btn_restart", "btn_cruz", "btn_privacy_policy"})
        EXPECT_TRUE(Shown(driver.Find(name))) << name;
    // These belong to the options role or to the consent panel, so the race role must keep them
    // hidden.
    for (const char* name : {"btn_back", "btn_gdpr_show", "panel_gdpr"}) EXPECT_FALSE(Shown(driver.Find(name))) << name;
    // With no consent button beside it the policy link sits at x = 0; the options role moves it
    // aside when both are shown.
    EXPECT_FLOAT_EQ(driver.Find("btn_privacy_policy")->transform().localPosition().x, 0.f);
    EXPECT_TRUE(Shown(driver.Find("head_pause")));
    EXPECT_FALSE(Shown(driver.Find("head_options")));
    // The panel must listen to the facade, because restart and leave are carried out only when its
    // report arrives.
    EXPECT_TRUE(std::find(ads->listeners().begin(), ads->listeners().end(), panel) != ads->listeners().end());
}

TEST_F(PausePanelTest, MarkersFollowTheStoredSwitchesAndScheme) {
    struct Case {
        bool sound, music;
        eInputMode turn, accelerate;
        // Number of the scheme button that must carry the marker. With 0 the comparison below is
        // false for 1, 2 and 3, so all three must be unmarked.
        int marked; // 0 for none
    };
    for (const Case& c : {Case{true, true, eInputMode::turnAccelerometer, eInputMode::accelerateTouchArea, 1},
                          Case{false, true, eInputMode::turnTouchButton, eInputMode::accelerateTouchButton, 2},
                          Case{true, false, eInputMode::turnTouchArea, eInputMode::accelerateAutomatic, 3},
                          // A pair no button stands for (left from an older version) marks none.
                          Case{false, false, eInputMode::turnTouchButton, eInputMode::accelerateAutomatic, 0}}) {
        Configuration* config = Configuration::Instance();
        // The configuration offers a toggle here, not a setter, so it is called only when the
        // stored value differs from the case.
        if (config->getSound() != c.sound) config->changeSound();
        if (config->getMusic() != c.music) config->changeMusic();
        // The switches and the scheme are stored before the pause, so the new panel has to pick
        // them up by itself when it starts.
        SetScheme(c.turn, c.accelerate);
        ASSERT_NE(Pause(), nullptr);
        EXPECT_EQ(Marked(driver.Find("btn_sound")), c.sound);
        EXPECT_EQ(Marked(driver.Find("btn_music")), c.music);
        // Both halves of the pair must match. The last case turns like button 2 and accelerates
        // like button 3, and so marks neither.
        for (int i = 1; i <= 3; ++i)
            EXPECT_EQ(Marked(driver.Find("btn_inputmode" + std::to_string(i))), i == c.marked)
                << "scheme " << i << " with case " << c.marked;
        // Leaving the pause removes this panel, so the next case gets a new one that reads the new
        // values.
        Enter(eGameState::begin);
        Frame();
    }
}

// With nothing to tilt, TILT is not offered, and a stored tilt scheme drives with the buttons.
TEST_F(PausePanelTest, WithoutAnAccelerometerTiltIsNotOfferedAndTheButtonsDrive) {
    SetScheme(eInputMode::turnAccelerometer, eInputMode::accelerateTouchArea);
    // Switched off before the pause, so the panel already knows it when it decides which schemes
    // to offer.
    engine::Input::setAccelerometerSimulated(false);
    ASSERT_NE(Pause(), nullptr);
    EXPECT_FALSE(Shown(driver.Find("btn_inputmode1")));
    EXPECT_TRUE(Shown(driver.Find("btn_inputmode2")));
    EXPECT_TRUE(Marked(driver.Find("btn_inputmode2"))) << "the scheme that really drives is marked";
    // Two readings of the scheme: getInputMode gives the stored choice, getDrivingInputMode the
    // one in use. Only the second falls back to the buttons, so the tilt choice is not lost on a
    // device without the sensor.
    EXPECT_EQ(Configuration::Instance()->getInputMode().turnMode, eInputMode::turnAccelerometer) << "the choice stays";
    EXPECT_EQ(Configuration::Instance()->getDrivingInputMode().turnMode, eInputMode::turnTouchButton);
    EXPECT_EQ(Configuration::Instance()->getDrivingInputMode().accelerateMode, eInputMode::accelerateTouchButton);
}

TEST_F(PausePanelTest, SchemeButtonsStoreTheirPairAndMoveTheMarker) {
    struct Case {
        const char* button;
        eInputMode turn, accelerate;
    };
    engine::Input::setAccelerometerSimulated(true); // so TILT is offered
    ASSERT_NE(Pause(), nullptr);
    // The order 3, 1, 2 makes each tap after the first move the marker away from the scheme chosen
    // just before.
    for (const Case& c : {Case{"btn_inputmode3", eInputMode::turnTouchArea, eInputMode::accelerateAutomatic},
                          Case{"btn_inputmode1", eInputMode::turnAccelerometer, eInputMode::accelerateTouchArea},
                          Case{"btn_inputmode2", eInputMode::turnTouchButton, eInputMode::accelerateTouchButton}}) {
        driver.Tap(c.button);
        EXPECT_EQ(Configuration::Instance()->getInputMode().turnMode, c.turn) << c.button;
        EXPECT_EQ(Configuration::Instance()->getInputMode().accelerateMode, c.accelerate) << c.button;
        // Checked in the preferences as well as in the configuration, so the choice is known to be
        // stored at the tap and not on leaving the panel.
        EXPECT_EQ(engine::PlayerPrefs::GetInt("TurnMode", -1), static_cast<int>(c.turn));
        EXPECT_EQ(engine::PlayerPrefs::GetInt("AccelerationMode", -1), static_cast<int>(c.accelerate));
        for (const char* other : {"btn_inputmode1", "btn_inputmode2", "btn_inputmode3"})
            EXPECT_EQ(Marked(driver.Find(other)), std::string(other) == c.button) << other << " after " << c.button;
    }
    EXPECT_EQ(game->getGameState(), eGameState::pause) << "a scheme change does not leave the pause";
}

TEST_F(PausePanelTest, SoundAndMusicSwitchesStoreTheKeysAndSetTheVolumes) {
    ASSERT_NE(Pause(), nullptr);
    ASSERT_TRUE(Configuration::Instance()->getSound());
    driver.Tap("btn_sound");
    // The default of -1 is neither on nor off, so a key that was never written fails the check.
    EXPECT_EQ(engine::PlayerPrefs::GetInt("Sound", -1), 0);
    EXPECT_FALSE(Marked(driver.Find("btn_sound")));
    EXPECT_EQ(engine::AudioListener::volume(), 0.f);
    driver.Tap("btn_sound");
    EXPECT_EQ(engine::PlayerPrefs::GetInt("Sound", -1), 1);
    EXPECT_TRUE(Marked(driver.Find("btn_sound")));
    // Switched on while paused, the frozen race stays silent; the resume turns it up.
    EXPECT_EQ(engine::AudioListener::volume(), 0.f);

    ASSERT_TRUE(Configuration::Instance()->getMusic());
    // The master volume is 0 here because the race is frozen. The comparison below shows that the
    // music switch does not touch it.
    const float master = engine::AudioListener::volume();
    driver.Tap("btn_music");
    EXPECT_EQ(engine::PlayerPrefs::GetInt("Music", -1), 0);
    EXPECT_FALSE(Marked(driver.Find("btn_music")));
    // Music is muted at its own source, while the sound switch works on the listener that hears
    // everything.
    EXPECT_EQ(musicSource->volume, 0.f);
    EXPECT_EQ(engine::AudioListener::volume(), master) << "music leaves the master volume alone";
    driver.Tap("btn_music");
    EXPECT_EQ(engine::PlayerPrefs::GetInt("Music", -1), 1);
    EXPECT_EQ(musicSource->volume, 1.f);
}

TEST_F(PausePanelTest, EveryWayOutOfThePauseGoesBackThroughTheCountdown) {
    struct Case {
        // The first letter picks the action: 'b' taps the button of that name, 'P' presses the P
        // key, and the rest presses Escape.
        const char* how;
        bool enterGame; // whether the button itself tells the ads facade EnterGame
    };
    for (const Case& c : {Case{"btn_resume", true}, Case{"btn_cruz", false}, Case{"Escape", false}, Case{"P", false}}) {
        ASSERT_NE(Pause(), nullptr);
        // Emptied after the pause, so the count below covers only what the way out sends.
        platform->calls.clear();
        if (c.how[0] == 'b')
            driver.Tap(c.how);
        else
            driver.Key(c.how[0] == 'P' ? KeyCode::P : KeyCode::Escape);
        EXPECT_EQ(game->getGameState(), eGameState::begin) << c.how;
        // The countdown keeps the race almost at a standstill: time does not run normally again
        // just because the panel has closed.
        EXPECT_EQ(engine::Time::timeScale(), 0.00001f) << c.how;
        EXPECT_FALSE(gui->_guiInGameOptions) << c.how;
        // Looked up by name as well, since a cleared reference alone would not prove that the
        // object is gone.
        EXPECT_EQ(GameObject::Find("GuiInGameOptions"), nullptr) << c.how;
        EXPECT_NE(gui->_guiInGame.get(), nullptr) << c.how << ": a fresh in-game panel";
        // Entering `begin` tells the facade once on its own.
        EXPECT_EQ(std::count(platform->calls.begin(), platform->calls.end(), "EnterGame"), c.enterGame ? 2 : 1)
            << c.how;
        EXPECT_TRUE(ads->listeners().empty()) << c.how << ": the panel stopped listening when it went";
    }
}

// Both buttons send the same lose notice, and the race state and scene may change only after the
// facade has answered it. The quiet platform holds that answer back, which keeps the panel between
// press and report for these checks.
TEST_F(PausePanelTest, RestartAndLeaveOnlyAnnounceALoseAndWaitForItsReport) {
    struct Case {
        const char* button;
        std::vector<std::string> calls;
    };
    for (const Case& c : {Case{"btn_restart", {"EnterGame", "OnLose"}}, Case{"btn_mainmenu", {"OnLose"}}}) {
        // Installed anew for each button, so the pointer and its list of calls belong to this
        // round only.
        QuietLosePlatform* quiet = InstallQuietPlatform();
        GuiInGameOptions* panel = Pause();
        ASSERT_NE(panel, nullptr);
        quiet->calls.clear();
        driver.Tap(c.button);
        EXPECT_EQ(quiet->calls, c.calls) << c.button;
        // Both buttons end in OnLose, so this flag is what tells a restart from a leave while the
        // answer is pending.
        EXPECT_EQ(panel->_restartPressed, std::string(c.button) == "btn_restart");
        // A second press while the first notice is unanswered would pay the race twice.
        driver.Tap("btn_restart");
        driver.Tap("btn_mainmenu");
        EXPECT_EQ(quiet->calls, c.calls) << c.button << " pressed again";
        // Other placements' reports are not the answer.
        for (Placements other : {Placements::Load, Placements::Win, Placements::Exit, Placements::AdRewarded})
            panel->OnAdClose(other, true);
        // The frames give a wrongly started scene change time to show before the checks.
        Frames(2);
        EXPECT_EQ(game->getGameState(), eGameState::pause);
        EXPECT_EQ(engine.scenes().activeSceneName(), "");
        // Ends the waiting panel's pause, so the next round starts with a new panel and no notice
        // pending.
        Enter(eGameState::begin);
        Frame();
    }
}

TEST_F(PausePanelTest, PausePanelShowsTheCoinsTheRaceWouldBook) {
    game->_score = 12345;
    // Both coefficients get the same value, so the result does not depend on day or night: 12345 x
    // 0.1 = 1234.5 shows as +1,234, the same amount the end screen books.
    game->CoeficienteMoneyDay = game->CoeficienteMoneyNight = 0.1f;
    ASSERT_NE(Pause(), nullptr);
    auto* coins = driver.Find("race_coins")->GetComponent<engine::TextMesh>();
    EXPECT_EQ(coins->text(), "+1,234");
}

TEST_F(PausePanelTest, KeysWalkTheButtonsAndEnterPressesTheFocusedOne) {
    // Starts on the button scheme, so finding tilt stored later proves that the key press chose
    // it.
    SetScheme(eInputMode::turnTouchButton, eInputMode::accelerateTouchButton);
    engine::Input::setAccelerometerSimulated(true); // so TILT is offered
    ASSERT_NE(Pause(), nullptr);
    Frame();
    GameObject* highlight = driver.Find("Highlight");
    ASSERT_TRUE(Shown(highlight));
    EXPECT_NEAR(highlight->transform().position().x, driver.Find("btn_resume")->transform().position().x, 1e-4f)
        << "the focus starts on resume";
    // Up walks the card backwards: music, sound.
    driver.Key(KeyCode::UpArrow);
    driver.Key(KeyCode::UpArrow);
    const bool sound = Configuration::Instance()->getSound();
    driver.Key(KeyCode::Return);
    EXPECT_NE(Configuration::Instance()->getSound(), sound);
    // Then the schemes from the right: 3, 2, 1.
    for (int i = 0; i < 3; ++i) driver.Key(KeyCode::UpArrow);
    driver.Key(KeyCode::Return);
    EXPECT_EQ(Configuration::Instance()->getInputMode().turnMode, eInputMode::turnAccelerometer);
    EXPECT_EQ(game->getGameState(), eGameState::pause);
    // Pad B is the back key: resume.
    input->InjectControllerButton(engine::ControllerButton::B, true);
    Frame();
    input->InjectControllerButton(engine::ControllerButton::B, false);
    Frame();
    EXPECT_EQ(game->getGameState(), eGameState::begin);
}

TEST_F(PausePanelTest, PressLookShowsWhileTheRaceIsFrozenAndSlidingOffCancels) {
    ASSERT_NE(Pause(), nullptr);
    // Makes sure that time really is frozen, since an animation driven by scaled time would not
    // move in the single frame below.
    ASSERT_LT(engine::Time::timeScale(), 0.001f);
    GameObject* restart = driver.Find("btn_restart");
    // The resting scale is read before the touch, because both later comparisons are relative to
    // it.
    const float rest = restart->transform().localScale().x;
    input->InjectTouch(1, engine::TouchPhase::Began, driver.ScreenPointOf("btn_restart"));
    Frame();
    EXPECT_GT(restart->transform().localScale().x, rest * 1.03f) << "pressed at once, though time stands still";
    // The finger slides onto the backdrop and lifts there: no restart, the button is back to rest.
    input->InjectTouch(1, engine::TouchPhase::Moved, {20, 20});
    Frame();
    EXPECT_NEAR(restart->transform().localScale().x, rest, 1e-4f);
    // Emptied before the finger lifts, so the check below sees only what the release sends.
    platform->calls.clear();
    input->InjectTouchUp(1);
    Frame();
    EXPECT_NEAR(restart->transform().localScale().x, rest, 1e-4f);
    EXPECT_EQ(game->getGameState(), eGameState::pause);
    EXPECT_TRUE(platform->calls.empty()) << "no lose notice, no EnterGame";
}

TEST_F(PausePanelTest, TouchesOutsideTheButtonsDoNothing) {
    ASSERT_NE(Pause(), nullptr);
    const sInputMode before = Configuration::Instance()->getInputMode();
    const bool sound = Configuration::Instance()->getSound();
    // Two points near opposite corners and one near the middle of the panel, between the buttons.
    for (engine::Vector2 p : {engine::Vector2(5, 5), engine::Vector2(640, 360 + 8), engine::Vector2(1275, 715)})
        driver.TapAt(p);
    EXPECT_EQ(game->getGameState(), eGameState::pause);
    EXPECT_EQ(Configuration::Instance()->getInputMode().turnMode, before.turnMode);
    EXPECT_EQ(Configuration::Instance()->getSound(), sound);
}

// ---------------------------------------------------------------------------------------------------
// The options role: the same panel in a scene without a race, with the consent manager.

class OptionsPanelTest : public ::testing::Test {
protected:
    // Sets up only what the panel needs outside a race: input, physics for hitting the colliders,
    // the ads facade and two empty scenes to go to. There is no panel switcher, so the driver
    // finds the panel by name.
    OptionsPanelTest() {
        engine::Screen::SetSize(1280, 720);
        engine.Add(std::make_unique<engine::PhysicsWorld>());
        engine::InputSystemOptions options;
        // Keeps controllers attached to the test machine from feeding input into the test.
        options.openControllers = false;
        input = &engine.Add(std::make_unique<engine::InputSystem>(options));
        // An empty builder is enough, because the tests look only at the name of the active scene.
        engine.scenes().Register("SceneMainMenu", [] {});
        engine.scenes().Register("SceneOptions", [] {});
        GameObject::Create("Logger")->AddComponent<Logger>();
        ads = GameObject::Create("KeloAds")->AddComponent<KeloAds>();
        platform = racetest::InstallRecordingPlatform(*ads);
        driver.input = input;
        driver.frame = [this] { engine.Frame(1.f / 60); };
        driver.panel = [] { return GameObject::Find("GuiInGameOptions"); };
    }

    // The options screen with the consent manager holding `status`.
    GuiInGameOptions* Open(PrivacyConsentStatus status) {
        // Stored before the manager is created, so the manager starts from this status.
        engine::PlayerPrefs::SetInt("Consent_value", static_cast<int>(status));
        GameObject::Create("PrivacyManager")->AddComponent<PrivacyManager>();
        // The driver needs a GUI camera to turn a button's position into a touch point.
        menukit::BuildMenuCamera();
        GameObject* root = BuildPausePanel();
        engine.Frame(1.f / 60);
        return root->GetComponent<GuiInGameOptions>();
    }
    const std::string& Scene() { return engine.scenes().activeSceneName(); }

    // Members are built in the order of their declaration and destroyed in reverse, so install is
    // ready before the engine exists and outlives it.
    racetest::FreshInstall install;
    engine::Engine engine;
    engine::InputSystem* input = nullptr;
    KeloAds* ads = nullptr;
    racetest::RecordingPlatform* platform = nullptr;
    PanelDriver driver;
};

// Only the two accepted statuses offer the button, since there is a consent to withdraw only then.
TEST_F(OptionsPanelTest, ConsentButtonOnlyWhenConsentWasGiven) {
    struct Case {
        PrivacyConsentStatus status;
        bool consentButton;
    };
    for (const Case& c :
         {Case{PrivacyConsentStatus::Unknown, false}, Case{PrivacyConsentStatus::GDPR_accepted, true},
          Case{PrivacyConsentStatus::CCPA_accepted, true}, Case{PrivacyConsentStatus::CCPA_not_accepted, false},
          Case{PrivacyConsentStatus::Unnecessary, false}}) {
        GuiInGameOptions* panel = Open(c.status);
        ASSERT_NE(panel, nullptr);
        EXPECT_FALSE(panel->inGame());
        for (const char* name : {"btn_back", "btn_cruz", "btn_privacy_policy", "btn_sound", "btn_inputmode2"})
            EXPECT_TRUE(Shown(driver.Find(name))) << name;
        for (const char* name : {"btn_mainmenu", "btn_resume", "btn_restart", "panel_gdpr", "head_pause"})
            EXPECT_FALSE(Shown(driver.Find(name))) << name;
        const int status = static_cast<int>(c.status);
        EXPECT_EQ(Shown(driver.Find("btn_gdpr_show")), c.consentButton) << "status " << status;
        const float x = driver.Find("btn_privacy_policy")->transform().localPosition().x;
        // When the consent button shows, the policy link makes room by moving to the right;
        // otherwise it stays centred at x = 0.
        if (c.consentButton)
            EXPECT_GT(x, 0.5f) << "beside the consent button, status " << status;
        else
            EXPECT_FLOAT_EQ(x, 0.f) << "status " << status;
        // The panel and the manager both go, because the next case needs a manager that reads the
        // newly stored status.
        engine::Destroy(&panel->gameObject());
        if (auto* m = PrivacyManager::Instance()) engine::Destroy(&m->gameObject());
        engine.Frame(1.f / 60);
    }
}

TEST_F(OptionsPanelTest, WithoutAConsentManagerThePanelStillWorks) {
    menukit::BuildMenuCamera();
    GameObject* root = BuildPausePanel();
    engine.Frame(1.f / 60);
    EXPECT_FALSE(Shown(driver.Find("btn_gdpr_show")));
    // Set up before the tap, so that it catches the message the tap causes. The missing manager
    // must end in this log entry and leave the panel alive.
    LogCapture log;
    driver.Tap("btn_privacy_policy");
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "no PrivacyManager"));
    ASSERT_NE(root->GetComponent<GuiInGameOptions>(), nullptr);
}

TEST_F(OptionsPanelTest, BackKeyClosesTheConsentPanelFirstThenLeavesForTheMainMenu) {
    GuiInGameOptions* panel = Open(PrivacyConsentStatus::GDPR_accepted);
    driver.Tap("btn_gdpr_show");
    EXPECT_TRUE(panel->gdprShown());
    EXPECT_TRUE(Shown(driver.Find("panel_gdpr")));
    driver.Tap("btn_gdpr_show"); // covered by the consent panel now: nothing changes
    EXPECT_TRUE(panel->gdprShown());
    // One Escape closes only the topmost layer, so it takes a second one to leave the screen.
    driver.Key(KeyCode::Escape);
    EXPECT_FALSE(panel->gdprShown());
    EXPECT_FALSE(Shown(driver.Find("panel_gdpr")));
    EXPECT_EQ(Scene(), "");
    driver.Key(KeyCode::Escape);
    EXPECT_EQ(Scene(), "SceneMainMenu");
}

TEST_F(OptionsPanelTest, LeavingButtonsGoToTheMainMenu) {
    for (const char* button : {"btn_back", "btn_cruz"}) {
        // Loaded for each button, because the first one ends in SceneMainMenu and the second check
        // would otherwise hold without a tap.
        engine.LoadSceneNow("SceneOptions");
        Open(PrivacyConsentStatus::Unnecessary);
        driver.Tap(button);
        EXPECT_EQ(Scene(), "SceneMainMenu") << button;
    }
}

TEST_F(OptionsPanelTest, ConsentPanelKeepsOrWithdrawsConsent) {
    GuiInGameOptions* panel = Open(PrivacyConsentStatus::GDPR_accepted);
    driver.Tap("btn_gdpr_show");
    // The panel above swallows touches meant for the card below it.
    const bool sound = Configuration::Instance()->getSound();
    // The centre of the 1280 x 720 screen, where the consent panel lies over the card.
    driver.TapAt({640, 360});
    EXPECT_EQ(Configuration::Instance()->getSound(), sound);
    // This button only closes the panel; the status stays accepted, so the consent button remains
    // for the second visit below.
    driver.Tap("btn_gdpr_no");
    EXPECT_FALSE(panel->gdprShown());
    EXPECT_EQ(PrivacyManager::Instance()->GetPrivacyConsentStatus(), PrivacyConsentStatus::GDPR_accepted);

    LogCapture log;
    driver.Tap("btn_gdpr_show");
    driver.Tap("btn_gdpr_revoke");
    EXPECT_TRUE(log.Contains("GuiInGameOptions - RevokeGDPR()"));
    EXPECT_TRUE(log.Contains("PrivacyManager - RevokeConsent()"));
    EXPECT_EQ(PrivacyManager::Instance()->GetPrivacyConsentStatus(), PrivacyConsentStatus::Unknown);
    // The withdrawal is stored too, so the next launch does not start from the old consent.
    EXPECT_EQ(engine::PlayerPrefs::GetInt("Consent_value", -1), 0);
    // The ad network forgets the consent and the app closes, to ask again at the next launch.
    EXPECT_EQ(platform->calls, (std::vector<std::string>{"ResetConsent", "CloseApp"}));
}

TEST_F(OptionsPanelTest, KeysWalkOnlyTheConsentPanelWhileItIsOpen) {
    GuiInGameOptions* panel = Open(PrivacyConsentStatus::GDPR_accepted);
    driver.Tap("btn_gdpr_show");
    engine.Frame(1.f / 60);
    GameObject* highlight = driver.Find("Highlight");
    ASSERT_TRUE(Shown(highlight));
    // The focus must start on the button that keeps the consent, so pressing Enter at once
    // withdraws nothing.
    const engine::Vector3 keep = driver.Find("btn_gdpr_no")->transform().position();
    EXPECT_NEAR(highlight->transform().position().x, keep.x, 1e-4f);
    EXPECT_NEAR(highlight->transform().position().y, keep.y, 1e-4f);
    driver.Key(KeyCode::Return);
    EXPECT_FALSE(panel->gdprShown());
    EXPECT_EQ(PrivacyManager::Instance()->GetPrivacyConsentStatus(), PrivacyConsentStatus::GDPR_accepted);
    // Back on the card, the focus is on the button that opened the panel, and Enter opens it again.
    const engine::Vector3 opener = driver.Find("btn_gdpr_show")->transform().position();
    EXPECT_NEAR(highlight->transform().position().x, opener.x, 1e-4f);
    EXPECT_NEAR(highlight->transform().position().y, opener.y, 1e-4f);
    driver.Key(KeyCode::Return);
    EXPECT_TRUE(panel->gdprShown());
}

TEST_F(OptionsPanelTest, SwitchesWorkInTheOptionsRoleToo) {
    Open(PrivacyConsentStatus::Unnecessary);
    // Created after the panel has started, so the switch has to look for the source when it is
    // tapped, not when the panel opens.
    GameObject* music = GameObject::Create("MusicSource");
    auto* source = music->AddComponent<engine::AudioSource>();
    driver.Tap("btn_music");
    EXPECT_EQ(engine::PlayerPrefs::GetInt("Music", -1), 0);
    EXPECT_EQ(source->volume, 0.f);
    driver.Tap("btn_sound");
    EXPECT_EQ(engine::PlayerPrefs::GetInt("Sound", -1), 0);
    EXPECT_EQ(engine::AudioListener::volume(), 0.f);
    driver.Tap("btn_inputmode3");
    EXPECT_EQ(Configuration::Instance()->getInputMode().accelerateMode, eInputMode::accelerateAutomatic);
}
