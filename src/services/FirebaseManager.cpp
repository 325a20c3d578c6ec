/*
 * Runs the service start-up as a chain of callbacks: dependency check, remote-configuration fetch,
 * then the caller's callback. The provider held here serves the dependency check alone. Fetching
 * and value reads go through FirebaseRemoteConfigManager, which holds its own provider, so one
 * injected here does not change what the getters return.
 */
#include "services/FirebaseManager.h"

#include "services/FirebaseRemoteConfigManager.h"
#include "startup/Logger.h"

namespace {

constexpr const char* Tag = "Firebase Manager";

void Log(const char* tag, const std::string& message) { Logger::Write(tag, message, logType::debug); }

} // namespace

FirebaseManager::FirebaseManager() : FirebaseManager(FirebaseRemoteConfigManager::DefaultProvider()) {}

FirebaseManager::FirebaseManager(std::shared_ptr<platform::IRemoteConfigProvider> provider)
    : provider_(provider ? std::move(provider) : FirebaseRemoteConfigManager::DefaultProvider()) {}

void FirebaseManager::Awake() {
    Log("FirebaseManager", "Awake()");
    // The comparison with this lets an instance that is already registered pass and still be made
    // persistent.
    if (instance && instance.get() != this) {
        engine::Destroy(&gameObject()); // one manager per run
        return;
    }
    instance = this;
    engine::DontDestroyOnLoad(&gameObject());
}

void FirebaseManager::Initialize(Callback callback) {
    Log(Tag, "Initialize");
    // The answer may arrive after this object is gone; then just the status write is skipped and
    // the chain goes on to the callback.
    engine::Ref<FirebaseManager> self(this);
    provider_->CheckAndFixDependencies([self, callback = std::move(callback)](platform::DependencyStatus status) {
        if (self) self->dependencyStatus = status;
        // Any other status ends the chain: the remote configuration is not started and the caller
        // hears false.
        if (status != platform::DependencyStatus::Available) {
            if (callback) callback(false);
            return;
        }
        Log(Tag, std::string("Initialize Result: ") + platform::DependencyStatusName(status));
        FirebaseRemoteConfigManager::Instance()->Initialize([callback](bool result) {
            Log(Tag, std::string("Remote Config Result: ") + (result ? "True" : "False"));
            // Runs after a failed fetch too, to log the reason. On success it requests activation,
            // which may finish later, so the callback cannot count on Fetched being set.
            FirebaseRemoteConfigManager::Instance()->UpdateRemoteConfigStatusInfo();
            if (callback) callback(result);
        });
    });
}

std::string FirebaseManager::GetValueString(std::string_view key) const {
    return FirebaseRemoteConfigManager::Instance()->GetValueString(key);
}
std::int64_t FirebaseManager::GetValueLong(std::string_view key) const {
    return FirebaseRemoteConfigManager::Instance()->GetValueLong(key);
}
double FirebaseManager::GetValueDouble(std::string_view key) const {
    return FirebaseRemoteConfigManager::Instance()->GetValueDouble(key);
}
bool FirebaseManager::GetValueBool(std::string_view key) const {
    return FirebaseRemoteConfigManager::Instance()->GetValueBool(key);
}
