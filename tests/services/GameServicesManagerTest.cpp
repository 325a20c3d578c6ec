/*
 * Checks the game services manager against a local provider that stands in for the platform, with
 * no frames run in between. Leaderboard, achievement and score calls go through a sign-in first
 * when the player is signed out; success carries the operation on, failure drops it. The fixture
 * lets the provider's result, its holding of a sign-in and its rejecting of reports be set, then
 * reads back counters, stored scores and callbacks. Unless a sign-in is held, answers have arrived
 * by the time the call returns.
 */
#include "services/GameServicesManager.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/io/DataPaths.h"
#include "engine/io/IoTestSupport.h"
#include "platform/LocalGameServices.h"
#include "startup/Logger.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>

using platform::LocalGameServices;
using platform::SignInStatus;

namespace {

// Ids of a board and an achievement that the local provider must know, since the tests look up
// their state by them.
const char* const kScoreBoard = "CgkIlK3z9rAYEAIQBg";
const char* const kDriveSafe = "CgkIlK3z9rAYEAIQAQ";

class GameServicesManagerTest : public ::testing::Test {
protected:
    // The data directory is redirected before the provider is made, so what it stores goes to a
    // temporary directory. The earlier override is remembered in saved_ and put back by the
    // destructor, because the setting is static and shared with other tests.
    GameServicesManagerTest() : saved_(engine::DataPaths::DataDirOverride()) {
        engine::DataPaths::SetDataDirOverride(dir_.path());
        provider = std::make_shared<LocalGameServices>();
        provider->OnShowLeaderboard = [this] { ++leaderboardShown; };
        provider->OnShowAchievements = [this] { ++achievementsShown; };
        engine::GameObject::Create("Logger")->AddComponent<Logger>();
        manager = engine::GameObject::Create("GameServices")->AddComponent<GameServicesManager>(provider);
    }
    ~GameServicesManagerTest() override { engine::DataPaths::SetDataDirOverride(saved_); }

    // Remembers whether and how a callback was called.
    GameServicesManager::Callback Record(std::optional<bool>& into) {
        // Keeps a reference, so the optional must outlive the callback. An empty optional means
        // that no call came, which differs from a call with false.
        return [&into](bool ok) { into = ok; };
    }

    // Declared first and so destroyed last, after the engine and the provider that may use the
    // directory.
    iotest::TempDir dir_;
    std::filesystem::path saved_;
    engine::Engine engine;
    LogCapture log;
    std::shared_ptr<LocalGameServices> provider;
    GameServicesManager* manager = nullptr;
    int leaderboardShown = 0;
    int achievementsShown = 0;
};

// A tie goes to the even neighbour: 12.5 gives 12, but 13.5 gives 14, and -2.5 gives -2. Other
// values go to the nearest whole number. The 1e10 case needs more than 32 bits, so the result has
// to stay a 64-bit number.
TEST(GameServicesRoundingTest, ScoresRoundHalvesToEven) {
    struct Case {
        float score;
        std::int64_t reported;
    } cases[] = {{12.5f, 12}, {13.5f, 14}, {13.4f, 13}, {-2.5f, -2}, {2.5f, 2}, {3.5f, 4},           {0.5f, 0},
                 {-0.5f, 0},  {1.5f, 2},   {12.6f, 13}, {-3.5f, -4}, {0.f, 0},  {1e10f, 10000000000}};
    for (const Case& c : cases) EXPECT_EQ(GameServicesManager::RoundScore(c.score), c.reported) << c.score;
}

TEST_F(GameServicesManagerTest, CreationActivatesAndKeepsTheFirstManager) {
    EXPECT_EQ(GameServicesManager::GetInstance(), manager);
    EXPECT_TRUE(manager->gameObject().persistent());
    EXPECT_TRUE(provider->activated());
    EXPECT_TRUE(provider->debugLogging());

    // The second manager gets its own provider, so its activation can be told apart from the first
    // one's.
    auto other = std::make_shared<LocalGameServices>();
    auto* second = engine::GameObject::Create("GameServices 2")->AddComponent<GameServicesManager>(other);
    EXPECT_EQ(GameServicesManager::instance.get(), manager) << "a second manager leaves instance on the first";
    EXPECT_FALSE(second->gameObject().persistent());
    EXPECT_TRUE(other->activated()) << "every manager activates the platform";

    engine.scenes().Register("Next", [] {});
    // The scene change removes the second manager, which isn't persistent, and leaves the first in
    // place.
    engine.LoadSceneNow("Next");
    EXPECT_EQ(GameServicesManager::GetInstance(), manager);
    EXPECT_EQ(engine::GameObject::Find("GameServices 2"), nullptr);
}

TEST_F(GameServicesManagerTest, ConnectReportsTheStatus) {
    struct Case {
        SignInStatus status;
        bool ok;
        const char* line;
    } cases[] = {
        {SignInStatus::Canceled, false, "Connection completed: Canceled"},
        {SignInStatus::NetworkError, false, "Connection completed: NetworkError"},
        {SignInStatus::Success, true, "Connection completed: Success"},
    };
    // The success comes last, so both failures run on a manager that has not signed in yet.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        log.Clear();
        provider->SetSignInResult(c.status);
        std::optional<bool> result;
        manager->Connect(Record(result));
        // An empty optional is not equal to false, so this also shows that Connect calls back on
        // failure.
        EXPECT_EQ(result, c.ok);
        EXPECT_EQ(manager->Authenticated(), c.ok);
        EXPECT_TRUE(log.Contains("TRNW: GameServicesManager - Connect"));
        EXPECT_TRUE(log.Contains(std::string("TRNW: GameServicesManager - ") + c.line));
    }
}

