/*
 * Decides which URLs may be handed to the desktop: http and https addresses, plus existing pages
 * in the game's data folder. Most tests replace the launcher with a recorder, so they see both the
 * return value and whether a launch was attempted at all. The last fixture restores the real
 * launcher and puts a small script named xdg-open on PATH to see how the URL reaches another
 * process.
 */
#include "engine/net/UrlOpener.h"

#include "engine/io/DataPaths.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

namespace fs = std::filesystem;

class UrlOpenerTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::SetUrlLauncher([this](const std::string& url) {
            launched.push_back(url);
            return launcherResult;
        });
    }
    // The launcher set above captures this fixture, so it must be removed before the fixture is
    // destroyed.
    void TearDown() override { engine::SetUrlLauncher({}); }

    std::vector<std::string> launched;
    bool launcherResult = true;
};

TEST_F(UrlOpenerTest, OpensHttpAndHttpsInAnyCase) {
    const std::vector<std::string> urls = {
        "http://example.com",
        "https://example.com/a?b=c&d=e#f",
        "HTTPS://Example.com/",
        "HtTp://x",
    };
    for (const auto& url : urls) {
        SCOPED_TRACE(url);
        EXPECT_TRUE(engine::IsHttpUrl(url));
        EXPECT_TRUE(engine::OpenUrl(url));
    }
    EXPECT_EQ(launched, urls); // passed on unchanged
}

TEST_F(UrlOpenerTest, RefusesEverythingElse) {
    LogCapture log;
    // Near misses matter most here: one slash, no colon, no host, a longer scheme that starts with
    // "http", and white space before or inside an otherwise good address.
    const std::vector<std::string> urls = {
        "",
        "ftp://example.com",
        "file:///etc/passwd",
        "javascript:alert(1)",
        "mailto:a@example.com",
        "http:/example.com",
        "https//example.com",
        "http://",
        " https://example.com",
        "https://exa mple.com",
        "https://example.com\n--help",
        "market://details?id=x",
        "httpx://example.com",
    };
    for (const auto& url : urls) {
        SCOPED_TRACE(url);
        EXPECT_FALSE(engine::IsHttpUrl(url));
        log.Clear();
        EXPECT_FALSE(engine::OpenUrl(url));
        EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "OpenUrl: refused"));
    }
    // A refusal happens before the launcher is called, not after.
    EXPECT_TRUE(launched.empty());
}

TEST(FileUrl, EncodesEverythingButPlainPathCharacters) {
    EXPECT_EQ(engine::FileUrl("/usr/share/tarnway/privacy-policy.html"),
              "file:///usr/share/tarnway/privacy-policy.html");
    // Escaping works byte by byte: the two UTF-8 bytes of the accented letter become %C3%A9. The
    // slash stays, and "%" itself is escaped as %25 so that decoding gives back the same path.
    EXPECT_EQ(engine::FileUrl("/home/a b/50%#?/\xc3\xa9.html"), "file:///home/a%20b/50%25%23%3F/%C3%A9.html");
}

// Only the game's own pages open from the disk: a file of its data folder, however the URL is spelt.
TEST_F(UrlOpenerTest, OpensTheGamesOwnPagesAndNoOtherFile) {
    const fs::path data = engine::DataPaths::GameDataDir();
    ASSERT_FALSE(data.empty());
    // This page has to exist in the data folder, because a URL for a missing file is refused
    // below.
    const std::string page = engine::FileUrl(data / "privacy-policy.html");
    EXPECT_TRUE(engine::IsGamePageUrl(page));
    EXPECT_TRUE(engine::IsGamePageUrl("FILE://" + page.substr(7))) << "the scheme in any case";
    EXPECT_TRUE(engine::OpenUrl(page));
    EXPECT_EQ(launched, std::vector<std::string>{page});

    LogCapture log;
    const std::string dataUrl = engine::FileUrl(data);
    const std::vector<std::string> refused = {
        "file:///etc/passwd",
        dataUrl, // the folder itself
        dataUrl + "/no-such-page.html",
        dataUrl + "/../CMakeLists.txt",       // out of the folder by ".."
        dataUrl + "/%2e%2e/CMakeLists.txt",   // the same, escaped
        dataUrl + "/privacy-policy.html?x=1", // queries and fragments are not files
        dataUrl + "/privacy-policy.html#top",
        dataUrl + "/privacy%2", // a cut escape
        dataUrl + "/privacy%zz",
        dataUrl + "/privacy-policy.html%00.txt",
        "file://relative/privacy-policy.html",
    };
    for (const auto& url : refused) {
        SCOPED_TRACE(url);
        EXPECT_FALSE(engine::IsGamePageUrl(url));
        log.Clear();
        EXPECT_FALSE(engine::OpenUrl(url));
        EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "OpenUrl: refused"));
    }
    // Only the page opened at the start was launched.
    EXPECT_EQ(launched.size(), 1u);
}

