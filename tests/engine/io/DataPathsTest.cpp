/*
 * Checks where settings, progress and the game's read-only data are found, against real folders in
 * a temporary tree. The first fixture drives the two writable folders through environment
 * variables and a process-wide override, and reads the captured log to see what was reported.
 * Asking for such a folder also creates it, so the tests look at the disk after each call and not
 * only at the returned path. The second fixture hands the search an override and an executable
 * folder directly, then checks the folder found, the places tried and the message built from them.
 */
#include "engine/io/DataPaths.h"

#include "IoTestSupport.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

using engine::DataPaths;
using engine::LogLevel;
using namespace iotest;

namespace {

// The override outlives a single test, so it is cleared both before and after each one. env is
// declared first and therefore destroyed last: the variables come back once the temporary folder
// is gone.
class DataPathsTest : public ::testing::Test {
protected:
    void SetUp() override { DataPaths::SetDataDirOverride({}); }
    void TearDown() override { DataPaths::SetDataDirOverride({}); }

    EnvGuard env{{"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME"}};
    TempDir dir;
    LogCapture log;
};

// Keeps unset (nullopt) apart from set to an empty string, since the cases below test both.
void SetOrUnset(const char* name, const std::optional<std::string>& value) {
    if (value)
        ::setenv(name, value->c_str(), 1);
    else
        ::unsetenv(name);
}

TEST_F(DataPathsTest, FollowsTheXdgVariablesAndHome) {
    struct Case {
        const char* name;
        std::optional<std::string> config, data; // relative to the case folder when they start with '+'
        fs::path settings, progress;             // relative to the case folder
    };
    const Case cases[] = {
        {"both set", "+xc", "+xd", "xc/tarnway", "xd/tarnway"},
        {"unset", std::nullopt, std::nullopt, "home/.config/tarnway", "home/.local/share/tarnway"},
        {"empty", "", "", "home/.config/tarnway", "home/.local/share/tarnway"},
        {"relative ones are ignored", "rel/config", "rel/data", "home/.config/tarnway", "home/.local/share/tarnway"},
        {"only one set", "+xc", std::nullopt, "xc/tarnway", "home/.local/share/tarnway"},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A folder per case, dir/0, dir/1 and so on, so that a folder made by an earlier case
        // cannot satisfy the is_directory checks of a later one.
        const fs::path root = dir / std::to_string(n++);
        // Turns "+xc" in the first case into the absolute dir/0/xc. Unset, empty and plain
        // relative values pass through as they are, because those are what the lookup has to cope
        // with.
        auto resolve = [&](const std::optional<std::string>& v) -> std::optional<std::string> {
            if (v && !v->empty() && (*v)[0] == '+') return (root / v->substr(1)).string();
            return v;
        };
        ::setenv("HOME", (root / "home").c_str(), 1);
        SetOrUnset("XDG_CONFIG_HOME", resolve(c.config));
        SetOrUnset("XDG_DATA_HOME", resolve(c.data));

        EXPECT_EQ(DataPaths::SettingsDir(), root / c.settings);
        EXPECT_EQ(DataPaths::ProgressDir(), root / c.progress);
        // Nothing in the test made these folders, so their presence shows that the calls above
        // did.
        EXPECT_TRUE(fs::is_directory(root / c.settings));
        EXPECT_TRUE(fs::is_directory(root / c.progress));
    }
    // Falling back to HOME is normal, even from a relative variable, and must leave the log empty.
    EXPECT_EQ(log.Lines().size(), 0u);
}

TEST_F(DataPathsTest, DataDirOverridesBothFolders) {
    ::setenv("HOME", (dir / "home").c_str(), 1);
    ::setenv("XDG_CONFIG_HOME", (dir / "xc").c_str(), 1);
    ::setenv("XDG_DATA_HOME", (dir / "xd").c_str(), 1);

    // All three variables hold usable paths here, so only precedence can make the override win.
    // Under it the folders are called config and data, with no tarnway level.
    DataPaths::SetDataDirOverride(dir / "run");
    EXPECT_EQ(DataPaths::DataDirOverride(), dir / "run");
    EXPECT_EQ(DataPaths::SettingsDir(), dir / "run" / "config");
    EXPECT_EQ(DataPaths::ProgressDir(), dir / "run" / "data");
    EXPECT_TRUE(fs::is_directory(dir / "run" / "config"));
    EXPECT_TRUE(fs::is_directory(dir / "run" / "data"));
    // The XDG folders must not appear on disk while the override is in force: only the folder in
    // use is created.
    EXPECT_FALSE(fs::exists(dir / "xc"));
    EXPECT_FALSE(fs::exists(dir / "xd"));

    // An empty path lifts the override, and the variables set above count again.
    DataPaths::SetDataDirOverride({});
    EXPECT_EQ(DataPaths::SettingsDir(), dir / "xc" / "tarnway");
    EXPECT_EQ(DataPaths::ProgressDir(), dir / "xd" / "tarnway");
}

TEST_F(DataPathsTest, ARemovedDataDirIsMadeAgainWhenSetAgain) {
    // A fresh folder of the same name (a second run in one process) must exist again for the saves.
    DataPaths::SetDataDirOverride(dir / "run");
    // This call creates the folder, so that the removal below takes away something already handed
    // out once.
    ASSERT_TRUE(fs::is_directory(DataPaths::ProgressDir()));
    fs::remove_all(dir / "run");
    // The path is the same as before, yet setting it must lead to a new check of the disk. If the
    // earlier creation still counted, the returned path would name a folder that is gone.
    DataPaths::SetDataDirOverride(dir / "run");
    EXPECT_EQ(DataPaths::ProgressDir(), dir / "run" / "data");
    EXPECT_TRUE(fs::is_directory(dir / "run" / "data"));
    EXPECT_TRUE(fs::is_directory(DataPaths::SettingsDir()));
}

TEST_F(DataPathsTest, RelativeDataDirIsFixedWhenSet) {
    fs::path expected;
    {
        CwdGuard cwd(dir.path());
        // Read back from the system after the change of folder, because the temporary path may
        // contain a symbolic link that current_path resolves.
        expected = fs::current_path() / "rel";
        DataPaths::SetDataDirOverride("rel");
    }
    // Changing folder afterwards does not move the game's files.
    EXPECT_EQ(DataPaths::SettingsDir(), expected / "config");
    // The guard has already restored the old working folder, so this also shows that the folder
    // was created under the one in force when the override was set.
    EXPECT_TRUE(fs::is_directory(expected / "config"));
}

TEST_F(DataPathsTest, WithoutHomeTheWorkingFolderIsUsedWithAWarning) {
    ::unsetenv("HOME");
    ::unsetenv("XDG_CONFIG_HOME");
    ::unsetenv("XDG_DATA_HOME");
    // The fallback creates folders in the working folder, so the test moves into the temporary one
    // first. Being local, the guard moves back out before the fixture deletes that folder.
    CwdGuard cwd(dir.path());
    const fs::path here = fs::current_path();
    EXPECT_EQ(DataPaths::SettingsDir(), here / ".config" / "tarnway");
    EXPECT_EQ(DataPaths::ProgressDir(), here / ".local" / "share" / "tarnway");
    EXPECT_TRUE(fs::is_directory(here / ".config" / "tarnway"));
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "HOME is not set"));

    // Said once per folder, not on every call.
    const int warnings = log.Count("HOME is not set");
    // Both folders were already asked for once above, so these repeats must leave the count
    // unchanged; their results do not matter.
    DataPaths::SettingsDir();
    DataPaths::ProgressDir();
    EXPECT_EQ(log.Count("HOME is not set"), warnings);
}

