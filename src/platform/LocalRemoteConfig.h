#pragma once
#include "platform/IRemoteConfigProvider.h"

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class StateFile;
}

namespace platform {

// The remote-configuration service on desktop. Values come from a URL that answers with one JSON
// object of key to value (strings as they are, booleans as "true"/"false", numbers in decimal, objects
// and arrays as compact JSON text); with no URL a fetch succeeds with no values, so the defaults
// serve. Settings (URL, time limits, state file name) come from data/remote_config.json; the fetched
// and active values, the last fetch and a throttle persist in the settings folder, so values
// activated at an earlier launch serve until new ones are, and the cache outlives a restart.
//
// Requests go through the engine's WebRequestSystem; every continuation is posted through the
// MainThreadDispatcher, so callers hear back at a frame boundary, in the order they asked.
class LocalRemoteConfig : public IRemoteConfigProvider {
public:
    using Clock = std::chrono::system_clock;

    struct Settings {
        std::string fetchUrl;      // empty: no server
        double timeoutSeconds = 4; // the whole request
        double connectTimeoutSeconds = 2;
        double throttleSeconds = 60; // how long a "429 Too Many Requests" holds fetches off
        std::string stateFile = "remote_config_state.json";
    };

    // Settings from `settingsFile` (defaults when it is missing or damaged, with an error line); the
    // URL set by SetUrlOverride wins over the file's. The state file is loaded now.
    explicit LocalRemoteConfig(const std::filesystem::path& settingsFile = DefaultSettingsPath());
    ~LocalRemoteConfig() override;
    LocalRemoteConfig(const LocalRemoteConfig&) = delete;
    LocalRemoteConfig& operator=(const LocalRemoteConfig&) = delete;

    static std::filesystem::path DefaultSettingsPath();
    // The state holds the fetched values; a bigger file is not one of ours.
    static constexpr std::size_t kStateFileLimit = 4u << 20;
    // The server's answer as key -> text, as the class comment describes (nulls left out); false when
    // the body is not one JSON object.
    [[nodiscard]] static bool ReadAnswer(std::string_view body, std::map<std::string, std::string>& values);
    // The command line's fetch URL for providers created later (empty: use the settings file).
    static void SetUrlOverride(std::string url);
    static const std::string& UrlOverride();

    void CheckAndFixDependencies(std::function<void(DependencyStatus)> done) override;
    void SetDefaults(const std::map<std::string, ConfigDefault>& defaults, std::function<void()> done) override;
    // A fetch asked for while one is running completes with it. A fetch from another URL than the
    // cached values came from never uses them.
    void Fetch(std::chrono::seconds cacheExpiration, std::function<void(TaskOutcome)> done) override;
    void Activate(std::function<void(bool activated)> done) override;
    ConfigValue GetValue(std::string_view key) const override;
    ConfigInfo Info() const override { return info_; }

    const Settings& settings() const { return settings_; }
    const std::string& FetchUrl() const { return settings_.fetchUrl; }
    void SetFetchUrl(std::string url) { settings_.fetchUrl = std::move(url); }
    // Active values (key -> text), for the debug overlay and tests.
    const std::map<std::string, std::string>& ActiveValues() const { return active_; }
    // Fetched values waiting for Activate.
    bool HasUnactivatedValues() const { return fetchedPending_; }
    // Why the last fetch failed; empty after a success.
    const std::string& LastError() const { return lastError_; }
    // Requests sent to the server since creation (cached fetches send none).
    int NetworkFetches() const { return networkFetches_; }
    bool FetchInFlight() const { return !waiting_.empty(); }
    const std::filesystem::path& StateFile() const { return stateFile_; }

    // Test hooks.
    void SetDependencyStatus(DependencyStatus status) { dependencyStatus_ = status; }
    // Replaces the wall clock (an empty function restores it).
    void SetClock(std::function<Clock::time_point()> clock) { clock_ = std::move(clock); }
    // Ends the fetch in flight as cancelled; false when none runs.
    bool CancelFetch();

private:
    void LoadSettings(const std::filesystem::path& file);
    void LoadState();
    bool SaveState();
    Clock::time_point Now() const;
    // Posts `fn` to the main thread; dropped when this provider is gone by then.
    void Post(std::function<void()> fn);
    void OnResponse(long status, bool ok, const std::string& body, const std::string& error);
    void Finish(TaskOutcome outcome);
    void Fail(FetchFailureReason reason, std::string why);

    Settings settings_;
    std::filesystem::path stateFile_;
    std::unique_ptr<engine::StateFile> state_;
    DependencyStatus dependencyStatus_ = DependencyStatus::Available;
    std::function<Clock::time_point()> clock_;

    std::map<std::string, std::string> defaults_;
    std::map<std::string, std::string> active_;
    std::map<std::string, std::string> fetched_;
    bool fetchedPending_ = false;
    bool hasFetch_ = false;   // fetched_ holds the answer of a successful fetch
    std::string fetchedFrom_; // the URL fetched_ came from
    ConfigInfo info_;
    std::string lastError_;
    int networkFetches_ = 0;

    std::uint64_t requestId_ = 0;
    std::vector<std::function<void(TaskOutcome)>> waiting_;
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

} // namespace platform
