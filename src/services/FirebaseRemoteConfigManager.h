#pragma once
#include "platform/IRemoteConfigProvider.h"
#include "startup/Singleton.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

// Installs the app's built-in remote-configuration defaults, fetches the server's values (through a
// cache of 30 minutes), activates them and reads them by key. A singleton kept for the whole run;
// every continuation runs on the main thread.
class FirebaseRemoteConfigManager : public Singleton<FirebaseRemoteConfigManager> {
public:
    using Callback = std::function<void(bool)>;

    static constexpr std::chrono::seconds CacheExpiration{30 * 60};

    // Talks to DefaultProvider().
    FirebaseRemoteConfigManager();
    explicit FirebaseRemoteConfigManager(std::shared_ptr<platform::IRemoteConfigProvider> provider);

    // The provider managers use when none is given: the local one unless SetDefaultProvider chose
    // another. Created on first use.
    static std::shared_ptr<platform::IRemoteConfigProvider> DefaultProvider();
    static void SetDefaultProvider(std::shared_ptr<platform::IRemoteConfigProvider> provider);

    // Handed to the provider as defaults; the three built-in entries are there from creation
    // ("url_privacy_policy" is the privacy page shipped with the game).
    std::map<std::string, platform::ConfigDefault> defaults;
    // The fetched values have been activated.
    bool Fetched = false;
    // A hook kept for callers; nothing assigns or runs it here.
    std::function<void()> OnFetchCompleted;

    // Defaults, then a fetch; `callback(true)` when the fetch completed, false when it faulted or was
    // cancelled.
    void Initialize(Callback callback);
    // Inspects the last fetch: activates a successful one (setting Fetched when done), logs the others.
    void UpdateRemoteConfigStatusInfo();

    std::string GetValueString(std::string_view key) const;
    std::int64_t GetValueLong(std::string_view key) const;
    double GetValueDouble(std::string_view key) const;
    bool GetValueBool(std::string_view key) const;

    platform::IRemoteConfigProvider& provider() const { return *provider_; }

    void Awake() override;

private:
    std::shared_ptr<platform::IRemoteConfigProvider> provider_;
};
