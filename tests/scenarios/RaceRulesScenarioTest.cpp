/*
 * Plays the race scene through its rules: the countdown, clock, health, scoring, revive, pause,
 * payout, overtakes and checkpoint gates. A test loads a scene through its fixture, mostly runs it
 * to the play state, then writes the game object's fields directly and either steps engine frames
 * or calls one rule method by hand. Load has to come first because the tests reach the race
 * through the game pointer, and moving cars need the play state because the world is almost frozen
 * during the countdown. Coins, the configuration and the race statistics live outside the game
 * object, so tests set the values they depend on before they check results.
 */
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "hud/CountDown.h"
#include "race/Checkpoint.h"
#include "race/OvertakeCollider.h"
#include "race/RaceStats.h"
#include "world/CircuitTable.h"
#include "world/PrefabsList.h"
#include "engine/render/TextMesh.h"
#include "vehicles/IACarController.h"
#include "race/Common.h"
#include "race/RaceReport.h"
#include "scenarios/RaceScene.h"
#include "support/LogCapture.h"
#include "vehicles/CarController.h"

#include <cmath>
#include <fstream>
#include <string>
#include <vector>

using engine::GameObject;
using engine::Vector3;
using racetest::kFrame;

namespace {

class RaceRules : public racetest::RaceScene {};

TEST_F(RaceRules, SceneHoldsEveryObjectTheRaceLooksFor) {
    ASSERT_NE(Load(), nullptr);
    // EXPECT rather than ASSERT, so one run reports every missing name instead of stopping at the
    // first.
    for (const char* name :
         {"Game", "GUI Camera", "Main Camera", "MusicSource", "RoadLights", "IACarSpawner", "CountDown", "UIPlaces"})
        EXPECT_NE(GameObject::Find(name), nullptr) << name;
    EXPECT_NE(GameObject::FindWithTag("PrefabsList"), nullptr);
    GameObject* camera = GameObject::FindWithTag("MainCamera");
    ASSERT_NE(camera, nullptr);
    EXPECT_EQ(camera->name(), "Main Camera");
    EXPECT_NE(GameObject::Find("Game")->GetComponent<engine::AudioSource>(), nullptr);
    ASSERT_NE(game->getPlayerCar(), nullptr);
    EXPECT_TRUE(game->getPlayerCar()->CompareTag("PlayerCar"));
    EXPECT_FALSE(GameObject::FindGameObjectsWithTag("Road").empty());
    EXPECT_EQ(GameObject::Find("IACarSpawner")->transform().position(), Vector3(10, 0, 100));
}

TEST_F(RaceRules, CountdownShowsThreeTwoOneGoThenThePlayBegins) {
    Load();
    ASSERT_EQ(game->getGameState(), eGameState::begin);
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0.00001f);
    auto* countDown = GameObject::Find("CountDown")->GetComponent<CountDown>();
    ASSERT_NE(countDown, nullptr);
    // Joins the signs that are up at this moment, so two signs showing together would read "32"
    // and fail the sequence below. No sign up gives an empty string.
    auto shown = [&]() -> std::string {
        std::string s;
        if (countDown->_count_3 && countDown->_count_3->activeSelf()) s += "3";
        if (countDown->_count_2 && countDown->_count_2->activeSelf()) s += "2";
        if (countDown->_count_1 && countDown->_count_1->activeSelf()) s += "1";
        if (countDown->_count_go && countDown->_count_go->activeSelf()) s += "GO";
        return s;
    };
    std::vector<std::string> sequence;
    int frames = 0;
    while (game->getGameState() == eGameState::begin && frames < 600) {
        std::string now = shown();
        // Records changes, not frames. A gap with no sign between two numbers would add an empty
        // entry and fail the comparison. The sample is taken before the frame, so the frame that
        // ends the countdown is not recorded.
        if (sequence.empty() || sequence.back() != now) sequence.push_back(now);
        engine.Frame(kFrame);
        ++frames;
    }
    EXPECT_EQ(sequence, (std::vector<std::string>{"3", "2", "1", "GO"}));
    // About two seconds of real time: four steps of 5e-6 scaled seconds at a time scale of 1e-5.
    EXPECT_GE(frames, 115);
    // Each step lasts 5e-6 / 1e-5 = 0.5 s of real time, which is 30 frames at 60 a second, so four
    // steps come to about 120 frames. The bounds leave room for the frames at either end.
    EXPECT_LE(frames, 130);
    EXPECT_EQ(game->getGameState(), eGameState::play);
    EXPECT_EQ(shown(), "");
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.f);
    EXPECT_EQ(game->_countDownCount, 0);
    // The world hardly moved while it was frozen.
    EXPECT_LT(game->getDistance(), 0.01f);

    // The report is built from the same run, so it must list the countdown and the play once each,
    // in that order.
    nlohmann::ordered_json report = RaceReport();
    ASSERT_TRUE(report.is_object());
    EXPECT_EQ(report["states_entered"], nlohmann::ordered_json::array({"begin", "play"}));
    EXPECT_EQ(report["state"], "play");
}

