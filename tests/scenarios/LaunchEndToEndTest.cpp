// Whole launches through the game binary, headless, as a player starts the game: the first scene,
// "SceneLoading" and "SceneMainMenu" in that order, against a loopback ads server that answers, one
// that is dead, one that never answers, and offline; the notification that opened the game.
#include "AnswerBuilder.h"
#include "support/BuildPaths.h"
#include "support/LoopbackServer.h"
#include "support/RunGame.h"

#include <httplib.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <atomic>
#include <fstream>
#include <sstream>
#include <thread>

namespace {

using Json = nlohmann::json;

// The ads server on a loopback port: answers the settings request from tools/ads-server's config
// after `delaySeconds`, or holds it until the server stops when `silent`.
class AdsServer {
public:
    explicit AdsServer(double delaySeconds = 0, bool silent = false) : delay_(delaySeconds), silent_(silent) {
        config_ = Json::parse(ReadAll(testpaths::AdsServerConfig()));
        // The shipped answer shows the promotion panel with a Continue button for the player; a run
        // without one goes on by itself once loading is over.
        config_["props"]["splash_crosspromotion_btn_continue"] = 0;
        server_.routes().Get(".*", [this](const httplib::Request& req, httplib::Response& res) {
            const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(silent_ ? 60 : delay_);
            while (!stopping_ && std::chrono::steady_clock::now() < until)
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            adsserver::AnswerRequest request;
            request.package = req.get_param_value("package");
            request.askCountry = req.get_param_value("getcountry") == "Y";
            request.base = Url();
            res.set_content(adsserver::BuildAnswer(config_, request), "text/plain");
        });
        EXPECT_TRUE(server_.Start()) << "no loopback port";
    }
    // A held request ends at once, so the server's thread can be joined.
    ~AdsServer() { stopping_ = true; }
    std::string Url() const { return server_.Url(); }

private:
    Json config_;
    double delay_;
    bool silent_;
    std::atomic<bool> stopping_{false};
    testsupport::LoopbackServer server_; // last: stops before the state its handler uses goes
};

// A loopback address where nothing listens.
std::string DeadUrl() { return "http://127.0.0.1:" + std::to_string(testsupport::UnusedLoopbackPort()); }

struct GameRun {
    int exitCode = -1;
    Json report;
    std::string log;
    const Json& launch() const { return report["launch"]; }
    std::vector<std::string> Scenes() const { return report["scenes_loaded"].get<std::vector<std::string>>(); }
    double ToMenu() const {
        return launch()["seconds_to_main_menu"].is_number() ? launch()["seconds_to_main_menu"].get<double>() : 1e9;
    }
};

class LaunchEndToEnd : public ::testing::Test {
protected:
    GameRun Start(const std::string& name, std::vector<std::string> extra) {
        std::vector<std::string> args = {"--headless", "--data-dir", (dir / name).string(), "--report",
                                         (dir / (name + ".json")).string()};
        args.insert(args.end(), extra.begin(), extra.end());
        GameRun run;
        run.exitCode = RunGame(args, dir / (name + ".log"));
        run.log = ReadAll(dir / (name + ".log"));
        run.report = Json::parse(ReadAll(dir / (name + ".json")), nullptr, false);
        return run;
    }
    // The first three scenes of a launch and the loading screen's labels, whatever the server did.
    static void ExpectLaunchOrder(const GameRun& run) {
        ASSERT_EQ(run.exitCode, 0) << run.log;
        ASSERT_TRUE(run.report.is_object()) << run.log;
        const std::vector<std::string> scenes = run.Scenes();
        ASSERT_GE(scenes.size(), 3u) << run.report.dump();
        EXPECT_EQ(std::vector<std::string>(scenes.begin(), scenes.begin() + 3),
                  (std::vector<std::string>{"SceneLaunch", "SceneLoading", "SceneMainMenu"}));
        EXPECT_EQ(run.launch()["first_scene"], "SceneLaunch");
        EXPECT_EQ(run.launch()["progress_labels"],
                  (Json{"0 %", "10 %", "20 %", "30 %", "40 %", "50 %", "60 %", "70 %", "80 %", "90 %", "100 %"}));
        EXPECT_EQ(run.report["log_errors"], 0) << run.log;
    }

