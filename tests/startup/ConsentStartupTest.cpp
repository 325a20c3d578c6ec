/*
 * Checks the start-up step that creates the consent and remote configuration objects, and its
 * links to the ads facade and to the configuration provider. The fixture installs its own provider
 * as the default before any test calls CreateConsentAndRemoteConfigObjects, so the manager made
 * there picks that one up. The default provider and the facade's settings hook are static, and are
 * cleared after each test by Launches and by the fixture's destructor.
 */
#include "startup/ConsentStartup.h"

#include "ads/KeloAds.h"
#include "platform/LocalRemoteConfig.h"
#include "services/FirebaseAnalyticsManager.h"
#include "services/FirebaseManager.h"
#include "startup/ConsentTestSupport.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

class ConsentStartupTest : public ::testing::Test {
protected:
    ConsentStartupTest() {
        launches.Next();
        DestroyImmediate(GameObject::Find("PrivacyManager")); // the start-up makes its own
        iotest::WriteBytes(launches.root() / "rc.json", R"({"fetch_url": ""})");
        provider = std::make_shared<platform::LocalRemoteConfig>(launches.root() / "rc.json");
        FirebaseRemoteConfigManager::SetDefaultProvider(provider);
    }
    ~ConsentStartupTest() override { KeloAds::RemoteProvidersSettings = nullptr; }

    consenttest::Launches launches;
    std::shared_ptr<platform::LocalRemoteConfig> provider;
};

TEST_F(ConsentStartupTest, CreatesTheLongLivedObjectsOnceAndKeepsThemAcrossScenes) {
    CreateConsentAndRemoteConfigObjects();
    PrivacyManager* privacy = PrivacyManager::Instance();
    ASSERT_NE(privacy, nullptr);
    EXPECT_EQ(privacy->gameObject().name(), "PrivacyManager");
    FirebaseManager* firebase = FirebaseManager::Instance();
    FirebaseRemoteConfigManager* rc = FirebaseRemoteConfigManager::Instance();
    FirebaseAnalyticsManager* analytics = FirebaseAnalyticsManager::Instance();
    EXPECT_NE(platform::MainThreadDispatcher::Current(), nullptr);
    EXPECT_EQ(&rc->provider(), provider.get());

    // A second call must find the existing objects; a duplicate would raise these counts to 2.
    CreateConsentAndRemoteConfigObjects();
    EXPECT_EQ(FindObjectsOfType<PrivacyManager>().size(), 1u);
    EXPECT_EQ(FindObjectsOfType<FirebaseManager>().size(), 1u);

    launches.engine().scenes().Register("SceneLoading", [] {});
    launches.engine().LoadSceneNow("SceneLoading");
    // Comparing addresses shows that the same objects outlived the scene change, where a non-null
    // check would also pass for newly made ones.
    EXPECT_EQ(PrivacyManager::Instance(), privacy);
    EXPECT_EQ(FirebaseManager::Instance(), firebase);
    EXPECT_EQ(FirebaseRemoteConfigManager::Instance(), rc);
    EXPECT_EQ(FirebaseAnalyticsManager::Instance(), analytics);
}

TEST_F(ConsentStartupTest, TheAdsFacadeReadsItsProviderSettingsFromTheRemoteConfiguration) {
    CreateConsentAndRemoteConfigObjects();
    ASSERT_TRUE(KeloAds::RemoteProvidersSettings);
    bool done = false;
    FirebaseManager::Instance()->Initialize([&](bool) { done = true; });
    // Initialize reports back from a later frame, so the engine is stepped, for at most 20 frames
    // (a third of a second of engine time).
    for (int i = 0; i < 20 && !done; ++i) launches.engine().Frame(1 / 60.f);
    ASSERT_TRUE(done);
    EXPECT_EQ(
        KeloAds::RemoteProvidersSettings(),
        R"({"providers":[{"name":"admob","placements":["banner","interstitial","rewarded"]}],"order":["admob"]})");
}

TEST_F(ConsentStartupTest, TheCommandLineAddressReachesTheRemoteConfiguration) {
    UseRemoteConfigUrl("http://127.0.0.1:9/config");
    EXPECT_EQ(provider->FetchUrl(), "http://127.0.0.1:9/config");
    // Built after the call and never handed the address, so it can only have it from state shared
    // by all providers.
    platform::LocalRemoteConfig later(launches.root() / "rc.json");
    EXPECT_EQ(later.FetchUrl(), "http://127.0.0.1:9/config") << "and providers made later";
    // That shared state outlives this test, so the call keeps the loopback address away from
    // providers made by later tests.
    UseRemoteConfigUrl("");
}

} // namespace