// Time running out in the traffic modes: revive when a video is available or the player can pay.
TEST_F(RaceRules, TimeRunningOutGoesToReviveOrEndByCoinsAndVideo) {
    // The coin rows sit on both sides of the price: 9999 is one short and ends the race, 10000 is
    // enough. The third row is also one coin short, yet the video alone still earns the revive.
    struct Case {
        float coins;
        bool video;
        eGameState expected;
    } cases[] = {{9999, false, eGameState::end},
                 {10000, false, eGameState::revive},
                 {9999, true, eGameState::revive},
                 {0, false, eGameState::end}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.coins) + (c.video ? " with video" : " no video"));
        Load();
        ASSERT_GE(RunUntil(eGameState::play), 0);
        store().SetCoins(c.coins);
        EditorPlatform::Test().rewardedAvailable = c.video;
        game->_timer = 0.01f; // less than one frame left
        engine.Frame(kFrame);
        // 0.01 s less a frame of about 0.0167 s would leave roughly -0.0067, so the clock must be
        // clamped to exactly 0.
        EXPECT_EQ(game->getTimer(), 0.f) << "never negative";
        EXPECT_EQ(game->getGameState(), c.expected) << "decided in the same frame";
        EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.f);
        // More frames must neither move the stopped clock nor change the decision once it is made.
        Frames(10);
        EXPECT_EQ(game->getTimer(), 0.f);
        EXPECT_EQ(game->getGameState(), c.expected);
        // The video flag was set on shared test settings, so it is put back before the next row or
        // test.
        EditorPlatform::ResetTest();
    }
}

TEST_F(RaceRules, CrashAtHealthFifteenAndSpeedHundredFortyEmptiesHealth) {
    Load();
    ASSERT_GE(RunUntil(eGameState::play), 0);
    // With no coins and no video on offer, empty health leads to the end state instead of a
    // revive.
    store().SetCoins(0);
    game->_healt = 15;
    // A crash costs a tenth of the speed, here 14. The call changes the health and counts the
    // crash but leaves the state alone; the next frame notices the empty health and ends the race.
    game->reduceHealth(140); // 15 - 14 = 1: never left between 0 and 1
    EXPECT_EQ(game->getHealth(), 0.f);
    EXPECT_EQ(RaceStats::Current().crashes, 1);
    EXPECT_EQ(game->getGameState(), eGameState::play);
    engine.Frame(kFrame);
    EXPECT_EQ(game->getGameState(), eGameState::end);

    // A plain crash at 80 costs 8.
    Load();
    // No run to the play state is needed here, because the damage rule is called directly and
    // works during the countdown too.
    game->_healt = 100;
    game->reduceHealth(80);
    EXPECT_FLOAT_EQ(game->getHealth(), 92.f);
}

TEST_F(RaceRules, HighSpeedNeedsMoreThanTheThreshold) {
    Load();
    const int threshold = game->MinVelocityHighSpeed;
    ASSERT_GT(threshold, 0);
    const float dt = 0.5f;
    // The middle of the road lies beyond the oncoming strip, which ends at 0.4 of the width, and
    // the steps below travel 0 metres. High-speed time is therefore the one thing that can change
    // the score.
    const float x = game->AnchoRoad * 0.5f;
    // Each step is 0.5 s. "last" is the current or latest streak, "total" sums all streaks and
    // "longest" keeps the best one. At the fifth row the streak restarts at 0.5 while the total
    // goes on to 1.5 and the longest stays 1.0; the last row reaches 1.5 and becomes the new
    // longest.
    struct Step {
        float kph;
        float last, total, longest;
    } steps[] = {
        {threshold + 1.f, 0.5f, 0.5f, 0.5f},
        {threshold + 50.f, 1.0f, 1.0f, 1.0f},
        {static_cast<float>(threshold), 1.0f, 1.0f, 1.0f}, // exactly the threshold: the streak ends, stays readable
        {threshold - 20.f, 1.0f, 1.0f, 1.0f},
        {threshold + 0.5f, 0.5f, 1.5f, 1.0f}, // a new streak starts from 0
        {threshold + 5.f, 1.0f, 2.0f, 1.0f},
        {threshold + 5.f, 1.5f, 2.5f, 1.5f},
    };
    // Carried through the whole table: the five fast rows add 0.5 s of score each, matching the
    // final total of 2.5 s, and the slow rows add nothing.
    float score = game->getScore();
    for (const Step& s : steps) {
        SCOPED_TRACE(s.kph);
        bool fast = s.kph > threshold;
        game->DrivingStep(0.f, s.kph, x, dt);
        EXPECT_FLOAT_EQ(game->getLastHighSpeedTime(), s.last);
        EXPECT_FLOAT_EQ(game->getTotalHighSpeedTime(), s.total);
        EXPECT_FLOAT_EQ(game->getMaxHighSpeedTime(), s.longest);
        if (fast) score += dt * game->ScoreHighSpeedTime;
        EXPECT_FLOAT_EQ(game->getScore(), score);
    }
}

