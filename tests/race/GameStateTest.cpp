/*
 * Puts a GameState into its states and checks what each entry changes outside the object: the
 * engine's time scale, the listener volume, the call reaching the ads platform, the recorded
 * states and the panel switcher. The fixture starts from fresh settings and statistics and puts a
 * recording platform behind the ads facade, so an entry can be read back as a logged call. Clock,
 * volume and settings are shared by the process, so tests set them up before comparing.
 */
#include "race/GameState.h"

#include "engine/audio/AudioListener.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Templates.h"
#include "engine/core/Time.h"
#include "hud/GUIController.h"
#include "race/RaceTestSupport.h"

#include <gtest/gtest.h>

namespace {

class GameStateTest : public ::testing::Test {
protected:
    GameStateTest() {
        ads = engine::GameObject::Create("KeloAds")->AddComponent<KeloAds>();
        platform = racetest::InstallRecordingPlatform(*ads);
    }

    // Declared before the engine, so it is built first and destroyed last: settings and preference
    // store are in place for the engine's whole life.
    racetest::FreshInstall install;
    engine::Engine engine;
    KeloAds* ads = nullptr;
    racetest::RecordingPlatform* platform = nullptr;
};

TEST_F(GameStateTest, EntryEffectsByState) {
    struct Case {
        eGameState state;
        bool soundOn;
        float timeScale;
        float volume;        // -1: unchanged
        const char* adsCall; // nullptr: none
    } cases[] = {
        {eGameState::play, true, 1.f, -1, nullptr},
        {eGameState::end, true, 1.f, -1, nullptr},
        {eGameState::revive, true, 1.f, -1, nullptr},
        {eGameState::pause, true, 0.00001f, 0.f, "ExitGame"},
        {eGameState::begin, true, 0.00001f, 1.f, "EnterGame"},
        {eGameState::begin, false, 0.00001f, 0.f, "EnterGame"},
        {eGameState::pause, false, 0.00001f, 0.f, "ExitGame"},
        {eGameState::play, false, 1.f, -1, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(ToString(c.state) + std::string(c.soundOn ? " sound on" : " sound off"));
        Configuration* config = Configuration::Instance();
        if (config->getSound() != c.soundOn) config->changeSound();
        // Neither 0.5 nor 0.3 is expected by a row, so a value left untouched shows. The play row,
        // for instance, must move the scale to 1 and leave the volume at 0.3.
        engine::Time::setTimeScale(0.5f);
        engine::AudioListener::setVolume(0.3f);
        // One platform serves all rows; calls left from an earlier row would break the size check
        // below.
        platform->calls.clear();

        GameState state;
        state.setGameState(c.state, false);
        EXPECT_EQ(state.getGameState(), c.state);
        EXPECT_FLOAT_EQ(engine::Time::timeScale(), c.timeScale);
        EXPECT_FLOAT_EQ(engine::AudioListener::volume(), c.volume < 0 ? 0.3f : c.volume);
        if (c.adsCall) {
            ASSERT_EQ(platform->calls.size(), 1u);
            EXPECT_EQ(platform->calls[0], c.adsCall);
        } else {
            EXPECT_TRUE(platform->calls.empty());
        }
    }
}

TEST_F(GameStateTest, LeavingBeginForPlayKeepsTheVolume) {
    Configuration::Instance()->changeSound(); // off
    GameState state;
    state.setGameState(eGameState::begin, false);
    EXPECT_EQ(engine::AudioListener::volume(), 0.f);
    state.setGameState(eGameState::play, false);
    EXPECT_EQ(engine::AudioListener::volume(), 0.f);
    EXPECT_EQ(engine::Time::timeScale(), 1.f);
}

TEST_F(GameStateTest, FrozenClockStillCreepsForward) {
    GameState state;
    state.setGameState(eGameState::begin, false);
    double before = engine::Time::time();
    engine.Frame(0.25f);
    double advanced = engine::Time::time() - before;
    EXPECT_GT(advanced, 0.0);
    // 0.25 s at scale 0.00001 is 0.0000025 s, and the tolerance is far smaller than that, so a
    // clock standing still would fail here too.
    EXPECT_NEAR(advanced, 0.25 * 0.00001, 1e-10);
}

TEST_F(GameStateTest, WorksWithoutAnAdsFacade) {
    engine::DestroyImmediate(&ads->gameObject());
    ASSERT_EQ(KeloAds::GetInstance(), nullptr);
    GameState state;
    state.setGameState(eGameState::pause, true); // no facade, no "GUI Camera": only the clock and volume
    EXPECT_EQ(state.getGameState(), eGameState::pause);
    // The fixture set the volume to 1, so 0 shows that the pause was carried out without the
    // facade.
    EXPECT_EQ(engine::AudioListener::volume(), 0.f);
}

TEST_F(GameStateTest, StatesEnteredAreRecordedInOrder) {
    GameState state;
    for (eGameState s : {eGameState::begin, eGameState::play, eGameState::revive, eGameState::begin})
        state.setGameState(s, false);
    // Begin is entered twice and must appear twice, hence four entries.
    const auto& entered = RaceStats::Current().statesEntered;
    ASSERT_EQ(entered.size(), 4u);
    EXPECT_EQ(entered[2], eGameState::revive);
}

} // namespace

namespace {

// With changeGui the panel switcher on "GUI Camera" follows the state; without, it is left alone.
TEST_F(GameStateTest, TellsThePanelSwitcherOnlyWhenAsked) {
    engine::GameObject* camera = engine::GameObject::Create("GUI Camera");
    auto* gui = camera->AddComponent<GUIController>();
    int made = 0;
    gui->GuiInGameOptionsType = {"Pause", [&made] {
                                     ++made;
                                     return engine::GameObject::Create("PausePanel");
                                 }};
    GameState state;
    state.setGameState(eGameState::pause, false);
    EXPECT_EQ(made, 0);
    EXPECT_FALSE(gui->_guiInGameOptions);
    // The state is already pause, so this also shows that entering the same state again still
    // reaches the panel switcher.
    state.setGameState(eGameState::pause, true);
    EXPECT_EQ(made, 1);
    EXPECT_TRUE(gui->_guiInGameOptions);
}

} // namespace