TEST_F(UrlOpenerTest, ReportsALauncherThatFailed) {
    launcherResult = false;
    EXPECT_FALSE(engine::OpenUrl("https://example.com"));
    // The launcher's false becomes OpenUrl's result, and there is no second try.
    EXPECT_EQ(launched.size(), 1u);
}

// The real launcher against a stand-in xdg-open on PATH that records its arguments.
class UrlOpenerLaunchTest : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp writes the final name over the X characters, so this must be a writable array
        // and not a pointer to a literal.
        char pattern[] = "/tmp/tarnway-urlopener-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir = pattern;
        const char* path = std::getenv("PATH");
        oldPath = path ? path : "";
        // An empty function selects the real launcher again.
        engine::SetUrlLauncher({});
    }
    void TearDown() override {
        // PATH belongs to the whole process, so it is restored for the tests that follow.
        setenv("PATH", oldPath.c_str(), 1);
        fs::remove_all(dir);
    }

    void InstallFakeXdgOpen() {
        // The script writes the argument count and the first argument to args.tmp, then renames it
        // to args. The waiting test therefore never reads a half-written file. /bin/mv is spelt
        // out because PATH will hold only this folder.
        const fs::path script = dir / "xdg-open";
        std::ofstream(script) << "#!/bin/sh\n"
                                 "printf '%s\\n' \"$#\" \"$1\" > '"
                              << (dir / "args.tmp").string()
                              << "'\n"
                                 "/bin/mv '"
                              << (dir / "args.tmp").string() << "' '" << (dir / "args").string() << "'\n";
        fs::permissions(script, fs::perms::owner_all);
    }

    fs::path dir;
    std::string oldPath;
};

TEST_F(UrlOpenerLaunchTest, PassesTheUrlAsOneArgumentWithoutAShell) {
    InstallFakeXdgOpen();
    setenv("PATH", dir.c_str(), 1);
    // A shell would run each of these commands; spaces are refused anyway, so they use ${IFS}.
    const std::string touch = "/usr/bin/touch${IFS}" + dir.string() + "/";
    const std::string url = "https://example.com/?a=1&b=$(" + touch + "pwned);" + touch + "pwned2|`" + touch +
                            "pwned3`&" + touch + "pwned4";
    ASSERT_TRUE(engine::OpenUrl(url));
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    // The script runs in a process of its own, so its output may appear after OpenUrl has
    // returned.
    while (!fs::exists(dir / "args") && std::chrono::steady_clock::now() < end)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    std::ifstream in(dir / "args");
    std::stringstream text;
    text << in.rdbuf();
    // The leading 1 is the argument count: the URL arrived whole and unchanged, with nothing
    // beside it.
    EXPECT_EQ(text.str(), "1\n" + url + "\n");
    for (const char* name : {"pwned", "pwned2", "pwned3", "pwned4"}) EXPECT_FALSE(fs::exists(dir / name)) << name;
}

TEST_F(UrlOpenerLaunchTest, MissingXdgOpenIsAnError) {
    setenv("PATH", dir.c_str(), 1); // an empty folder
    LogCapture log;
    // The missing program is noticed before OpenUrl returns, so the caller gets false and not a
    // silent failure later.
    EXPECT_FALSE(engine::OpenUrl("https://example.com"));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "xdg-open"));
}

} // namespace