TEST_F(RaceRules, OppositeDistanceCountsOnlyInTwoWayOnTheOncomingHalf) {
    struct Case {
        eGameMode mode;
        float xFraction; // of AnchoRoad
        float kphOverThreshold;
        bool counts;
    } cases[] = {
        {eGameMode::TwoWay, 0.2f, 10, true},  {eGameMode::TwoWay, 0.39f, 1, true},
        {eGameMode::TwoWay, 0.4f, 10, false}, // the edge of the oncoming half is not in it
        {eGameMode::TwoWay, 0.2f, 0, false},  // exactly the threshold is not fast enough
        {eGameMode::TwoWay, 0.7f, 10, false}, {eGameMode::OneWay, 0.2f, 10, false},
        {eGameMode::Race, 0.2f, 10, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(ToString(c.mode)) + " x=" + std::to_string(c.xFraction));
        Load(c.mode);
        ASSERT_EQ(game->GameMode, c.mode);
        // The strip's edge is derived from the road width, so the x fractions in the table stay
        // meaningful if the width changes.
        EXPECT_FLOAT_EQ(game->_maxPosOppositeDistance, game->AnchoRoad * 0.4f);
        float before = game->getScore();
        float kph = static_cast<float>(game->MinVelocityOppositeDistance) + c.kphOverThreshold;
        game->DrivingStep(12.f, kph, game->AnchoRoad * c.xFraction, kFrame);
        EXPECT_FLOAT_EQ(game->getOppositeDistance(), c.counts ? 12.f : 0.f);
        EXPECT_FLOAT_EQ(game->getDistance(), 12.f);
        float expected = 12.f * game->ScoreDistance + (c.counts ? 12.f * game->ScoreOppositeDistance : 0.f);
        // The speed is chosen relative to the oncoming threshold. Depending on the scene's tuning
        // it may also pass the high-speed threshold, and that step then earns the high-speed score
        // as well.
        if (kph > game->MinVelocityHighSpeed) expected += kFrame * game->ScoreHighSpeedTime;
        EXPECT_FLOAT_EQ(game->getScore() - before, expected);
    }
}

TEST_F(RaceRules, DrivingAddsTheCarsForwardTravel) {
    Load();
    ASSERT_GE(RunUntil(eGameState::play), 0);
    GameObject* car = game->getPlayerCar();
    ASSERT_NE(car, nullptr);
    float z0 = car->transform().position().z;
    float d0 = game->getDistance();
    Frames(120);
    float travelled = car->transform().position().z - z0;
    EXPECT_GT(travelled, 5.f) << "the car starts rolling at 10 m/s";
    // The counter lags the car by at most a frame of travel.
    EXPECT_NEAR(game->getDistance() - d0, travelled, 0.5f);
    // A lower bound, since other scores such as high speed may be added on the way. The 0.01
    // absorbs rounding.
    EXPECT_GE(game->getScore(), (game->getDistance() - d0) * game->ScoreDistance - 0.01f);
    // 120 frames are 2 s, and 1.9 leaves a little slack.
    EXPECT_LT(game->getTimer(), game->InitialTime - 1.9f);
}

// A gate across the road, passed by the real car through the physics engine.
GameObject* PlaceGate(float z) {
    GameObject* gate = GameObject::Create("TestGate");
    gate->transform().setPosition(Vector3(8.5f, 1.f, z));
    auto* box = gate->AddComponent<engine::BoxCollider>();
    // Centred on x 8.5 and y 1, the box spans x from -11.5 to 28.5 and y from -2 to 4, so a car
    // that drifts sideways still meets it. It is 1 m thick along the road.
    box->setSize(Vector3(40.f, 6.f, 1.f));
    // As a trigger the box reports the contact without stopping the car.
    box->setIsTrigger(true);
    gate->AddComponent<Checkpoint>();
    return gate;
}

TEST_F(RaceRules, CheckpointSetsTheClockToTheCheckpointTime) {
    Load();
    ASSERT_GE(RunUntil(eGameState::play), 0);
    GameObject* car = game->getPlayerCar();
    ASSERT_NE(car, nullptr);
    GameObject* gate = PlaceGate(car->transform().position().z + 6.f);
    game->_timer = 3.f;
    float scoreBefore = game->getScore();
    int frame = 0;
    for (; frame < 240 && game->getCheckPointCount() == 0; ++frame) {
        game->_timer = 3.f; // keep the race running until the gate
        engine.Frame(kFrame);
    }
    ASSERT_EQ(game->getCheckPointCount(), 1) << "the car never left the gate";
    // Set, not added to (3 + CheckpointTime would be more); this frame's time has already run.
    EXPECT_NEAR(game->getTimer(), game->CheckpointTime - kFrame, 1e-3f);
    EXPECT_GE(game->getScore() - scoreBefore, game->ScoreCheckpoint);
    // The gate jumped ahead so it is not passed again.
    EXPECT_GT(gate->transform().position().z, car->transform().position().z + 1900.f);
    // Another second of driving would show a second count if the gate were still within reach.
    Frames(60);
    EXPECT_EQ(game->getCheckPointCount(), 1);

    // The rule itself, outside a frame.
    game->_timer = 3.f;
    // The count is still 1, the first gate, so the full CheckpointTime is due with no step taken
    // off. No frame runs after the call, so the comparison can be exact.
    game->addTime();
    EXPECT_EQ(game->getTimer(), game->CheckpointTime);
}