    std::filesystem::path dir =
        FreshTempDir("launch-e2e-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
};

TEST_F(LaunchEndToEnd, ALaunchAgainstTheAdsServerReachesTheMainMenuThroughTheLoadingScreen) {
    AdsServer server;
    const GameRun run = Start("online", {"--seconds", "40", "--ads-server", server.Url()});
    ExpectLaunchOrder(run);
    if (HasFatalFailure()) return;
    EXPECT_EQ(run.launch()["offline"], false);
    EXPECT_EQ(run.report["ads"]["server"]["answered"], true);
    EXPECT_EQ(run.report["ads"]["launch_decisions"], 1);
    EXPECT_LT(run.launch()["seconds_to_loading"].get<double>(), run.ToMenu());
    EXPECT_NE(run.log.find("GameLauncher - Concent Accepted. Ad initialization will continue"), std::string::npos);
    // A normal start: no notification opened the game; the reminder is scheduled.
    EXPECT_EQ(run.report["notifications"]["opened_from"], "");
    EXPECT_EQ(run.report["notifications"]["service_active"], true);
    EXPECT_EQ(run.report["notifications"]["scheduled"], (Json{"comeback"}));
    EXPECT_NE(run.log.find("Game Opened by the User on normal Flow."), std::string::npos);
}

TEST_F(LaunchEndToEnd, OfflineTheMainMenuComesWithoutConsentOrLaunchAd) {
    const GameRun run = Start("offline", {"--seconds", "20", "--offline"});
    ExpectLaunchOrder(run);
    if (HasFatalFailure()) return;
    EXPECT_EQ(run.launch()["offline"], true);
    EXPECT_EQ(run.report["ads"]["launch_decisions"], 0);
    EXPECT_EQ(run.report["ads"]["ad_network_started"], false);
    EXPECT_EQ(run.log.find("PrivacyManager - RequestBegin()"), std::string::npos);
    EXPECT_GE(run.launch()["seconds_to_loading"].get<double>(), 3.0);
    EXPECT_LT(run.launch()["seconds_to_loading"].get<double>(), 3.5);
}

// The settings request and the remote configuration's fetch go out side by side: a server that never
// answers costs one time limit (4 s, the same for both) more than a dead one, not two.
TEST_F(LaunchEndToEnd, ASilentServerDelaysTheMainMenuByOneTimeLimitAtMost) {
    const GameRun dead =
        Start("dead", {"--seconds", "30", "--ads-server", DeadUrl(), "--remote-config", DeadUrl() + "/config"});
    ExpectLaunchOrder(dead);
    EXPECT_EQ(dead.report["ads"]["server"]["answered"], false);
    AdsServer silent(0, true);
    const GameRun run =
        Start("silent", {"--seconds", "30", "--ads-server", silent.Url(), "--remote-config", silent.Url() + "/config"});
    ExpectLaunchOrder(run);
    EXPECT_EQ(run.report["ads"]["server"]["answered"], false);
    EXPECT_LT(run.ToMenu() - dead.ToMenu(), 4 + 1.0) << "one time limit, not two";
    EXPECT_GT(run.launch()["seconds_to_loading"].get<double>(), 3.9) << "the launch waited for the time limit";
}

// While the request is on its way the run's clock keeps to real time: a coarse frame time waits for
// the answer as a fine one does.
TEST_F(LaunchEndToEnd, ACoarseFrameTimeWaitsForTheServerAsAFineOneDoes) {
    AdsServer slow(1.5);
    for (const char* dt : {"0.5", "0.016667"}) {
        SCOPED_TRACE(dt);
        const GameRun run = Start(std::string("dt") + dt, {"--seconds", "20", "--dt", dt, "--ads-server", slow.Url()});
        ExpectLaunchOrder(run);
        EXPECT_EQ(run.report["ads"]["server"]["answered"], true);
        EXPECT_EQ(run.report["ads"]["launch_decisions"], 1);
        EXPECT_GT(run.launch()["seconds_to_loading"].get<double>(), 1.4);
    }
}

TEST_F(LaunchEndToEnd, ANotificationThatOpenedTheGameIsKnownForTheWholeRun) {
    const GameRun run = Start("notified", {"--seconds", "20", "--offline", "--notification", "comeback"});
    ExpectLaunchOrder(run);
    EXPECT_EQ(run.report["notifications"]["opened_from"], "comeback");
    EXPECT_NE(run.log.find("Game Opened by the User from comeback notification!"), std::string::npos);
    // A second start, normal, of the same install keeps its schedule and opens on the normal flow.
    const GameRun again = Start("notified", {"--seconds", "2", "--offline"});
    EXPECT_EQ(again.report["notifications"]["opened_from"], "");
    EXPECT_EQ(again.report["notifications"]["scheduled"], (Json{"comeback"}));
}

} // namespace