TEST_F(DataPathsTest, FolderThatCannotBeCreatedIsLoggedAndRetried) {
    // A plain file where a parent folder is needed makes creation fail whatever the user's rights,
    // which a read-only folder would not do for root.
    WriteBytes(dir / "blocker", "");
    ::setenv("XDG_CONFIG_HOME", (dir / "blocker").c_str(), 1);
    // The path is returned even though the folder could not be made; the failure shows only in the
    // log.
    EXPECT_EQ(DataPaths::SettingsDir(), dir / "blocker" / "tarnway");
    EXPECT_TRUE(log.Contains(LogLevel::Error, (dir / "blocker" / "tarnway").string()));

    fs::remove(dir / "blocker");
    // The override and variables are unchanged since the failure, so the folder can only appear if
    // this call tries again.
    EXPECT_EQ(DataPaths::SettingsDir(), dir / "blocker" / "tarnway");
    EXPECT_TRUE(fs::is_directory(dir / "blocker" / "tarnway"));
}

// The game's own read-only files: where the search looks, in which order, and what it says.
class GameDataSearchTest : public ::testing::Test {
protected:
    // A folder the search accepts: it holds the marker file.
    fs::path DataFolder(const fs::path& where) {
        fs::create_directories(where);
        // The marker's presence is what counts here; an empty JSON object is enough for the folder
        // to be accepted.
        WriteBytes(where / DataPaths::DataMarker, "{}");
        return where;
    }
    TempDir dir;
};

