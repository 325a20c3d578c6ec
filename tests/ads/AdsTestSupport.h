#pragma once
// Shared set-up of the ads library's tests: a clean settings folder, a headless engine with the
// main-thread dispatcher, the ads manager on its own object with the local ad network (no latency,
// countdowns of 0 that close by themselves unless a test wants a button pressed) and the local consent
// platform, and recorders for the manager's result events and the facade's listeners.
#include "ads/AdsStartup.h"
#include "ads/KeloAds.h"
#include "ads/KeloAdsManager.h"
#include "engine/app/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/io/DataPaths.h"
#include "engine/io/IoTestSupport.h"
#include "platform/JavaActivity.h"
#include "platform/LocalAdNetwork.h"
#include "platform/LocalConsentPlatform.h"
#include "platform/MainThreadDispatcher.h"
#include "platform/PreferenceManager.h"
#include "platform/SharedPreferences.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <thread>
#include <vector>

// The tests' way into the manager's private state; nothing else in the game reaches in.
struct Marlo::KeloAds::KeloAdsManagerTestHook {
    static KeloSettings& Settings(KeloAdsManager& m) { return m.settings_; }
    static KeloAdsManager::Pacing& Pacing(KeloAdsManager& m) { return m.pacing_; }
    static KeloServerExchange& Exchange(KeloAdsManager& m) { return m.exchange_; }
    static KeloRating& Rating(KeloAdsManager& m) { return m.rating_; }
    static platform::IAdNetwork& Network(KeloAdsManager& m) { return m.network(); }
    static const std::shared_ptr<platform::IBannerView>& Banner(KeloAdsManager& m) { return m.bannerInstance; }
    static void ShowInterstitial(KeloAdsManager& m, EventType e) { m.ShowInterstitial(e); }
    static void NotifyEvent(KeloAdsManager& m, EventType e) { m.NotifyEvent(e); }
    static void ReloadInterstitialReward(KeloAdsManager& m) { m.ReloadInterstitialReward(); }
    static void SetupInterstitialRewardAd(KeloAdsManager& m) { m.SetupInterstitialRewardAd(); }
};

namespace adstest {

using Marlo::KeloAds::EventType;
using Marlo::KeloAds::KeloAdsManager;
using platform::AdFormat;
using Hook = Marlo::KeloAds::KeloAdsManagerTestHook;
// The manager's settings record, pacing state and settings exchange.
inline Marlo::KeloAds::KeloSettings& SettingsOf(KeloAdsManager& m) { return Hook::Settings(m); }
inline auto& PacingOf(KeloAdsManager& m) { return Hook::Pacing(m); }
inline Marlo::KeloAds::KeloServerExchange& ExchangeOf(KeloAdsManager& m) { return Hook::Exchange(m); }

// A fresh install: empty settings folder, no preferences loaded, no platform choice, no server.
class CleanInstall {
public:
    CleanInstall() : saved_(engine::DataPaths::DataDirOverride()) {
        engine::DataPaths::SetDataDirOverride(dir_.path());
        Reset();
    }
    ~CleanInstall() {
        Reset();
        engine::DataPaths::SetDataDirOverride(saved_);
    }
    CleanInstall(const CleanInstall&) = delete;
    CleanInstall& operator=(const CleanInstall&) = delete;

