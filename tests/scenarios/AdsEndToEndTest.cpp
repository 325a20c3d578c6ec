// The ads library end to end, through the real binary: settings from a loopback ads server, the
// launch interstitial from the local ad network, and the Win and Lose placements reported closed after
// a won and a lost race. The report's "ads" section tells what the facade reported to its listeners;
// stderr carries the library's own lines.
//
// The server answers as tools/ads-server does, from its shipped config, through the tool's own answer
// builder.
#include "AnswerBuilder.h"
#include "support/LoopbackServer.h"
#include "support/RunGame.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fstream>
#include <mutex>
#include <sstream>
#include <thread>

namespace {

using Json = nlohmann::json;

// `key` of `object`, or null when it has none (a const json's [] may not be asked for a missing key).
const Json& Member(const Json& object, const char* key) {
    static const Json none;
    auto it = object.find(key);
    return it != object.end() ? *it : none;
}

// The ads server on a loopback port, answering the settings request from tools/ads-server's config.
class LoopbackAdsServer {
public:
    LoopbackAdsServer() {
        config_ = Json::parse(ReadAll(testpaths::AdsServerConfig()));
        server_.routes().Get(
            "/web_services/RequestInfo.aspx", [this](const httplib::Request& req, httplib::Response& res) {
                adsserver::AnswerRequest request;
                request.package = req.get_param_value("package");
                request.askCountry = req.get_param_value("getcountry") == "Y";
                request.base = server_.Url();
                std::lock_guard lock(mutex_);
                queries_.push_back(request.askCountry ? "getcountry=Y"
                                                      : "countrycode=" + req.get_param_value("countrycode"));
                res.set_content(adsserver::BuildAnswer(config_, request), "text/plain");
            });
        EXPECT_TRUE(server_.Start()) << "no loopback port";
    }
    std::string Url() const { return server_.Url(); }
    // Changes one "SETPROP" entry of the answers from now on.
    void SetProp(const std::string& key, int value) {
        std::lock_guard lock(mutex_);
        config_["props"][key] = value;
    }
    // How each settings request named the country, in order.
    std::vector<std::string> Queries() {
        std::lock_guard lock(mutex_);
        return queries_;
    }

private:
    Json config_;
    std::mutex mutex_;
    std::vector<std::string> queries_;
    testsupport::LoopbackServer server_; // last: stops before the state its handler uses goes
};

struct GameRun {
    int exitCode = -1;
    Json report;
    std::string log;

    const Json& ads() const { return Member(report, "ads"); }
    // The placements the facade reported closed, in order, as "Load=true" and the like.
    std::vector<std::string> Closed() const {
        std::vector<std::string> out;
        if (!ads().is_object()) return out;
        for (const Json& c : Member(ads(), "closed"))
            out.push_back(c["placement"].get<std::string>() + "=" + (c["result"].get<bool>() ? "true" : "false"));
        return out;
    }
    int Reported(const std::string& placement) const {
        int n = 0;
        for (const std::string& c : Closed()) n += c.rfind(placement + "=", 0) == 0;
        return n;
    }
};

class AdsEndToEndTest : public ::testing::Test {
protected:
    // One start of the game on the shared data folder (starts count across runs, as on a phone).
    GameRun Start(const std::string& name, std::vector<std::string> extra) {
        std::vector<std::string> args = {"--headless",
                                         "--ads-server",
                                         server.Url(),
                                         "--data-dir",
                                         (dir / "data").string(),
                                         "--report",
                                         (dir / (name + ".json")).string()};
        args.insert(args.end(), extra.begin(), extra.end());
        GameRun run;
        run.exitCode = RunGame(args, dir / (name + ".log"));
        run.log = ReadAll(dir / (name + ".log"));
        const std::string text = ReadAll(dir / (name + ".json"));
        run.report = Json::parse(text, nullptr, false);
        return run;
    }

