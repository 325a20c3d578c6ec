/*
 * Covers the small start-up helpers: the Singleton base, the component that keeps its object
 * across scenes, the Logger and the static Debug text. A plain engine holds the objects, and a
 * LogCapture reads the lines they write. Debug keeps its state in statics, so the fixture resets
 * it before and after each test. Singleton and Logger remember their instance but must look for
 * another once it is destroyed, which the tests bring about with DestroyImmediate.
 */
#include "engine/core/Engine.h"
#include "startup/Debug.h"
#include "startup/DontDestroyOnLoad.h"
#include "startup/Logger.h"
#include "startup/Singleton.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

// An empty type is enough to drive the template; its name turns up in the created object's name
// and in the log text.
struct RemoteValues : Singleton<RemoteValues> {};

class StartupTest : public ::testing::Test {
protected:
    void SetUp() override { Debug::Reset(); }
    void TearDown() override { Debug::Reset(); }
    Engine engine;
    LogCapture log;
};

TEST_F(StartupTest, SingletonCreatesAPersistentObjectWhenNoneExists) {
    RemoteValues* v = RemoteValues::Instance();
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(v->gameObject().name(), "(singleton) RemoteValues");
    EXPECT_TRUE(v->gameObject().persistent());
    EXPECT_TRUE(log.Contains("[Singleton] An instance of RemoteValues is needed in the scene, so "
                             "'(singleton) RemoteValues (GameObject)' was created with DontDestroyOnLoad."));
    EXPECT_EQ(RemoteValues::Instance(), v) << "the cached one is returned";
    engine.scenes().Register("Next", [] {});
    engine.LoadSceneNow("Next");
    EXPECT_EQ(RemoteValues::Instance(), v);
}

TEST_F(StartupTest, TwoSingletonsLogTheErrorAndUseTheFirst) {
    auto* first = GameObject::Create("first")->AddComponent<RemoteValues>();
    GameObject::Create("second")->AddComponent<RemoteValues>();
    // Nothing has asked for the instance before this line, so the lookup meets both components at
    // once. It logs the error but still returns the first one and makes it persistent.
    EXPECT_EQ(RemoteValues::Instance(), first);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "[Singleton] Something went really wrong  - there should never be "
                                              "more than 1 singleton! Reopenning the scene might fix it."));
    EXPECT_TRUE(log.Contains("[Singleton] Using instance already created: first"));
    EXPECT_TRUE(log.Contains("[Singleton] Setting DontDestroyOnLoad"));
    EXPECT_TRUE(first->gameObject().persistent());
}

TEST_F(StartupTest, SingletonIsFoundAgainAfterItsObjectIsDestroyed) {
    RemoteValues* v = RemoteValues::Instance();
    // The object is gone before the next line runs, so the remembered instance is stale. The
    // lookup must notice this and find the replacement, not return the old pointer or create a new
    // object.
    DestroyImmediate(&v->gameObject());
    auto* replacement = GameObject::Create("replacement")->AddComponent<RemoteValues>();
    EXPECT_EQ(RemoteValues::Instance(), replacement);
}

TEST_F(StartupTest, DontDestroyOnLoadComponentMarksItsObjectWhenStarted) {
    auto* go = GameObject::Create("keep");
    // The leading :: names the global component class and keeps it apart from names that the using
    // directive brings in.
    go->AddComponent<::DontDestroyOnLoad>();
    // The component marks its object when it starts, which takes a frame; the scene change must
    // not come before that.
    engine.Frame(0.02f);
    engine.scenes().Register("Next", [] {});
    engine.LoadSceneNow("Next");
    EXPECT_NE(GameObject::Find("keep"), nullptr);
}