// Every gate passed gives a shorter clock to the next, down to a floor, so even a clean race ends.
TEST_F(RaceRules, EachGateGivesLessTimeDownToTheFloor) {
    Load();
    game->CheckpointTime = 150.f;
    game->CheckpointTimeStep = 10.f;
    game->MinCheckpointTime = 125.f;
    // The clock is the first time less one step for each gate after the first, but not below the
    // floor. Gate 3 gives 150 - 2 * 10 = 130; gate 4 would give 120 and is raised to 125; gate 9
    // would give 70 and also gets 125.
    const struct {
        int gatesPassed;
        float clock;
    } cases[] = {{1, 150.f}, {2, 140.f}, {3, 130.f}, {4, 125.f}, {9, 125.f}};
    for (const auto& c : cases) {
        game->_checkPointCount = c.gatesPassed;
        // A remainder of 1 s tells setting from adding: an added clock would read 151 at the first
        // gate.
        game->_timer = 1.f;
        game->addTime();
        EXPECT_EQ(game->getTimer(), c.clock) << c.gatesPassed << " gates passed";
    }
    // A floor above the first clock never lengthens it.
    game->MinCheckpointTime = 400.f;
    game->_checkPointCount = 1;
    game->addTime();
    EXPECT_EQ(game->getTimer(), 150.f);
}

TEST_F(RaceRules, DebugCheckpointCountsButKeepsTheClock) {
    Load();
    // The flag has to be set before init, which picks the starting clock: 0 in debug mode, where
    // it is InitialTime otherwise.
    game->_modoDebug = true;
    game->init();
    EXPECT_EQ(game->getTimer(), 0.f);
    ASSERT_GE(RunUntil(eGameState::play), 0);
    GameObject* car = game->getPlayerCar();
    PlaceGate(car->transform().position().z + 6.f);
    // The loop is bounded at 240 frames, or 4 s, so a counting clock that the gate left alone is
    // still well below 10.
    for (int frame = 0; frame < 240 && game->getCheckPointCount() == 0; ++frame) engine.Frame(kFrame);
    EXPECT_EQ(game->getCheckPointCount(), 1);
    EXPECT_LT(game->getTimer(), 10.f) << "the debug clock counts up from 0 and is not reset";
}

TEST_F(RaceRules, RaceModeEndsAtTheFinishAndPaysTheWinByCar) {
    // The car and its ticket are set before Load, so that the race starts with this car and the
    // win below pays its factor of 6.
    Configuration::Instance()->setPlayerCarType(ePlayerCarType::CarCamaro);
    store().FindCarTicket(ePlayerCarType::CarCamaro)->SetQuantity(1); // only an owned car is raced with
    Load(eGameMode::Race);
    ASSERT_NE(GameObject::FindWithTag("IACarRace"), nullptr);
    ASSERT_GE(RunUntil(eGameState::play), 0);
    float timer = game->getTimer();
    Frames(30);
    EXPECT_EQ(game->getTimer(), timer) << "the clock does not run in race mode";

    GameObject* rival = GameObject::FindWithTag("IACarRace");
    GameObject* car = game->getPlayerCar();
    // Puts the rival 20 m behind. The places are compared when the checkpoint is added, and no
    // frame runs in between, so neither car can move and no driving score mixes into the
    // difference.
    rival->transform().setPosition(car->transform().position() - Vector3(0, 0, 20));
    float before = game->getScore();
    game->addcheckPoint();
    EXPECT_TRUE(game->getPlayerWinRace());
    EXPECT_FLOAT_EQ(game->getScore() - before, game->ScoreWinRace * 6.f);
    // The finish is recorded by the call, but the state changes in the frame that follows.
    engine.Frame(kFrame);
    EXPECT_EQ(game->getGameState(), eGameState::end);
}

TEST_F(RaceRules, RaceModeSecondPlaceScoresNothingAndStillEnds) {
    Load(eGameMode::Race);
    ASSERT_GE(RunUntil(eGameState::play), 0);
    GameObject* rival = GameObject::FindWithTag("IACarRace");
    ASSERT_NE(rival, nullptr);
    // The mirror of the win: with the rival 20 m ahead, the same call must leave the score exactly
    // as it was.
    rival->transform().setPosition(game->getPlayerCar()->transform().position() + Vector3(0, 0, 20));
    float before = game->getScore();
    game->addcheckPoint();
    EXPECT_FALSE(game->getPlayerWinRace());
    EXPECT_EQ(game->getScore(), before);
    engine.Frame(kFrame);
    EXPECT_EQ(game->getGameState(), eGameState::end);
}

