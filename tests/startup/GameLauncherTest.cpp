// The launch controller of the first scene on the real services: the remote configuration from a
// loopback server, the start-up objects, the manager on the local ad network and consent platform.
// Follows "ad_providers_settings" from the remote configuration to the platform, and the launch's
// decisions (consent, launch ad, offline hand-over) to the scene it asks for.
#include "ads/AdsTestSupport.h"
#include "ads/AdsRunLog.h"
#include "ads/AdsStartup.h"
#include "ads/AndroidPlatform.h"
#include "ads/KeloAds.h"
#include "ads/KeloAdsManager.h"
#include "engine/app/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/io/PlayerPrefs.h"
#include "engine/io/PreferenceStore.h"
#include "platform/JavaActivity.h"
#include "platform/LocalAdNetwork.h"
#include "platform/LocalConsentPlatform.h"
#include "platform/LocalRemoteConfig.h"
#include "platform/RemoteConfigTestSupport.h"
#include "platform/SharedPreferences.h"
#include "services/FirebaseRemoteConfigManager.h"
#include "startup/ConsentStartup.h"
#include "startup/GameLauncher.h"
#include "startup/Logger.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Marlo::KeloAds::AdsRunLog;
using Marlo::KeloAds::KeloAdsManager;

constexpr const char* kBuiltInProviders =
    R"({"providers":[{"name":"admob","placements":["banner","interstitial","rewarded"]}],"order":["admob"]})";

// The Android platform, noting what reaches its InitializeServices.
class ProvidersProbe : public AndroidPlatform {
public:
    using AndroidPlatform::AndroidPlatform;
    void InitializeServices(const std::string& game, bool ccpa, const std::string& providersSettings) override {
        calls.push_back(game + (ccpa ? " ccpa " : " no-ccpa ") + providersSettings);
        AndroidPlatform::InitializeServices(game, ccpa, providersSettings);
    }
    static inline std::vector<std::string> calls;
};

struct Screen : IKeloListener {
    void OnAdClose(Placements placement, bool result) override {
        reports.push_back(std::string(ToString(placement)) + "=" + (result ? "true" : "false"));
    }
    std::vector<std::string> reports;
};

class GameLauncherTest : public ::testing::Test {
protected:
    GameLauncherTest() {
        platform::SharedPreferences::ForgetLoaded();
        platform::JavaActivity::SetBridgeAvailable(true);
        SetAdsServerUrl(""); // no ads server: the settings start-up completes at once
        ProvidersProbe::calls.clear();
        AdsRunLog::Reset();
        engine::PlayerPrefs::SetStore(&prefs);
    }
    ~GameLauncherTest() override {
        if (ads) ads->RemoveListener(&screen);
        KeloAds::RemoteProvidersSettings = nullptr;
        FirebaseRemoteConfigManager::SetDefaultProvider(nullptr);
        ForgetAdsPlatform();
        platform::SharedPreferences::ForgetLoaded();
        engine::PlayerPrefs::SetStore(nullptr);
        engine::Application::ClearInternetReachabilityOverride();
    }

    // The long-lived objects as the start-up makes them, with the remote configuration at `url`, and
    // (atLaunch) the launcher, which starts the next frame; "SceneLoading" is noted instead of built.
    void Prepare(const std::string& url, bool atLaunch = true) {
        provider = std::make_shared<platform::LocalRemoteConfig>(env.WriteSettings(url));
        FirebaseRemoteConfigManager::SetDefaultProvider(provider);
        engine::GameObject::Create("Logger")->AddComponent<Logger>();
        ads = engine::GameObject::Create("KeloAds")->AddComponent<KeloAds>();
        CreateConsentAndRemoteConfigObjects();
        CreateAdsObjects();
        manager = KeloAdsManager::GetInstance();
        ASSERT_NE(manager, nullptr);
        platform::LocalAdNetwork::Settings s;
        s.interstitialSeconds = 0;
        s.autoClose = true;
        network = std::make_shared<platform::LocalAdNetwork>(s);
        manager->SetAdNetwork(network);
        manager->SetConsentPlatform(std::make_shared<platform::LocalConsentPlatform>());
        ads->SetPlatform(std::make_unique<ProvidersProbe>(
            [this](const std::string& method, const std::string& args) { ads->CallbackListener(method, args); }));
        ads->AddListener(&screen);
        env.engine().scenes().Register("SceneLoading", [this] { ++loadingScenes; });
        if (atLaunch) launcher = engine::GameObject::Create("GameLauncher")->AddComponent<GameLauncher>();
    }