TEST_F(GameDataSearchTest, LooksNextToTheExecutableThenInTheInstallPrefix) {
    struct Case {
        const char* name;
        bool buildData, installedData;   // data/ next to bin/, share/tarnway beside bin/
        const char* found;               // relative to the case folder; "" for none
        std::vector<std::string> looked; // relative to the case folder
    };
    // The last column shows that the search stops at its first hit: with both folders present only
    // bin/data is listed, while share/tarnway is listed only after bin/data has missed.
    const Case cases[] = {
        {"build tree", true, false, "bin/data", {"bin/data"}},
        {"installed", false, true, "share/tarnway", {"bin/data", "share/tarnway"}},
        {"a build tree beats an install", true, true, "bin/data", {"bin/data"}},
        {"neither", false, false, "", {"bin/data", "share/tarnway"}},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path root = dir / std::to_string(n++);
        fs::create_directories(root / "bin");
        if (c.buildData) DataFolder(root / "bin" / "data");
        if (c.installedData) DataFolder(root / "share" / "tarnway");
        // A trailing slash, as SDL gives the executable's folder.
        const auto search = DataPaths::FindGameData(nullptr, (root / "bin").string() + "/");
        // An empty name must be compared with an empty path, since root / "" would still name the
        // case folder.
        EXPECT_EQ(search.found, *c.found ? root / c.found : fs::path());
        std::vector<fs::path> looked;
        for (const auto& l : c.looked) looked.push_back(root / l);
        // Compared as a whole list, so an extra place or a changed order fails too.
        EXPECT_EQ(search.looked, looked);
        EXPECT_FALSE(search.fromOverride);
    }
}

TEST_F(GameDataSearchTest, TheVariableIsTheOnlyPlaceLookedWhenSet) {
    fs::create_directories(dir / "bin");
    // Valid data beside the executable is the bait: a search that went on past the override would
    // find it.
    DataFolder(dir / "bin" / "data");
    DataFolder(dir / "elsewhere");
    fs::create_directories(dir / "empty");

    auto search = DataPaths::FindGameData((dir / "elsewhere").c_str(), dir / "bin");
    EXPECT_EQ(search.found, dir / "elsewhere");
    EXPECT_TRUE(search.fromOverride);

    // A wrong override is reported, not quietly replaced by the build tree's data.
    search = DataPaths::FindGameData((dir / "empty").c_str(), dir / "bin");
    EXPECT_TRUE(search.found.empty());
    // Only the override's own folder is listed, which shows that bin/data was not even tried.
    EXPECT_EQ(search.looked, std::vector<fs::path>{dir / "empty"});
    EXPECT_EQ(DataPaths::DescribeMissingGameData(search),
              "no data folder found (TARNWAY_DATA_DIR is " + (dir / "empty").string() + ": none holds race.json)");

    // Set but empty counts as unset.
    search = DataPaths::FindGameData("", dir / "bin");
    EXPECT_EQ(search.found, dir / "bin" / "data");

    // A relative one is taken from the working folder.
    CwdGuard cwd(dir.path());
    // With no executable folder given, the working folder is the only thing this name can be
    // resolved against, and the result is expected to be absolute.
    search = DataPaths::FindGameData("elsewhere", {});
    EXPECT_EQ(search.found, fs::current_path() / "elsewhere");
}

TEST_F(GameDataSearchTest, AFolderWithoutTheMarkerOrAnUnknownExecutableFindsNothing) {
    fs::create_directories(dir / "bin" / "data"); // an unrelated data/ folder
    fs::create_directories(dir / "share");
    // A plain file stands where the installed folder would be, so looking for the marker beneath
    // it must count as a miss.
    WriteBytes(dir / "share" / "tarnway", "not a folder");
    auto search = DataPaths::FindGameData(nullptr, dir / "bin");
    EXPECT_TRUE(search.found.empty());
    // Both places appear in the message in the order they were tried, joined by a comma.
    EXPECT_EQ(DataPaths::DescribeMissingGameData(search),
              "no data folder found (looked in " + (dir / "bin" / "data").string() + ", " +
                  (dir / "share" / "tarnway").string() + ": none holds race.json)");

    // With neither an override nor an executable folder there is nowhere to look, so the list
    // stays empty and the message gives the remedy instead of places.
    search = DataPaths::FindGameData(nullptr, {});
    EXPECT_TRUE(search.looked.empty());
    EXPECT_EQ(DataPaths::DescribeMissingGameData(search),
              "no data folder found (the game's own folder is unknown; set TARNWAY_DATA_DIR)");
}

// Uses no fixture: this one depends on the real location of the running test program, not on a
// temporary tree.
TEST(GameData, ThisTestProgramFindsTheSourcesDataNextToIt) {
    // The build links data/ next to each program; GameFile names files in it.
    ASSERT_FALSE(DataPaths::GameDataDir().empty()) << DataPaths::DescribeMissingGameData(DataPaths::GameData());
    EXPECT_TRUE(fs::is_regular_file(DataPaths::GameFile("store.json")));
    // GameFile must agree with GameDataDir, so that both refer to the one folder the search
    // settled on.
    EXPECT_EQ(DataPaths::GameFile("store.json"), DataPaths::GameDataDir() / "store.json");
}

} // namespace
