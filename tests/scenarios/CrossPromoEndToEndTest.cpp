// The cross-promotion end to end, through the real binary against the ads server's own routes and its
// shipped crosspromo config (ads off, three games, one picture missing): the catalogue lists three
// games, two pictures come, two bubbles are made in list order, and a scripted tap launches the docked
// bubble and a second one pops it, which reports the click with its values encoded and opens the
// store page (through an xdg-open of the test's own that writes the address down).
#include "ServerRoutes.h"
#include "support/BuildPaths.h"
#include "support/LoopbackServer.h"
#include "support/RunGame.h"

#include <gtest/gtest.h>
#include <httplib.h>
#include <nlohmann/json.hpp>

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace {

using Json = nlohmann::json;

class CrossPromoServer {
public:
    CrossPromoServer() {
        // The shipped config beside the ads server's own.
        config_ =
            Json::parse(ReadAll(std::filesystem::path(testpaths::AdsServerConfig()).parent_path() / "crosspromo.json"));
        server_.routes().set_keep_alive_max_count(1);
        adsserver::InstallRoutes(
            server_.routes(), [this] { return config_; }, [this](const std::string&) { return Url(); }, clicks, false);
        EXPECT_TRUE(server_.Start()) << "no loopback port";
    }
    std::string Url() const { return server_.Url(); }
    adsserver::ClickLog clicks;

private:
    Json config_;
    testsupport::LoopbackServer server_; // last: stops before the state its handlers use goes
};

// The binary straight in the main menu against `server` (the launch's loading screen would wait for
// its Continue button), playing `script` for `seconds`.
struct MenuRun {
    int code = -1;
    std::string log;
    Json report;
};
MenuRun RunMainMenu(const CrossPromoServer& server, const std::filesystem::path& dir, const std::string& script,
                    const char* seconds) {
    std::ofstream(dir / "input.txt") << script;
    MenuRun run;
    run.code = RunGame({"--headless", "--scene", "SceneMainMenu", "--ads-server", server.Url(), "--seconds", seconds,
                        "--dt", "0.016667", "--data-dir", (dir / "data").string(), "--report",
                        (dir / "report.json").string(), "--input-script", (dir / "input.txt").string()},
                       dir / "game.log");
    run.log = ReadAll(dir / "game.log");
    run.report = Json::parse(ReadAll(dir / "report.json"), nullptr, false);
    return run;
}

// A tap on the docked bubble (top left) launches it. A first start has no coins, so no new-cars card
// covers the menu.
constexpr const char* kLaunchTheDockedBubble = "at 3.0 touch-down 1 86 634\nat 3.05 touch-up 1\n";

TEST(CrossPromoEndToEnd, BubblesFromTheServerAndAPoppedOneIsReported) {
    CrossPromoServer server;
    const auto dir = FreshTempDir("crosspromo-e2e");
    // The store page opens through xdg-open; this one only writes the address down.
    std::filesystem::create_directories(dir / "bin");
    {
        std::ofstream opener(dir / "bin/xdg-open");
        opener << "#!/bin/sh\necho \"$1\" >> '" << (dir / "opened.txt").string() << "'\n";
    }
    std::filesystem::permissions(dir / "bin/xdg-open", std::filesystem::perms::owner_all);
    const std::string path = (dir / "bin").string() + ":" + (std::getenv("PATH") ? std::getenv("PATH") : "");
    setenv("PATH", path.c_str(), 1);
    // Launch the docked bubble, then tap where it settles.
    const MenuRun run = RunMainMenu(
        server, dir, std::string(kLaunchTheDockedBubble) + "at 3.9 touch-down 1 955 205\nat 3.95 touch-up 1\n", "6");
    const std::string& log = run.log;
    ASSERT_EQ(run.code, 0) << log;
    const Json& report = run.report;
    ASSERT_TRUE(report.is_object()) << log;
    const Json& cp = report["crosspromo"];
    EXPECT_EQ(cp["ads_listed"], 3) << cp.dump();
    EXPECT_EQ(cp["pictures_ready"], 2);
    EXPECT_EQ(cp["pictures_failed"], 1);
    EXPECT_EQ(cp["bubble_field"], "running");
    EXPECT_EQ(cp["bubbles_created"], 2); // the first, and the next one after the launch
    EXPECT_EQ(cp["bubbles_launched"], 1);
    EXPECT_EQ(cp["bubbles_popped"], 1) << log;
    EXPECT_EQ(cp["clicks_reported"], 1);
    EXPECT_EQ(cp["clicks_answered"], 1);
    // The first game of the list, its values encoded, at the default endpoint.
    const std::vector<std::string> clicks = server.clicks.Queries();
    ASSERT_EQ(clicks.size(), 1u) << log;
    // The destination is what follows the link's last "id=", our referrer included, so it arrives encoded.
    EXPECT_EQ(clicks[0], "originpkg=com.tarnway.game&destpkg=com.skarvo.tk7%26referrer%3Dutm_source%253DSkarvo"
                         "%2526utm_medium%253DCrossPromotion%2526utm_campaign%253DSkarvo&icon=tk7.png&crossmode=1"
                         "&lang=en&exp=3");
    EXPECT_NE(log.find("Request Response: OK"), std::string::npos);
    // The store page of that game, its link with our referrer.
    EXPECT_EQ(ReadAll(dir / "opened.txt").rfind("https://play.google.com/store/apps/details?id=com.skarvo.tk7", 0), 0u)
        << ReadAll(dir / "opened.txt");
}

// The back key through the real game: with a bubble launched and the info panel opened from its
// button, the first back closes the panel, the second puts the bubbles away, the third leaves the game.
TEST(CrossPromoEndToEnd, BackClosesTheInfoPanelThenLeavesBubbleModeThenTheGame) {
    CrossPromoServer server;
    const auto dir = FreshTempDir("crosspromo-e2e-back");
    // Launch the docked bubble, press the info button (top right), then back three times a second apart.
    std::string script = std::string(kLaunchTheDockedBubble) + "at 4.0 touch-down 1 1226 666\nat 4.05 touch-up 1\n";
    for (const char* at : {"5", "6", "7"})
        script += std::string("at ") + at + " key-down Escape\nat " + at + ".05 key-up Escape\n";
    const MenuRun run = RunMainMenu(server, dir, script, "12");
    const std::string& log = run.log;
    ASSERT_EQ(run.code, 0) << log;
    const Json& report = run.report;
    ASSERT_TRUE(report.is_object()) << log;
    const Json& cp = report["crosspromo"];
    EXPECT_EQ(cp["bubbles_launched"], 1) << cp.dump();
    EXPECT_EQ(cp["info_panels_shown"], 1);
    EXPECT_EQ(cp["bubbles_popped"], 0);
    EXPECT_EQ(cp["in_bubble_mode"], false);
    // The game ended on the third back, well before its 12 seconds.
    EXPECT_LT(report["sim_seconds"].get<double>(), 9.0) << log;
    const std::size_t shown = log.find("CrossPromotion: info panel shown");
    const std::size_t closed = log.find("CrossPromotion: info panel closed");
    const std::size_t away = log.find("CrossPromotion: the back key puts the bubbles away");
    ASSERT_NE(shown, std::string::npos) << log;
    ASSERT_NE(closed, std::string::npos) << log;
    ASSERT_NE(away, std::string::npos) << log;
    EXPECT_LT(shown, closed);
    EXPECT_LT(closed, away);
}

} // namespace
