#pragma once
#include <cstdint>
#include <functional>
#include <string_view>

namespace platform {

// Outcome of a sign-in to the games service.
enum class SignInStatus {
    Success,
    UiSignInRequired,
    DeveloperError,
    NetworkError,
    InternalError,
    Canceled,
    AlreadyInProgress,
    Failed,
    NotAuthenticated,
};

inline const char* SignInStatusName(SignInStatus status) {
    switch (status) {
    case SignInStatus::Success: return "Success";
    case SignInStatus::UiSignInRequired: return "UiSignInRequired";
    case SignInStatus::DeveloperError: return "DeveloperError";
    case SignInStatus::NetworkError: return "NetworkError";
    case SignInStatus::InternalError: return "InternalError";
    case SignInStatus::Canceled: return "Canceled";
    case SignInStatus::AlreadyInProgress: return "AlreadyInProgress";
    case SignInStatus::Failed: return "Failed";
    case SignInStatus::NotAuthenticated: return "NotAuthenticated";
    }
    return "Unknown";
}

// The achievements-and-leaderboards service as the game uses it (the operations of the games
// services SDK). Every callback is delivered on the main thread; it may come inside the call itself.
class IGameServicesProvider {
public:
    using SignInCallback = std::function<void(SignInStatus)>;
    using ResultCallback = std::function<void(bool success)>;

    virtual ~IGameServicesProvider() = default;

    // Makes this the app's social platform.
    virtual void Activate() = 0;
    virtual void SetDebugLogging(bool enabled) = 0;
    virtual bool IsAuthenticated() const = 0;
    // Starts a sign-in; `callback` receives the outcome.
    virtual void Authenticate(SignInCallback callback) = 0;
    virtual void ShowLeaderboardUI() = 0;
    virtual void ShowAchievementsUI() = 0;
    // Progress 0..100 of an achievement; 100 unlocks it.
    virtual void ReportProgress(std::string_view achievementId, double percent, ResultCallback callback) = 0;
    virtual void ReportScore(std::int64_t score, std::string_view leaderboardId, ResultCallback callback) = 0;
};

} // namespace platform
