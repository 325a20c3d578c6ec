/*
 * Drives the remote config provider against a small test server that counts its requests. Values
 * pass through three stages: defaults serve first, a fetch stores new values beside them, and
 * Activate puts those in force. Fetched and activated values, the fetch time and the throttle are
 * kept in a state file, so later objects and new engines carry on from there. Callbacks come
 * through the main-thread dispatcher, so the helpers run frames until an answer arrives. The last
 * two tests check the dispatcher on its own.
 */
#include "platform/LocalRemoteConfig.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/io/AtomicFile.h"
#include "platform/RemoteConfigTestSupport.h"
#include "support/LogCapture.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <optional>
#include <thread>

using namespace std::chrono_literals;
using platform::ConfigDefault;
using platform::FetchFailureReason;
using platform::LastFetchStatus;
using platform::LocalRemoteConfig;
using platform::TaskOutcome;
using platform::ValueSource;

namespace {

// Half an hour, the cache age most fetches here allow; the cache test steps its clock 29 and 31
// minutes to land on either side of it.
constexpr auto kCache = std::chrono::seconds(30 * 60);

// The boolean is true here and false in the fetched body, so reading that one key tells which set
// is in force.
const std::map<std::string, ConfigDefault> kDefaults = {
    {"url_privacy_policy", std::string("https://tarnway.example/privacy-policy")},
    {"ad_providers_settings", std::string(R"({"providers":[],"order":["admob"]})")},
    {"open_app_interstitial_enabled", true},
};

// Covers the kinds of JSON value the provider converts: text, object, boolean, whole number,
// fraction and null. The last three keys have no default, so their values can come from the server
// alone.
const char* kRemoteBody = R"({
  "url_privacy_policy": "https://tarnway.example/new-policy",
  "ad_providers_settings": {"providers": [{"name": "admob", "placements": ["banner"]}], "order": ["admob"]},
  "open_app_interstitial_enabled": false,
  "launch_ads": 3,
  "ratio": 0.25,
  "nothing": null
})";

// Records the frame of its last Update, to tell where in a frame a continuation arrived.
class UpdateProbe : public engine::Component {
public:
    void Update() override { lastUpdateFrame = engine::Time::frameCount(); }
    std::uint64_t lastUpdateFrame = 0;
};

// Turns the provider's asynchronous calls into plain ones: each helper starts a call, runs frames
// until its callback has come and returns the result.
class LocalRemoteConfigTest : public ::testing::Test {
protected:
    // Fetches once and waits for the outcome.
    TaskOutcome FetchNow(LocalRemoteConfig& rc, std::chrono::seconds cache = kCache) {
        std::optional<TaskOutcome> outcome;
        rc.Fetch(cache, [&](TaskOutcome o) { outcome = o; });
        EXPECT_TRUE(env.RunUntil([&] { return outcome.has_value(); })) << "the fetch never ended";
        // If the wait gave up, the test has already failed above; the fallback avoids reading an
        // empty optional.
        return outcome.value_or(TaskOutcome::Canceled);
    }
    bool ActivateNow(LocalRemoteConfig& rc) {
        std::optional<bool> activated;
        rc.Activate([&](bool a) { activated = a; });
        EXPECT_TRUE(env.RunUntil([&] { return activated.has_value(); }));
        // False normally means there was nothing new to activate. A wait that gave up returns
        // false too, but fails the expectation above as well.
        return activated.value_or(false);
    }
    void SetDefaults(LocalRemoteConfig& rc) {
        bool done = false;
        rc.SetDefaults(kDefaults, [&] { done = true; });
        EXPECT_TRUE(env.RunUntil([&] { return done; }));
    }

    // The server goes last: the engine's web requests close their kept-alive connection first.
    rctest::ConfigServer server;
    rctest::ServicesEnvironment env;
};