TEST_F(RaceRules, ReviveKeepsTheResultsAndRefillsHealthAndTime) {
    Load();
    ASSERT_GE(RunUntil(eGameState::play), 0);
    Frames(60);
    // Above the 10000 coins a revive needs, so the crash below leads to the revive state and not
    // to the end.
    store().SetCoins(20000);
    game->_cantOverTakes = 7;
    float z = game->getPlayerCar()->transform().position().z;
    float score = game->getScore();
    float distance = game->getDistance();
    // A crash at 50 costs 5, more than the 3 left, so the health is emptied.
    game->_healt = 3;
    game->reduceHealth(50);
    engine.Frame(kFrame);
    ASSERT_EQ(game->getGameState(), eGameState::revive);
    EXPECT_NEAR(game->revivePosition.z, z, 2.f);

    // Back to the countdown with full health and a fresh clock, while overtakes, score and
    // distance carry over. That is the difference from init, which clears the results.
    game->setRevive();
    EXPECT_EQ(game->getGameState(), eGameState::begin);
    EXPECT_EQ(game->getHealth(), game->MaxHealth);
    EXPECT_GE(game->getTimer(), game->InitialTime);
    EXPECT_EQ(game->getOverTakes(), 7);
    EXPECT_FLOAT_EQ(game->getScore(), score);
    EXPECT_FLOAT_EQ(game->getDistance(), distance);
    engine.Frame(kFrame);
    // The car is fetched again after the frame, since the revive may have replaced the one from
    // before the crash. The tag count below would reveal an old car left in the scene.
    GameObject* car = game->getPlayerCar();
    ASSERT_NE(car, nullptr);
    EXPECT_NEAR(car->transform().position().z, game->revivePosition.z, 0.5f);
    EXPECT_NEAR(car->transform().position().x, game->AnchoRoad * 0.5f, 0.5f);
    EXPECT_EQ(GameObject::FindGameObjectsWithTag("PlayerCar").size(), 1u);
    ASSERT_GE(RunUntil(eGameState::play), 0) << "the countdown runs again";
    EXPECT_EQ(game->_countDownCount, 0);
}

TEST_F(RaceRules, AppPauseWhileARewardedVideoPlaysDoesNotPause) {
    struct Case {
        eGameState state;
        bool watching;
        eGameState after;
    } cases[] = {
        {eGameState::play, false, eGameState::pause},    {eGameState::begin, false, eGameState::pause},
        {eGameState::play, true, eGameState::play},      {eGameState::begin, true, eGameState::begin},
        {eGameState::revive, false, eGameState::revive},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(ToString(c.state)) + (c.watching ? " watching" : ""));
        Load();
        // Load already leaves the race in the countdown; the other states are reached from play.
        if (c.state != eGameState::begin) {
            ASSERT_GE(RunUntil(eGameState::play), 0);
        }
        if (c.state == eGameState::revive) {
            store().SetCoins(10000);
            game->setGameState(eGameState::revive);
        }
        ASSERT_EQ(game->getGameState(), c.state);
        game->setVioVideo(c.watching);
        engine.SetApplicationPaused(true);
        EXPECT_EQ(game->getGameState(), c.after);
        engine.SetApplicationPaused(false);
        // The application is active again at this point, yet the time scale and the volume still
        // hold their paused values: coming back does not resume the race by itself.
        if (c.after == eGameState::pause) {
            EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0.00001f);
            EXPECT_EQ(engine::AudioListener::volume(), 0.f);
        }
    }
}

