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

std::string CorruptStamp(std::time_t when) {
    std::tm local{};
    localtime_r(&when, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    return stamp;
}

TEST_F(AtomicFileTest, WriteReplacesContentsAndLeavesOnlyTheFile) {
    const fs::path file = dir / "save.json";
    const std::string big(3 * 1024 * 1024 + 17, 'x'); // bigger than one write() call may take
    const std::string binary("a\0b\xff\n\r\0", 7);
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
        std::vector<std::string> before; // listing of dir before and after
    };
    WriteBytes(dir / "plain", "keep");
    fs::create_directories(dir / "taken.json" / "inside");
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

// Disk faults at each step of a write, made by the step hook (so they happen as root too): the old
// file survives whole and nothing of the failed write is left.
TEST_F(AtomicFileTest, AWriteFailingAtAnyStepKeepsTheOldFileAndLeavesNothing) {
    using Step = AtomicFile::Step;
    const struct {
        Step step;
        int err;
        const char* said;
    } cases[] = {
        {Step::CreateTemp, EROFS, "Read-only file system"}, // a read-only folder
        {Step::CreateTemp, EACCES, "Permission denied"},
        {Step::WriteTemp, ENOSPC, "No space left on device"}, // the disk is full
        {Step::FlushTemp, EIO, "Input/output error"},
        {Step::CloseTemp, EIO, "Input/output error"},
        {Step::Rename, EACCES, "Permission denied"},
    };
    const fs::path file = dir / "save.json";
    ASSERT_TRUE(AtomicFile::Write(file, "old"));
    for (const auto& c : cases) {
        SCOPED_TRACE(AtomicFile::StepName(c.step));
        log.Clear();
        {
            StepHook hook(FailStep(c.step, c.err));
            EXPECT_FALSE(AtomicFile::Write(file, "new"));
        }
        EXPECT_TRUE(log.Contains(LogLevel::Error, file.string()));
        EXPECT_TRUE(log.Contains(LogLevel::Error, c.said));
        EXPECT_EQ(ReadBytes(file), "old");
        EXPECT_EQ(Listing(dir.path()), std::vector<std::string>{"save.json"});
    }
    // The next write goes through.
    EXPECT_TRUE(AtomicFile::Write(file, "new"));
    EXPECT_EQ(ReadBytes(file), "new");
}

// The order that makes a save durable, seen through the layer: the temporary file is flushed before
// it is renamed over the old one, and the folder is flushed after the rename. A write that skips a
// flush fails here.
TEST_F(AtomicFileTest, AWriteFlushesTheTemporaryFileBeforeTheRenameAndTheFolderAfter) {
    const fs::path file = dir / "save.json";
    StepHook hook;
    ASSERT_TRUE(AtomicFile::Write(file, "contents"));
    EXPECT_EQ(hook.Names(), "create-temp write-temp flush-temp close-temp rename flush-folder");
    auto steps = hook.Steps();
    ASSERT_EQ(steps.size(), 6u);
    for (size_t i = 0; i < 4; ++i)
        EXPECT_EQ(steps[i].file.string().rfind(file.string() + ".tmp-", 0), 0u) << steps[i].file;
    EXPECT_EQ(steps[4].file, file);
    EXPECT_EQ(steps[5].file, dir.path());
}

// A failed folder flush leaves the new contents in place but is not reported as a safe save.
TEST_F(AtomicFileTest, AFailedFolderFlushIsNotASave) {
    const fs::path file = dir / "save.json";
    StepHook hook(FailStep(AtomicFile::Step::FlushFolder, EIO));
    EXPECT_FALSE(AtomicFile::Write(file, "new"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "could not flush its folder"));
    EXPECT_EQ(ReadBytes(file), "new");
}

// The game killed at each step: the file holds the old or the new contents, never a mix, and what a
// kill leaves behind is removed at the next start.
TEST_F(AtomicFileTest, AWriteKilledAtAnyStepLeavesTheOldOrTheNewFile) {
    using Step = AtomicFile::Step;
    const fs::path file = dir / "save.json";
    for (Step at :
         {Step::CreateTemp, Step::WriteTemp, Step::FlushTemp, Step::CloseTemp, Step::Rename, Step::FlushFolder}) {
        SCOPED_TRACE(AtomicFile::StepName(at));
        fs::remove_all(dir.path());
        fs::create_directories(dir.path());
        ASSERT_TRUE(AtomicFile::Write(file, "old"));
        {
            StepHook hook(FailStep(at, AtomicFile::kKilled));
            EXPECT_FALSE(AtomicFile::Write(file, "new"));
        }
        EXPECT_EQ(ReadBytes(file), at == Step::FlushFolder ? "new" : "old");
    }
}

TEST_F(AtomicFileTest, LeftoversOfAStoppedRunAreRemovedAndOthersKept) {
    // 99999999 is above any process id Linux hands out; our own id is a write still running.
    const std::string mine = std::to_string(::getpid());
    for (const char* name : {"save.json", "save.json.tmp-99999999-0", "prefs.json.tmp-99999999-12", "notes.tmp-1x-2",
                             "save.json.tmp-", "player.tmp-99999999-3-extra"})
        WriteBytes(dir / name, "x");
    WriteBytes(dir / ("save.json.tmp-" + mine + "-4"), "x");
    fs::create_directory(dir / "folder.tmp-99999999-1");
    EXPECT_EQ(AtomicFile::RemoveLeftovers(dir.path()), 2);
    EXPECT_EQ(Listing(dir.path()),
              (std::vector<std::string>{"folder.tmp-99999999-1", "notes.tmp-1x-2", "player.tmp-99999999-3-extra",
                                        "save.json", "save.json.tmp-", "save.json.tmp-" + mine + "-4"}));
    EXPECT_TRUE(log.Contains(LogLevel::Info, "save.json.tmp-99999999-0"));
    EXPECT_EQ(AtomicFile::RemoveLeftovers(dir / "missing"), 0);
}

// Reads take regular files of a bounded size only, and never wait on what they are given.
TEST_F(AtomicFileTest, ReadRefusesWhatIsNotASmallRegularFile) {
    using Status = AtomicFile::ReadStatus;
    ASSERT_EQ(::mkfifo((dir / "pipe").c_str(), 0600), 0);
    fs::create_symlink("/dev/zero", dir / "zero.json");
    fs::create_directory(dir / "folder.json");
    WriteBytes(dir / "big.json", std::string(101, 'x'));
    WriteBytes(dir / "fits.json", std::string(100, 'x'));
    fs::create_symlink(dir / "fits.json", dir / "link.json");
    const struct {
        const char* name;
        Status status;
    } cases[] = {
        {"pipe", Status::NotAFile},     {"zero.json", Status::NotAFile}, {"folder.json", Status::NotAFile},
        {"big.json", Status::TooLarge}, {"fits.json", Status::Ok},       {"link.json", Status::Ok},
        {"none.json", Status::Missing},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        log.Clear();
        AtomicFile::ReadResult r = AtomicFile::ReadFile(dir / c.name, 100);
        EXPECT_EQ(r.status, c.status);
        EXPECT_EQ(r.ok() ? r.text.size() : 0u, c.status == Status::Ok ? 100u : 0u);
        EXPECT_EQ(log.Contains(LogLevel::Error, (dir / c.name).string()),
                  c.status != Status::Ok && c.status != Status::Missing);
        EXPECT_TRUE(fs::exists(fs::symlink_status(dir / c.name)) || c.status == Status::Missing) << "left where it is";
    }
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

// The copy's name says why it was kept; every such name, and those of earlier builds, reads as a
// copy kept aside, and nothing else does.
TEST_F(AtomicFileTest, AFileKeptAsideIsNamedForWhyAndEveryNameIsKnownAgain) {
    const fs::path file = dir / "store.sav";
    const struct {
        AtomicFile::Aside why;
        const char* named;
    } cases[] = {
        {AtomicFile::Aside::Damaged, R"(store\.sav\.corrupt-\d{8}-\d{6})"},
        {AtomicFile::Aside::OtherKey, R"(store\.sav\.other-key-\d{8}-\d{6})"},
        {AtomicFile::Aside::NoKey, R"(store\.sav\.no-key-\d{8}-\d{6})"},
        {AtomicFile::Aside::DroppedValues, R"(store\.sav\.dropped-values-\d{8}-\d{6})"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(AtomicFile::AsideWord(c.why));
        WriteBytes(file, "{}");
        const fs::path aside = AtomicFile::MoveAside(file, "test", c.why);
        EXPECT_TRUE(std::regex_match(aside.filename().string(), std::regex(c.named))) << aside;
        EXPECT_TRUE(AtomicFile::IsKeptAside(aside.filename().string()));
        EXPECT_TRUE(log.Contains(LogLevel::Warning, file.string()));
        EXPECT_TRUE(log.Contains(LogLevel::Warning, aside.string()));
    }
    for (const char* name : {"prefs.json.corrupt-20261231-235959", "store.sav.corrupt-20270101-000000-3",
                             "store.sav.other-key-20270105-101010-12"})
        EXPECT_TRUE(AtomicFile::IsKeptAside(name)) << name;
    for (const char* name : {"store.sav", "store.sav.tmp-123-4", "store.sav.corrupt-notes", ".corrupt-20270101-000000",
                             "store.sav.corrupt-2027", "store.sav.other-key-20270105x101010", "prefs.json.old"})
        EXPECT_FALSE(AtomicFile::IsKeptAside(name)) << name;
}

TEST_F(AtomicFileTest, MoveAsideNeverOverwritesAnEarlierCopy) {
    const fs::path file = dir / "prefs.json";
    // Earlier copies under every name the next few seconds could produce, up to "-2".
    std::vector<fs::path> decoys;
    const std::time_t now = std::time(nullptr);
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
    for (size_t i = 0; i < 4; ++i) EXPECT_EQ(ReadBytes(moved[i + 1]), "copy " + std::to_string(i));
}

TEST_F(AtomicFileTest, MoveAsideOfAMissingFileIsEmptyAndLogged) {
    const fs::path file = dir / "gone.json";
    EXPECT_TRUE(AtomicFile::MoveAside(file, "test").empty());
    EXPECT_TRUE(log.Contains(LogLevel::Error, file.string()));
    EXPECT_TRUE(Listing(dir.path()).empty());
}

} // namespace

// Lasting storage that copies files after they are written (a browser's) hears of every save that
// reached the disk, and of no failed or interrupted one.
TEST(AtomicFileSavedHook, HearsOfEachCompleteSaveOnly) {
    TempDir dir;
    LogCapture log;
    std::vector<fs::path> saved;
    AtomicFile::SetSavedHook([&](const fs::path& file) { saved.push_back(file); });
    const fs::path file = dir / "save.json";
    EXPECT_TRUE(AtomicFile::Write(file, "one"));
    for (AtomicFile::Step step :
         {AtomicFile::Step::WriteTemp, AtomicFile::Step::Rename, AtomicFile::Step::FlushFolder}) {
        StepHook hook(FailStep(step, EIO));
        EXPECT_FALSE(AtomicFile::Write(file, "failed"));
    }
    {
        StepHook hook(FailStep(AtomicFile::Step::Rename, AtomicFile::kKilled));
        EXPECT_FALSE(AtomicFile::Write(file, "killed"));
    }
    EXPECT_TRUE(AtomicFile::Write(file, "two"));
    AtomicFile::SetSavedHook(nullptr);
    EXPECT_TRUE(AtomicFile::Write(file, "three"));
    EXPECT_EQ(saved, (std::vector<fs::path>{file, file}));
}