TEST_F(StartupTest, LoggerLevelsAndSwitch) {
    auto* logger = GameObject::Create("Logger")->AddComponent<Logger>();
    EXPECT_TRUE(log.Contains(LogLevel::Info, "TRNW: Logger - Awake()"));
    EXPECT_EQ(Logger::Instance(), logger);
    EXPECT_TRUE(logger->gameObject().persistent());

    log.Clear();
    logger->LogMessage("Game", "hello", logType::debug);
    logger->LogMessage("Game", "careful", logType::warning);
    logger->LogMessage("Game", "broken", logType::error);
    auto lines = log.Lines();
    ASSERT_EQ(lines.size(), 2u) << "warnings are dropped";
    EXPECT_EQ(lines[0].text, "TRNW: Game - hello");
    EXPECT_EQ(lines[0].level, LogLevel::Info);
    EXPECT_EQ(lines[1].text, "TRNW: Game - broken");
    EXPECT_EQ(lines[1].level, LogLevel::Error);

    log.Clear();
    // The switch silences errors as well, not just the debug lines.
    logger->debug = false;
    for (logType t : {logType::debug, logType::warning, logType::error}) logger->LogMessage("Game", "x", t);
    EXPECT_TRUE(log.Lines().empty());
}

TEST_F(StartupTest, LoggerIsLookedUpAgainAndSilentWhenAbsent) {
    // Unlike the singleton above, a missing Logger is not created on demand: the text is dropped,
    // and the lookup below finds the component added afterwards.
    Logger::Write("Game", "nobody listens");
    EXPECT_FALSE(log.Contains("nobody listens"));
    auto* a = GameObject::Create("a")->AddComponent<Logger>();
    EXPECT_EQ(Logger::Instance(), a);
    DestroyImmediate(&a->gameObject());
    auto* b = GameObject::Create("b")->AddComponent<Logger>();
    // The tag is a field of the component, so changing it affects the lines written from then on.
    b->TAG = "ABCD";
    Logger::Write("Game", "found again");
    EXPECT_TRUE(log.Contains("ABCD: Game - found again"));
}

TEST_F(StartupTest, DebugCollectsTextOnlyWhenActive) {
    Debug::Log("before");
    EXPECT_EQ(Debug::getLog(), "");
    Debug::ActivateLog();
    Debug::Log("one");
    Debug::Log(2.5);
    // Each entry is put after a line break, so the text starts with one, and the number 2.5 is
    // turned into text.
    EXPECT_EQ(Debug::getLog(), "\none\n2.5");
    Debug::Clear();
    // Clearing does not leave the text empty but holding this one entry, without a line break in
    // front.
    EXPECT_EQ(Debug::getLog(), "Clear()");
    Debug::LogError("bad");
    EXPECT_EQ(Debug::getLog(), "Clear()") << "errors only go to the engine's error log";
    EXPECT_TRUE(log.Contains(LogLevel::Error, "bad"));
    EXPECT_TRUE(log.Contains(LogLevel::Info, "before"));
}

TEST_F(StartupTest, DebugKeepsOnlyTheNewestWholeLinesOfALongSession) {
    Debug::ActivateLog();
    // A line with a four-digit number takes 17 characters with its line break, so the loop logs
    // roughly 84,000 characters in all.
    for (int i = 0; i < 5000; ++i) Debug::Log("line number " + std::to_string(i));
    const std::string& text = Debug::getLog();
    EXPECT_LE(text.size(), Debug::kKeptChars);
    // Trimming must not throw away too much either: more than half of the limit has to remain.
    EXPECT_GT(text.size(), Debug::kKeptChars / 2);
    // The last match must end exactly where the text ends, so the newest line is complete and
    // nothing follows it.
    EXPECT_EQ(text.rfind("line number 4999"), text.size() - std::string("line number 4999").size());
    EXPECT_EQ(text.rfind("line number ", 0), 0u) << "the oldest kept line is whole";
    // The very first line must be gone, which shows that trimming really took place.
    EXPECT_EQ(text.find("line number 0\n"), std::string::npos);
}

} // namespace
