/*
 * Starts the ads manager against an HTTP server on the loopback interface and checks what it sends
 * and what it makes of the answer. A start sets the server url, makes a manager and initializes
 * it; engine frames then carry the request on until the completion callback sets a flag. The
 * answer is built on the server's own thread, so the recorded requests and the hold on a delayed
 * answer share one mutex. Tests set the answer before the request goes out, and afterwards read
 * the settings, the log and the stored preferences. The configured time limit and the application
 * identifier outlive a test, so the fixture puts them back.
 */
#include "ads/AdsTestSupport.h"

#include "engine/net/WebRequestSystem.h"
#include "support/LoopbackServer.h"

#include <chrono>
#include <condition_variable>
#include <mutex>

using namespace adstest;

namespace {

using Clock = std::chrono::steady_clock;
// Bounds both sides: how long a test runs frames for completion, and how long a held request stays
// held when no one releases it.
constexpr auto kDeadline = testsupport::kServerDeadline;

// The ads server's request path, answering as the test says and recording what it was asked.
class AdsServer {
public:
    AdsServer() {
        // One request per connection: the client's web requests outlive this server, and an open
        // keep-alive connection would hold stop() for its whole timeout.
        httplib::Server& routes = http_.routes();
        routes.set_keep_alive_max_count(1);
        routes.Get("/web_services/RequestInfo.aspx", [this](const httplib::Request& req, httplib::Response& res) {
            // Handlers run on the server's threads. The wait below gives the mutex up while it
            // sleeps, so hits() and Release() can still get in during a held request.
            std::unique_lock lock(mutex_);
            targets.push_back(req.target);
            params.push_back(req.params);
            // The predicate also covers a Release() that came before the request: released_ is
            // already true then and the wait returns at once.
            if (hang) cv_.wait_for(lock, kDeadline, [this] { return released_; });
            res.status = status;
            res.set_content(body, "text/plain");
        });
        // EXPECT and not ASSERT, because gtest's ASSERT macros return from the function, which a
        // constructor does not allow.
        EXPECT_TRUE(http_.Start()) << "no loopback port";
    }
    // Runs before the members go. A handler still waiting would otherwise keep the stop of http_
    // waiting for up to kDeadline.
    ~AdsServer() { Release(); }
    // Lets a held request (`hang`) answer now.
    void Release() {
        {
            // The flag changes under the mutex; set without it, the change could fall between a
            // handler's check and its sleep, and the wake-up would be lost.
            std::lock_guard lock(mutex_);
            released_ = true;
        }
        cv_.notify_all();
    }
    std::string url() const { return http_.Url(); }
    size_t hits() {
        std::lock_guard lock(mutex_);
        return targets.size();
    }

    // Set before the request.
    std::string body = "257#";
    int status = 200;
    bool hang = false;
    // The path and query as sent, percent escapes included; `params` holds the same query decoded.
    std::vector<std::string> targets;
    std::vector<httplib::Params> params;

private:
    std::mutex mutex_;
    std::condition_variable cv_;
    // Not set back to false, so after one Release() the later requests of this server are not held
    // either.
    bool released_ = false;
    testsupport::LoopbackServer http_; // last: stops before the state its handlers use goes
};

class KeloAdsServerTest : public ::testing::Test {
protected:
    KeloAdsServerTest() {
        world.engine.Add(std::make_unique<engine::WebRequestSystem>());
        // Config() is shared by all managers, and one test shortens this limit.
        savedTimeout_ = KeloAdsManager::Config().requestTimeoutSeconds;
    }
    ~KeloAdsServerTest() override {
        KeloAdsManager::Config().requestTimeoutSeconds = savedTimeout_;
        // The identifier becomes the request's `package`, so the odd one set by a test must not
        // reach the next.
        engine::Application::setIdentifier("com.tarnway.game");
    }

