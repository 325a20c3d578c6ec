/*
 * Checks saving, reading, folder creation and moving aside against real files, by comparing bytes,
 * directory listings and log lines. After a save the file must hold either the complete new
 * contents or the complete old ones, and the listing shows whether a temporary file stayed behind.
 * Failures come from real obstacles, such as a plain file where a folder is needed, or from the
 * hook that CrashBeforeRename sets. Each test has its own folder and log, so the tests can run in
 * any order.
 */
#include "engine/io/AtomicFile.h"

#include "IoTestSupport.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <ctime>
#include <regex>
#include <sys/stat.h>

using engine::AtomicFile;
using engine::LogLevel;
using namespace iotest;

namespace {

class AtomicFileTest : public ::testing::Test {
protected:
    TempDir dir;
    LogCapture log;
};

// Builds the time part of a moved-aside name in local time: 09:07:02 on 5 March 2024 gives
// "20240305-090702". It has to agree with the clock and format MoveAside uses, or the decoys made
// from it would not stand in its way.
std::string CorruptStamp(std::time_t when) {
    std::tm local {};
    localtime_r(&when, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    return stamp;
}

TEST_F(AtomicFileTest, WriteReplacesContentsAndLeavesOnlyTheFile) {
    const fs::path file = dir / "save.json";
    const std::string big(3 * 1024 * 1024 + 17, 'x');  // bigger than one write() call may take
    // The length is passed because the text holds zero bytes; without it the string would end
    // after "a".
    const std::string binary("a\0b\xff\n\r\0", 7);
    // The order matters: the empty string replaces a non-empty file, and "last" replaces 3145745
    // bytes with 4, so any old bytes left at the end would show.
    for (const std::string& contents : {std::string("first"), std::string(), binary, big, std::string("last")}) {
        SCOPED_TRACE(contents.size());
        ASSERT_TRUE(AtomicFile::Write(file, contents));
        auto back = AtomicFile::Read(file);
        ASSERT_TRUE(back.has_value());
        EXPECT_TRUE(*back == contents);
        EXPECT_EQ(Listing(dir.path()), std::vector<std::string>{"save.json"});
    }
    EXPECT_EQ(log.Lines().size(), 0u);
}

TEST_F(AtomicFileTest, WriteKeepsThePermissionsOfTheReplacedFile) {
    const fs::path file = dir / "private.json";
    ASSERT_TRUE(AtomicFile::Write(file, "one"));
    // Owner-only access is narrower than what a new file usually gets, so a replacement that did
    // not take over the old mode would show up below.
    fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write);
    ASSERT_TRUE(AtomicFile::Write(file, "two"));
    EXPECT_EQ(fs::status(file).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write);
}

TEST_F(AtomicFileTest, ReadOfAMissingFileIsEmptyAndSilent) {
    EXPECT_FALSE(AtomicFile::Read(dir / "nothing.json").has_value());
    EXPECT_EQ(log.Lines().size(), 0u);
}

TEST_F(AtomicFileTest, ReadOfSomethingUnreadableIsEmptyAndLogged) {
    const fs::path folder = dir / "folder.json";
    fs::create_directory(folder);
    WriteBytes(dir / "plain", "x");
    // The second path runs through a plain file, so the lookup fails with "not a directory" and
    // not with "no such file". Unlike a missing file, that has to be logged.
    for (const fs::path& path : {folder, dir / "plain" / "child.json"}) {
        SCOPED_TRACE(path);
        log.Clear();
        EXPECT_FALSE(AtomicFile::Read(path).has_value());
        EXPECT_TRUE(log.Contains(LogLevel::Error, path.string()));
    }
}

// Each case sets up a folder where the save cannot succeed; the old state must survive and
// no temporary file may be left over.
TEST_F(AtomicFileTest, FailedWriteIsLoggedAndLeavesNoTemporaryFile) {
    struct Case {
        const char* name;
        fs::path target;
        std::vector<std::string> before;  // listing of dir before and after
    };
    WriteBytes(dir / "plain", "keep");
    fs::create_directories(dir / "taken.json" / "inside");
    // Listing looks only at direct entries, so the three cases share one expected result. The
    // first case also shows that Write does not create a missing parent folder, since "missing" is
    // not in the list.
    const Case cases[] = {
        {"folder missing", dir / "missing" / "save.json", {"plain", "taken.json"}},
        {"folder is a file", dir / "plain" / "save.json", {"plain", "taken.json"}},
        {"a non-empty folder has the name", dir / "taken.json", {"plain", "taken.json"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        log.Clear();
        EXPECT_FALSE(AtomicFile::Write(c.target, "new"));
        EXPECT_TRUE(log.Contains(LogLevel::Error, c.target.string()));
        EXPECT_EQ(Listing(dir.path()), c.before);
        EXPECT_EQ(ReadBytes(dir / "plain"), "keep");
        EXPECT_TRUE(fs::is_directory(dir / "taken.json" / "inside"));
    }
}

TEST_F(AtomicFileTest, WriteIntoAReadOnlyFolderFailsAndKeepsTheOldFile) {
    if (RunningAsRoot()) GTEST_SKIP() << "root writes into read-only folders";
    const fs::path file = dir / "save.json";
    ASSERT_TRUE(AtomicFile::Write(file, "old"));
    fs::permissions(dir.path(), fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                    fs::perm_options::remove);
    EXPECT_FALSE(AtomicFile::Write(file, "new"));
    // Write permission comes back at once because teardown needs it: TempDir opens up the entries
    // inside the folder, not the folder itself. The check above is an EXPECT, so this line runs
    // even when it fails.
    fs::permissions(dir.path(), fs::perms::owner_write, fs::perm_options::add);
    EXPECT_TRUE(log.Contains(LogLevel::Error, file.string()));
    EXPECT_EQ(ReadBytes(file), "old");
    EXPECT_EQ(Listing(dir.path()), std::vector<std::string>{"save.json"});
}

TEST_F(AtomicFileTest, CrashBeforeRenameLeavesThePreviousFileWhole) {
    const fs::path file = dir / "save.json";
    ASSERT_TRUE(AtomicFile::Write(file, "old contents"));
    {
        CrashBeforeRename crash;
        EXPECT_FALSE(AtomicFile::Write(file, "new contents"));
    }
    EXPECT_EQ(AtomicFile::Read(file).value_or(""), "old contents");

    // What a crash leaves: the finished temporary file beside the untouched original.
    auto names = Listing(dir.path());
    // names[1] is read below, so any other count has to stop the test. The listing is sorted, and
    // "save.json" comes before a longer name that starts with it.
    ASSERT_EQ(names.size(), 2u);
    EXPECT_EQ(names[0], "save.json");
    EXPECT_EQ(names[1].rfind("save.json.tmp-", 0), 0u) << names[1];
    EXPECT_EQ(ReadBytes(dir / names[1]), "new contents");

    // The next save goes through as usual.
    ASSERT_TRUE(AtomicFile::Write(file, "newer contents"));
    EXPECT_EQ(AtomicFile::Read(file).value_or(""), "newer contents");
}

TEST_F(AtomicFileTest, EnsureDirCreatesNestedFoldersAndReportsWhatItCannot) {
    const fs::path nested = dir / "a" / "b" / "c";
    EXPECT_TRUE(AtomicFile::EnsureDir(nested));
    EXPECT_TRUE(fs::is_directory(nested));
    EXPECT_TRUE(AtomicFile::EnsureDir(nested));
    EXPECT_EQ(log.Lines().size(), 0u);

    WriteBytes(dir / "plain", "x");
    for (const fs::path& bad : {dir / "plain", dir / "plain" / "sub", fs::path()}) {
        SCOPED_TRACE(bad);
        log.Clear();
        EXPECT_FALSE(AtomicFile::EnsureDir(bad));
        EXPECT_EQ(log.Errors(), 1);
        EXPECT_TRUE(log.Contains(LogLevel::Error, bad.string()));
    }
    EXPECT_EQ(ReadBytes(dir / "plain"), "x");
}

TEST_F(AtomicFileTest, MoveAsideKeepsTheBytesUnderATimestampedName) {
    const fs::path file = dir / "prefs.json";
    // The first byte is zero, so without the length of 10 this would be an empty string.
    const std::string bytes("\x00\xff{garbage", 10);
    WriteBytes(file, bytes);
    const fs::path aside = AtomicFile::MoveAside(file, "not valid JSON");
    ASSERT_FALSE(aside.empty());
    EXPECT_EQ(aside.parent_path(), dir.path());
    EXPECT_TRUE(std::regex_match(aside.filename().string(), std::regex(R"(prefs\.json\.corrupt-\d{8}-\d{6})")))
        << aside;
    EXPECT_FALSE(fs::exists(file));
    EXPECT_EQ(ReadBytes(aside), bytes);
    auto lines = log.Lines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].level, LogLevel::Warning);
    EXPECT_NE(lines[0].text.find(file.string()), std::string::npos);
    EXPECT_NE(lines[0].text.find(aside.string()), std::string::npos);
    EXPECT_NE(lines[0].text.find("not valid JSON"), std::string::npos);
}

TEST_F(AtomicFileTest, MoveAsideNeverOverwritesAnEarlierCopy) {
    const fs::path file = dir / "prefs.json";
    // Earlier copies under every name the next few seconds could produce, up to "-2".
    std::vector<fs::path> decoys;
    const std::time_t now = std::time(nullptr);
    // Five seconds times three suffixes gives 15 decoys. While MoveAside runs inside that window,
    // the plain name, "-1" and "-2" are taken for its second, so the next free name ends in "-3".
    for (std::time_t t = now; t < now + 5; ++t) {
        for (const char* suffix : {"", "-1", "-2"}) {
            fs::path decoy = dir / ("prefs.json.corrupt-" + CorruptStamp(t) + suffix);
            WriteBytes(decoy, "earlier " + decoy.filename().string());
            decoys.push_back(decoy);
        }
    }
    WriteBytes(file, "latest");
    const fs::path aside = AtomicFile::MoveAside(file, "test");
    ASSERT_FALSE(aside.empty());
    EXPECT_EQ(aside.filename().string().substr(aside.filename().string().size() - 2), "-3") << aside;
    EXPECT_EQ(ReadBytes(aside), "latest");
    for (const fs::path& decoy : decoys) EXPECT_EQ(ReadBytes(decoy), "earlier " + decoy.filename().string());

    // Copies made in quick succession all survive, each under its own name.
    std::vector<fs::path> moved{aside};
    for (int i = 0; i < 4; ++i) {
        WriteBytes(file, "copy " + std::to_string(i));
        moved.push_back(AtomicFile::MoveAside(file, "test"));
        ASSERT_FALSE(moved.back().empty());
    }
    for (size_t i = 0; i < moved.size(); ++i)
        for (size_t j = i + 1; j < moved.size(); ++j) EXPECT_NE(moved[i], moved[j]);
    // moved[0] is the "latest" copy from above, so "copy 0" sits at index 1 and "copy 3" at index
    // 4.
    for (int i = 0; i < 4; ++i) EXPECT_EQ(ReadBytes(moved[i + 1]), "copy " + std::to_string(i));
}

TEST_F(AtomicFileTest, MoveAsideOfAMissingFileIsEmptyAndLogged) {
    const fs::path file = dir / "gone.json";
    EXPECT_TRUE(AtomicFile::MoveAside(file, "test").empty());
    EXPECT_TRUE(log.Contains(LogLevel::Error, file.string()));
    EXPECT_TRUE(Listing(dir.path()).empty());
}

} // namespace
