/*
 * Plays app launches against a local configuration server and checks what the services answer, log
 * and keep. Initialize checks the platform dependency, starts the remote configuration with its
 * built-in defaults, fetches, and calls back with the result; a successful fetch is activated
 * after that callback. The fixture's Launch builds a new engine and provider but leaves stored
 * settings in place, so a test can play a second launch on top of the first. Values are read
 * through FirebaseManager, and the captured log shows the order of the steps.
 */
#include "services/FirebaseManager.h"

#include "engine/core/GameObject.h"
#include "platform/LocalRemoteConfig.h"
#include "platform/PrivacyPolicyPage.h"
#include "platform/RemoteConfigTestSupport.h"
#include "services/FirebaseAnalyticsManager.h"
#include "services/FirebaseRemoteConfigManager.h"
#include "startup/Logger.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <regex>

using platform::LocalRemoteConfig;

namespace {

// The flag and the other two default keys carry values unlike the built-in ones, so a read shows
// whether it came from the server or the defaults. launch_ads and ratio have no default and can
// come from here alone.
const char* kRemoteBody = R"({"open_app_interstitial_enabled": false,
  "url_privacy_policy": "https://tarnway.example/policy-2",
  "ad_providers_settings": {"providers": [], "order": ["admob"]},
  "launch_ads": 4, "ratio": 0.5})";

// The constructor already makes a first launch against the working path. Tests that need another
// answer from the server call Launch again before InitializeNow().
class FirebaseManagerTest : public ::testing::Test {
protected:
    FirebaseManagerTest() { Launch(server.Url("/config")); }
    // The default provider is static, so it is cleared here to keep this test's provider from
    // reaching the next one. This runs before the members are destroyed.
    ~FirebaseManagerTest() override { FirebaseRemoteConfigManager::SetDefaultProvider(nullptr); }

    // A run of the app whose remote configuration fetches from `url`; state stays from earlier runs.
    void Launch(const std::string& url) {
        // The engine comes first because the objects created below live in it, and the provider is
        // set before a test first asks for a manager's Instance().
        env.NewEngine();
        provider = std::make_shared<LocalRemoteConfig>(env.WriteSettings(url, 0.5));
        FirebaseRemoteConfigManager::SetDefaultProvider(provider);
        engine::GameObject::Create("Logger")->AddComponent<Logger>();
        // Cleared last, so that the log holds just what happens after the setup of this launch;
        // the tests that compare exact lists of lines rely on it.
        log.Clear();
    }
    // Initialize and wait for the callback; counts its calls.
    bool InitializeNow() {
        calls = 0;
        std::optional<bool> result;
        FirebaseManager::Instance()->Initialize([&](bool r) {
            ++calls;
            result = r;
            // Both values are read inside the callback because the activation in later frames
            // changes them. They show what the launching app sees at the moment it hears the
            // result.
            fetchedAtCallback = FirebaseRemoteConfigManager::Instance()->Fetched;
            interstitialAtCallback = FirebaseManager::Instance()->GetValueBool("open_app_interstitial_enabled");
        });
        EXPECT_TRUE(env.RunUntil([&] { return result.has_value(); })) << "the callback never came";
        // A missing callback also returns false here, but the expectation above has then already
        // failed the test.
        return result.value_or(false);
    }
    // The log lines (without the logger's tag) that contain one of `fragments`, in order.
    std::vector<std::string> Lines(std::initializer_list<const char*> fragments) const {
        std::vector<std::string> out;
        for (auto& line : log.Lines())
            for (const char* f : fragments)
                if (line.text.find(f) != std::string::npos) {
                    // Cuts the six characters of the tag when they open the line: "TRNW: Firebase
                    // Manager - Initialize" becomes "Firebase Manager - Initialize". The break
                    // below keeps a line that matches two fragments from being listed twice.
                    out.push_back(line.text.substr(line.text.find("TRNW: ") == 0 ? 6 : 0));
                    break;
                }
        return out;
    }

