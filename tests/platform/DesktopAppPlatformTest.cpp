/*
 * Checks the desktop side of quitting, opening links, finding the device language and swapping the
 * shared platform object. Several tests change state that outlives them, such as the URL launcher,
 * the environment and the shared instance, and so put it back at the end.
 */
#include "platform/DesktopAppPlatform.h"

#include "engine/core/Engine.h"
#include "engine/io/IoTestSupport.h"
#include "engine/net/UrlOpener.h"

#include <gtest/gtest.h>

namespace {

TEST(DesktopAppPlatformTest, QuitStopsTheEngineAfterTheFrame) {
    engine::Engine engine;
    platform::DesktopAppPlatform app;
    EXPECT_FALSE(engine.quitRequested());
    // Quit is given no engine, so it has to find the running one itself; it sets a request and
    // does not stop anything inside the call.
    app.Quit();
    EXPECT_TRUE(engine.quitRequested());
}

TEST(DesktopAppPlatformTest, OpensOnlyWebAddresses) {
    std::vector<std::string> opened;
    // Stands in for the real launcher and records each address that gets through, so a refused one
    // must be missing from the list as well as return false.
    engine::SetUrlLauncher([&](const std::string& url) {
        opened.push_back(url);
        return true;
    });
    platform::DesktopAppPlatform app;
    EXPECT_TRUE(app.OpenUrl("https://tarnway.example/privacy-policy"));
    EXPECT_FALSE(app.OpenUrl("file:///etc/passwd"));
    EXPECT_FALSE(app.OpenUrl("javascript:alert(1)"));
    EXPECT_FALSE(app.OpenUrl(""));
    // Drops the lambda, which refers to the local list.
    engine::SetUrlLauncher({});
    EXPECT_EQ(opened, std::vector<std::string>{"https://tarnway.example/privacy-policy"});
}

TEST(DesktopAppPlatformTest, TheDeviceLanguageComesFromTheEnvironment) {
    iotest::EnvGuard env({"LC_ALL", "LC_MESSAGES", "LANG"});
    // Both are cleared first so that LANG alone decides.
    unsetenv("LC_ALL");
    unsetenv("LC_MESSAGES");
    setenv("LANG", "es_ES.UTF-8", 1);
    platform::DesktopAppPlatform app;
    EXPECT_EQ(app.DeviceLanguage(), "Spanish");
    EXPECT_EQ(app.DeviceLanguageCode(), "es");
    setenv("LC_ALL", "pt_BR.UTF-8", 1);
    // The same object gives a new answer, so the language is read again and LC_ALL wins over LANG.
    EXPECT_EQ(app.DeviceLanguage(), "Portuguese");
}

TEST(DesktopAppPlatformTest, TheSharedPlatformCanBeReplaced) {
    auto original = platform::DesktopAppPlatform::Shared();
    EXPECT_EQ(platform::DesktopAppPlatform::Shared(), original);
    auto other = std::make_shared<platform::DesktopAppPlatform>();
    platform::DesktopAppPlatform::SetShared(other);
    EXPECT_EQ(platform::DesktopAppPlatform::Shared(), other);
    platform::DesktopAppPlatform::SetShared(original);
}

} // namespace