    // What every run against the server must show: settings fetched and accepted, no error line; and,
    // for a run that opens at the launch, the ad network up and one launch decision, reported first (a
    // run opened in a chosen scene skips the launch scene, and with it the consent step and the ads).
    static void ExpectSettingsAndAdStartUp(const GameRun& run, bool atLaunch) {
        ASSERT_EQ(run.exitCode, 0) << run.log;
        ASSERT_TRUE(run.report.is_object()) << "no report";
        ASSERT_TRUE(run.ads().is_object())
            << "the run report has no \"ads\" section: the start-up must add AdsReport() "
               "(ads/AdsReport.h) to the report and start the library with StartAdsLibrary()";
        EXPECT_EQ(run.report["log_errors"], 0) << run.log;
        EXPECT_EQ(run.ads()["server"], (Json{{"requested", true}, {"answered", true}, {"accepted", true}}));
        EXPECT_NE(run.log.find("Connecting to Ads Server -> Connection succeeded"), std::string::npos);
        EXPECT_EQ(run.ads()["ad_network_started"], atLaunch) << run.log;
        EXPECT_EQ(run.ads()["launch_decisions"], atLaunch ? 1 : 0);
        const std::vector<std::string> closed = run.Closed();
        ASSERT_FALSE(closed.empty()) << "nothing was reported closed";
        if (atLaunch)
            EXPECT_EQ(closed.front().rfind("Load=", 0), 0u) << "the launch is the first moment reported";
        else
            EXPECT_EQ(run.Reported("Load"), 0);
    }

