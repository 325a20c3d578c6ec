#pragma once
#include "platform/IGameServicesProvider.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class StateFile;
}

namespace platform {

// The games service on desktop: sign-in, achievements and leaderboards kept on this machine.
// Identifiers and display names come from data/game_services.json; the player's progress is a JSON
// file in the progress folder, written atomically after every accepted report.
//
// Callbacks are delivered synchronously, inside the call that asks for them: the game calls only from
// the main thread, so they arrive on it (and in a fixed order, which keeps headless runs
// reproducible). A held sign-in (test hook) completes when CompletePendingSignIn is called.
//
// The service's own screens are not drawn here: ShowLeaderboardUI / ShowAchievementsUI call the
// OnShow hooks, and an overlay reads Achievements() and Leaderboards().
class LocalGameServices : public IGameServicesProvider {
public:
    struct Achievement {
        std::string key; // the settings name of its identifier ("IDAchievement_drive_safe")
        std::string id;  // the identifier the game reports
        std::string name;
        std::string description;
        double progress = 0; // 0..100, never goes down
        bool unlocked = false;
    };
    struct Leaderboard {
        std::string key;
        std::string id;
        std::string name;
        bool hasScore = false;
        std::int64_t best = 0; // highest score reported
        int reports = 0;
        std::string unit{}; // what the score counts, shown after it ("m", "s"); empty for points
    };

    // Identifiers from `catalogue`; the state file named there, in the progress folder, is loaded now.
    explicit LocalGameServices(const std::filesystem::path& catalogue = DefaultCataloguePath());
    ~LocalGameServices() override;
    // The state is a few entries per identifier; a bigger file is not one of ours.
    static constexpr std::size_t kStateFileLimit = 1u << 20;

    static std::filesystem::path DefaultCataloguePath();

    void Activate() override;
    void SetDebugLogging(bool enabled) override;
    bool IsAuthenticated() const override { return signedIn_; }
    void Authenticate(SignInCallback callback) override;
    void ShowLeaderboardUI() override;
    void ShowAchievementsUI() override;
    // Refused (false) while signed out, for an unknown id, when reports are rejected, or when the
    // state cannot be written.
    void ReportProgress(std::string_view achievementId, double percent, ResultCallback callback) override;
    void ReportScore(std::int64_t score, std::string_view leaderboardId, ResultCallback callback) override;
    void SignOut() { signedIn_ = false; }

    // For overlays: catalogue order.
    const std::vector<Achievement>& Achievements() const { return achievements_; }
    const std::vector<Leaderboard>& Leaderboards() const { return leaderboards_; }
    const Achievement* FindAchievement(std::string_view id) const;
    const Leaderboard* FindLeaderboard(std::string_view id) const;
    // The identifier configured under a settings name; empty when unknown.
    std::string IdForKey(std::string_view key) const;

    // Called when the game asks for the service's screens.
    std::function<void()> OnShowLeaderboard;
    std::function<void()> OnShowAchievements;

    // Test hooks. Sign-ins report `status` (Success by default).
    void SetSignInResult(SignInStatus status) { signInResult_ = status; }
    // Reports are refused while set.
    void SetRejectReports(bool reject) { rejectReports_ = reject; }
    // While set, a sign-in waits for CompletePendingSignIn (a sign-in dialog the player has not
    // answered yet); a second one meanwhile reports AlreadyInProgress.
    void SetHoldSignIn(bool hold) { holdSignIn_ = hold; }
    // Delivers the waiting sign-in with the current result; false when none waits.
    bool CompletePendingSignIn();

    bool activated() const { return activated_; }
    bool debugLogging() const { return debugLogging_; }
    int signInAttempts() const { return signInAttempts_; }
    const std::filesystem::path& StateFile() const { return stateFile_; }

private:
    void LoadCatalogue(const std::filesystem::path& file);
    void LoadState();
    // Writes the state file; `done` hears whether it holds the state (on a later frame when the
    // engine writes off the frame).
    bool SaveState(ResultCallback done = {});
    // The outcome of a report: traced, then told to the caller.
    ResultCallback Recorded(std::string what, ResultCallback callback);
    void Trace(const std::string& message) const;
    Achievement* MutableAchievement(std::string_view id);
    Leaderboard* MutableLeaderboard(std::string_view id);

    std::vector<Achievement> achievements_;
    std::vector<Leaderboard> leaderboards_;
    std::filesystem::path stateFile_;
    std::unique_ptr<engine::StateFile> state_;
    bool signedIn_ = false;
    bool activated_ = false;
    bool debugLogging_ = false;
    SignInStatus signInResult_ = SignInStatus::Success;
    bool rejectReports_ = false;
    bool holdSignIn_ = false;
    SignInCallback pendingSignIn_;
    int signInAttempts_ = 0;
};

} // namespace platform