    // Prepare, then (without the launch) the settings start-up alone; runs until the launch has been
    // reported (or the settings are in).
    void StartWithRemoteConfig(const std::string& url, bool atLaunch = true) {
        Prepare(url, atLaunch);
        if (HasFatalFailure()) return;
        if (!atLaunch) {
            ASSERT_TRUE(StartAdsLibrary());
        }
        ASSERT_TRUE(env.RunUntil([&] {
            network->WaitIdle();
            return atLaunch ? !screen.reports.empty() && !ProvidersProbe::calls.empty() && loadingScenes > 0
                            : ads->LoadingComplete();
        })) << "the start-up never got through";
    }

    // The server goes last: the engine's web requests close their kept-alive connection first.
    rctest::ConfigServer server;
    rctest::ServicesEnvironment env;
    engine::PreferenceStore prefs{env.root() / "prefs.json"};
    LogCapture log;
    std::shared_ptr<platform::LocalRemoteConfig> provider;
    std::shared_ptr<platform::LocalAdNetwork> network;
    KeloAds* ads = nullptr;
    KeloAdsManager* manager = nullptr;
    engine::Ref<GameLauncher> launcher;
    int loadingScenes = 0;
    Screen screen;
};

// "ad_providers_settings" comes from the remote configuration (the fetched value once activated, the
// built-in default when the fetch fails) and is handed to the platform by the facade's
// InitializeServices once consent allows ads.
TEST_F(GameLauncherTest, TheProviderSettingsOfTheRemoteConfigurationReachThePlatform) {
    const struct {
        const char* name;
        const char* path;
        const char* body;
        const char* handedOn;
    } cases[] = {
        {"fetched", "/config",
         R"({"ad_providers_settings": {"providers": [{"name": "admob", "placements": ["banner"]}], "order": ["admob"]}})",
         R"({"providers":[{"name":"admob","placements":["banner"]}],"order":["admob"]})"},
        {"fetch failed", "/status/500", "{}", kBuiltInProviders},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        server.SetBody(c.body);
        StartWithRemoteConfig(server.Url(c.path));
        // The privacy request of the desktop answers true (no CCPA service to ask).
        EXPECT_EQ(ProvidersProbe::calls, (std::vector<std::string>{std::string("TarnwayMoto ccpa ") + c.handedOn}));
        EXPECT_TRUE(log.Contains("AndroidPlatform - InitializeServices()"));
        EXPECT_TRUE(log.Contains("Concent Accepted. Ad initialization will continue"));
        EXPECT_FALSE(ads->connectionPending);
        // The next case starts as a fresh install: the network's thread stops before the world goes,
        // and no activated value of this case is left for the next.
        ads->RemoveListener(&screen);
        ads = nullptr;
        engine::DestroyImmediate(&manager->gameObject());
        network.reset();
        env.NewEngine();
        std::error_code ec;
        std::filesystem::remove(provider->StateFile(), ec);
        ProvidersProbe::calls.clear();
        screen.reports.clear();
        loadingScenes = 0;
        platform::SharedPreferences::ForgetLoaded();
    }
}

// The launch as the first scene runs it: settings start-up, consent, the ad network, then the launch
// decision, reported to the listeners and recorded for the run report.
TEST_F(GameLauncherTest, TheLaunchDecisionIsReportedOnceTheAdNetworkHasStarted) {
    StartWithRemoteConfig("");
    EXPECT_TRUE(adstest::PacingOf(*manager).isFinishLoadAds);
    // With the built-in settings (no ads server) even a first start has its launch ad.
    EXPECT_EQ(screen.reports, (std::vector<std::string>{"Load=true"}));
    EXPECT_TRUE(log.Contains("GameLauncher - OpenApp Interstitial TRUE"));
    EXPECT_TRUE(log.Contains("GameLauncher - OnAdclose: Load result: True"));
    EXPECT_EQ(loadingScenes, 1) << "the Load report loads \"SceneLoading\"";
    EXPECT_EQ(ads->kelo_initialization, nullptr) << "the completion listener is let go";
    const AdsRunLog::Snapshot s = AdsRunLog::Get();
    EXPECT_TRUE(s.adNetworkStarted);
    EXPECT_EQ(s.launchDecisions, 1);
    ASSERT_EQ(s.closed.size(), 1u);
    EXPECT_EQ(s.closed[0].placement, Placements::Load);
    EXPECT_EQ(s.interstitialsShown[static_cast<int>(Marlo::KeloAds::EventType::ON_LOADED)], 1);
    EXPECT_FALSE(s.serverRequested) << "no ads server was set";

    // The launcher stops listening once it has asked for "SceneLoading": a later Load report (a banner
    // in the menus reports one) loads nothing.
    ads->onAdLoadClosedResult(true);
    env.Frames(2);
    EXPECT_EQ(loadingScenes, 1);
}