    std::filesystem::path dir =
        FreshTempDir("ads-e2e-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    LoopbackAdsServer server;
};

// A config edited by hand may hold any kind anywhere: the server leaves such entries out and still
// answers (it used to throw, which killed --print-answer and the start-up, and failed every request).
TEST(LocalAdsServerAnswer, EntriesOfTheWrongKindAreLeftOut) {
    const Json config = Json::parse(R"({
        "country": 7,
        "props": {"enable_ads": 1, "ad_repeat_win": "two", "ad_repeat_play": 1e300, "first_rate": 2.6,
                  "huge": 18446744073709551615},
        "string_props": {"feedback_subject": "Hi", "server_time": 5},
        "lists": {"dip": ["admob", 3], "drp": "rewardedadmob"},
        "cross_promotion": ["not a game", {"link": "L1", "picture": 9}, {"link": "L2", "picture": "I2"}],
        "pictures": ["tk7.png", {"name": "a.png", "size": "big"}, {"name": "b.png", "size": 1e9}, {"size": 16}]
    })");
    const std::string answer = adsserver::BuildAnswer(config, {"com.tarnway.game", true, "http://127.0.0.1:1"});
    EXPECT_EQ(answer,
              "257#IPCOUNTRY#US#SETPROP#ad_repeat_play#2147483647#SETPROP#enable_ads#1#SETPROP#first_rate#3"
              "#SETPROP#huge#2147483647#SETSTRINGPROP#feedback_subject#Hi#dip#2#admob##crosspromotion#3###L1##L2#I2");
    const auto pictures = adsserver::MakePictures(config);
    ASSERT_EQ(pictures.size(), 2u);
    EXPECT_EQ(pictures.count("a.png"), 1u);
    EXPECT_EQ(pictures.at("b.png").compare(1, 3, "PNG"), 0) << "a 1024-pixel tile, the largest made";
}

// The shipped config keeps the first start free of ads ("show_interstitial_on_first" 0) and shows one
// at every later start ("ad_enabled_onlaunch" 1). The runs open where the game opens. Menu frames are
// quick headless and the library's waits count game time, so the runs take short steps: a minute of
// game time in 120000 frames gives the settings request and the ad network's thread (the launch waits
// 30 s of game time for an interstitial) a good second of real time each.
TEST_F(AdsEndToEndTest, TheSecondStartShowsTheLaunchInterstitialFromTheLocalNetwork) {
    const GameRun first = Start("first", {"--dt", "0.0005", "--seconds", "60"});
    ExpectSettingsAndAdStartUp(first, true);
    if (HasFatalFailure()) return;
    EXPECT_EQ(first.Closed().front(), "Load=false");
    EXPECT_TRUE(first.ads()["interstitials_shown"].empty());
    EXPECT_EQ(first.ads()["launch_count"], 1);

    const GameRun second = Start("second", {"--dt", "0.0005", "--seconds", "60"});
    ExpectSettingsAndAdStartUp(second, true);
    if (HasFatalFailure()) return;
    EXPECT_EQ(second.Closed().front(), "Load=true") << "an interstitial was shown and closed";
    EXPECT_EQ(second.ads()["interstitials_shown"], (Json{{"ON_LOADED", 1}}));
    EXPECT_EQ(second.ads()["launch_count"], 2);
    EXPECT_NE(second.log.find("KeloAds - onAdLoadClosedResult() data: True"), std::string::npos);

    // The country the first answer named is sent back from then on.
    EXPECT_EQ(server.Queries(), (std::vector<std::string>{"getcountry=Y", "countrycode=US"}));
}

// The report's "banner_showing" is what is on the screen. With ads on the banner shows itself once the
// network has loaded it; with ads switched off by the server no banner shows at all, loaded or not.
TEST_F(AdsEndToEndTest, AdsSwitchedOffByTheServerShowNoBanner) {
    const GameRun on = Start("ads-on", {"--dt", "0.0005", "--seconds", "60"});
    ExpectSettingsAndAdStartUp(on, true);
    if (HasFatalFailure()) return;
    EXPECT_EQ(on.ads()["ads_enabled"], true);
    EXPECT_EQ(on.ads()["banner_showing"], true) << on.ads().dump();

    server.SetProp("enable_ads", 0);
    const GameRun off = Start("ads-off", {"--dt", "0.0005", "--seconds", "60"});
    ExpectSettingsAndAdStartUp(off, true);
    if (HasFatalFailure()) return;
    EXPECT_EQ(off.ads()["ads_enabled"], false);
    EXPECT_EQ(off.ads()["banner_showing"], false) << off.ads().dump();
    EXPECT_NE(off.log.find("Banner Loaded"), std::string::npos) << "the banner loaded and stayed hidden";
}

// Race-mode races driven by the autopilot until the end screen has told the ads library the outcome.
TEST_F(AdsEndToEndTest, AWonAndALostRaceReportWinAndLoseClosed) {
    // Car and seed pairs that won / lost with this build's driving and traffic come first; the others
    // follow should that change, so this stays a test of the ads and not of who wins.
    const struct { int car, seed; } races[] = {{1, 2}, {0, 6}, {0, 4}, {7, 1}, {2, 3}, {3, 2}, {1, 5}, {6, 2}};
    bool won = false, lost = false;
    for (const auto& race : races) {
        if (won && lost) break;
        const std::string name = "race-car" + std::to_string(race.car) + "-seed" + std::to_string(race.seed);
        SCOPED_TRACE(name);
        const GameRun run =
            Start(name, {"--scene", "SceneInGame", "--mode", "race", "--autopilot", "--car", std::to_string(race.car),
                         "--seed", std::to_string(race.seed), "--seconds", "140"});
        ExpectSettingsAndAdStartUp(run, false);
        if (HasFatalFailure()) return;
        const Json& r = Member(run.report, "race");
        ASSERT_TRUE(r.is_object());
        ASSERT_EQ(r["state"], "end") << "the race did not end within the run";
        const bool playerWon = r["player_won"].get<bool>();
        if ((playerWon && won) || (!playerWon && lost)) continue;
        // The race's own placement once; one race, so not the other.
        EXPECT_EQ(run.Reported(playerWon ? "Win" : "Lose"), 1) << run.ads().dump();
        EXPECT_EQ(run.Reported(playerWon ? "Lose" : "Win"), 0) << run.ads().dump();
        EXPECT_EQ(run.ads()[playerWon ? "count_on_win" : "count_on_die"], 1);
        if (!playerWon) {
            EXPECT_NE(run.log.find("KeloAds - onAdLoseClosedResult() data: "), std::string::npos);
        }
        (playerWon ? won : lost) = true;
    }
    EXPECT_TRUE(won) << "no race was won";
    EXPECT_TRUE(lost) << "no race was lost";
}

} // namespace
