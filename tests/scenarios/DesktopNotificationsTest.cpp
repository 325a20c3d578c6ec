// A due notification through the binary, against a real freedesktop notification service: dunst on
// a session bus of the test's own (dbus-run-session) and an X display of its own (xvfb-run). The
// daemon's own history says what it showed. Without a session bus the same notification goes to the
// log instead. Both runs start from a schedule that holds one notification already due.
#include "support/BuildPaths.h"
#include "support/RunGame.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdlib>
#include <fstream>

namespace {

using Json = nlohmann::json;

bool OnPath(const std::string& program) {
    return std::system(("command -v '" + program + "' >/dev/null 2>&1").c_str()) == 0;
}

// A schedule with "garage_sale" due long ago, where the game keeps it under `dataDir`.
void WriteDueSchedule(const std::filesystem::path& dataDir) {
    std::filesystem::create_directories(dataDir / "data");
    const Json schedule = {{"active", true},
                           {"notifications",
                            {{{"name", "garage_sale"},
                              {"title", "Tarnway test"},
                              {"message", "A due reminder"},
                              {"time", 1000},
                              {"repeats", 0},
                              {"repeat_seconds", 0},
                              {"last_shown", 0}}}},
                           {"dependencies", Json::array()},
                           {"shown", Json::object()}};
    std::ofstream(dataDir / "data" / "notifications.json") << schedule.dump(2);
}

std::vector<std::string> GameArgs(const std::filesystem::path& dir) {
    return {"--headless", "--offline",
            "--seconds",  "4",
            "--data-dir", (dir / "data").string(),
            "--report",   (dir / "report.json").string()};
}

TEST(DesktopNotifications, ADueNotificationIsShownByTheSessionsNotificationService) {
    for (const char* program : {"xvfb-run", "dbus-run-session", "dunst", "dunstctl"})
        if (!OnPath(program))
            GTEST_SKIP() << program << " is not installed (scripts/setup installs xvfb, dbus and dunst)";
    const auto dir = FreshTempDir("notifications-live");
    WriteDueSchedule(dir / "data");
    // The daemon first, owning the service's name before the game asks; then the game; then the
    // daemon's history, once it has closed what it shows.
    std::string game = "ASAN_OPTIONS=detect_leaks=0 '" + std::string(testpaths::GameBinary()) + "'";
    for (const std::string& a : GameArgs(dir)) game += " '" + a + "'";
    const auto d = [&dir](const char* name) { return "'" + (dir / name).string() + "'"; };
    {
        std::ofstream script(dir / "session.sh");
        script << "dunst >" << d("dunst.log") << " 2>&1 &\n"
               << "daemon=$!\n"
               << "for i in $(seq 50); do dunstctl count >/dev/null 2>&1 && break; sleep 0.1; done\n"
               << "if ! dunstctl count >/dev/null 2>&1; then kill $daemon; touch " << d("no-daemon") << "; exit 0; fi\n"
               << game << " >" << d("game.log") << " 2>&1\n"
               << "echo $? >" << d("game.code") << "\n"
               << "dunstctl close-all\n"
               // Closed notifications reach the history a moment later.
               << "for i in $(seq 30); do dunstctl history >" << d("history.json") << "; grep -q 'Tarnway test' "
               << d("history.json") << " && break; sleep 0.1; done\n"
               << "kill $daemon\n";
    }
    const std::string cmd = "unset DBUS_SESSION_BUS_ADDRESS; xvfb-run -a dbus-run-session -- sh " + d("session.sh") +
                            " >" + d("session.log") + " 2>&1";
    ASSERT_EQ(std::system(cmd.c_str()), 0) << ReadAll(dir / "session.log");
    if (std::filesystem::exists(dir / "no-daemon"))
        GTEST_SKIP() << "dunst could not start here: " << ReadAll(dir / "dunst.log");
    const std::string log = ReadAll(dir / "game.log");
    ASSERT_EQ(ReadAll(dir / "game.code"), "0\n") << log;
    const Json report = Json::parse(ReadAll(dir / "report.json"), nullptr, false);
    ASSERT_TRUE(report.is_object()) << log;
    EXPECT_EQ(report["notifications"]["service_active"], true);
    // Shown by the service, not written to the log.
    EXPECT_EQ(log.find("notification 'garage_sale'"), std::string::npos) << log;
    const Json history = Json::parse(ReadAll(dir / "history.json"), nullptr, false);
    ASSERT_TRUE(history.is_object()) << ReadAll(dir / "history.json") << ReadAll(dir / "session.log");
    int seen = 0;
    for (const Json& n : history["data"][0]) {
        if (n["summary"]["data"] != "Tarnway test") continue;
        ++seen;
        EXPECT_EQ(n["body"]["data"], "A due reminder");
        EXPECT_EQ(n["appname"]["data"], "Tarnway");
    }
    EXPECT_EQ(seen, 1) << history.dump(1);
}

TEST(DesktopNotifications, WithoutASessionBusADueNotificationIsLogged) {
    const auto dir = FreshTempDir("notifications-logged");
    WriteDueSchedule(dir / "data");
    const char* bus = std::getenv("DBUS_SESSION_BUS_ADDRESS");
    const std::string saved = bus ? bus : "";
    unsetenv("DBUS_SESSION_BUS_ADDRESS");
    const int code = RunGame(GameArgs(dir), dir / "game.log");
    if (bus) setenv("DBUS_SESSION_BUS_ADDRESS", saved.c_str(), 1);
    const std::string log = ReadAll(dir / "game.log");
    ASSERT_EQ(code, 0) << log;
    EXPECT_NE(log.find("notification 'garage_sale': Tarnway test - A due reminder"), std::string::npos) << log;
    // Shown once: the schedule no longer holds it, and keeps when it was shown.
    const Json schedule = Json::parse(ReadAll(dir / "data" / "data" / "notifications.json"), nullptr, false);
    ASSERT_TRUE(schedule.is_object());
    for (const Json& n : schedule["notifications"]) EXPECT_NE(n["name"], "garage_sale");
    EXPECT_TRUE(schedule["shown"].contains("garage_sale"));
}

} // namespace