TEST_F(LocalRemoteConfigTest, DefaultsServeUntilFetchedValuesAreActivated) {
    server.SetBody(kRemoteBody);
    LocalRemoteConfig rc(env.WriteSettings(server.Url("/config")));
    SetDefaults(rc);
    // The source shows where a value came from: DefaultValue for a registered default, RemoteValue
    // after activation, StaticValue when neither has the key. In the last case the value reads as
    // empty text or 0.
    EXPECT_EQ(rc.GetValue("open_app_interstitial_enabled").Source(), ValueSource::DefaultValue);
    EXPECT_TRUE(rc.GetValue("open_app_interstitial_enabled").BooleanValue());
    EXPECT_EQ(rc.GetValue("missing").Source(), ValueSource::StaticValue);
    EXPECT_EQ(rc.GetValue("missing").StringValue(), "");
    EXPECT_EQ(rc.GetValue("missing").LongValue(), 0);
    EXPECT_EQ(rc.Info().lastFetchStatus, LastFetchStatus::Pending) << "nothing fetched yet";

    ASSERT_EQ(FetchNow(rc), TaskOutcome::Completed);
    EXPECT_EQ(rc.Info().lastFetchStatus, LastFetchStatus::Success);
    EXPECT_TRUE(rc.HasUnactivatedValues());
    EXPECT_TRUE(rc.GetValue("open_app_interstitial_enabled").BooleanValue()) << "fetched is not active yet";

    EXPECT_TRUE(ActivateNow(rc));
    EXPECT_FALSE(rc.GetValue("open_app_interstitial_enabled").BooleanValue());
    EXPECT_EQ(rc.GetValue("open_app_interstitial_enabled").Source(), ValueSource::RemoteValue);
    EXPECT_EQ(rc.GetValue("url_privacy_policy").StringValue(), "https://tarnway.example/new-policy");
    // An object arrives as compact JSON text, which the ads library parses again.
    auto providers = nlohmann::json::parse(rc.GetValue("ad_providers_settings").StringValue());
    EXPECT_EQ(providers["providers"][0]["placements"], nlohmann::json::array({"banner"}));
    EXPECT_EQ(rc.GetValue("launch_ads").LongValue(), 3);
    EXPECT_DOUBLE_EQ(rc.GetValue("ratio").DoubleValue(), 0.25);
    EXPECT_EQ(rc.GetValue("nothing").Source(), ValueSource::StaticValue) << "null sets nothing";

    // Activation uses up the fetched set, so a second call without a fetch in between reports
    // false.
    EXPECT_FALSE(ActivateNow(rc)) << "nothing new to activate";
}

TEST_F(LocalRemoteConfigTest, ContinuationsArriveOnTheMainThreadAtAFrameBoundary) {
    server.SetBody(kRemoteBody);
    LocalRemoteConfig rc(env.WriteSettings(server.Url("/config")));
    auto* probe = engine::GameObject::Create("probe")->AddComponent<UpdateProbe>();
    // Lets the probe update first. Its counter starts at 0, which would pass the frame comparison
    // at the end without proving anything.
    env.Frames(2);

    struct Arrival {
        std::thread::id thread;
        std::uint64_t frame = 0;
        std::uint64_t probeFrame = 0;
    };
    std::vector<std::pair<std::string, Arrival>> arrivals;
    // Takes the thread and both frame numbers at the moment the callback runs, since they would
    // have moved on by the time the test checks them.
    auto record = [&](const char* what) {
        arrivals.push_back({what, {std::this_thread::get_id(), engine::Time::frameCount(), probe->lastUpdateFrame}});
    };
    // Three requests are made back to back with no frame between them, so the order of arrival is
    // the provider's doing.
    rc.CheckAndFixDependencies([&](platform::DependencyStatus) { record("dependencies"); });
    rc.SetDefaults(kDefaults, [&] { record("defaults"); });
    rc.Fetch(kCache, [&](TaskOutcome) { record("fetch"); });
    EXPECT_TRUE(arrivals.empty()) << "never inside the call";
    ASSERT_TRUE(env.RunUntil([&] { return arrivals.size() == 3; }));
    rc.Activate([&](bool) { record("activate"); });
    // Still three: Activate must not call back inside the call either.
    EXPECT_EQ(arrivals.size(), 3u);
    ASSERT_TRUE(env.RunUntil([&] { return arrivals.size() == 4; }));

    const char* order[] = {"dependencies", "defaults", "fetch", "activate"};
    for (size_t i = 0; i < arrivals.size(); ++i) {
        SCOPED_TRACE(arrivals[i].first);
        EXPECT_EQ(arrivals[i].first, order[i]) << "in the order asked";
        EXPECT_EQ(arrivals[i].second.thread, std::this_thread::get_id());
        // The dispatcher runs before component updates. In frame 7 the probe still holds 6, and 6
        // < 7 passes; a callback that came after the update would see 7 and 7 and fail.
        EXPECT_LT(arrivals[i].second.probeFrame, arrivals[i].second.frame)
            << "before any update of the frame it arrives in";
    }
}

