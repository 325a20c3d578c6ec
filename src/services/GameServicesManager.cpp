/*
 * Routes leaderboard and achievement requests to a provider, with WhenSignedIn as their common
 * gate: a signed-in player's request runs at once, otherwise it travels inside the sign-in
 * callback and runs on success. The queued actions share ownership of the provider. Managers built
 * without a provider take theirs from one process-wide slot.
 */
#include "services/GameServicesManager.h"

#include "engine/core/GameObject.h"
#include "platform/GameServicesOverlay.h"
#include "platform/LocalGameServices.h"
#include "startup/Logger.h"

#include <cmath>
#include <limits>

namespace {

constexpr const char* Tag = "GameServicesManager";

std::shared_ptr<platform::IGameServicesProvider>& DefaultSlot() {
    static std::shared_ptr<platform::IGameServicesProvider> provider;
    return provider;
}

void Log(const std::string& message) { Logger::Write(Tag, message, logType::debug); }

} // namespace

GameServicesManager::GameServicesManager() : GameServicesManager(DefaultProvider()) {}

GameServicesManager::GameServicesManager(std::shared_ptr<platform::IGameServicesProvider> provider)
    : provider_(provider ? std::move(provider) : DefaultProvider()) {}

std::shared_ptr<platform::IGameServicesProvider> GameServicesManager::DefaultProvider() {
    auto& slot = DefaultSlot();
    if (!slot) {
        auto local = std::make_shared<platform::LocalGameServices>();
        // Attached once, when the local provider is made; a provider given to SetDefaultProvider
        // gets no overlay here.
        platform::GameServicesOverlay::Attach(*local); // the service's screens are ours on desktop
        slot = local;
    }
    return slot;
}

void GameServicesManager::SetDefaultProvider(std::shared_ptr<platform::IGameServicesProvider> provider) {
    // Affects managers built afterwards; existing ones keep their provider. Null makes the next
    // DefaultProvider call create a local one again.
    DefaultSlot() = std::move(provider);
}

void GameServicesManager::Awake() {
    // A later manager is neither registered nor destroyed. It still activates its provider, so a
    // shared default provider can receive Activate more than once.
    if (!instance) {
        instance = this;
        engine::DontDestroyOnLoad(&gameObject());
    }
    provider_->SetDebugLogging(true);
    provider_->Activate();
}

bool GameServicesManager::Authenticated() const { return provider_->IsAuthenticated(); }

void GameServicesManager::Connect(Callback callback) {
    Log("Connect");
    provider_->Authenticate([callback = std::move(callback)](platform::SignInStatus status) {
        Log(std::string("Connection completed: ") + platform::SignInStatusName(status));
        if (callback) callback(status == platform::SignInStatus::Success);
    });
}

void GameServicesManager::WhenSignedIn(std::function<void()> action) {
    // When already signed in, the action runs before this call returns, so callers must be ready
    // for it to happen synchronously.
    if (provider_->IsAuthenticated()) {
        action();
        return;
    }
    // Requests are not merged: two made before sign-in completes start two Connect calls, each
    // carrying its own action.
    Connect([action = std::move(action)](bool success) {
        if (success) action();
    });
}

void GameServicesManager::OpenLeaderboard() {
    Log("Open Leaderboard");
    // The provider, not this manager, is captured: a sign-in may outlive the scene's objects.
    WhenSignedIn([provider = provider_] { provider->ShowLeaderboardUI(); });
}

void GameServicesManager::OpenAchievements() {
    Log("Open Achievements");
    WhenSignedIn([provider = provider_] { provider->ShowAchievementsUI(); });
}

void GameServicesManager::UnlockAchievement(Callback callback, std::string achievement) {
    Log("Unlock Achievements");
    WhenSignedIn([provider = provider_, callback = std::move(callback), achievement = std::move(achievement)] {
        provider->ReportProgress(achievement, 100.0, callback);
    });
}

void GameServicesManager::Report(Callback callback, float score, std::string id) {
    Log("Report");
    const std::int64_t rounded = RoundScore(score);
    WhenSignedIn([provider = provider_, callback = std::move(callback), id = std::move(id), rounded] {
        provider->ReportScore(rounded, id, callback);
    });
}

std::int64_t GameServicesManager::RoundScore(float score) {
    // Widening a float to double is exact, so a half shows up as exactly 0.5 below.
    double v = score;
    if (std::isnan(v)) return 0;
    double floor = std::floor(v);
    double diff = v - floor;
    // For 2.5 the floor 2 is even and stays; for 3.5 the floor 3 is odd and becomes 4. For -2.5
    // the floor is -3 and fmod gives -1, not 0, so the result is -2.
    double r = diff < 0.5 ? floor : diff > 0.5 ? floor + 1 : (std::fmod(floor, 2.0) == 0 ? floor : floor + 1);
    constexpr double top = 9.2e18; // inside int64 range
    // Converting a double outside the int64 range is undefined, so large values are clamped first.
    // An infinite score makes diff NaN, falls through to floor + 1, stays infinite and is clamped
    // here too.
    if (r >= top) return std::numeric_limits<std::int64_t>::max();
    if (r <= -top) return std::numeric_limits<std::int64_t>::min();
    return static_cast<std::int64_t>(r);
}
