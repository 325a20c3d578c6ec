#pragma once
#include "platform/IRemoteConfigProvider.h"
#include "startup/Singleton.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

// Checks that the remote-configuration service can run on this device and starts it; the launch
// waits for its answer. Reads are forwarded to FirebaseRemoteConfigManager. A singleton kept for the
// whole run.
class FirebaseManager : public Singleton<FirebaseManager> {
public:
    using Callback = std::function<void(bool)>;

    // Checks with FirebaseRemoteConfigManager::DefaultProvider().
    FirebaseManager();
    explicit FirebaseManager(std::shared_ptr<platform::IRemoteConfigProvider> provider);

    // Result of the last dependency check.
    platform::DependencyStatus dependencyStatus = platform::DependencyStatus::UnavailableOther;

    // Dependency check, then the remote configuration's start; `callback` runs exactly once, with true
    // when the remote values were fetched. It hears the result before the values are activated.
    void Initialize(Callback callback);

    std::string GetValueString(std::string_view key) const;
    std::int64_t GetValueLong(std::string_view key) const;
    double GetValueDouble(std::string_view key) const;
    bool GetValueBool(std::string_view key) const;

    void Awake() override;

private:
    std::shared_ptr<platform::IRemoteConfigProvider> provider_;
};
