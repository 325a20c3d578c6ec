/*
 * Checks the player's settings: a single Configuration object that loads some PlayerPrefs keys
 * into fields when it is created, reads others from the store at each call, and keeps game mode
 * and night mode in memory only. That split decides the order of calls in the tests: a key that
 * has a field must be set before the first Instance() call, or be followed by ResetInstance(),
 * which stands for a new process. Setters write the field and the key together. The later tests
 * cover what is built on these settings: the choice of scene, the horizontal scale, the full reset
 * and the command-line options.
 */
#include "race/Configuration.h"

#include "engine/core/Engine.h"
#include "engine/io/PlayerPrefs.h"
#include "engine/render/Screen.h"
#include "race/Common.h"
#include "race/RaceOptions.h"
#include "race/RaceTestSupport.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

using engine::PlayerPrefs;

namespace {

// googletest builds a new fixture for each test, so every test gets its own FreshInstall and no
// test may count on keys left by another.
class ConfigurationTest : public ::testing::Test {
protected:
    racetest::FreshInstall install;
};

TEST_F(ConfigurationTest, FreshInstallDefaults) {
    Configuration* c = Configuration::Instance();
    EXPECT_EQ(c->getInputMode().turnMode, eInputMode::turnTouchButton);
    EXPECT_EQ(c->getInputMode().accelerateMode, eInputMode::accelerateTouchButton);
    EXPECT_EQ(c->getPlayerCarType(), ePlayerCarType::CarPontiac);
    EXPECT_EQ(c->getPlayerCarColor(ePlayerCarType::CarPontiac), 0);
    EXPECT_EQ(c->getCamara(), static_cast<int>(eCamara::Camara2));
    EXPECT_TRUE(c->getSound());
    EXPECT_TRUE(c->getMusic());
    EXPECT_EQ(c->getGameMode(), eGameMode::OneWay);
    EXPECT_FALSE(c->getNightMode());
    EXPECT_FALSE(c->getInputSelectionShowed());
    EXPECT_EQ(c->getPlayerWonRaces(), 0);
    EXPECT_EQ(c->getPlayerOvertakes(), 0);
    EXPECT_EQ(c->getPlayerCheckpoints(), 0);
    // Reading defaults writes nothing.
    EXPECT_FALSE(install.prefs().dirty());
}

TEST_F(ConfigurationTest, StoredChoicesAreReadOnceAtCreation) {
    // The keys are set before Instance() because creation is when they are copied into fields. 2
    // stands for turnTouchArea, 5 for accelerateTouchArea and 6 for CarTransAm.
    PlayerPrefs::SetInt("TurnMode", 2);
    PlayerPrefs::SetInt("AccelerationMode", 5);
    PlayerPrefs::SetInt("PlayerCar", 6);
    PlayerPrefs::SetInt("Sound", 0);
    PlayerPrefs::SetInt("Music", 0);
    Configuration* c = Configuration::Instance();
    // sInputMode takes the acceleration mode first and the turn mode second, the reverse of the
    // order in which the keys are set above.
    EXPECT_EQ(c->getInputMode(), (sInputMode{eInputMode::accelerateTouchArea, eInputMode::turnTouchArea}));
    EXPECT_EQ(c->getPlayerCarType(), ePlayerCarType::CarTransAm);
    EXPECT_FALSE(c->getSound());
    EXPECT_FALSE(c->getMusic());

    // Afterwards the fields are the truth: a key changed behind its back is not seen.
    PlayerPrefs::SetInt("PlayerCar", 1);
    PlayerPrefs::SetInt("Sound", 1);
    EXPECT_EQ(c->getPlayerCarType(), ePlayerCarType::CarTransAm);
    EXPECT_FALSE(c->getSound());
    // Not so for the keys without a field.
    PlayerPrefs::SetInt("Camara", 3);
    EXPECT_EQ(c->getCamara(), 3);
}

TEST_F(ConfigurationTest, SwitchesAreOnOnlyForExactlyOne) {
    struct Case {
        int stored;
        bool on;
    } cases[] = {{1, true}, {0, false}, {2, false}, {-1, false}};
    // Sound and music have fields, so each case needs a new instance to pick up its number. 2 and
    // -1 count as off: the test is for equality with 1, not for being non-zero.
    for (const Case& k : cases) {
        PlayerPrefs::SetInt("Sound", k.stored);
        PlayerPrefs::SetInt("Music", k.stored);
        PlayerPrefs::SetInt("InputSelection", k.stored);
        Configuration::ResetInstance();
        Configuration* c = Configuration::Instance();
        EXPECT_EQ(c->getSound(), k.on) << k.stored;
        EXPECT_EQ(c->getMusic(), k.on) << k.stored;
        EXPECT_EQ(c->getInputSelectionShowed(), k.on) << k.stored;
    }
}

TEST_F(ConfigurationTest, SettersWriteFieldAndKey) {
    Configuration* c = Configuration::Instance();
    c->setTurnMode(eInputMode::turnAccelerometer);
    c->setAccelerationMode(eInputMode::accelerateAutomatic);
    c->setPlayerCarType(ePlayerCarType::CarBugatti);
    c->setCamara(static_cast<int>(eCamara::Camara4));
    c->setInputSelectionShowed();
    c->setPlayerWonRaces(4);
    c->setPlayerOvertakes(140);
    c->setPlayerCheckpoints(24);
    // The fields are read directly here and the keys below, so a setter that updates only one of
    // the two is caught.
    EXPECT_EQ(c->_inputMode.turnMode, eInputMode::turnAccelerometer);
    EXPECT_EQ(c->_inputMode.accelerateMode, eInputMode::accelerateAutomatic);
    EXPECT_EQ(c->_playerCarType, ePlayerCarType::CarBugatti);

    struct Key {
        const char* key;
        int value;
    } keys[] = {{"TurnMode", 1},       {"AccelerationMode", 4}, {"PlayerCar", 4},         {"Camara", 3},
                {"InputSelection", 1}, {"PlayerWonRaces", 4},   {"PlayerOvertakes", 140}, {"PlayerCheckpoints", 24}};
    // -99 is none of the expected numbers, so a key that was never written fails the comparison.
    for (const Key& k : keys) EXPECT_EQ(PlayerPrefs::GetInt(k.key, -99), k.value) << k.key;

    // A new process reads them back.
    Configuration::ResetInstance();
    // The pointer has to be fetched again, as the old one belongs to the instance before the
    // reset.
    c = Configuration::Instance();
    EXPECT_EQ(c->getPlayerCarType(), ePlayerCarType::CarBugatti);
    EXPECT_EQ(c->getInputMode(), (sInputMode{eInputMode::accelerateAutomatic, eInputMode::turnAccelerometer}));
}

TEST_F(ConfigurationTest, ToggleSoundAndMusicStoresOneOrZero) {
    Configuration* c = Configuration::Instance();
    // Both switches start on, so the first change stores 0 and the second stores 1.
    c->changeSound();
    EXPECT_FALSE(c->getSound());
    EXPECT_EQ(PlayerPrefs::GetInt("Sound", -1), 0);
    EXPECT_TRUE(c->getMusic()) << "the switches are independent";
    c->changeSound();
    EXPECT_EQ(PlayerPrefs::GetInt("Sound", -1), 1);
    c->changeMusic();
    EXPECT_FALSE(c->getMusic());
    EXPECT_EQ(PlayerPrefs::GetInt("Music", -1), 0);
}

TEST_F(ConfigurationTest, EachCarHasItsOwnPaintKey) {
    Configuration* c = Configuration::Instance();
    c->setPlayerCarColor(ePlayerCarType::CarShelby, 2);
    c->setPlayerCarColor(ePlayerCarType::CarMcLaren, 4);
    c->setPlayerCarColor(ePlayerCarType::CarCamaro, 1);
    // A second paint for the same car replaces the first, 4 becoming 3, and leaves the other cars
    // alone.
    c->setPlayerCarColor(ePlayerCarType::CarMcLaren, 3);
    EXPECT_EQ(c->getPlayerCarColor(ePlayerCarType::CarMcLaren), 3);
    EXPECT_EQ(c->getPlayerCarColor(ePlayerCarType::CarCamaro), 1);
    EXPECT_EQ(c->getPlayerCarColor(ePlayerCarType::CarShelby), 2);
    EXPECT_EQ(c->getPlayerCarColor(ePlayerCarType::CarAston), 0);
    // The key ends in the car's number: 3 is the McLaren and 5 the Camaro. Renumbering the cars
    // would hand stored paints to the wrong ones.
    EXPECT_EQ(PlayerPrefs::GetInt("PlayerCarColor_3", -1), 3);
    EXPECT_EQ(PlayerPrefs::GetInt("PlayerCarColor_5", -1), 1);
    EXPECT_FALSE(PlayerPrefs::HasKey("PlayerCarColor_7"));
}

TEST_F(ConfigurationTest, GameModeAndNightLiveInMemoryOnly) {
    Configuration* c = Configuration::Instance();
    c->setGameMode(eGameMode::Race);
    c->_nightMode = true;
    EXPECT_EQ(c->getGameMode(), eGameMode::Race);
    EXPECT_TRUE(c->getNightMode());
    // An untouched store shows that neither value was written, which is why both fall back to
    // their defaults after the reset.
    EXPECT_FALSE(install.prefs().dirty());
    Configuration::ResetInstance();
    EXPECT_EQ(Configuration::Instance()->getGameMode(), eGameMode::OneWay);
    EXPECT_FALSE(Configuration::Instance()->getNightMode());
}

TEST_F(ConfigurationTest, LoadIngameGoesToTheControlsScreenUntilItWasCompleted) {
    struct Case {
        bool inputShown;
        bool night;
        const char* scene;
    } cases[] = {{false, false, "SceneInputSelection"},
                 {false, true, "SceneInputSelection"},
                 {true, false, "SceneInGame"},
                 {true, true, "SceneInGameNight"}};
    for (const Case& k : cases) {
        // Each case has an engine of its own, so no pending or active scene carries over from the
        // case before. The scenes are registered with empty builders, as only their names matter.
        engine::Engine e;
        for (const char* name : {"SceneInputSelection", "SceneInGame", "SceneInGameNight"})
            e.scenes().Register(name, [] {});
        // The loop never calls ResetInstance(), yet the third case must already follow the 1
        // stored here, so this key is looked up when the scene is chosen.
        PlayerPrefs::SetInt("InputSelection", k.inputShown ? 1 : 0);
        Configuration* c = Configuration::Instance();
        c->setNightMode(k.night);
        EXPECT_STREQ(c->IngameSceneName(), k.scene);
        // loadIngame() only asks for the scene: its name is pending at first and becomes active
        // when the next frame runs.
        c->loadIngame();
        EXPECT_EQ(e.scenes().pendingSceneName(), k.scene);
        e.Frame(1 / 60.f);
        EXPECT_EQ(e.scenes().activeSceneName(), k.scene);
    }
}

TEST_F(ConfigurationTest, ScaleFactorFollowsTheAspectWithinLimits) {
    // The factor is 0.6 * width / height, held between 0.5 and 2. For 720x1280 that is 0.6 *
    // 0.5625 = 0.3375, raised to 0.5; for 4000x1000 it is 2.4, lowered to 2. 3333x1000 gives
    // 1.9998, just inside the upper limit, so it must come through unchanged.
    struct Case {
        int width, height;
        float factor;
    } cases[] = {
        {720, 1280, 0.5f},                               // portrait 9:16: 0.34 clamps up
        {1280, 720, 0.6f * 16 / 9},                      // landscape 16:9: about 1.07
        {1000, 1000, 0.6f},          {4000, 1000, 2.0f}, // very wide: 2.4 clamps down
        {3333, 1000, 0.6f * 3.333f},
    };
    for (const Case& k : cases) {
        EXPECT_NEAR(Configuration::ScaleXFactorFor(k.width, k.height), k.factor, 1e-4f) << k.width << "x" << k.height;
        // ScaleXFactorFor() is given its size, while getScaleXFactor() uses the current screen, so
        // the screen is set before the getter is compared. The vertical factor stays 1 for every
        // size tried.
        engine::Screen::SetSize(k.width, k.height);
        EXPECT_NEAR(Configuration::Instance()->getScaleXFactor(), k.factor, 1e-4f);
        EXPECT_EQ(Configuration::Instance()->getScaleYFactor(), 1.f);
    }
    // The screen size is static and outlives the test, so the loop's last size must not be left
    // for the tests that follow.
    engine::Screen::SetSize(1280, 720);
}

TEST_F(ConfigurationTest, ResetGameWipesEveryKey) {
    LogCapture log;
    Configuration* c = Configuration::Instance();
    c->setPlayerCarType(ePlayerCarType::CarAston);
    c->setPlayerOvertakes(77);
    // This key is written straight to the store and not through Configuration; its loss shows that
    // the reset goes beyond the settings set above.
    PlayerPrefs::SetInt("popUpMotos", 1);
    c->resetGame();
    for (const char* key : {"PlayerCar", "PlayerOvertakes", "popUpMotos"})
        EXPECT_FALSE(PlayerPrefs::HasKey(key)) << key;
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "********************   RESET GAME   ********************"));
}

