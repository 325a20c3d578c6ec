#pragma once
// Shared by the race, ads and scenario tests: a fresh data folder with its own preference store,
// fresh settings, and an ads platform that records what the race asks of it.
#include "ads/EditorPlatform.h"
#include "ads/KeloAds.h"
#include "engine/audio/AudioListener.h"
#include "engine/io/DataPaths.h"
#include "engine/io/IoTestSupport.h"
#include "engine/io/PlayerPrefs.h"
#include "engine/io/PreferenceStore.h"
#include "engine/app/Application.h"
#include "race/Configuration.h"
#include "race/RaceStats.h"

#include <memory>
#include <string>
#include <vector>

namespace racetest {

// Points the data folders at a new temp folder, attaches a preference store there and forgets the
// settings object, so each test starts as a fresh install. Everything is put back when it goes.
class FreshInstall {
public:
    FreshInstall() : saved_(engine::DataPaths::DataDirOverride()) {
        engine::DataPaths::SetDataDirOverride(dir_.path());
        prefs_ = std::make_unique<engine::PreferenceStore>(dir_ / "prefs.json");
        engine::PlayerPrefs::SetStore(prefs_.get());
        Configuration::ResetInstance();
        EditorPlatform::ResetTest();
        engine::AudioListener::setVolume(1.f);
        engine::Application::ClearInternetReachabilityOverride();
        RaceStats::Current().Reset();
    }
    ~FreshInstall() {
        engine::PlayerPrefs::SetStore(nullptr);
        Configuration::ResetInstance();
        EditorPlatform::ResetTest();
        engine::AudioListener::setVolume(1.f);
        engine::Application::ClearInternetReachabilityOverride();
        engine::DataPaths::SetDataDirOverride(saved_);
    }
    FreshInstall(const FreshInstall&) = delete;
    FreshInstall& operator=(const FreshInstall&) = delete;

    engine::PreferenceStore& prefs() { return *prefs_; }
    const std::filesystem::path& root() const { return dir_.path(); }

private:
    iotest::TempDir dir_;
    std::filesystem::path saved_;
    std::unique_ptr<engine::PreferenceStore> prefs_;
};

// The editor platform with a log of the calls the game makes on it.
class RecordingPlatform : public EditorPlatform {
public:
    using EditorPlatform::EditorPlatform;
    void EnterGame() override { calls.push_back("EnterGame"); }
    void ExitGame() override { calls.push_back("ExitGame"); }
    void CloseApp() override { calls.push_back("CloseApp"); }
    void ResetConsent() override { calls.push_back("ResetConsent"); }
    void UpdateConsentInformation() override { calls.push_back("UpdateConsentInformation"); }
    void InitializeServices(const std::string& game, bool ccpa, const std::string& providers) override {
        calls.push_back("InitializeServices " + game + (ccpa ? " ccpa " : " ") + providers);
    }
    std::vector<std::string> calls;
};

// Replaces the facade's platform by a recording one wired to the facade; returns it (the facade owns it).
inline RecordingPlatform* InstallRecordingPlatform(KeloAds& ads) {
    auto platform = std::make_unique<RecordingPlatform>(
        [&ads](const std::string& method, const std::string& args) { ads.CallbackListener(method, args); });
    RecordingPlatform* raw = platform.get();
    ads.SetPlatform(std::move(platform));
    return raw;
}

// Records every ad-closed report it receives.
class RecordingListener : public IKeloListener {
public:
    struct Report {
        Placements placement;
        bool result;
        bool operator==(const Report&) const = default;
    };
    void OnAdClose(Placements placement, bool result) override { reports.push_back({placement, result}); }
    std::vector<Report> reports;
};

} // namespace racetest