    // Declared first and so destroyed last: the server still stands while the environment and
    // provider that talk to it go away.
    rctest::ConfigServer server;
    rctest::ServicesEnvironment env;
    LogCapture log;
    std::shared_ptr<LocalRemoteConfig> provider;
    int calls = 0;
    // These start as the opposite of what the first test expects, so a callback that didn't run
    // can't pass for a right answer.
    bool fetchedAtCallback = true;
    bool interstitialAtCallback = false;
};

TEST_F(FirebaseManagerTest, ASuccessfulStartFetchesThenActivatesAfterTheLaunchHeardTheResult) {
    server.SetBody(kRemoteBody);
    EXPECT_TRUE(InitializeNow());
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(FirebaseManager::Instance()->dependencyStatus, platform::DependencyStatus::Available);
    EXPECT_FALSE(fetchedAtCallback) << "the launch hears the result before the activation";
    EXPECT_TRUE(interstitialAtCallback) << "so a first launch still reads the default";

    ASSERT_TRUE(env.RunUntil([] { return FirebaseRemoteConfigManager::Instance()->Fetched; }));
    // A few more frames after the activation give a wrongly repeated callback the chance to show
    // up in the count.
    env.Frames(3);
    EXPECT_EQ(calls, 1) << "exactly once";
    EXPECT_FALSE(FirebaseManager::Instance()->GetValueBool("open_app_interstitial_enabled"));
    EXPECT_EQ(FirebaseManager::Instance()->GetValueString("url_privacy_policy"), "https://tarnway.example/policy-2");
    // The JSON object from the server is read back as compact text: the spaces of the body are
    // gone, the order of the keys is kept.
    EXPECT_EQ(FirebaseManager::Instance()->GetValueString("ad_providers_settings"),
              R"({"providers":[],"order":["admob"]})");
    EXPECT_EQ(FirebaseManager::Instance()->GetValueLong("launch_ads"), 4);
    EXPECT_DOUBLE_EQ(FirebaseManager::Instance()->GetValueDouble("ratio"), 0.5);

    // "Firebase Remote" matches both spellings in the log, "Firebase Remote Config" and "Firebase
    // RemoteConfig".
    const auto lines = Lines({"Firebase Manager -", "Firebase Remote", "Awake()"});
    // Eight fixed lines and one with a time. This has to be an ASSERT, since the lines are read by
    // index below.
    ASSERT_EQ(lines.size(), 9u) << ::testing::PrintToString(lines);
    const std::vector<std::string> expected = {
        "FirebaseManager - Awake()",
        "Firebase Manager - Initialize",
        "Firebase Manager - Initialize Result: Available",
        "FirebaseRemoteConfigManager - Awake()",
        "Firebase Remote Config - Initialize",
        "Firebase Remote Config - Firebase defaul values initialization complete",
        "Firebase RemoteConfig - Fetch Completed",
        "Firebase Manager - Remote Config Result: True",
    };
    for (size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(lines[i], expected[i]);
    // The last line carries the time of the fetch, so its form is matched instead of its text.
    // Coming after the "Result: True" line, it also shows that activation follows the answer.
    EXPECT_TRUE(
        std::regex_match(lines[8], std::regex(R"(Firebase RemoteConfig - Firebase Remote data loaded and ready )"
                                              R"(\(last fetch time \d{4}-\d\d-\d\d \d\d:\d\d:\d\d\)\.)")))
        << lines[8];
}

TEST_F(FirebaseManagerTest, AFaultedFetchGoesOnWithFalseAndTheDefaults) {
    // The line is compared as a prefix, since the throttled message goes on with a time.
    struct Case {
        const char* path;
        const char* statusLine;
    };
    const Case cases[] = {
        {"/status/500", "Firebase RemoteConfig - Fetch failed for unknown reason"},
        {"/garbage", "Firebase RemoteConfig - Fetch failed for unknown reason"},
        {"/slow", "Firebase RemoteConfig - Fetch failed for unknown reason"},
        {"/status/429", "Firebase RemoteConfig - Fetch throttled until: "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        // Stored configuration would carry over from one case to the next; removing it makes each
        // case a first launch that has just the defaults to fall back on.
        std::filesystem::remove_all(env.root() / "config");
        Launch(server.Url(c.path));
        EXPECT_FALSE(InitializeNow());
        env.Frames(3);
        EXPECT_EQ(calls, 1);
        EXPECT_TRUE(FirebaseManager::Instance()->GetValueBool("open_app_interstitial_enabled"))
            << "a first launch reads the default true";
        EXPECT_FALSE(FirebaseRemoteConfigManager::Instance()->Fetched);
        const auto lines = Lines({"Fetch", "Remote Config Result"});
        ASSERT_EQ(lines.size(), 3u) << ::testing::PrintToString(lines);
        EXPECT_EQ(lines[0], "Firebase RemoteConfig - Fetch Faulted");
        EXPECT_EQ(lines[1], "Firebase Manager - Remote Config Result: False");
        // rfind with position 0 looks at the start of the line alone, so a result of 0 means that
        // the line begins with the expected text.
        EXPECT_EQ(lines[2].rfind(c.statusLine, 0), 0u) << lines[2];
    }
}

TEST_F(FirebaseManagerTest, ValuesActivatedAtAnEarlierLaunchStayWhenTheFetchFaults) {
    server.SetBody(kRemoteBody);
    EXPECT_TRUE(InitializeNow());
    ASSERT_TRUE(env.RunUntil([] { return FirebaseRemoteConfigManager::Instance()->Fetched; }));

    // A new engine and provider over the same stored settings. The failed fetch answers false, yet
    // the flag still reads the server's false and not the default true.
    Launch(server.Url("/status/500"));
    EXPECT_FALSE(InitializeNow());
    EXPECT_FALSE(FirebaseManager::Instance()->GetValueBool("open_app_interstitial_enabled"));
}

TEST_F(FirebaseManagerTest, ALaunchWithinHalfAnHourUsesTheCachedValues) {
    server.SetBody(kRemoteBody);
    EXPECT_TRUE(InitializeNow());
    ASSERT_TRUE(env.RunUntil([] { return FirebaseRemoteConfigManager::Instance()->Fetched; }));
    EXPECT_EQ(server.hits(), 1);

    Launch(server.Url("/config"));
    // The answer is true although no request goes out: cached values count as a successful fetch.
    EXPECT_TRUE(InitializeNow());
    EXPECT_EQ(server.hits(), 1) << "the fetch asks the server for nothing new";
    // The first launch read the default true at this point. Here the activated value is already
    // stored, so it is seen before this launch activates anything.
    EXPECT_FALSE(interstitialAtCallback) << "the earlier launch's activated value";
}

TEST_F(FirebaseManagerTest, AnUnavailableServiceAnswersFalseWithoutStartingTheRemoteConfiguration) {
    // Set before Initialize, which checks the dependency first. With this status it stops there,
    // before its result line is logged and before the server is asked.
    provider->SetDependencyStatus(platform::DependencyStatus::UnavailableUpdaterequired);
    EXPECT_FALSE(InitializeNow());
    EXPECT_EQ(FirebaseManager::Instance()->dependencyStatus, platform::DependencyStatus::UnavailableUpdaterequired);
    EXPECT_FALSE(log.Contains("Initialize Result"));
    EXPECT_FALSE(log.Contains("Firebase Remote Config - Initialize"));
    EXPECT_EQ(server.hits(), 0);
}

TEST_F(FirebaseManagerTest, ACancelledFetchAnswersFalseAndReportsNoReason) {
    Launch(server.Url("/slow"));
    std::optional<bool> result;
    FirebaseManager::Instance()->Initialize([&](bool r) { result = r; });
    // CancelFetch needs a fetch under way, so the test waits for one; the slow path keeps it open
    // long enough to cancel.
    ASSERT_TRUE(env.RunUntil([&] { return provider->FetchInFlight(); }));
    ASSERT_TRUE(provider->CancelFetch());
    ASSERT_TRUE(env.RunUntil([&] { return result.has_value(); }));
    EXPECT_FALSE(*result);
    env.Frames(3);
    // Two lines and no third: a faulted fetch goes on to log its reason, a cancelled one does not.
    EXPECT_EQ(Lines({"Fetch", "Remote Config Result"}),
              (std::vector<std::string>{"Firebase RemoteConfig - Fetch Cancelled",
                                        "Firebase Manager - Remote Config Result: False"}));
}

TEST_F(FirebaseManagerTest, StatusInfoBeforeAnyFetchIsPending) {
    FirebaseRemoteConfigManager::Instance()->UpdateRemoteConfigStatusInfo();
    EXPECT_TRUE(log.Contains("TRNW: Firebase RemoteConfig - Latest Fetch call still pending."));
}

TEST_F(FirebaseManagerTest, TheBuiltInDefaultsAreTheThreeKeys) {
    // The defaults are filled as soon as the manager exists, without Initialize; nothing has been
    // fetched or handed to the provider yet.
    auto* rc = FirebaseRemoteConfigManager::Instance();
    ASSERT_EQ(rc->defaults.size(), 3u);
    EXPECT_EQ(std::get<std::string>(rc->defaults.at("url_privacy_policy")), platform::PrivacyPolicyPageUrl());
    EXPECT_EQ(
        std::get<std::string>(rc->defaults.at("ad_providers_settings")),
        R"({"providers":[{"name":"admob","placements":["banner","interstitial","rewarded"]}],"order":["admob"]})");
    EXPECT_TRUE(std::get<bool>(rc->defaults.at("open_app_interstitial_enabled")));
    EXPECT_FALSE(rc->Fetched);
    EXPECT_FALSE(rc->OnFetchCompleted);

    // Once handed over they read in every type.
    bool done = false;
    // The provider reports through a callback that it has taken the defaults, so reads have to
    // wait for it.
    rc->provider().SetDefaults(rc->defaults, [&] { done = true; });
    ASSERT_TRUE(env.RunUntil([&] { return done; }));
    EXPECT_TRUE(rc->GetValueBool("open_app_interstitial_enabled"));
    EXPECT_EQ(rc->GetValueString("url_privacy_policy"), platform::PrivacyPolicyPageUrl());
    EXPECT_EQ(rc->GetValueLong("open_app_interstitial_enabled"), 0) << "\"true\" is no number";
}

TEST_F(FirebaseManagerTest, ManagersAnnounceThemselvesAndStaySingle) {
    auto* manager = FirebaseManager::Instance();
    auto* rc = FirebaseRemoteConfigManager::Instance();
    auto* analytics = FirebaseAnalyticsManager::Instance();
    EXPECT_TRUE(log.Contains("TRNW: FirebaseManager - Awake()"));
    EXPECT_TRUE(log.Contains("TRNW: FirebaseRemoteConfigManager - Awake()"));
    EXPECT_TRUE(log.Contains("TRNW: FirebaseAnalyticsManager - Awake()"));
    for (engine::Component* c : std::initializer_list<engine::Component*>{manager, rc, analytics})
        EXPECT_TRUE(c->gameObject().persistent());

    auto* second = engine::GameObject::Create("second")->AddComponent<FirebaseManager>();
    // The reference turns false once the component is destroyed, which the raw pointer can't tell.
    // The removal takes effect within the frame that follows.
    engine::Ref<FirebaseManager> secondRef(second);
    env.Frames(1);
    EXPECT_FALSE(secondRef) << "a later copy removes itself";
    EXPECT_EQ(FirebaseManager::Instance(), manager);

    env.engine().scenes().Register("Next", [] {});
    // Loading an empty scene clears ordinary objects, so finding the same managers afterwards
    // shows that persistence works.
    env.engine().LoadSceneNow("Next");
    EXPECT_EQ(FirebaseManager::Instance(), manager);
    EXPECT_EQ(FirebaseRemoteConfigManager::Instance(), rc);
}

} // namespace