TEST_F(GameServicesManagerTest, ScreensOpenedWhileSignedOutShowOnlyAfterSignInSucceeds) {
    // Holding keeps the sign-in open until CompletePendingSignIn(), which gives the test a moment
    // between request and answer.
    provider->SetHoldSignIn(true);
    manager->OpenLeaderboard();
    manager->OpenAchievements(); // a second sign-in while one waits is refused: that screen is dropped
    EXPECT_TRUE(log.Contains("TRNW: GameServicesManager - Open Leaderboard"));
    EXPECT_TRUE(log.Contains("TRNW: GameServicesManager - Open Achievements"));
    EXPECT_EQ(leaderboardShown, 0) << "not before the sign-in has answered";
    ASSERT_TRUE(provider->CompletePendingSignIn());
    EXPECT_EQ(leaderboardShown, 1);
    EXPECT_EQ(achievementsShown, 0);

    provider->SetHoldSignIn(false);
    // Noted after the sign-in has succeeded, so an unchanged count shows that the screen opens
    // directly.
    const int attempts = provider->signInAttempts();
    manager->OpenAchievements();
    EXPECT_EQ(achievementsShown, 1);
    EXPECT_EQ(provider->signInAttempts(), attempts) << "signed in: no new sign-in";
}

TEST_F(GameServicesManagerTest, AFailedSignInDropsTheOperationWithoutCallingBack) {
    provider->SetSignInResult(SignInStatus::Canceled);
    std::optional<bool> unlocked, reported;
    manager->OpenLeaderboard();
    manager->OpenAchievements();
    manager->UnlockAchievement(Record(unlocked), kDriveSafe);
    manager->Report(Record(reported), 100, kScoreBoard);
    // A failed sign-in isn't remembered as an answer: the next operation asks again, so four
    // operations make four attempts.
    EXPECT_EQ(provider->signInAttempts(), 4) << "each operation tried to sign in";
    EXPECT_EQ(leaderboardShown + achievementsShown, 0);
    // The callbacks stay silent, not even called with false, so a caller can't count on an answer
    // when the sign-in fails.
    EXPECT_FALSE(unlocked.has_value());
    EXPECT_FALSE(reported.has_value());
    EXPECT_EQ(provider->FindLeaderboard(kScoreBoard)->reports, 0);
    EXPECT_FALSE(provider->FindAchievement(kDriveSafe)->unlocked);
}

TEST_F(GameServicesManagerTest, ReportsSignInFirstAndPassTheServiceResultOn) {
    std::optional<bool> reported, unlocked;
    manager->Report(Record(reported), 13.5f, kScoreBoard);
    EXPECT_EQ(reported, true);
    EXPECT_TRUE(manager->Authenticated());
    EXPECT_EQ(provider->FindLeaderboard(kScoreBoard)->best, 14) << "13.5 rounds to the even 14";
    // 12.5 rounds to 12, below the stored 14, so the best stays while the count of reports still
    // goes up to 2.
    manager->Report(Record(reported), 12.5f, kScoreBoard);
    EXPECT_EQ(provider->FindLeaderboard(kScoreBoard)->best, 14) << "the best is kept";
    EXPECT_EQ(provider->FindLeaderboard(kScoreBoard)->reports, 2);
    EXPECT_TRUE(log.Contains("TRNW: GameServicesManager - Report"));

    manager->UnlockAchievement(Record(unlocked), kDriveSafe);
    EXPECT_EQ(unlocked, true);
    EXPECT_TRUE(provider->FindAchievement(kDriveSafe)->unlocked);
    EXPECT_EQ(provider->FindAchievement(kDriveSafe)->progress, 100.0);
    EXPECT_TRUE(log.Contains("TRNW: GameServicesManager - Unlock Achievements"));

    provider->SetRejectReports(true);
    // Both hold true from the calls above; emptying them makes sure that the false read below
    // comes from the rejected calls.
    reported.reset();
    unlocked.reset();
    manager->Report(Record(reported), 1, kScoreBoard);
    manager->UnlockAchievement(Record(unlocked), kDriveSafe);
    EXPECT_EQ(reported, false) << "a rejected report calls back with false";
    EXPECT_EQ(unlocked, false);

    provider->SetRejectReports(false);
    manager->Report(Record(reported), 1, "no-such-board");
    EXPECT_EQ(reported, false);
}

} // namespace