TEST_F(RaceRules, ResultsPayTheFlooredScoreAndCountLifetimeTotals) {
    Load();
    ASSERT_GE(RunUntil(eGameState::play), 0);
    Configuration* config = Configuration::Instance();
    // Both lifetime totals start just short: 23 + 2 gates make 25 and 145 + 5 overtakes make 150,
    // which is where the two achievements unlock.
    config->setPlayerCheckpoints(23);
    config->setPlayerOvertakes(145);
    store().SetCoins(100);
    game->CoeficienteMoneyDay = 0.1f;
    game->_score = 87.9f;
    game->_checkPointCount = 2;
    game->_cantOverTakes = 5;
    game->_distance = 1234.f;
    game->_maxHighSpeedTime = 12.f;
    // 87.9 * 0.1 = 8.79, and the fraction is dropped.
    EXPECT_EQ(game->getEarnedCoins(), 8);

    LogCapture log;
    game->SavePlayerGameInfo();
    EXPECT_FLOAT_EQ(store().Coins(), 108.f);
    EXPECT_EQ(config->getPlayerCheckpoints(), 25);
    EXPECT_EQ(config->getPlayerOvertakes(), 150);
    EXPECT_EQ(config->getPlayerWonRaces(), 0);
    EXPECT_TRUE(services().FindAchievement(Common::IDAchievement_checkpoint_master)->unlocked);
    EXPECT_TRUE(services().FindAchievement(Common::IDAchievement_overtake_master)->unlocked);
    EXPECT_FALSE(services().FindAchievement(Common::IDAchievement_duel_master)->unlocked);
    EXPECT_EQ(log.Count("LeaderBoard - Report Score: "), 0) << "recorded once the service's file holds them";
    // The unlock and leaderboard lines appear in the log after the pending saves are written, so
    // the checks that expect them must come after this call.
    SavesWritten();
    EXPECT_TRUE(log.Contains("Game - Unlock achievement: " + std::string(Common::IDAchievement_checkpoint_master) +
                             " with result: True"));
    EXPECT_EQ(services().FindLeaderboard(Common::IDLeaderBoardDistance)->best, 1234);
    // The leaderboard rounds 87.9 to 88, whereas the payout above floors its result.
    EXPECT_EQ(services().FindLeaderboard(Common::IDLeaderBoardScore)->best, 88);
    EXPECT_EQ(services().FindLeaderboard(Common::IDLeaderBoardMaxHighSpeedTime)->best, 12);
    EXPECT_EQ(log.Count("LeaderBoard - Report Score: "), 4);

    // The store file holds the coins.
    auto location = store().SaveFileLocation();
    ASSERT_TRUE(location.has_value());
    std::ifstream save(*location);
    ASSERT_TRUE(save.good()) << *location;
    std::string text((std::istreambuf_iterator<char>(save)), std::istreambuf_iterator<char>());
    EXPECT_NE(text.find("108"), std::string::npos);

    // Each call pays the current score again (the end and pause panels call it once).
    game->SavePlayerGameInfo();
    // The score is not cleared by paying, so the second call adds the same 8 coins: 108 + 8 = 116.
    EXPECT_FLOAT_EQ(store().Coins(), 116.f);
}

TEST_F(RaceRules, NightRacesPayTheNightCoefficient) {
    Load(eGameMode::OneWay, true);
    EXPECT_TRUE(Configuration::Instance()->getNightMode());
    EXPECT_EQ(game->getCoeficienteMoney(), game->CoeficienteMoneyNight);
    game->_score = 1000.f;
    store().SetCoins(0);
    game->SavePlayerGameInfo();
    // The floor is applied to the product of score and coefficient, not to the score alone.
    EXPECT_FLOAT_EQ(store().Coins(), std::floor(1000.f * game->CoeficienteMoneyNight));
}

TEST_F(RaceRules, TwentyFifthWinWithFullHealthUnlocksBothDuelAchievements) {
    Load(eGameMode::Race);
    Configuration* config = Configuration::Instance();
    // One short of the 25 wins that unlock the duel achievement; the win flag set below supplies
    // the last one. Full health is what the drive-safe achievement asks for.
    config->setPlayerWonRaces(24);
    game->_playerWinRace = true;
    game->_healt = 100;
    game->SavePlayerGameInfo();
    EXPECT_EQ(config->getPlayerWonRaces(), 25);
    EXPECT_TRUE(services().FindAchievement(Common::IDAchievement_drive_safe)->unlocked);
    EXPECT_TRUE(services().FindAchievement(Common::IDAchievement_duel_master)->unlocked);
    EXPECT_EQ(config->getPlayerCheckpoints(), 0) << "race mode adds no checkpoints";
}

TEST_F(RaceRules, ALostRaceAddsNoWinAndUnlocksNothingButOvertakes) {
    Load(eGameMode::Race);
    Configuration* config = Configuration::Instance();
    // The total is already past 25, so the duel achievement staying locked shows that it takes a
    // win in this race, not just a high count.
    config->setPlayerWonRaces(30);
    game->_playerWinRace = false;
    game->_healt = 100;
    game->_checkPointCount = 1;
    game->SavePlayerGameInfo();
    EXPECT_EQ(config->getPlayerWonRaces(), 30);
    EXPECT_EQ(config->getPlayerCheckpoints(), 0);
    for (const char* id : {Common::IDAchievement_drive_safe, Common::IDAchievement_duel_master,
                           Common::IDAchievement_checkpoint_master, Common::IDAchievement_overtake_master})
        EXPECT_FALSE(services().FindAchievement(id)->unlocked) << id;
}

TEST_F(RaceRules, RestartStartsAFreshRaceInTheSameScene) {
    Load();
    ASSERT_GE(RunUntil(eGameState::play), 0);
    Frames(60);
    game->_cantOverTakes = 3;
    // Unlike a revive, init clears the score and overtakes and sets the clock back to its initial
    // time.
    game->init();
    EXPECT_EQ(game->getGameState(), eGameState::begin);
    EXPECT_EQ(game->getScore(), 0.f);
    EXPECT_EQ(game->getOverTakes(), 0);
    EXPECT_EQ(game->getTimer(), game->InitialTime);
    engine.Frame(kFrame);
    // Checked after a frame, so the previous race's car has to be gone by then and not merely
    // replaced in the game pointer.
    EXPECT_EQ(GameObject::FindGameObjectsWithTag("PlayerCar").size(), 1u);
    // The list of states also starts over; the begin and play of the first race are no longer in
    // it.
    EXPECT_EQ(RaceReport()["states_entered"], nlohmann::ordered_json::array({"begin"}));
}

} // namespace