TEST_F(LocalRemoteConfigTest, FaultedFetchesKeepTheValuesInForce) {
    struct Case {
        const char* name;
        std::string url;
        FetchFailureReason reason;
    };
    // Each row is a different way to fail. All give the reason Error except status 429, which
    // gives Throttled and also starts a waiting time.
    const Case cases[] = {
        {"refused", "http://127.0.0.1:" + std::to_string(rctest::UnusedPort()) + "/config", FetchFailureReason::Error},
        {"server error", server.Url("/status/500"), FetchFailureReason::Error},
        {"not found", server.Url("/status/404"), FetchFailureReason::Error},
        {"garbage", server.Url("/garbage"), FetchFailureReason::Error},
        {"not an object", server.Url("/list"), FetchFailureReason::Error},
        {"timeout", server.Url("/slow"), FetchFailureReason::Error},
        {"throttled", server.Url("/status/429"), FetchFailureReason::Throttled},
        {"not http", "ftp://127.0.0.1/config", FetchFailureReason::Error},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The rows share one state file. Left in place, the throttle from the 429 row would carry
        // over, and the last row would report Throttled instead of Error.
        std::filesystem::remove(env.root() / "config" / "remote_config_state.json");
        // The limit of 0.3 makes the slow address run out of time quickly, so the timeout row does
        // not hold up the test.
        LocalRemoteConfig rc(env.WriteSettings(c.url, 0.3));
        SetDefaults(rc);
        // Made anew for each row, so that a warning from an earlier address cannot satisfy the
        // check.
        LogCapture log;
        EXPECT_EQ(FetchNow(rc), TaskOutcome::Faulted);
        EXPECT_EQ(rc.Info().lastFetchStatus, LastFetchStatus::Failure);
        EXPECT_EQ(rc.Info().lastFetchFailureReason, c.reason);
        EXPECT_FALSE(rc.LastError().empty());
        EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "RemoteConfig: fetch from"));
        EXPECT_FALSE(rc.HasUnactivatedValues());
        EXPECT_FALSE(ActivateNow(rc));
        EXPECT_TRUE(rc.GetValue("open_app_interstitial_enabled").BooleanValue()) << "the default stays";
        EXPECT_EQ(rc.GetValue("open_app_interstitial_enabled").Source(), ValueSource::DefaultValue);
    }
}

TEST_F(LocalRemoteConfigTest, ThrottledFetchesWaitWithoutAskingTheServer) {
    // The clock lambda reads this variable by reference, so adding to it moves the provider's time
    // without any real waiting.
    auto now = std::chrono::system_clock::now();
    LocalRemoteConfig rc(env.WriteSettings(server.Url("/status/429")));
    rc.SetClock([&] { return now; });
    ASSERT_EQ(FetchNow(rc), TaskOutcome::Faulted);
    EXPECT_EQ(server.hits(), 1);
    // A 429 answer blocks further fetches for 60 seconds, counted from the provider's own clock.
    EXPECT_EQ(rc.Info().throttledEndTime, now + 60s);

    // At 59 seconds the block still holds. The new address would answer properly, so the failure
    // and the unchanged hit count show that the refusal is made locally.
    now += 59s;
    rc.SetFetchUrl(server.Url("/config"));
    EXPECT_EQ(FetchNow(rc), TaskOutcome::Faulted) << "still throttled";
    EXPECT_EQ(rc.Info().lastFetchFailureReason, FetchFailureReason::Throttled);
    EXPECT_EQ(server.hits(), 1) << "the server is left alone meanwhile";

    // Now 61 seconds have passed since the 429, one more than the block lasts.
    now += 2s;
    EXPECT_EQ(FetchNow(rc), TaskOutcome::Completed);
    EXPECT_EQ(server.hits(), 2);
}