    // A start of the library against `url`; true once completion was reported.
    bool Start(const std::string& url) {
        Begin(url);
        return WaitFinished();
    }
    // The start's request goes out; frames run it on from there.
    KeloAdsManager* Begin(const std::string& url) {
        SetAdsServerUrl(url);
        // A second start in the same test would otherwise see the first one's flag and return
        // before its own answer.
        finished = false;
        KeloAdsManager* m = world.MakeManager();
        m->Initialize(false, [this] { finished = true; });
        return m;
    }
    // Frames until the start reports completion; false when it did not in time.
    bool WaitFinished() {
        const auto end = Clock::now() + kDeadline;
        while (!finished && Clock::now() < end) {
            world.engine.Frame(1 / 60.f);
            // Gives the server's thread time to answer. A frame counts as 1/60 s but may take
            // little more than 1 ms, so engine time can run ahead of real time.
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return finished;
    }

    CleanInstall install;
    AdsWorld world{false};
    bool finished = false;
    double savedTimeout_ = 4;
};

TEST_F(KeloAdsServerTest, AnAcceptedAnswerIsParsedAndTheCountryIsAskedForOnlyOnce) {
    AdsServer server;
    // The answer is split at '#': 257 opens it, IPCOUNTRY takes one value (US), and SETPROP takes
    // a name and a value, here enable_ads = 0 and cross_promo_mode = 2.
    server.body = "257#IPCOUNTRY#US#SETPROP#enable_ads#0#SETPROP#cross_promo_mode#2";
    ASSERT_TRUE(Start(server.url()));
    EXPECT_EQ(SettingsOf(*world.manager).adsEnabled, 0);
    // This name is not among the keys that map to a settings field, yet its value can be read back
    // by name.
    EXPECT_EQ(world.manager->GetIntProperty("cross_promo_mode", 0), 2);
    ASSERT_EQ(server.params.size(), 1u);
    const auto& p = server.params[0];
    EXPECT_EQ(server.targets[0], "/web_services/RequestInfo.aspx?package=com.tarnway.game&getcountry=Y");
    EXPECT_EQ(p.count("package"), 1u);
    EXPECT_TRUE(world.log.Contains("Connecting to Ads Server url: " + server.url() +
                                   "/web_services/RequestInfo.aspx?package=com.tarnway.game&getcountry=Y"));
    EXPECT_TRUE(world.log.Contains("Connecting to Ads Server -> Connection succeeded"));

    // The next start sends the stored code, and the cache holds the answer's values.
    CleanInstall::Restart();
    // This answer carries no settings, so a 0 for adsEnabled below can come only from what the
    // first start stored.
    server.body = "257#";
    ASSERT_TRUE(Start(server.url()));
    EXPECT_EQ(server.targets.back(), "/web_services/RequestInfo.aspx?package=com.tarnway.game&countrycode=US");
    EXPECT_EQ(SettingsOf(*world.manager).adsEnabled, 0) << "from the cache";
    EXPECT_EQ(PacingOf(*world.manager).launchCount, 2);
}

// A start on cached settings runs the ad network before the answer is in, so the banner already shows
// when an answer that switches ads off arrives: it goes off the screen then.
TEST_F(KeloAdsServerTest, AnAnswerThatSwitchesAdsOffAfterTheBannerShowedTakesItAway) {
    AdsServer server;
    server.body = "257#SETPROP#enable_ads#0";
    server.hang = true;
    // Begin() and not Start(): completion waits for the held answer, and the banner has to show
    // before that.
    KeloAdsManager* m = Begin(server.url());
    world.StartAds();
    ASSERT_NE(Hook::Banner(*m), nullptr);
    ASSERT_TRUE(m->BannerOnScreen()) << "the banner shows on the settings of before";
    server.Release();
    ASSERT_TRUE(WaitFinished());
    EXPECT_EQ(SettingsOf(*m).adsEnabled, 0);
    EXPECT_FALSE(m->BannerOnScreen());
    EXPECT_FALSE(m->IsBannerShowing());
}

TEST_F(KeloAdsServerTest, EveryFailedExchangeStillReportsCompletionAndChangesNothing) {
    // Short enough that the held request reaches the client's limit before the server lets it go
    // by itself at kDeadline.
    KeloAdsManager::Config().requestTimeoutSeconds = 0.5;
    // Where a body carries enable_ads#0, parsing it would turn adsEnabled from 1 to 0, so the
    // check for 1 shows the answer was dropped whole.
    struct Case {
        const char* name;
        std::string body;
        int status;
        bool hang;
        bool refused;
        const char* logged;
    } cases[] = {
        {"not accepted", "25#x", 200, false, false, "the answer was not accepted"},
        {"wrong start", "999#SETPROP#enable_ads#0", 200, false, false, "the answer was not accepted"},
        {"server error", "257#SETPROP#enable_ads#0", 500, false, false, "Connecting to Ads Server failed"},
        {"refused", "", 200, false, true, "Connecting to Ads Server failed"},
        {"slower than the time limit", "257#SETPROP#enable_ads#0", 200, true, false, "Connecting to Ads Server failed"},
        {"larger than allowed", "257#SETPROP#enable_ads#0#" + std::string(100000, 'x'), 200, false, false,
         "Connecting to Ads Server failed"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AdsServer server;
        server.body = c.body;
        server.status = c.status;
        server.hang = c.hang;
        // Several cases expect the same message; without clearing, an earlier case's line would
        // satisfy a later one.
        world.log.Clear();
        ASSERT_TRUE(
            Start(c.refused ? "http://127.0.0.1:" + std::to_string(testsupport::UnusedLoopbackPort()) : server.url()));
        EXPECT_EQ(SettingsOf(*world.manager).adsEnabled, 1);
        EXPECT_EQ(ExchangeOf(*world.manager).adsServerRequestCompleted(), 0);
        EXPECT_EQ(world.manager->GetCrossPromotionAds(), "");
        EXPECT_TRUE(world.log.Contains(c.logged));
        // The -1 is the fallback given to getInt. The cases share one install, so a key written by
        // an earlier case would show up here too.
        EXPECT_EQ(CleanInstall::Prefs()->getInt("remote_config_success", -1), -1);
    }
}

TEST_F(KeloAdsServerTest, OutsideTextCannotChangeTheRequest) {
    AdsServer server;
    // Put in unescaped, '&' would begin a second parameter named evil and '#' would cut off the
    // rest as a fragment.
    engine::Application::setIdentifier("com.x&evil=1 #y");
    CleanInstall::Prefs()->edit().putString("country_code", "a&").apply();
    // The slash at the end of the url must not double the one that starts the path.
    ASSERT_TRUE(Start(server.url() + "/"));
    ASSERT_EQ(server.params.size(), 1u);
    const auto& p = server.params[0];
    EXPECT_EQ(p.size(), 2u);
    EXPECT_EQ(p.find("package")->second, "com.x&evil=1 #y");
    EXPECT_EQ(p.find("countrycode")->second, "a&");
    EXPECT_EQ(p.count("evil"), 0u);
    // In the escaped form '&' is %26, '=' is %3D, the space is %20 and '#' is %23.
    EXPECT_EQ(server.targets[0], "/web_services/RequestInfo.aspx?package=com.x%26evil%3D1%20%23y&countrycode=a%26");
}

TEST_F(KeloAdsServerTest, NoServerSetMeansNoRequestAndAnImmediateCompletion) {
    // Runs without its url being given to the manager, so a request that went out to it anyway
    // would be counted.
    AdsServer server;
    ASSERT_TRUE(Start(""));
    EXPECT_EQ(server.hits(), 0u);
    EXPECT_TRUE(world.log.Contains("no ads server is set"));
}

// Stands outside the fixture because the fixture's constructor adds the engine's WebRequestSystem,
// which has to be absent here.
TEST(KeloAdsServerOwnRequestsTest, WithoutTheEnginesWebRequestsTheManagerUsesItsOwn) {
    CleanInstall install;
    AdsWorld world(false);
    ASSERT_EQ(world.engine.Get<engine::WebRequestSystem>(), nullptr);
    AdsServer server;
    server.body = "257#SETPROP#first_rate#5";
    SetAdsServerUrl(server.url());
    bool finished = false;
    KeloAdsManager* m = world.MakeManager();
    m->Initialize(false, [&] { finished = true; });
    const auto end = Clock::now() + kDeadline;
    while (!finished && Clock::now() < end) {
        world.engine.Frame(1 / 60.f);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_TRUE(finished);
    EXPECT_EQ(SettingsOf(*m).firstRate, 5);
}

} // namespace
