// Panel switching by race state: which panels exist, the delays of the end and revive panels, the
// master volume per state, and the ads facade's ExitGame.
#include "HudTestSupport.h"

#include "engine/audio/AudioListener.h"

#include <algorithm>

using engine::AudioListener;
using hudtest::HudStage;

class GUIControllerTest : public HudStage {
protected:
    // A video on offer, so the revive offer has something to offer and stays open (with neither a video
    // nor the coins it declines itself as it opens).
    GUIControllerTest() { EditorPlatform::Test().rewardedAvailable = true; }
    int ExitGameCalls() const {
        return static_cast<int>(std::count(platform->calls.begin(), platform->calls.end(), "ExitGame"));
    }
    // Which panels exist now, as "I P R E" letters (in-game, pause, revive, end).
    std::string Panels() const {
        std::string s;
        if (gui->_guiInGame) s += "I";
        if (gui->_guiInGameOptions) s += "P";
        if (gui->_guiRevive) s += "R";
        if (gui->_guiEndGame) s += "E";
        return s;
    }
    // Runs frames of 0.05 s until `seconds` of scaled time have passed since `start`.
    void RunUntil(double start, double seconds) {
        while (engine::Time::time() - start < seconds - 1e-6) Frame(0.05f);
    }
};

TEST_F(GUIControllerTest, BeginCreatesOnlyTheInGamePanelAtTheOrigin) {
    Enter(eGameState::begin);
    EXPECT_EQ(Panels(), "I");
    Frame();
    engine::GameObject* panel = Panel();
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(panel->activeInHierarchy());
    EXPECT_EQ(panel->transform().position(), engine::Vector3(0));
    EXPECT_NE(panel->GetComponent<HUD>(), nullptr);
    EXPECT_EQ(engine::GameObject::Find("GuiInGame"), panel);
    Enter(eGameState::play);
    Frame();
    EXPECT_EQ(Panels(), "I") << "play changes nothing";
}

TEST_F(GUIControllerTest, PauseSwapsTheHudForThePausePanelAndMutes) {
    StartRace();
    AudioListener::setVolume(1);
    engine::Ref<engine::GameObject> hud = Panel();
    Enter(eGameState::pause);
    EXPECT_FALSE(hud->activeSelf()) << "hidden at once";
    EXPECT_EQ(Panels(), "P");
    EXPECT_EQ(AudioListener::volume(), 0.f);
    Frame();
    EXPECT_FALSE(hud) << "destroyed at the end of the frame";
    EXPECT_NE(engine::GameObject::Find("GuiInGameOptions"), nullptr);

    // Resume: a fresh HUD, the pause panel gone, full volume with sound on.
    Enter(eGameState::begin);
    EXPECT_EQ(Panels(), "I");
    EXPECT_EQ(AudioListener::volume(), 1.f);
    Frame();
    EXPECT_EQ(engine::GameObject::Find("GuiInGameOptions"), nullptr);
}

TEST_F(GUIControllerTest, EndShowsTheEndPanelAfterFourSecondsAndExitsAfterFourPointThree) {
    StartRace();
    platform->calls.clear();
    Enter(eGameState::end);
    EXPECT_FLOAT_EQ(AudioListener::volume(), GUIController::cDimmedVolume);
    const double start = engine::Time::time();
    RunUntil(start, 3.95);
    EXPECT_EQ(Panels(), "I") << "the HUD stays while the crash plays out";
    RunUntil(start, 4.05);
    EXPECT_EQ(Panels(), "E");
    EXPECT_EQ(ExitGameCalls(), 0);
    RunUntil(start, 4.25);
    EXPECT_EQ(ExitGameCalls(), 0);
    RunUntil(start, 4.35);
    EXPECT_EQ(ExitGameCalls(), 1);
    Frames(100, 0.05f);
    EXPECT_EQ(ExitGameCalls(), 1);
    EXPECT_EQ(Panels(), "E");
}

