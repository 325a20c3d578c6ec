/*
 * Checks a store of ints and texts that is opened through PreferenceManager, changed through an
 * editor and written to a JSON file by apply(). Handles opened on the same file share their values
 * in memory, so a plain second Open() proves nothing about the disk. Tests that mean the disk call
 * ForgetLoaded() first, which makes the next Open() read the file as a new run would. The fixture
 * points the data folder at a temporary one and puts the former setting back at the end.
 */
#include "platform/SharedPreferences.h"

#include "engine/app/Application.h"
#include "engine/io/AtomicFile.h"
#include "engine/io/DataPaths.h"
#include "engine/io/IoTestSupport.h"
#include "platform/JavaActivity.h"
#include "platform/PreferenceManager.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <climits>
#include <thread>

using platform::PreferenceManager;
using platform::SharedPreferences;

namespace {

class SharedPreferencesTest : public ::testing::Test {
protected:
    SharedPreferencesTest() : saved_(engine::DataPaths::DataDirOverride()) {
        engine::DataPaths::SetDataDirOverride(dir_.path());
        // Loaded preferences outlive a test, so they are dropped once the folder has changed;
        // otherwise values from an earlier test could be answered here.
        SharedPreferences::ForgetLoaded();
    }
    ~SharedPreferencesTest() override {
        SharedPreferences::ForgetLoaded();
        // One test switches the bridge off. Switching it on here and not in that test also covers
        // a test that ends early on a failed ASSERT.
        platform::JavaActivity::SetBridgeAvailable(true);
        engine::DataPaths::SetDataDirOverride(saved_);
    }
    static std::shared_ptr<SharedPreferences> Open() {
        return PreferenceManager::getDefaultSharedPreferences(platform::JavaActivity::currentActivity());
    }

    iotest::TempDir dir_;
    std::filesystem::path saved_;
    LogCapture log;
};

TEST_F(SharedPreferencesTest, TheDefaultPreferencesLiveInAFileOfTheirOwnInTheSettingsFolder) {
    const auto file = PreferenceManager::DefaultFile();
    EXPECT_EQ(file.parent_path(), engine::DataPaths::SettingsDir());
    EXPECT_EQ(file.filename(), engine::Application::identifier() + "_preferences.json");
    EXPECT_NE(file.filename(), "prefs.json") << "apart from the engine's preference store";
    auto prefs = Open();
    ASSERT_NE(prefs, nullptr);
    EXPECT_EQ(prefs->file(), file);

    // Without the bridge the manager answers null and gives the reason in the error text, so
    // callers have to check the pointer.
    platform::JavaActivity::SetBridgeAvailable(false);
    std::string error;
    EXPECT_EQ(PreferenceManager::getDefaultSharedPreferences(platform::JavaActivity::currentActivity(), &error),
              nullptr);
    EXPECT_FALSE(error.empty());
}

TEST_F(SharedPreferencesTest, IntsAndTextsSurviveARestartWithTheirKind) {
    // The variant remembers which kind each entry was written as, and the same kind is asked for
    // after the reload. "number_text" is the telling case: "42" must come back as a text and not
    // turn into an int on its way through JSON.
    const struct {
        const char* key;
        std::variant<int, std::string> value;
    } entries[] = {{"launch_count", 3},      {"negative", -1},       {"max", INT_MAX},
                   {"min", INT_MIN},         {"country_code", "US"}, {"empty", std::string()},
                   {"number_text", "42"},    {"list", "a#b#c#"},     {"unicode", "caf\xc3\xa9 \xe2\x9c\x93"},
                   {"quote", "say \"hi\"\n"}};
    {
        auto e = Open()->edit();
        for (const auto& entry : entries) {
            if (const int* i = std::get_if<int>(&entry.value))
                e.putInt(entry.key, *i);
            else
                e.putString(entry.key, std::get<std::string>(entry.value));
        }
        ASSERT_TRUE(e.apply());
    }
    SharedPreferences::ForgetLoaded();
    auto prefs = Open();
    for (const auto& entry : entries) {
        SCOPED_TRACE(entry.key);
        EXPECT_TRUE(prefs->contains(entry.key));
        // The defaults 7 and "d" are not among the stored values, so a lost entry cannot pass as a
        // good read.
        if (const int* i = std::get_if<int>(&entry.value))
            EXPECT_EQ(prefs->getInt(entry.key, 7), *i);
        else
            EXPECT_EQ(prefs->getString(entry.key, "d"), std::get<std::string>(entry.value));
    }
    EXPECT_EQ(prefs->getInt("absent", 5), 5);
    EXPECT_EQ(prefs->getString("absent", "x"), "x");
    EXPECT_FALSE(prefs->contains("absent"));
}

TEST_F(SharedPreferencesTest, AKeyReadAsTheOtherKindAnswersTheDefaultWithALine) {
    Open()->edit().putString("mixed", "text").putInt("count", 4).apply();
    auto prefs = Open();
    // A read of the wrong kind converts nothing: it gives the caller's default and logs a warning,
    // and the stored value stays.
    EXPECT_EQ(prefs->getInt("mixed", 9), 9);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "\"mixed\" holds a text, not an int; read as 9"));
    EXPECT_EQ(prefs->getString("count", "dflt"), "dflt");
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "\"count\" holds an int, not a text"));
    // Writing the other kind replaces the value.
    prefs->edit().putInt("mixed", 1).apply();
    EXPECT_EQ(prefs->getInt("mixed", 9), 1);
}

