#pragma once
// Shared by the consent tests: launches of the app with a real preference file, each with a fresh
// engine holding the logger and the consent manager.
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/io/DataPaths.h"
#include "engine/io/IoTestSupport.h"
#include "engine/io/PlayerPrefs.h"
#include "engine/io/PreferenceStore.h"
#include "engine/net/UrlOpener.h"
#include "platform/MainThreadDispatcher.h"
#include "services/FirebaseRemoteConfigManager.h"
#include "startup/Logger.h"
#include "startup/PrivacyManager.h"
#include "support/LogCapture.h"

#include <memory>
#include <string>
#include <vector>

namespace consenttest {

class Launches {
public:
    Launches() : saved_(engine::DataPaths::DataDirOverride()) {
        engine::DataPaths::SetDataDirOverride(dir_.path());
        engine::SetUrlLauncher([this](const std::string& url) {
            opened.push_back(url);
            return true;
        });
    }
    ~Launches() {
        End();
        engine::SetUrlLauncher({});
        FirebaseRemoteConfigManager::SetDefaultProvider(nullptr);
        engine::DataPaths::SetDataDirOverride(saved_);
    }
    Launches(const Launches&) = delete;
    Launches& operator=(const Launches&) = delete;

    // Ends the running launch (if any) and starts the next: the preference store is read from its file.
    PrivacyManager* Next() {
        End();
        engine_ = std::make_unique<engine::Engine>();
        platform::MainThreadDispatcher::Ensure(*engine_);
        prefs_ = std::make_unique<engine::PreferenceStore>(PrefsFile());
        engine::PlayerPrefs::SetStore(prefs_.get());
        engine::GameObject::Create("Logger")->AddComponent<Logger>();
        return engine::GameObject::Create("PrivacyManager")->AddComponent<PrivacyManager>();
    }
    void End() {
        engine_.reset();
        engine::PlayerPrefs::SetStore(nullptr);
        prefs_.reset();
    }
    engine::Engine& engine() { return *engine_; }
    std::filesystem::path PrefsFile() const { return dir_ / "prefs.json"; }
    // "Consent_value" as the file on disk holds it (-1 when absent).
    int StoredOnDisk() const {
        engine::PreferenceStore disk(PrefsFile());
        return disk.HasKey("Consent_value") ? disk.GetInt("Consent_value") : -1;
    }
    // Writes "Consent_value" to the file as an earlier launch would have.
    void StoreBeforeLaunch(int value) {
        engine::PreferenceStore disk(PrefsFile());
        disk.SetInt("Consent_value", value);
        disk.Save();
    }
    const std::filesystem::path& root() const { return dir_.path(); }

    std::vector<std::string> opened;

private:
    iotest::TempDir dir_;
    std::filesystem::path saved_;
    std::unique_ptr<engine::Engine> engine_;
    std::unique_ptr<engine::PreferenceStore> prefs_;
};

// The consent manager's lines without the logger's tag, in order.
inline std::vector<std::string> ManagerLines(const LogCapture& log) {
    std::vector<std::string> out;
    const std::string prefix = "TRNW: PrivacyManager - ";
    for (auto& line : log.Lines())
        if (line.text.rfind(prefix, 0) == 0) out.push_back(line.text.substr(prefix.size()));
    return out;
}

} // namespace consenttest