TEST_F(GUIControllerTest, ReviveShowsTheOfferAfterThreeSeconds) {
    StartRace();
    platform->calls.clear();
    Enter(eGameState::revive);
    EXPECT_FLOAT_EQ(AudioListener::volume(), GUIController::cDimmedVolume);
    const double start = engine::Time::time();
    RunUntil(start, 2.95);
    EXPECT_EQ(Panels(), "I");
    RunUntil(start, 3.05);
    EXPECT_EQ(Panels(), "R");
    Frames(100, 0.05f);
    EXPECT_EQ(Panels(), "R");
    EXPECT_EQ(ExitGameCalls(), 0) << "only leaving the race tells the ads";

    // Revive paid: a fresh countdown and HUD, the offer gone.
    Enter(eGameState::begin);
    EXPECT_EQ(Panels(), "I");
}

TEST_F(GUIControllerTest, WithSoundOffEndAndReviveLeaveTheVolumeAlone) {
    Configuration::Instance()->changeSound(); // off
    for (eGameState state : {eGameState::end, eGameState::revive}) {
        SCOPED_TRACE(ToString(state));
        StartRace();
        EXPECT_EQ(AudioListener::volume(), 0.f) << "begin with sound off is silent";
        AudioListener::setVolume(0.42f); // whatever it was
        Enter(state);
        EXPECT_FLOAT_EQ(AudioListener::volume(), 0.42f);
        Frames(100, 0.05f);
        EXPECT_FLOAT_EQ(AudioListener::volume(), 0.42f);
    }
    // begin with sound off leaves it alone too; the race state itself has set it to 0.
    AudioListener::setVolume(0.42f);
    gui->changeGui(eGameState::begin);
    EXPECT_FLOAT_EQ(AudioListener::volume(), 0.42f);
}

TEST_F(GUIControllerTest, RestartFromTheEndPanelBringsAFreshHud) {
    StartRace();
    Enter(eGameState::end);
    Frames(90, 0.05f);
    ASSERT_EQ(Panels(), "E");
    engine::Ref<engine::GameObject> endPanel = gui->_guiEndGame;

    Enter(eGameState::begin);
    EXPECT_EQ(Panels(), "I");
    Frame();
    EXPECT_FALSE(endPanel);
    EXPECT_EQ(engine::GameObject::Find("GuiEndGame"), nullptr);
    ASSERT_NE(Hud(), nullptr);
    EXPECT_NE(Panel(), nullptr);
    EXPECT_TRUE(Panel()->activeInHierarchy());
}

TEST_F(GUIControllerTest, DeclinedReviveShowsTheEndPanelAtOnce) {
    StartRace();
    Enter(eGameState::revive);
    Frames(70, 0.05f);
    ASSERT_EQ(Panels(), "R");
    platform->calls.clear();
    game->setSimpleGameState(eGameState::end);
    gui->llamarEndSinDelay();
    EXPECT_EQ(Panels(), "E");
    EXPECT_EQ(ExitGameCalls(), 1);
    Frame();
    EXPECT_EQ(engine::GameObject::Find("GuiRevive"), nullptr);
}

TEST_F(GUIControllerTest, NeverTwoCopiesOfAPanel) {
    Enter(eGameState::begin);
    engine::Ref<engine::GameObject> first = Panel();
    Enter(eGameState::begin);
    Frame();
    EXPECT_FALSE(first);
    EXPECT_EQ(engine::FindObjectsOfType<HUD>(true).size(), 1u);

    Enter(eGameState::pause);
    engine::Ref<engine::GameObject> firstPause = gui->_guiInGameOptions;
    Enter(eGameState::pause);
    Frame();
    EXPECT_FALSE(firstPause);
    EXPECT_TRUE(gui->_guiInGameOptions);
    EXPECT_TRUE(engine::FindObjectsOfType<HUD>(true).empty());
}