TEST_F(SharedPreferencesTest, ChangesAreSeenByEveryReaderOnlyOnceApplied) {
    auto a = Open();
    auto b = Open();
    // The editor gathers its changes apart from the shared values; neither the other handle nor
    // the disk sees them until apply().
    auto e = a->edit();
    e.putInt("k", 1).putString("t", "x");
    EXPECT_FALSE(b->contains("k"));
    EXPECT_FALSE(std::filesystem::exists(a->file())) << "nothing written before apply";
    ASSERT_TRUE(e.apply());
    EXPECT_EQ(b->getInt("k", 0), 1);
    EXPECT_EQ(b->getString("t", ""), "x");
    b->edit().remove("k").apply();
    EXPECT_FALSE(a->contains("k"));

    SharedPreferences::ForgetLoaded();
    EXPECT_FALSE(Open()->contains("k"));
    EXPECT_EQ(Open()->getString("t", ""), "x");
}

TEST_F(SharedPreferencesTest, AWriteCutShortLeavesThePreviousFile) {
    Open()->edit().putInt("k", 1).apply();
    {
        // While this object lives, a write stops before the new file takes the old one's place.
        // apply() then returns false, but the values in memory have already changed, so memory
        // says 2 and the file still says 1 until a later write succeeds.
        iotest::CrashBeforeRename crash;
        EXPECT_FALSE(Open()->edit().putInt("k", 2).apply());
    }
    EXPECT_EQ(Open()->getInt("k", 0), 2) << "the run goes on with the new value";
    SharedPreferences::ForgetLoaded();
    EXPECT_EQ(Open()->getInt("k", 0), 1) << "the disk still holds the last complete write";
}

TEST_F(SharedPreferencesTest, ADamagedFileIsMovedAsideAndThePreferencesStartEmpty) {
    const auto file = PreferenceManager::DefaultFile();
    // The temporary data folder starts out empty, so the settings folder has to be made before a
    // damaged file can be planted in it.
    std::filesystem::create_directories(file.parent_path());
    ASSERT_TRUE(engine::AtomicFile::Write(file, "{ not json"));
    auto prefs = Open();
    EXPECT_FALSE(prefs->contains("k"));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "is not valid JSON"));
    int aside = 0;
    for (const auto& f : std::filesystem::directory_iterator(file.parent_path()))
        if (f.path().filename().string().find(".corrupt-") != std::string::npos) ++aside;
    EXPECT_EQ(aside, 1);
    EXPECT_TRUE(prefs->edit().putInt("k", 1).apply());
    SharedPreferences::ForgetLoaded();
    EXPECT_EQ(Open()->getInt("k", 0), 1);

    // Entries of another kind are left out, the rest is read.
    ASSERT_TRUE(
        engine::AtomicFile::Write(file, R"({"ok": 3, "float": 1.5, "big": 99999999999, "list": [1], "t": "x"})"));
    // The store in memory still holds the values from before, so it must be forgotten for the file
    // just written to be read.
    SharedPreferences::ForgetLoaded();
    prefs = Open();
    EXPECT_EQ(prefs->getInt("ok", 0), 3);
    EXPECT_EQ(prefs->getString("t", ""), "x");
    EXPECT_FALSE(prefs->contains("float"));
    // 99999999999 is above INT_MAX (2147483647); such a number is dropped and not cut down to fit
    // an int.
    EXPECT_FALSE(prefs->contains("big"));
    EXPECT_FALSE(prefs->contains("list"));
}

TEST_F(SharedPreferencesTest, TextsThatAreNotUtf8AreStillWritten) {
    auto prefs = Open();
    // The literal is split after \xff because a hex escape takes every hex digit that follows, and
    // "b" is one. Joined together it would be read as \xffb.
    EXPECT_TRUE(prefs->edit()
                    .putString("raw", "a\xff"
                                      "b")
                    .putString("k\xfe", "v")
                    .apply());
    EXPECT_EQ(prefs->getString("raw", ""), "a\xff"
                                           "b")
        << "unchanged for this run";
    SharedPreferences::ForgetLoaded();
    // EF BF BD is the UTF-8 form of U+FFFD. The replacement happens only on the way to the disk,
    // so the value differs between this run and the next.
    EXPECT_EQ(Open()->getString("raw", ""), "a\xef\xbf\xbd"
                                            "b")
        << "the bad byte became U+FFFD on disk";
}

// Four threads write ten keys each, 40 in all with no name used twice. Every apply() has to merge
// into the shared values; one that wrote back a copy taken earlier would drop another thread's
// keys.
TEST_F(SharedPreferencesTest, WritersOnSeveralThreadsLoseNothing) {
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([t] {
            for (int i = 0; i < 10; ++i)
                Open()->edit().putInt("t" + std::to_string(t) + "_" + std::to_string(i), i).apply();
        });
    // All writers must have finished before the loaded store is forgotten and the file is read.
    for (auto& th : threads) th.join();
    SharedPreferences::ForgetLoaded();
    auto prefs = Open();
    // Written values run from 0 to 9, so the default -1 can only mean a missing key.
    for (int t = 0; t < 4; ++t)
        for (int i = 0; i < 10; ++i) EXPECT_EQ(prefs->getInt("t" + std::to_string(t) + "_" + std::to_string(i), -1), i);
}

} // namespace