TEST_F(LocalRemoteConfigTest, ASecondFetchWithinTheCacheExpirationUsesTheCache) {
    server.SetBody(kRemoteBody);
    auto now = std::chrono::system_clock::now();
    LocalRemoteConfig rc(env.WriteSettings(server.Url("/config")));
    rc.SetClock([&] { return now; });
    ASSERT_EQ(FetchNow(rc), TaskOutcome::Completed);
    ASSERT_TRUE(ActivateNow(rc));
    EXPECT_EQ(server.hits(), 1);
    const auto firstFetch = rc.Info().fetchTime;

    // The server's answer changes, but the fetch after 29 minutes must not see it: the old value
    // false stays, and activation finds nothing new.
    server.SetBody(R"({"open_app_interstitial_enabled": true})");
    now += 29min;
    EXPECT_EQ(FetchNow(rc), TaskOutcome::Completed);
    EXPECT_EQ(server.hits(), 1) << "29 minutes later the cache serves";
    EXPECT_EQ(rc.Info().fetchTime, firstFetch);
    EXPECT_FALSE(ActivateNow(rc)) << "the cached values are already active";
    EXPECT_FALSE(rc.GetValue("open_app_interstitial_enabled").BooleanValue());

    // An expiration of 0 makes the cached values too old at once, though the clock has not moved
    // since the previous call. This fetch also restarts the cache age.
    EXPECT_EQ(FetchNow(rc, 0s), TaskOutcome::Completed) << "no expiration: always the server";
    EXPECT_EQ(server.hits(), 2);

    // The age counts from the forced fetch at minute 29, so the clock now reads minute 60 and the
    // cache is 31 minutes old, past the limit of 30.
    now += 31min;
    EXPECT_EQ(FetchNow(rc), TaskOutcome::Completed);
    EXPECT_EQ(server.hits(), 3) << "an expired cache asks the server";
    EXPECT_TRUE(ActivateNow(rc));
    EXPECT_TRUE(rc.GetValue("open_app_interstitial_enabled").BooleanValue());

    // No time has passed and only the query differs, yet a fourth request goes out, because the
    // cache belongs to the full address it was fetched from.
    rc.SetFetchUrl(server.Url("/config?other"));
    EXPECT_EQ(FetchNow(rc), TaskOutcome::Completed);
    EXPECT_EQ(server.hits(), 4) << "values of another address are never the cache";
}

TEST_F(LocalRemoteConfigTest, ActivatedValuesAndTheCacheOutliveALaunch) {
    server.SetBody(kRemoteBody);
    const auto settings = env.WriteSettings(server.Url("/config"));
    {
        LocalRemoteConfig first(settings);
        ASSERT_EQ(FetchNow(first), TaskOutcome::Completed);
        ASSERT_TRUE(ActivateNow(first));
    }
    // The first provider is already gone, so the new one starts from the state file and a new
    // engine, as after a restart of the app.
    env.NewEngine();
    LocalRemoteConfig second(settings);
    SetDefaults(second);
    EXPECT_FALSE(second.GetValue("open_app_interstitial_enabled").BooleanValue())
        << "values activated at the earlier launch serve before any fetch";
    EXPECT_EQ(second.Info().lastFetchStatus, LastFetchStatus::Success);
    EXPECT_EQ(FetchNow(second), TaskOutcome::Completed);
    // No clock is set here, so real time applies; the few moments since the first fetch are far
    // below the 30 minutes allowed.
    EXPECT_EQ(server.hits(), 1) << "the earlier launch's fetch is still young";
}

// Fetched and activated values are stored apart. The relaunch must keep the fetched set waiting,
// with the default still in force, until Activate is called.
TEST_F(LocalRemoteConfigTest, FetchedButNotActivatedValuesWaitForTheNextActivation) {
    server.SetBody(kRemoteBody);
    const auto settings = env.WriteSettings(server.Url("/config"));
    {
        LocalRemoteConfig first(settings);
        ASSERT_EQ(FetchNow(first), TaskOutcome::Completed);
    }
    env.NewEngine();
    LocalRemoteConfig second(settings);
    SetDefaults(second);
    EXPECT_TRUE(second.GetValue("open_app_interstitial_enabled").BooleanValue());
    EXPECT_TRUE(second.HasUnactivatedValues());
    EXPECT_TRUE(ActivateNow(second));
    EXPECT_FALSE(second.GetValue("open_app_interstitial_enabled").BooleanValue());
}

TEST_F(LocalRemoteConfigTest, WithoutAnAddressAFetchSucceedsWithNoValues) {
    LocalRemoteConfig rc(env.WriteSettings(""));
    SetDefaults(rc);
    EXPECT_EQ(FetchNow(rc), TaskOutcome::Completed);
    EXPECT_EQ(rc.NetworkFetches(), 0);
    // The fetch brought a new set, though an empty one, so activation succeeds. With no active
    // values the defaults go on serving.
    EXPECT_TRUE(ActivateNow(rc));
    EXPECT_TRUE(rc.ActiveValues().empty());
    EXPECT_EQ(rc.GetValue("url_privacy_policy").StringValue(), "https://tarnway.example/privacy-policy");
}

