/*
 * Seeds a provider with built-in values, asks it to fetch newer ones and reads values back by key.
 * Fetching and activating are separate steps: Initialize ends by reporting whether the fetch
 * completed, and UpdateRemoteConfigStatusInfo has to be called afterwards to activate a successful
 * fetch and set Fetched. Managers built without a provider take the one in a process-wide slot, so
 * a replacement must be set before they are constructed. The getters read straight from the
 * provider and do not look at Fetched.
 */
#include "services/FirebaseRemoteConfigManager.h"

#include "platform/LocalRemoteConfig.h"
#include "platform/PrivacyPolicyPage.h"
#include "startup/Logger.h"

#include <ctime>

namespace {

// Returns a reference to the one static pointer, so DefaultProvider can fill it and
// SetDefaultProvider can replace it for later callers.
std::shared_ptr<platform::IRemoteConfigProvider>& DefaultSlot() {
    static std::shared_ptr<platform::IRemoteConfigProvider> provider;
    return provider;
}

void Log(const char* tag, const std::string& message) { Logger::Write(tag, message, logType::debug); }

// "2024-05-01 12:34:56", UTC: the fetch times are the server's, not the player's clock face.
std::string FormatTime(std::chrono::system_clock::time_point t) {
    std::time_t seconds = std::chrono::system_clock::to_time_t(t);
    std::tm utc{};
    gmtime_r(&seconds, &utc);
    // The text is 19 characters plus the terminator for a four-digit year, so it fits.
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y-%m-%d %H:%M:%S", &utc);
    return buf;
}

} // namespace

FirebaseRemoteConfigManager::FirebaseRemoteConfigManager() : FirebaseRemoteConfigManager(DefaultProvider()) {}

// A null argument falls back to the default, which keeps provider_ non-null for the methods that
// use it unchecked.
FirebaseRemoteConfigManager::FirebaseRemoteConfigManager(std::shared_ptr<platform::IRemoteConfigProvider> provider)
    : provider_(provider ? std::move(provider) : DefaultProvider()) {
    defaults["url_privacy_policy"] = platform::PrivacyPolicyPageUrl();
    defaults["ad_providers_settings"] = std::string(
        R"({"providers":[{"name":"admob","placements":["banner","interstitial","rewarded"]}],"order":["admob"]})");
    defaults["open_app_interstitial_enabled"] = true;
}

std::shared_ptr<platform::IRemoteConfigProvider> FirebaseRemoteConfigManager::DefaultProvider() {
    auto& slot = DefaultSlot();
    if (!slot) slot = std::make_shared<platform::LocalRemoteConfig>();
    return slot;
}

void FirebaseRemoteConfigManager::SetDefaultProvider(std::shared_ptr<platform::IRemoteConfigProvider> provider) {
    // Managers that already exist keep the provider they hold. A null argument empties the slot,
    // and the next DefaultProvider call then creates a new local one.
    DefaultSlot() = std::move(provider);
}

void FirebaseRemoteConfigManager::Awake() {
    Log("FirebaseRemoteConfigManager", "Awake()");
    if (instance && instance.get() != this) {
        engine::Destroy(&gameObject()); // one manager per run
        // Leaves before `instance` is overwritten, so the first manager stays the registered one.
        return;
    }
    instance = this;
    engine::DontDestroyOnLoad(&gameObject());
}

void FirebaseRemoteConfigManager::Initialize(Callback callback) {
    Log("Firebase Remote Config", "Initialize");
    // Entries in `defaults` must be in place by now, as this is where they are handed over, ahead
    // of the fetch.
    provider_->SetDefaults(defaults,
                           [] { Log("Firebase Remote Config", "Firebase defaul values initialization complete"); });
    provider_->Fetch(CacheExpiration, [callback = std::move(callback)](platform::TaskOutcome outcome) {
        // Stays false for a cancelled or faulted fetch, so the callback hears about those as well.
        bool fetched = false;
        switch (outcome) {
        case platform::TaskOutcome::Canceled: Log("Firebase RemoteConfig", "Fetch Cancelled"); break;
        case platform::TaskOutcome::Faulted: Log("Firebase RemoteConfig", "Fetch Faulted"); break;
        case platform::TaskOutcome::Completed:
            Log("Firebase RemoteConfig", "Fetch Completed");
            fetched = true;
            break;
        }
        if (callback) callback(fetched);
    });
}

void FirebaseRemoteConfigManager::UpdateRemoteConfigStatusInfo() {
    const platform::ConfigInfo info = provider_->Info();
    switch (info.lastFetchStatus) {
    case platform::LastFetchStatus::Success: {
        // Activation answers through a continuation, and the manager may be gone by then; the Ref
        // lets the lambda check before it sets Fetched.
        engine::Ref<FirebaseRemoteConfigManager> self(this);
        provider_->Activate([self, info](bool) {
            Log("Firebase RemoteConfig",
                "Firebase Remote data loaded and ready (last fetch time " + FormatTime(info.fetchTime) + ").");
            if (self) self->Fetched = true;
        });
        break;
    }
    case platform::LastFetchStatus::Failure:
        switch (info.lastFetchFailureReason) {
        case platform::FetchFailureReason::Throttled:
            Log("Firebase RemoteConfig", "Fetch throttled until: " + FormatTime(info.throttledEndTime));
            break;
        case platform::FetchFailureReason::Error:
            Log("Firebase RemoteConfig", "Fetch failed for unknown reason");
            break;
        default: break;
        }
        break;
    case platform::LastFetchStatus::Pending: Log("Firebase RemoteConfig", "Latest Fetch call still pending."); break;
    }
}

std::string FirebaseRemoteConfigManager::GetValueString(std::string_view key) const {
    return provider_->GetValue(key).StringValue();
}
std::int64_t FirebaseRemoteConfigManager::GetValueLong(std::string_view key) const {
    return provider_->GetValue(key).LongValue();
}
double FirebaseRemoteConfigManager::GetValueDouble(std::string_view key) const {
    return provider_->GetValue(key).DoubleValue();
}
bool FirebaseRemoteConfigManager::GetValueBool(std::string_view key) const {
    return provider_->GetValue(key).BooleanValue();
}
