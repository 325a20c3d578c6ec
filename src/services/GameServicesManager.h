#pragma once
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "platform/IGameServicesProvider.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

// The game's one gateway to achievements and leaderboards. Signs the player in on demand: every
// operation that needs a signed-in player signs in first and gives up quietly (no callback) when that
// fails. Kept across scene loads; `instance` is the first manager created (a later one does not
// replace it). Callbacks come on the main thread.
class GameServicesManager : public engine::Component {
public:
    using Callback = std::function<void(bool success)>;

    // Talks to DefaultProvider().
    GameServicesManager();
    explicit GameServicesManager(std::shared_ptr<platform::IGameServicesProvider> provider);

    static inline engine::Ref<GameServicesManager> instance;
    static GameServicesManager* GetInstance() { return instance.get(); }

    // The provider managers use when none is given: the local one unless SetDefaultProvider chose
    // another (a real SDK on a device). Created on first use.
    static std::shared_ptr<platform::IGameServicesProvider> DefaultProvider();
    static void SetDefaultProvider(std::shared_ptr<platform::IGameServicesProvider> provider);

    bool Authenticated() const;
    // Signs in; callback(true) only on Success.
    void Connect(Callback callback);
    void OpenLeaderboard();
    void OpenAchievements();
    // Reports 100 % for `achievement`.
    void UnlockAchievement(Callback callback, std::string achievement);
    // Reports `score`, rounded to the nearest whole number with halves to the even one.
    void Report(Callback callback, float score, std::string id);

    // 2.5 -> 2, 3.5 -> 4, -2.5 -> -2.
    static std::int64_t RoundScore(float score);

    platform::IGameServicesProvider& provider() const { return *provider_; }

    void Awake() override;

private:
    // Runs `action` now when signed in, otherwise after a successful sign-in (never after a failed one).
    void WhenSignedIn(std::function<void()> action);

    std::shared_ptr<platform::IGameServicesProvider> provider_;
};