namespace {

class Overtakes : public racetest::RaceScene {};

// The player's car carries the overtake volume; a parked traffic car in the next lane is passed for real.
TEST_F(Overtakes, PassingATrafficCarCountsOnce) {
    Load();
    ASSERT_GE(RunUntil(eGameState::play), 0);
    GameObject* car = game->getPlayerCar();
    ASSERT_NE(car, nullptr);
    ASSERT_NE(car->GetComponentInChildren<OvertakeCollider>(), nullptr);
    GameObject* traffic = game->getIACar();
    ASSERT_NE(traffic, nullptr) << "the pool holds traffic cars";
    Vector3 p = car->transform().position();
    // One lane to the side and 15 m ahead, so the player drives past the car without touching it.
    traffic->transform().setPosition(Vector3(p.x + game->LaneWidth(), 0.2f, p.z + 15.f));
    auto* body = car->GetComponent<engine::Rigidbody>();
    int before = game->getOverTakes();
    for (int i = 0; i < 90; ++i) {
        // Set again before every frame so that drag and the car's own controls cannot change the
        // pace, while the vertical part is kept for gravity. 90 frames at 35 m/s cover about 52 m,
        // well past the parked car.
        body->setVelocity(Vector3(0, body->velocity().y, 35.f)); // 70 on the speedometer
        engine.Frame(kFrame);
    }
    EXPECT_GT(car->transform().position().z, p.z + 40.f);
    EXPECT_EQ(game->getOverTakes() - before, 1);
    EXPECT_FLOAT_EQ(RaceReport()["overtakes"].get<float>(), static_cast<float>(game->getOverTakes()));
}

TEST_F(Overtakes, RulesOfTheVolume) {
    Load();
    ASSERT_GE(RunUntil(eGameState::play), 0);
    GameObject* car = game->getPlayerCar();
    auto* volume = car->GetComponentInChildren<OvertakeCollider>();
    auto* controller = car->GetComponent<CarController>();
    GameObject* traffic = game->getIACar();
    ASSERT_TRUE(volume && controller && traffic);
    auto* trafficBody = traffic->GetComponentInChildren<engine::Collider>();
    auto* trafficCar = traffic->GetComponent<IACarController>();
    ASSERT_TRUE(trafficBody && trafficCar);
    const float threshold = static_cast<float>(game->MinVelocityOverTake);
    // The speed must be above the threshold, not equal to it, and a car that has crashed does not
    // count however fast it is passed.
    struct Case {
        float kph;
        bool crashed;
        bool counts;
    } cases[] = {{threshold + 1, false, true},
                 {threshold, false, false},
                 {threshold + 60, true, false},
                 {threshold - 10, false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.kph) + (c.crashed ? " crashed" : ""));
        controller->speedometer.KPH = c.kph;
        trafficCar->_colision = c.crashed;
        int before = game->getOverTakes();
        float score = game->getScore();
        // The exit is reported by hand with no frame in between, so the speed written above is
        // still the one the rule reads.
        volume->OnTriggerExit(*trafficBody);
        EXPECT_EQ(game->getOverTakes() - before, c.counts ? 1 : 0);
        EXPECT_FLOAT_EQ(game->getScore() - score, c.counts ? game->ScoreOverTake : 0.f);
    }
    trafficCar->_colision = false;
    // Only traffic counts: the road itself leaving the volume does not.
    controller->speedometer.KPH = threshold + 50;
    int before = game->getOverTakes();
    for (GameObject* road : GameObject::FindGameObjectsWithTag("Road"))
        if (auto* ground = road->GetComponentInChildren<engine::Collider>()) volume->OnTriggerExit(*ground);
    EXPECT_EQ(game->getOverTakes(), before);
}

} // namespace

