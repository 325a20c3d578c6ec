// The cache folder: where it is, and that a file of another version or a broken one reads as missing.
#include "IoTestSupport.h"

#include "engine/io/CacheFile.h"
#include "engine/io/DataPaths.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

using engine::CacheFile;
using engine::DataPaths;

namespace {

// The constructor body runs after both members are built, so env_ has saved the caller's variables
// before XDG_CACHE_HOME is pointed at the temporary folder. On the way out the override is cleared
// first, then dir_ is deleted, then env_ puts the variables back.
class CacheFileTest : public ::testing::Test {
protected:
    CacheFileTest() : env_({"XDG_CACHE_HOME", "HOME"}) {
        DataPaths::SetDataDirOverride({});
        ::setenv("XDG_CACHE_HOME", dir_.path().c_str(), 1);
    }
    ~CacheFileTest() override { DataPaths::SetDataDirOverride({}); }
    iotest::EnvGuard env_;
    iotest::TempDir dir_;
};

TEST_F(CacheFileTest, FolderFollowsDataDirThenXdgThenHome) {
    EXPECT_EQ(CacheFile::Dir(), dir_.path() / "tarnway");
    ::setenv("XDG_CACHE_HOME", "relative/ignored", 1);
    ::setenv("HOME", "/home/someone", 1);
    // A relative XDG_CACHE_HOME is passed over and HOME with .cache takes its place. Only the path
    // is compared, so that home need not exist.
    EXPECT_EQ(CacheFile::Dir(), std::filesystem::path("/home/someone/.cache/tarnway"));
    DataPaths::SetDataDirOverride(dir_.path() / "run");
    EXPECT_EQ(CacheFile::Dir(), dir_.path() / "run" / "cache");
}

TEST_F(CacheFileTest, ReadsBackWhatWasWrittenUnderTheSameVersionOnly) {
    // The explicit length keeps the bytes after the embedded null: 6 + 1 + 3 + 1 + 4 = 15. Built
    // from the literal alone, the string would end after "glyphs".
    const std::string bytes("glyphs\0and\nmore", 15);
    ASSERT_TRUE(CacheFile::Write("atlas-test", "v1", bytes));
    std::string out;
    ASSERT_TRUE(CacheFile::Read("atlas-test", "v1", out));
    EXPECT_EQ(out, bytes);
    struct Miss {
        const char* name;
        const char* version;
        std::size_t maxBytes;
    };
    // Each row spoils one thing about a request that would otherwise succeed: a newer version, a
    // mere prefix of the right one, an unknown name, a limit one below the 15 bytes stored, and a
    // name that climbs out of the folder.
    for (const Miss& m : {Miss{"atlas-test", "v2", 1000}, Miss{"atlas-test", "v", 1000}, Miss{"other", "v1", 1000},
                          Miss{"atlas-test", "v1", 14}, Miss{"../atlas-test", "v1", 1000}}) {
        out = "untouched";
        EXPECT_FALSE(CacheFile::Read(m.name, m.version, out, m.maxBytes))
            << m.name << " " << m.version << " " << m.maxBytes;
    }
    EXPECT_FALSE(CacheFile::Write("a/b", "v1", bytes));
    // A newer version replaces the file whole.
    ASSERT_TRUE(CacheFile::Write("atlas-test", "v2", "x"));
    EXPECT_FALSE(CacheFile::Read("atlas-test", "v1", out));
    ASSERT_TRUE(CacheFile::Read("atlas-test", "v2", out));
    EXPECT_EQ(out, "x");
}

TEST_F(CacheFileTest, AFileThatIsNoCacheReadsAsMissing) {
    // Nothing has been written yet, and an ofstream does not create the folders above its file.
    std::filesystem::create_directories(CacheFile::Dir());
    std::ofstream(CacheFile::Dir() / "stranger") << "something else entirely";
    std::filesystem::create_directories(CacheFile::Dir() / "folder");
    std::string out;
    EXPECT_FALSE(CacheFile::Read("stranger", "v1", out));
    EXPECT_FALSE(CacheFile::Read("folder", "v1", out));
    EXPECT_FALSE(CacheFile::Read("missing", "v1", out));
}

} // namespace