TEST_F(LocalRemoteConfigTest, TheCommandLineAddressWinsOverTheSettingsFile) {
    server.SetBody(kRemoteBody);
    // The override is static, so it is cleared right after the constructor and does not reach
    // other tests. FetchUrl still gives the overriding address afterwards, which shows that it was
    // taken at construction.
    LocalRemoteConfig::SetUrlOverride(server.Url("/config"));
    LocalRemoteConfig rc(env.WriteSettings(server.Url("/status/500")));
    LocalRemoteConfig::SetUrlOverride("");
    EXPECT_EQ(rc.FetchUrl(), server.Url("/config"));
    EXPECT_EQ(FetchNow(rc), TaskOutcome::Completed);
}

TEST_F(LocalRemoteConfigTest, FetchesAskedForMeanwhileShareTheRunningOneAndCanBeCancelled) {
    // The generous limit of 10 keeps the request from timing out, so that the cancellation is what
    // ends it.
    LocalRemoteConfig rc(env.WriteSettings(server.Url("/slow"), 10));
    std::vector<TaskOutcome> outcomes;
    rc.Fetch(kCache, [&](TaskOutcome o) { outcomes.push_back(o); });
    rc.Fetch(kCache, [&](TaskOutcome o) { outcomes.push_back(o); });
    EXPECT_TRUE(rc.FetchInFlight());
    EXPECT_EQ(rc.Info().lastFetchStatus, LastFetchStatus::Pending);
    // Waits until the request has reached the server, so that a running request is cancelled and
    // not one still to be sent.
    EXPECT_TRUE(env.RunUntil([&] { return server.hits() == 1; }));
    EXPECT_TRUE(rc.CancelFetch());
    EXPECT_FALSE(rc.CancelFetch()) << "nothing runs any more";
    ASSERT_TRUE(env.RunUntil([&] { return outcomes.size() == 2; }));
    EXPECT_EQ(outcomes, (std::vector<TaskOutcome>{TaskOutcome::Canceled, TaskOutcome::Canceled}));
    EXPECT_EQ(rc.Info().lastFetchStatus, LastFetchStatus::Failure);
    // A cancelled fetch counts as a failure, but with the reason Invalid, which sets it apart from
    // Error and Throttled.
    EXPECT_EQ(rc.Info().lastFetchFailureReason, FetchFailureReason::Invalid);
    EXPECT_EQ(server.hits(), 1) << "one request for both";
}

TEST_F(LocalRemoteConfigTest, AProviderGoneBeforeItsAnswerCallsNobody) {
    // Declared outside the scope, so a callback that wrongly came late would still write to a
    // living variable.
    bool called = false;
    {
        LocalRemoteConfig rc(env.WriteSettings(server.Url("/config")));
        rc.Fetch(kCache, [&](TaskOutcome) { called = true; });
        rc.Activate([&](bool) { called = true; });
    }
    // Gives the abandoned fetch and activation enough frames to show up if anything still held
    // their callbacks.
    env.Frames(30);
    EXPECT_FALSE(called);
}

TEST_F(LocalRemoteConfigTest, ADamagedStateFileIsKeptAsideAndTheDefaultsServe) {
    const auto settings = env.WriteSettings(server.Url("/config"));
    {
        // Needed only for the path of the state file. It is gone before the damaged file is
        // loaded.
        LocalRemoteConfig probe(settings);
        // The folder may not exist yet, because nothing has been saved in this test.
        ASSERT_TRUE(engine::AtomicFile::EnsureDir(probe.StateFile().parent_path()));
        iotest::WriteBytes(probe.StateFile(), "{ not json");
    }
    // Starts before the provider is made, since the state file is read and its error logged in the
    // constructor.
    LogCapture log;
    LocalRemoteConfig rc(settings);
    SetDefaults(rc);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "is not valid JSON"));
    EXPECT_TRUE(rc.GetValue("open_app_interstitial_enabled").BooleanValue());
    bool asideKept = false;
    for (auto& name : iotest::Listing(rc.StateFile().parent_path()))
        if (name.find("remote_config_state.json.corrupt-") == 0) asideKept = true;
    EXPECT_TRUE(asideKept);
}