namespace {

// Uses the gate built into a real road segment, in contrast to the bare trigger box of the rules
// above, and drives the car through it.
class RoadGates : public racetest::RaceScene {
protected:
    // A checkpoint segment of the road set down so that its gate is `ahead` metres in front of the car.
    Checkpoint* PlaceCheckpointSegment(float ahead) {
        auto* lists = PrefabsList::Instance();
        engine::Template tmpl = lists->getRandomRoad(eRoadType::CityCheckPoint);
        // EXPECT is used because the ASSERT macros return without a value and so cannot be used in
        // a function that returns a pointer.
        EXPECT_TRUE(tmpl.valid());
        // Created 100 m below the road, out of the car's way, until the gate's place is known.
        GameObject* segment = engine::Instantiate(tmpl, Vector3(0, -100, 0), engine::math::Identity());
        auto* gate = segment->GetComponentInChildren<Checkpoint>();
        EXPECT_NE(gate, nullptr);
        float gateZ = gate->transform().position().z;
        float carZ = game->getPlayerCar()->transform().position().z;
        // The segment was created at z 0, so gateZ is the gate's offset within it. With the car at
        // 50, ahead 20 and an offset of 30, the segment goes to 40 and its gate stands at 70.
        segment->transform().setPosition(Vector3(0, 0, carZ + ahead - gateZ));
        return gate;
    }
    // Holds a steady forward speed by setting it before each frame, with no sideways motion and
    // the vertical speed left to gravity.
    void DriveAt(float metresPerSecond, int frames) {
        auto* body = game->getPlayerCar()->GetComponent<engine::Rigidbody>();
        for (int i = 0; i < frames; ++i) {
            body->setVelocity(Vector3(0, body->velocity().y, metresPerSecond));
            engine.Frame(kFrame);
        }
    }
};

TEST_F(RoadGates, TheRoadsCheckpointGateResetsTheClock) {
    Load();
    ASSERT_GE(RunUntil(eGameState::play), 0);
    Checkpoint* gate = PlaceCheckpointSegment(20.f);
    // The gate gets a frame to set its sign for the current mode before the text is read.
    engine.Frame(kFrame);
    ASSERT_TRUE(gate->_texto);
    EXPECT_EQ(gate->_texto->text(), "CHECKPOINT");
    ASSERT_TRUE(gate->_cuadros);
    EXPECT_FALSE(gate->_cuadros->activeSelf()) << "no finish banner outside race mode";
    game->_timer = 20.f;
    // 90 frames at 30 m/s cover 45 m, and the gate at 20 m is reached after about 0.7 s. The clock
    // has then run for under a second since the reset, well inside the 3 s allowed below.
    DriveAt(30.f, 90);
    EXPECT_EQ(game->getCheckPointCount(), 1);
    EXPECT_GT(game->getTimer(), game->CheckpointTime - 3.f);
    EXPECT_EQ(game->getGameState(), eGameState::play);
}

TEST_F(RoadGates, InRaceModeTheGateIsTheFinish) {
    Load(eGameMode::Race);
    ASSERT_GE(RunUntil(eGameState::play), 0);
    Checkpoint* gate = PlaceCheckpointSegment(20.f);
    engine.Frame(kFrame);
    EXPECT_EQ(gate->_texto->text(), "FINISH");
    EXPECT_TRUE(gate->_cuadros->activeSelf());
    GameObject* rival = GameObject::FindWithTag("IACarRace");
    ASSERT_NE(rival, nullptr);
    // 30 m behind, so the player crosses the gate first and is given the win.
    rival->transform().setPosition(game->getPlayerCar()->transform().position() - Vector3(0, 0, 30));
    DriveAt(30.f, 90);
    EXPECT_EQ(game->getCheckPointCount(), 1);
    EXPECT_TRUE(game->getPlayerWinRace());
    EXPECT_EQ(game->getGameState(), eGameState::end);
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.f);
}

TEST_F(RoadGates, NightRacesHaveNoBlobShadows) {
    Load(eGameMode::OneWay, true);
    engine.Frame(kFrame);
    EXPECT_TRUE(GameObject::FindGameObjectsWithTag("CarShadow").empty());
    // The day race is the control: it shows that the tag does find shadows, so the empty result at
    // night means something.
    Load(eGameMode::OneWay, false);
    EXPECT_FALSE(GameObject::FindGameObjectsWithTag("CarShadow").empty()) << "by day the cars have their shadows";
}

TEST_F(RoadGates, TheFirstSegmentFollowsTheCircuit) {
    Load();
    // Held by reference, so the segment placed later in the test appears in it without reading the
    // statistics again.
    const auto& kinds = RaceStats::Current().roadKinds;
    ASSERT_FALSE(kinds.empty());
    CircuitTable::Start start = CircuitTable::ForPick(game->circuito);
    EXPECT_EQ(kinds.front(), start.roadType);
    // The car starts inside the first segment, which places exactly one successor once the world runs.
    EXPECT_EQ(RaceStats::Current().segmentsPlaced, 1) << "frozen during the countdown";
    ASSERT_GE(RunUntil(eGameState::play), 0);
    // 15 m of driving, enough for the first segment to place its successor.
    DriveAt(30.f, 30);
    EXPECT_EQ(RaceStats::Current().segmentsPlaced, 2);
    EXPECT_EQ(GameObject::FindGameObjectsWithTag("Road").size(), 2u);
    eRoadType kind = start.roadType;
    int run = start.maxRoadCount, count = 1;
    // Replays one step of the circuit from the same start, with kind, run and count updated in
    // place. The game must have reached the same second kind and the same count on its own.
    CircuitTable::Advance(game->circuito, kind, run, count);
    ASSERT_EQ(kinds.size(), 2u);
    EXPECT_EQ(kinds[1], kind);
    EXPECT_EQ(game->getRoadCount(), count);
}

} // namespace
