#include "platform/LocalGameServices.h"

#include "engine/io/DataPaths.h"
#include "engine/io/IoTestSupport.h"
#include "platform/JavaActivity.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <optional>

using platform::LocalGameServices;
using platform::SignInStatus;

namespace {

class LocalGameServicesTest : public ::testing::Test {
protected:
    // Remembers the old data folder before replacing it, so the destructor can restore it.
    // Services must be made after this, or they would use the real progress folder.
    LocalGameServicesTest() : saved_(engine::DataPaths::DataDirOverride()) {
        engine::DataPaths::SetDataDirOverride(dir_.path());
    }
    ~LocalGameServicesTest() override { engine::DataPaths::SetDataDirOverride(saved_); }

    // Sign-in finishes inside Authenticate, so the returned object can take reports straight away.
    // The null callback means that nobody wants to hear the result.
    static std::unique_ptr<LocalGameServices> SignedIn() {
        auto s = std::make_unique<LocalGameServices>();
        s->Authenticate(nullptr);
        return s;
    }

    iotest::TempDir dir_;
    std::filesystem::path saved_;
};

TEST_F(LocalGameServicesTest, IdentifiersComeFromTheDataFile) {
    LocalGameServices services;
    // The order counts as well as the names, because the loops below compare entry by entry with
    // the list the services give.
    const char* achievementKeys[] = {"IDAchievement_drive_safe", "IDAchievement_duel_master",
                                     "IDAchievement_tune_my_ride", "IDAchievement_checkpoint_master",
                                     "IDAchievement_overtake_master"};
    const char* boardKeys[] = {"IDLeaderBoardScore", "IDLeaderBoardDistance", "IDLeaderBoardMaxHighSpeedTime",
                               "IDLeaderBoardOppositeDistance"};
    // These two stop the test on a wrong count, which keeps the indexes in the loops within both
    // lists.
    ASSERT_EQ(services.Achievements().size(), std::size(achievementKeys));
    ASSERT_EQ(services.Leaderboards().size(), std::size(boardKeys));
    for (size_t i = 0; i < std::size(achievementKeys); ++i) {
        const auto& a = services.Achievements()[i];
        EXPECT_EQ(a.key, achievementKeys[i]);
        EXPECT_FALSE(a.id.empty());
        EXPECT_FALSE(a.name.empty());
        EXPECT_EQ(services.IdForKey(a.key), a.id);
        EXPECT_FALSE(a.unlocked);
    }
    for (size_t i = 0; i < std::size(boardKeys); ++i) {
        EXPECT_EQ(services.Leaderboards()[i].key, boardKeys[i]);
        EXPECT_FALSE(services.Leaderboards()[i].hasScore);
    }
    // An unknown key gives an empty string, so callers have to check for that before they report.
    EXPECT_EQ(services.IdForKey("nothing"), "");
    EXPECT_EQ(services.StateFile().parent_path(), engine::DataPaths::ProgressDir());
}

TEST_F(LocalGameServicesTest, ProgressAndBestScoresSurviveAReopen) {
    // Each temporary object dies at the end of its statement, so the id is copied into a string of
    // its own.
    const std::string board = LocalGameServices().Leaderboards()[1].id;
    const std::string half = LocalGameServices().Achievements()[2].id;
    const std::string full = LocalGameServices().Achievements()[0].id;
    {
        // The scope ends this object before the next one opens, so the checks below read what was
        // stored.
        auto s = SignedIn();
        int ok = 0;
        auto count = [&ok](bool success) { ok += success; };
        s->ReportScore(500, board, count);
        s->ReportScore(300, board, count);
        s->ReportProgress(half, 40, count);
        s->ReportProgress(half, 20, count); // progress never goes down
        s->ReportProgress(full, 100, count);
        // All five reports succeed, also the two that improve nothing. The score 300 leaves the
        // best at 500 but raises the report count to 2, and progress 20 leaves 40 in place; only
        // 100 unlocks.
        EXPECT_EQ(ok, 5);
    }
    LocalGameServices again;
    EXPECT_FALSE(again.IsAuthenticated()) << "sign-in is per session";
    const auto* lb = again.FindLeaderboard(board);
    ASSERT_NE(lb, nullptr);
    EXPECT_TRUE(lb->hasScore);
    EXPECT_EQ(lb->best, 500);
    EXPECT_EQ(lb->reports, 2);
    EXPECT_EQ(again.FindAchievement(half)->progress, 40.0);
    EXPECT_FALSE(again.FindAchievement(half)->unlocked);
    EXPECT_TRUE(again.FindAchievement(full)->unlocked);
    EXPECT_FALSE(again.Leaderboards()[0].hasScore);
}

TEST_F(LocalGameServicesTest, ReportsAreRefusedWhenTheyCannotBeRecorded) {
    LocalGameServices services;
    const std::string board = services.Leaderboards()[0].id;
    // Starts empty so that the first check can tell a refusal, which is false, from a callback
    // that never ran.
    std::optional<bool> result;
    auto record = [&result](bool ok) { result = ok; };

    services.ReportScore(10, board, record);
    EXPECT_EQ(result, false) << "signed out";
    services.Authenticate(nullptr);
    services.ReportScore(10, "unknown", record);
    EXPECT_EQ(result, false);
    services.SetRejectReports(true);
    services.ReportScore(10, board, record);
    EXPECT_EQ(result, false);
    // A refused report must leave no trace, or a score would appear that the caller was told had
    // failed.
    EXPECT_FALSE(services.FindLeaderboard(board)->hasScore);
    services.SetRejectReports(false);
    // The same report with the switch off goes through, so the refusal before came from the switch
    // and not from the board.
    services.ReportScore(10, board, record);
    EXPECT_EQ(result, true);
    services.SignOut();
    EXPECT_FALSE(services.IsAuthenticated());
}

TEST_F(LocalGameServicesTest, SignInResultsAndHeldSignIns) {
    LocalGameServices services;
    std::optional<SignInStatus> status;
    auto record = [&status](SignInStatus s) { status = s; };
    services.SetSignInResult(SignInStatus::InternalError);
    services.Authenticate(record);
    EXPECT_EQ(status, SignInStatus::InternalError);
    EXPECT_FALSE(services.IsAuthenticated());

    services.SetSignInResult(SignInStatus::Success);
    // While held, Authenticate keeps its callback and stays unanswered until
    // CompletePendingSignIn.
    services.SetHoldSignIn(true);
    // Drops the InternalError from the first attempt; otherwise the check for silence below would
    // see the old value.
    status.reset();
    services.Authenticate(record);
    EXPECT_FALSE(status.has_value());
    std::optional<SignInStatus> second;
    // A second attempt is answered at once and does not replace the first callback, which still
    // receives Success afterwards.
    services.Authenticate([&second](SignInStatus s) { second = s; });
    EXPECT_EQ(second, SignInStatus::AlreadyInProgress);
    EXPECT_TRUE(services.CompletePendingSignIn());
    EXPECT_EQ(status, SignInStatus::Success);
    EXPECT_TRUE(services.IsAuthenticated());
    // The pending sign-in is used up by the first completion, so there is nothing left to
    // complete.
    EXPECT_FALSE(services.CompletePendingSignIn());
    EXPECT_STREQ(platform::SignInStatusName(SignInStatus::UiSignInRequired), "UiSignInRequired");
}

TEST_F(LocalGameServicesTest, ADamagedStateFileIsSetAsideAndProgressStartsEmpty) {
    // This object serves only to learn the path; the file is damaged before the next object loads
    // it.
    std::filesystem::path file = LocalGameServices().StateFile();
    iotest::WriteBytes(file, "{ broken");
    LogCapture log;
    auto s = SignedIn();
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "kept as"));
    bool aside = false;
    // The name of the kept copy has a varying end, so the folder is searched for the fixed part.
    // The bytes must equal the damaged text, so that nothing is lost for a later rescue.
    for (auto& e : std::filesystem::directory_iterator(file.parent_path()))
        if (e.path().filename().string().find(".corrupt-") != std::string::npos)
            aside = iotest::ReadBytes(e.path()) == "{ broken";
    EXPECT_TRUE(aside);
    std::optional<bool> ok;
    s->ReportScore(7, s->Leaderboards()[0].id, [&ok](bool r) { ok = r; });
    EXPECT_EQ(ok, true);
    // Read while s is still alive, which shows that a report is saved at once and not on
    // destruction.
    EXPECT_EQ(nlohmann::json::parse(iotest::ReadBytes(file))["leaderboards"][s->Leaderboards()[0].id]["best"], 7);
}