// A run that opens in a scene of its choosing skips the launch scene: the settings start-up only, no
// consent step, no ad network (so nothing over the scene), no launch decision.
TEST_F(GameLauncherTest, WithoutTheLaunchOnlyTheSettingsStartUpRuns) {
    StartWithRemoteConfig("", false);
    env.Frames(180); // three seconds more: time enough for the launch scene's part, were it running
    EXPECT_TRUE(screen.reports.empty());
    EXPECT_FALSE(adstest::PacingOf(*manager).isFinishLoadAds);
    EXPECT_EQ(adstest::Hook::Banner(*manager), nullptr);
    EXPECT_TRUE(ProvidersProbe::calls.empty());
    EXPECT_EQ(AdsRunLog::Get().launchDecisions, 0);
}

// The remote configuration switches the launch ad off: the banner is asked for, which reports Load
// closed at once, and "SceneLoading" follows in the same frame without waiting for the ad network.
TEST_F(GameLauncherTest, WithTheLaunchAdSwitchedOffTheBannerIsShownAndSceneLoadingLoadsAtOnce) {
    server.SetBody(R"({"open_app_interstitial_enabled": false})");
    // A first launch fetches and activates the value; the launch reads it from the second on.
    StartWithRemoteConfig(server.Url("/config"));
    ads->RemoveListener(&screen);
    engine::DestroyImmediate(&manager->gameObject());
    network.reset();
    env.NewEngine();
    screen.reports.clear();
    loadingScenes = 0;
    ProvidersProbe::calls.clear();
    AdsRunLog::Reset();
    platform::SharedPreferences::ForgetLoaded();

    Prepare(server.Url("/config"));
    ASSERT_TRUE(env.RunUntil([&] { return loadingScenes > 0; }));
    EXPECT_TRUE(log.Contains("GameLauncher - OpenApp Interstitial FALSE"));
    EXPECT_EQ(screen.reports, (std::vector<std::string>{"Load=true"}));
    EXPECT_EQ(AdsRunLog::Get().launchDecisions, 0) << "no launch ad was asked for";
    // The consent check still goes on and starts the ad network; the launcher waits for it.
    ASSERT_TRUE(env.RunUntil([&] {
        network->WaitIdle();
        return !launcher;
    })) << "the launcher stays until its consent check is over";
    EXPECT_TRUE(log.Contains("Concent Accepted. Ad initialization will continue"));
}

// Offline: no consent request, no launch ad; "SceneLoading" three seconds after the remote
// configuration is ready; the watchdog owes the ad start-up until a connection appears.
TEST_F(GameLauncherTest, OfflineTheLaunchGoesOnToSceneLoadingAfterThreeSecondsWithoutConsentOrAd) {
    engine::Application::SetInternetReachabilityOverride(engine::NetworkReachability::NotReachable);
    Prepare("");
    ASSERT_TRUE(env.RunUntil([&] { return launcher && launcher->remoteConfigReady(); }));
    const int before = 3 * 60 - 2;
    env.Frames(before);
    EXPECT_EQ(loadingScenes, 0) << "not before three seconds";
    env.Frames(4);
    EXPECT_EQ(loadingScenes, 1);
    EXPECT_TRUE(log.Contains("GameLauncher - No internet connection, will try again!"));
    EXPECT_FALSE(log.Contains("PrivacyManager - RequestBegin()"));
    EXPECT_FALSE(log.Contains("OpenApp Interstitial"));
    EXPECT_EQ(AdsRunLog::Get().launchDecisions, 0);
    EXPECT_EQ(adstest::Hook::Banner(*manager), nullptr);
    EXPECT_TRUE(screen.reports.empty());
    EXPECT_TRUE(log.Contains("Initialize Watchdog service:  delayed "));
    // The connection comes back: the watchdog notes it for ConnectNow, which catches up later.
    engine::Application::SetInternetReachabilityOverride(engine::NetworkReachability::ReachableViaLocalAreaNetwork);
    env.Frames(6 * 60);
    EXPECT_TRUE(ads->connectionPending);
}

// Only the Load placement moves the launch on.
TEST_F(GameLauncherTest, OtherPlacementsClosedChangeNothing) {
    engine::Application::SetInternetReachabilityOverride(engine::NetworkReachability::NotReachable);
    Prepare("");
    env.Frames(2);
    for (Placements p :
         {Placements::Win, Placements::Lose, Placements::Exit, Placements::AdRewarded, Placements::AdInterstitial}) {
        launcher->OnAdClose(p, true);
        EXPECT_FALSE(launcher->sceneLoadingRequested()) << ToString(p);
    }
    env.Frames(2);
    EXPECT_EQ(loadingScenes, 0);
    launcher->OnAdClose(Placements::Load, false);
    env.Frames(1);
    EXPECT_EQ(loadingScenes, 1);
}

} // namespace