    // As the app's next start sees the disk: preferences are read again.
    static void Restart() { platform::SharedPreferences::ForgetLoaded(); }
    static std::shared_ptr<platform::SharedPreferences> Prefs() {
        return platform::SharedPreferences::Open(platform::PreferenceManager::DefaultFile());
    }
    const std::filesystem::path& root() const { return dir_.path(); }

private:
    static void Reset() {
        platform::SharedPreferences::ForgetLoaded();
        platform::JavaActivity::SetBridgeAvailable(true);
        ForgetAdsPlatform();
        SetAdsServerUrl("");
        Marlo::KeloAds::KeloServerExchange::DrawClockMilliseconds = nullptr;
        engine::Application::ClearInternetReachabilityOverride();
    }
    iotest::TempDir dir_;
    std::filesystem::path saved_;
};

// One bool event as it arrived: the value, the frame and the thread.
struct Arrival {
    bool value;
    std::uint64_t frame;
    std::thread::id thread;
};

// Records every result event of a manager.
class EventRecorder {
public:
    void Attach(KeloAdsManager& m) {
        Hook(m.OnAdWinClosedResult(), EventType::ON_WIN);
        Hook(m.OnAdLoseClosedResult(), EventType::ON_DIE);
        Hook(m.OnAdLoadClosedResult(), EventType::ON_LOADED);
        Hook(m.OnAdExitClosedResult(), EventType::ON_EXIT);
        Hook(m.OnAdRewardedClosedResult(), EventType::ON_REWARDED);
        Hook(m.OnAdRewardInterstitialClosedResult(), EventType::ON_REWARDINTERSTITIAL);
    }
    struct Entry {
        EventType event;
        bool value;
        bool operator==(const Entry&) const = default;
    };
    std::vector<Entry> entries;
    std::vector<Arrival> arrivals;

private:
    void Hook(Marlo::KeloAds::ResultEvent& e, EventType type) {
        e.Subscribe([this, type](bool v) {
            entries.push_back({type, v});
            arrivals.push_back({v, engine::Time::frameCount(), std::this_thread::get_id()});
        });
    }
};

inline std::ostream& operator<<(std::ostream& os, const EventRecorder::Entry& e) {
    return os << Marlo::KeloAds::EventTypeName(e.event) << "=" << (e.value ? "true" : "false");
}

// A headless engine with a manager on the local network.
class AdsWorld {
public:
    explicit AdsWorld(bool withManager = true) {
        platform::MainThreadDispatcher::Ensure(engine);
        platform::LocalAdNetwork::Settings s;
        s.interstitialSeconds = 0;
        s.rewardedSeconds = 0;
        s.autoClose = true;
        network = std::make_shared<platform::LocalAdNetwork>(s);
        consent = std::make_shared<platform::LocalConsentPlatform>();
        if (withManager) MakeManager();
    }
    ~AdsWorld() {
        // The network's thread stops before the world it points into goes.
        if (KeloAdsManager* live = current_.get()) engine::DestroyImmediate(&live->gameObject());
        network.reset();
    }

    // A new manager, as the next start of the app makes it; the one before goes unless `replace` is
    // false (a second manager then removes itself when it starts).
    KeloAdsManager* MakeManager(bool replace = true) {
        if (KeloAdsManager* live = current_.get(); live && replace) engine::DestroyImmediate(&live->gameObject());
        engine::GameObject* go = engine::GameObject::Create("KeloAdsManager");
        manager = go->AddComponent<KeloAdsManager>();
        if (replace || !current_) current_ = manager;
        manager->SetAdNetwork(network);
        manager->SetConsentPlatform(consent);
        events.Attach(*manager);
        return manager;
    }

    // One frame, after the network's thread has delivered everything it had.
    void Step(float dt = 1 / 60.f) {
        network->WaitIdle();
        engine.Frame(dt);
        network->WaitIdle();
    }
    void Steps(int frames, float dt = 1 / 60.f) {
        for (int i = 0; i < frames; ++i) Step(dt);
    }
    // Frames of `dt` until `seconds` of real time have passed.
    void Run(double seconds, float dt = 0.25f) {
        const double end = engine::Time::unscaledTime() + seconds;
        while (engine::Time::unscaledTime() < end - 1e-6) Step(dt);
    }

    // The ad start-up as the facade starts it, run until the four loads have answered.
    void StartAds() {
        manager->updateConsentInformation();
        Steps(4);
    }

    engine::Engine engine;
    std::shared_ptr<platform::LocalAdNetwork> network;
    std::shared_ptr<platform::LocalConsentPlatform> consent;
    KeloAdsManager* manager = nullptr;
    EventRecorder events;
    LogCapture log;

private:
    engine::Ref<KeloAdsManager> current_;
};

} // namespace adstest