TEST_F(LocalGameServicesTest, AMissingIdentifiersFileIsLoggedAndNothingCanBeReported) {
    LogCapture log;
    LocalGameServices services(dir_ / "none.json");
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "none.json"));
    EXPECT_TRUE(services.Achievements().empty());
    services.Authenticate(nullptr);
    std::optional<bool> ok;
    // With no identifiers loaded no id is known, so the report is refused and the callback still
    // runs.
    services.ReportProgress("anything", 100, [&ok](bool r) { ok = r; });
    EXPECT_EQ(ok, false);
}

TEST_F(LocalGameServicesTest, ScreensCallTheOverlayHooks) {
    LocalGameServices services;
    // The two screens are opened a different number of times, so swapped hooks would give 2 and 1
    // instead of 1 and 2.
    int boards = 0, achievements = 0;
    services.ShowLeaderboardUI(); // no hook yet: nothing happens
    services.OnShowLeaderboard = [&boards] { ++boards; };
    services.OnShowAchievements = [&achievements] { ++achievements; };
    services.ShowLeaderboardUI();
    services.ShowAchievementsUI();
    services.ShowAchievementsUI();
    EXPECT_EQ(boards, 1);
    EXPECT_EQ(achievements, 2);
}

TEST_F(LocalGameServicesTest, JavaActivityFilesFolderIsTheProgressFolder) {
    auto* activity = platform::JavaActivity::currentActivity();
    ASSERT_NE(activity, nullptr);
    auto files = activity->getFilesDir();
    ASSERT_TRUE(files.has_value());
    EXPECT_EQ(files->getAbsolutePath(), engine::DataPaths::ProgressDir().string());
    EXPECT_TRUE(std::filesystem::path(files->getAbsolutePath()).is_absolute());

    // These switches are static and outlive the test, so each is turned on again before the end.
    // Callers have to handle both failures: an empty folder here and a null activity below.
    platform::JavaActivity::SetFilesDirAvailable(false);
    EXPECT_FALSE(activity->getFilesDir().has_value());
    platform::JavaActivity::SetFilesDirAvailable(true);
    platform::JavaActivity::SetBridgeAvailable(false);
    EXPECT_EQ(platform::JavaActivity::currentActivity(), nullptr);
    platform::JavaActivity::SetBridgeAvailable(true);
}

} // namespace