TEST_F(ConfigurationTest, RaceOptionsFromTheCommandLine) {
    // The rows run in order on the same settings, so a row can expect what an earlier one left.
    // "sideways" with car 9 is refused with an error, and the mode stays Race and the car stays 0
    // from the rows before. Car -1 means no choice: the key is not even created.
    struct Case {
        const char* mode;
        int car;
        eGameMode expectMode;
        int expectCar; // stored "PlayerCar", -1 when untouched
        bool error;
    } cases[] = {
        {"oneway", -1, eGameMode::OneWay, -1, false}, {"twoway", 3, eGameMode::TwoWay, 3, false},
        {"race", 7, eGameMode::Race, 7, false},       {"", 0, eGameMode::Race, 0, false},
        {"sideways", 9, eGameMode::Race, 0, true},
    };
    for (const Case& k : cases) {
        // A new capture for each row keeps an error logged by one from being counted in another.
        LogCapture log;
        ApplyRaceOptions(k.mode, k.car);
        EXPECT_EQ(Configuration::Instance()->getGameMode(), k.expectMode) << k.mode;
        EXPECT_EQ(PlayerPrefs::GetInt("PlayerCar", -1), k.expectCar) << k.mode;
        // The instance exists from the first row on, so a car written only to its key would not
        // show up in this getter; the option has to reach the field as well.
        if (k.expectCar >= 0) {
            EXPECT_EQ(static_cast<int>(Configuration::Instance()->getPlayerCarType()), k.expectCar);
        }
        EXPECT_EQ(log.Errors() > 0, k.error) << k.mode;
    }
}