// Found by fuzzing the state reader: times the clock cannot hold, floats where whole milliseconds
// belong. They read as the start of 1970 or the clock's end, never as an overflow, and the rest of the
// file still serves.
TEST_F(LocalRemoteConfigTest, StateFileTimesOutOfRangeAreHeldWithinTheClock) {
    const auto settings = env.WriteSettings(server.Url("/config"));
    // Each row puts two times into the state file as raw JSON. The first is a whole number about
    // 56,000 years after 1970, past the end of a 64-bit nanosecond clock in 2262, so it is held at
    // the end. 1e300 is a float and 18446744073709551615 is too large for a signed 64-bit number;
    // both read as 1970.
    const struct {
        const char* times;
        bool fetchTimeAtEpoch;
    } cases[] = {
        {R"("fetch_time_ms": 1766777484000000, "throttled_until_ms": 0)", false},
        {R"("fetch_time_ms": 1e300, "throttled_until_ms": -9223372036854775808)", true},
        {R"("fetch_time_ms": 18446744073709551615, "throttled_until_ms": 2.5)", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.times);
        {
            LocalRemoteConfig probe(settings);
            ASSERT_TRUE(engine::AtomicFile::EnsureDir(probe.StateFile().parent_path()));
            // The key "k" shows that the rest of the file still loads. The stored address does not
            // match the configured one, so even a fetch time in the far future cannot make the
            // cache serve.
            iotest::WriteBytes(probe.StateFile(),
                               std::string(R"({"active": {"k": "v"}, "has_fetch": true, )") + c.times +
                                   R"(, "last_fetch_status": "Success", "fetched_from": "elsewhere"})");
        }
        LocalRemoteConfig rc(settings);
        EXPECT_EQ(rc.GetValue("k").StringValue(), "v");
        const auto fetchTime = rc.Info().fetchTime;
        if (c.fetchTimeAtEpoch)
            EXPECT_EQ(fetchTime.time_since_epoch().count(), 0);
        else
            EXPECT_GT(fetchTime, LocalRemoteConfig::Clock::now());
        // Zero, the lowest signed number and 2.5 all end up at 1970, a moment long past, so no row
        // leaves the provider throttled.
        EXPECT_EQ(rc.Info().throttledEndTime.time_since_epoch().count(), 0);
        // The next fetch goes to the server as usual.
        EXPECT_EQ(FetchNow(rc), TaskOutcome::Completed);
    }
}

TEST_F(LocalRemoteConfigTest, DependencyCheckReportsTheConfiguredStatus) {
    LocalRemoteConfig rc(env.WriteSettings(""));
    for (auto status : {platform::DependencyStatus::Available, platform::DependencyStatus::UnavailableUpdating}) {
        rc.SetDependencyStatus(status);
        // A fresh optional for each status, so the second pass waits for its own answer instead of
        // finding the first.
        std::optional<platform::DependencyStatus> got;
        rc.CheckAndFixDependencies([&](platform::DependencyStatus s) { got = s; });
        ASSERT_TRUE(env.RunUntil([&] { return got.has_value(); }));
        EXPECT_EQ(*got, status);
    }
}

// Work posted while the queue runs waits for the next frame. Frame one runs a and b, and a posts
// c; frame two runs c. A task that posts itself again therefore cannot keep a frame from ending.
TEST(MainThreadDispatcherTest, RunsPostsAtTheNextFrameInOrderAndLaterPostsAFrameLater) {
    engine::Engine engine;
    platform::MainThreadDispatcher::Ensure(engine);
    EXPECT_EQ(&platform::MainThreadDispatcher::Ensure(engine), platform::MainThreadDispatcher::Current())
        << "one per engine";
    std::vector<std::string> ran;
    platform::MainThreadDispatcher::Post([&] {
        ran.push_back("a");
        platform::MainThreadDispatcher::Post([&] { ran.push_back("c"); });
    });
    platform::MainThreadDispatcher::Post([&] { ran.push_back("b"); });
    EXPECT_TRUE(ran.empty());
    engine.Frame(1 / 60.f);
    EXPECT_EQ(ran, (std::vector<std::string>{"a", "b"}));
    engine.Frame(1 / 60.f);
    EXPECT_EQ(ran, (std::vector<std::string>{"a", "b", "c"}));
}

TEST(MainThreadDispatcherTest, WithoutADispatcherWorkRunsAtOnceWithAnError) {
    // Ensure is left out on purpose, so this engine has no dispatcher to queue the work.
    engine::Engine engine;
    LogCapture log;
    bool ran = false;
    platform::MainThreadDispatcher::Post([&] { ran = true; });
    EXPECT_TRUE(ran);
    // The work is not lost, but it ran inside the call instead of at a frame boundary, and exactly
    // one error reports that.
    EXPECT_EQ(log.Errors(), 1);
}

} // namespace
