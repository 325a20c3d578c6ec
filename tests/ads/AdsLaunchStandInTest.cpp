// The ads library started as the launch scene starts it, on the real services: the remote
// configuration from a loopback server, the start-up objects, the manager on the local ad network and
// consent platform. Follows "ad_providers_settings" from the remote configuration to the platform.
#include "ads/AdsLaunchStandIn.h"
#include "ads/AdsTestSupport.h"
#include "ads/AdsRunLog.h"
#include "ads/AdsStartup.h"
#include "ads/AndroidPlatform.h"
#include "ads/KeloAds.h"
#include "ads/KeloAdsManager.h"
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

class AdsLaunchStandInTest : public ::testing::Test {
protected:
    AdsLaunchStandInTest() {
        platform::SharedPreferences::ForgetLoaded();
        platform::JavaActivity::SetBridgeAvailable(true);
        SetAdsServerUrl(""); // no ads server: the settings start-up completes at once
        ProvidersProbe::calls.clear();
        AdsRunLog::Reset();
        engine::PlayerPrefs::SetStore(&prefs);
    }
    ~AdsLaunchStandInTest() override {
        if (ads) ads->RemoveListener(&screen);
        KeloAds::RemoteProvidersSettings = nullptr;
        FirebaseRemoteConfigManager::SetDefaultProvider(nullptr);
        ForgetAdsPlatform();
        platform::SharedPreferences::ForgetLoaded();
        engine::PlayerPrefs::SetStore(nullptr);
    }

    // The long-lived objects as the start-up makes them, with the remote configuration at `url`, then
    // the library started; runs until the launch has been reported.
    void StartWithRemoteConfig(const std::string& url, bool atLaunch = true) {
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
        ASSERT_TRUE(StartAdsLibrary(atLaunch));
        ASSERT_TRUE(env.RunUntil([&] {
            network->WaitIdle();
            return atLaunch ? !screen.reports.empty() && !ProvidersProbe::calls.empty() : ads->LoadingComplete();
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
    Screen screen;
};

// "ad_providers_settings" comes from the remote configuration (the fetched value once activated, the
// built-in default when the fetch fails) and is handed to the platform by the facade's
// InitializeServices once consent allows ads.
TEST_F(AdsLaunchStandInTest, TheProviderSettingsOfTheRemoteConfigurationReachThePlatform) {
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
        platform::SharedPreferences::ForgetLoaded();
    }
}

// The launch as the first scene runs it: settings start-up, consent, the ad network, then the launch
// decision, reported to the listeners and recorded for the run report.
TEST_F(AdsLaunchStandInTest, TheLaunchDecisionIsReportedOnceTheAdNetworkHasStarted) {
    StartWithRemoteConfig("");
    EXPECT_TRUE(adstest::PacingOf(*manager).isFinishLoadAds);
    // With the built-in settings (no ads server) even a first start has its launch ad.
    EXPECT_EQ(screen.reports, (std::vector<std::string>{"Load=true"}));
    EXPECT_TRUE(log.Contains("AdsLaunchStandIn - OpenApp Interstitial TRUE"));
    EXPECT_EQ(ads->kelo_initialization, nullptr) << "the completion listener is let go";
    const AdsRunLog::Snapshot s = AdsRunLog::Get();
    EXPECT_TRUE(s.adNetworkStarted);
    EXPECT_EQ(s.launchDecisions, 1);
    ASSERT_EQ(s.closed.size(), 1u);
    EXPECT_EQ(s.closed[0].placement, Placements::Load);
    EXPECT_EQ(s.interstitialsShown[static_cast<int>(Marlo::KeloAds::EventType::ON_LOADED)], 1);
    EXPECT_FALSE(s.serverRequested) << "no ads server was set";

    // A second call keeps the one that runs.
    AdsLaunchStandIn* first = ads->gameObject().GetComponent<AdsLaunchStandIn>();
    EXPECT_TRUE(StartAdsLibrary());
    EXPECT_EQ(ads->gameObject().GetComponents<AdsLaunchStandIn>().size(), 1u);
    EXPECT_EQ(ads->gameObject().GetComponent<AdsLaunchStandIn>(), first);
}

// A run that opens in a scene of its choosing skips the launch scene: the settings start-up only, no
// consent step, no ad network (so nothing over the scene), no launch decision.
TEST_F(AdsLaunchStandInTest, WithoutTheLaunchOnlyTheSettingsStartUpRuns) {
    StartWithRemoteConfig("", false);
    env.Frames(180); // three seconds more: time enough for the launch scene's part, were it running
    EXPECT_EQ(ads->gameObject().GetComponent<AdsLaunchStandIn>(), nullptr);
    EXPECT_TRUE(screen.reports.empty());
    EXPECT_FALSE(adstest::PacingOf(*manager).isFinishLoadAds);
    EXPECT_EQ(adstest::Hook::Banner(*manager), nullptr);
    EXPECT_TRUE(ProvidersProbe::calls.empty());
    EXPECT_EQ(AdsRunLog::Get().launchDecisions, 0);
}

} // namespace