// Settings such as the turn mode and the camera are stored as plain ints, so an enumerator added
// in the middle would change the meaning of saved data. Checking a late or last member of an enum
// catches such a shift in those before it.
TEST(EnumsTest, StoredNumbersNeverChange) {
    EXPECT_EQ(static_cast<int>(eGameState::revive), 4);
    EXPECT_EQ(static_cast<int>(eGameMode::Race), 2);
    EXPECT_EQ(static_cast<int>(eInputMode::accelerateTouchArea), 5);
    EXPECT_EQ(static_cast<int>(eCamara::MaxCamaras), 4);
    EXPECT_EQ(static_cast<int>(eRoadType::CityCheckPoint), 27);
    EXPECT_EQ(static_cast<int>(eRoadType::TokyoChekPoint), 23);
    EXPECT_STREQ(ToString(eRoadType::AckerToFores), "AckerToFores");
    // 28 is one past CityCheckPoint; a number without a name gives "?" and not a null pointer, so
    // the result can go straight into a log line.
    EXPECT_STREQ(ToString(static_cast<eRoadType>(28)), "?");
    EXPECT_STREQ(ToString(eGameState::begin), "begin");
    EXPECT_STREQ(ToString(eGameMode::TwoWay), "TwoWay");
}

} // namespace
