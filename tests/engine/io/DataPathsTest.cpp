/*
 * Checks which folders settings and progress go to, and that asking for a folder also creates it.
 * The answer depends on state shared by the whole process: the override, three environment
 * variables and, without HOME, the working folder. An override wins over the environment; after
 * that come absolute XDG paths, then the defaults under HOME. The fixture and the guards put all
 * of this back, so a test does not affect the next one.
 */
#include "engine/io/DataPaths.h"

#include "IoTestSupport.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

using engine::DataPaths;
using engine::LogLevel;
using namespace iotest;

namespace {

class DataPathsTest : public ::testing::Test {
protected:
    // The override is static and outlives a test, so it is cleared on both sides. The members
    // exist before SetUp and go after TearDown, so the environment is restored last.
    void SetUp() override { DataPaths::SetDataDirOverride({}); }
    void TearDown() override { DataPaths::SetDataDirOverride({}); }

    EnvGuard env{{"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME"}};
    TempDir dir;
    LogCapture log;
};

// Unset and empty are different states for getenv, and the cases below need both.
void SetOrUnset(const char* name, const std::optional<std::string>& value) {
    if (value) ::setenv(name, value->c_str(), 1);
    else ::unsetenv(name);
}

TEST_F(DataPathsTest, FollowsTheXdgVariablesAndHome) {
    struct Case {
        const char* name;
        std::optional<std::string> config, data;  // relative to the case folder when they start with '+'
        fs::path settings, progress;                // relative to the case folder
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
        // Each case has its own root, "0" to "4", so a folder made by an earlier case cannot
        // satisfy the is_directory checks.
        const fs::path root = dir / std::to_string(n++);
        // For case 0, "+xc" becomes <dir>/0/xc, and the expected settings folder is
        // <dir>/0/xc/tarnway. Values without '+' pass through unchanged, which keeps "rel/config"
        // relative, and nullopt stays "unset".
        auto resolve = [&](const std::optional<std::string>& v) -> std::optional<std::string> {
            if (v && !v->empty() && (*v)[0] == '+') return (root / v->substr(1)).string();
            return v;
        };
        ::setenv("HOME", (root / "home").c_str(), 1);
        SetOrUnset("XDG_CONFIG_HOME", resolve(c.config));
        SetOrUnset("XDG_DATA_HOME", resolve(c.data));

        EXPECT_EQ(DataPaths::SettingsDir(), root / c.settings);
        EXPECT_EQ(DataPaths::ProgressDir(), root / c.progress);
        EXPECT_TRUE(fs::is_directory(root / c.settings));
        EXPECT_TRUE(fs::is_directory(root / c.progress));
    }
    EXPECT_EQ(log.Lines().size(), 0u);
}

TEST_F(DataPathsTest, DataDirOverridesBothFolders) {
    ::setenv("HOME", (dir / "home").c_str(), 1);
    ::setenv("XDG_CONFIG_HOME", (dir / "xc").c_str(), 1);
    ::setenv("XDG_DATA_HOME", (dir / "xd").c_str(), 1);

    DataPaths::SetDataDirOverride(dir / "run");
    EXPECT_EQ(DataPaths::DataDirOverride(), dir / "run");
    EXPECT_EQ(DataPaths::SettingsDir(), dir / "run" / "config");
    EXPECT_EQ(DataPaths::ProgressDir(), dir / "run" / "data");
    EXPECT_TRUE(fs::is_directory(dir / "run" / "config"));
    EXPECT_TRUE(fs::is_directory(dir / "run" / "data"));
    // The environment's folders must not even be created while the override is in force.
    EXPECT_FALSE(fs::exists(dir / "xc"));
    EXPECT_FALSE(fs::exists(dir / "xd"));

    DataPaths::SetDataDirOverride({});
    EXPECT_EQ(DataPaths::SettingsDir(), dir / "xc" / "tarnway");
    EXPECT_EQ(DataPaths::ProgressDir(), dir / "xd" / "tarnway");
}

TEST_F(DataPathsTest, ARemovedDataDirIsMadeAgainWhenSetAgain) {
    // A fresh folder of the same name (a second run in one process) must exist again for the saves.
    DataPaths::SetDataDirOverride(dir / "run");
    ASSERT_TRUE(fs::is_directory(DataPaths::ProgressDir()));
    // The folder goes away after DataPaths has already created it once, so setting the same path
    // again must not rely on that earlier creation.
    fs::remove_all(dir / "run");
    DataPaths::SetDataDirOverride(dir / "run");
    EXPECT_EQ(DataPaths::ProgressDir(), dir / "run" / "data");
    EXPECT_TRUE(fs::is_directory(dir / "run" / "data"));
    EXPECT_TRUE(fs::is_directory(DataPaths::SettingsDir()));
}

TEST_F(DataPathsTest, RelativeDataDirIsFixedWhenSet) {
    fs::path expected;
    {
        CwdGuard cwd(dir.path());
        // Asking the system for the path gives the same spelling DataPaths will see, even when the
        // temp folder is reached through a symbolic link.
        expected = fs::current_path() / "rel";
        DataPaths::SetDataDirOverride("rel");
    }
    // Changing folder afterwards does not move the game's files.
    EXPECT_EQ(DataPaths::SettingsDir(), expected / "config");
    EXPECT_TRUE(fs::is_directory(expected / "config"));
}

TEST_F(DataPathsTest, WithoutHomeTheWorkingFolderIsUsedWithAWarning) {
    ::unsetenv("HOME");
    ::unsetenv("XDG_CONFIG_HOME");
    ::unsetenv("XDG_DATA_HOME");
    // A local guard is destroyed before the fixture's members, so the process has left the folder
    // by the time TempDir deletes it.
    CwdGuard cwd(dir.path());
    const fs::path here = fs::current_path();
    EXPECT_EQ(DataPaths::SettingsDir(), here / ".config" / "tarnway");
    EXPECT_EQ(DataPaths::ProgressDir(), here / ".local" / "share" / "tarnway");
    EXPECT_TRUE(fs::is_directory(here / ".config" / "tarnway"));
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "HOME is not set"));

    // Said once per folder, not on every call.
    const int warnings = log.Count("HOME is not set");
    DataPaths::SettingsDir();
    DataPaths::ProgressDir();
    // Compared with the earlier count and not with a fixed number, because settings and progress
    // may each have warned once.
    EXPECT_EQ(log.Count("HOME is not set"), warnings);
}

TEST_F(DataPathsTest, FolderThatCannotBeCreatedIsLoggedAndRetried) {
    WriteBytes(dir / "blocker", "");
    ::setenv("XDG_CONFIG_HOME", (dir / "blocker").c_str(), 1);
    EXPECT_EQ(DataPaths::SettingsDir(), dir / "blocker" / "tarnway");
    EXPECT_TRUE(log.Contains(LogLevel::Error, (dir / "blocker" / "tarnway").string()));

    // With the obstacle gone, the same call must try again: the first failure may not be
    // remembered as "already handled".
    fs::remove(dir / "blocker");
    EXPECT_EQ(DataPaths::SettingsDir(), dir / "blocker" / "tarnway");
    EXPECT_TRUE(fs::is_directory(dir / "blocker" / "tarnway"));
}

} // namespace
