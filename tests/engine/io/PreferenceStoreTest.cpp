/*
 * Exercises a typed key/value store of ints, floats and strings that is kept in a JSON file. The
 * usual path is to set values, call Save, then build a second store on the same path, whose
 * constructor does the loading, so the assertions see what reached the disk. The fixture gives a
 * test its own folder and a log capture, which lets quiet cases be told from reported ones.
 * Damaged files, blocked paths and failed saves get their own tests: there the old bytes must
 * survive and the values in memory must stay ready for another Save.
 */
#include "engine/io/PreferenceStore.h"

#include "IoTestSupport.h"
#include "engine/io/AtomicFile.h"
#include "engine/io/DataPaths.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <optional>
#include <nlohmann/json.hpp>

#include <bit>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>

using engine::LogLevel;
using engine::PreferenceStore;
using namespace iotest;

namespace {

// Members are built in declaration order, so dir has to stay above file, which is derived from it.
class PreferenceStoreTest : public ::testing::Test {
protected:
    TempDir dir;
    fs::path file = dir / "prefs.json";
    LogCapture log;
};

// Compares floats by representation, because == calls 0 and -0 equal and NaN unequal to itself.
// With Bits, 0.f is 0x00000000 and -0.f is 0x80000000, so a lost sign shows.
uint32_t Bits(float f) { return std::bit_cast<uint32_t>(f); }

// Files in `folder` whose name starts with "prefs.json.corrupt-".
std::vector<fs::path> CorruptCopies(const fs::path& folder) {
    std::vector<fs::path> found;
    // rfind with start position 0 can match only at the beginning, which makes it a prefix test.
    // Directory order is unspecified, so callers should rely on the number of copies, not on their
    // order.
    for (auto& entry : fs::directory_iterator(folder))
        if (entry.path().filename().string().rfind("prefs.json.corrupt-", 0) == 0) found.push_back(entry.path());
    return found;
}

TEST_F(PreferenceStoreTest, EveryTypeSurvivesAReopen) {
    const std::pair<std::string, int> ints[] = {{"zero", 0},      {"one", 1},       {"minus", -1},
                                                {"max", INT_MAX}, {"min", INT_MIN}, {"coins", 123456789}};
    // Values that text output easily spoils: the sign of -0, fractions with no exact binary form,
    // the smallest denormal, and infinities, for which JSON has no number. 16777215 is 2^24 - 1
    // and fills all 24 significand bits.
    const std::pair<std::string, float> floats[] = {
        {"f.zero", 0.f},        {"f.negzero", -0.f},     {"f.tenth", 0.1f},
        {"f.third", 1.f / 3.f}, {"f.min", FLT_MIN},      {"f.denorm", std::numeric_limits<float>::denorm_min()},
        {"f.max", FLT_MAX},     {"f.lowest", -FLT_MAX},  {"f.volume", 0.7f},
        {"f.inf", INFINITY},    {"f.neginf", -INFINITY}, {"f.big", 16777215.f}};
    // The length 12 (6 + 1 + 5) keeps the NUL inside "before\0after"; without it the string would
    // end at "before". The UTF-8 literal is split because a hex escape swallows any hex digits
    // after it, such as the c and d here. s.json looks like one of the store's own entries and
    // must still come back as plain text.
    const std::pair<std::string, std::string> strings[] = {
        {"s.empty", ""},
        {"s.plain", "Tarnway"},
        {"s.escapes", "quote \" backslash \\ newline \n tab \t slash /"},
        {"s.unicode", "\xc3\xbc"
                      "n\xc3\xaf"
                      "c\xc3\xb8"
                      "d\xc3\xa9 \xe6\x97\xa5\xe6\x9c\xac"},
        {"s.nul", std::string("before\0after", 12)},
        {"s.json", R"({"t":"int","v":1})"},
        {"", "empty key"},
        {"key with spaces / and \"quotes\"", "odd key"},
    };
    {
        // This store is gone before the file is reopened, so the values checked below can only
        // come from the disk.
        PreferenceStore store(file);
        for (auto& [k, v] : ints) store.SetInt(k, v);
        for (auto& [k, v] : floats) store.SetFloat(k, v);
        for (auto& [k, v] : strings) store.SetString(k, v);
        // NaN stays out of the table because its exact bits are not promised, only that it is
        // still NaN.
        store.SetFloat("f.nan", NAN);
        ASSERT_TRUE(store.Save());
    }
    PreferenceStore reopened(file);
    // The defaults 42 and "missing" occur nowhere in the tables, so a key lost on the way shows up
    // as a mismatch.
    for (auto& [k, v] : ints) EXPECT_EQ(reopened.GetInt(k, 42), v) << k;
    for (auto& [k, v] : floats) EXPECT_EQ(Bits(reopened.GetFloat(k, 42.f)), Bits(v)) << k;
    for (auto& [k, v] : strings) EXPECT_TRUE(reopened.GetString(k, "missing") == v) << k;
    EXPECT_TRUE(std::isnan(reopened.GetFloat("f.nan", 0.f)));
    // Loading fills the store but does not count as a change.
    EXPECT_FALSE(reopened.dirty());
    EXPECT_EQ(log.Lines().size(), 0u);
}

TEST_F(PreferenceStoreTest, FloatsComeBackBitForBit) {
    // Random bit patterns reach every exponent and the last mantissa bit, where printing with
    // too few digits would show.
    std::mt19937 random(20240601);
    std::vector<float> values;
    while (values.size() < 5000) {
        // The cast matters: the generator's result type may be wider than 32 bits, and bit_cast
        // needs equal sizes.
        float f = std::bit_cast<float>(static_cast<uint32_t>(random()));
        // Infinities and NaNs, about one pattern in 256, are skipped. The loop counts kept values,
        // so there are still exactly 5000.
        if (std::isfinite(f)) values.push_back(f);
    }
    {
        PreferenceStore store(file);
        for (size_t i = 0; i < values.size(); ++i) store.SetFloat("f" + std::to_string(i), values[i]);
        ASSERT_TRUE(store.Save());
    }
    PreferenceStore reopened(file);
    // Counting gives one number on failure instead of thousands of messages.
    int mismatches = 0;
    for (size_t i = 0; i < values.size(); ++i)
        if (Bits(reopened.GetFloat("f" + std::to_string(i))) != Bits(values[i])) ++mismatches;
    EXPECT_EQ(mismatches, 0);
}

TEST_F(PreferenceStoreTest, GetterOfAnotherTypeReturnsItsDefaultSilently) {
    PreferenceStore store(file);
    store.SetInt("i", 5);
    store.SetFloat("f", 2.5f);
    store.SetString("s", "7");
    // There is no conversion between types: the string "7" is not parsed for GetInt, and the float
    // 2.5 is not rounded. A key of another type is treated just like a missing one.
    for (const char* key : {"f", "s", "missing"}) EXPECT_EQ(store.GetInt(key, -9), -9) << key;
    for (const char* key : {"i", "s", "missing"}) EXPECT_EQ(store.GetFloat(key, -9.f), -9.f) << key;
    for (const char* key : {"i", "f", "missing"}) EXPECT_EQ(store.GetString(key, "def"), "def") << key;
    // Left without a default argument, the getters fall back to 0, 0.f and the empty string.
    EXPECT_EQ(store.GetInt("f"), 0);
    EXPECT_EQ(store.GetFloat("i"), 0.f);
    EXPECT_EQ(store.GetString("i"), "");
    EXPECT_EQ(log.Lines().size(), 0u);
}

// A key has one slot shared by all types, so the latest Set decides both type and value.
TEST_F(PreferenceStoreTest, SettingAnotherTypeReplacesTheKey) {
    {
        PreferenceStore store(file);
        store.SetInt("k", 1);
        store.SetString("k", "now text");
        // The int is gone from memory at once, before any Save.
        EXPECT_EQ(store.GetInt("k", -1), -1);
        ASSERT_TRUE(store.Save());
    }
    PreferenceStore reopened(file);
    EXPECT_EQ(reopened.GetString("k"), "now text");
    EXPECT_EQ(reopened.GetInt("k", -1), -1);
}

TEST_F(PreferenceStoreTest, HasKeyDeleteKeyAndDeleteAll) {
    PreferenceStore store(file);
    store.SetInt("a", 1);
    store.SetFloat("b", 2.f);
    store.SetString("c", "3");
    for (const char* key : {"a", "b", "c"}) EXPECT_TRUE(store.HasKey(key)) << key;
    EXPECT_FALSE(store.HasKey("d"));

    store.DeleteKey("b");
    // Deleting an unknown key is allowed and does nothing.
    store.DeleteKey("never there");
    EXPECT_FALSE(store.HasKey("b"));
    EXPECT_EQ(store.GetFloat("b", -1.f), -1.f);
    ASSERT_TRUE(store.Save());
    {
        PreferenceStore reopened(file);
        EXPECT_TRUE(reopened.HasKey("a"));
        EXPECT_FALSE(reopened.HasKey("b"));
        EXPECT_TRUE(reopened.HasKey("c"));
    }

    store.DeleteAll();
    for (const char* key : {"a", "b", "c"}) EXPECT_FALSE(store.HasKey(key)) << key;
    // 9 differs from the 1 stored earlier, so a value that outlived DeleteAll would show.
    EXPECT_EQ(store.GetInt("a", 9), 9);
}

TEST_F(PreferenceStoreTest, SaveAfterDeleteAllLeavesAnEmptyStoreOnDisk) {
    {
        PreferenceStore store(file);
        store.SetInt("coins", 500);
        store.SetString("car", "red");
        ASSERT_TRUE(store.Save());
        // DeleteAll changes memory only; the second Save is what clears the file.
        store.DeleteAll();
        ASSERT_TRUE(store.Save());
    }
    PreferenceStore reopened(file);
    EXPECT_FALSE(reopened.HasKey("coins"));
    EXPECT_FALSE(reopened.HasKey("car"));
    // The file stays and holds an empty object; it is not removed.
    EXPECT_EQ(nlohmann::json::parse(ReadBytes(file)), nlohmann::json::object());
}

TEST_F(PreferenceStoreTest, DirtyMeansUnsavedChanges) {
    PreferenceStore store(file);
    EXPECT_FALSE(store.dirty());
    store.SetInt("a", 1);
    EXPECT_TRUE(store.dirty());
    ASSERT_TRUE(store.Save());
    EXPECT_FALSE(store.dirty());

    // Changes that change nothing.
    store.SetInt("a", 1);
    store.DeleteKey("missing");
    EXPECT_FALSE(store.dirty());
    store.SetFloat("z", 0.f);
    ASSERT_TRUE(store.Save());
    // The Save before this line leaves the store clean, so a dirty flag here could only come from
    // setting an equal value.
    store.SetFloat("z", 0.f);
    EXPECT_FALSE(store.dirty());

    // -0 is a different float from 0, and a different type is a different value.
    store.SetFloat("z", -0.f);
    EXPECT_TRUE(store.dirty());
    // Saving between the steps resets the flag, so each check below is about a single change.
    ASSERT_TRUE(store.Save());
    store.SetInt("z", 0);
    EXPECT_TRUE(store.dirty());
    ASSERT_TRUE(store.Save());
    store.DeleteAll();
    EXPECT_TRUE(store.dirty());
    ASSERT_TRUE(store.Save());
    // The store is already empty, so this second DeleteAll changes nothing.
    store.DeleteAll();
    EXPECT_FALSE(store.dirty());
}

TEST_F(PreferenceStoreTest, MissingFileIsAFirstRun) {
    PreferenceStore store(file);
    EXPECT_FALSE(store.HasKey("anything"));
    // Opening a store does not create its file; that is left to Save.
    EXPECT_FALSE(fs::exists(file));
    EXPECT_EQ(log.Lines().size(), 0u);
}

TEST_F(PreferenceStoreTest, SavedFileIsTypedJson) {
    PreferenceStore store(file);
    store.SetInt("coins", 5);
    store.SetFloat("volume", 0.5f);
    // JSON has no infinity, so it is stored as the text "-inf" while the type tag stays "float".
    store.SetFloat("broken", -INFINITY);
    store.SetString("name", "Ana");
    ASSERT_TRUE(store.Save());
    // Comparing parsed documents ignores key order and white space, so only names, tags and values
    // are fixed here.
    const auto doc = nlohmann::json::parse(ReadBytes(file));
    const auto expected = nlohmann::json::parse(R"({
        "coins": {"t": "int", "v": 5},
        "volume": {"t": "float", "v": 0.5},
        "broken": {"t": "float", "v": "-inf"},
        "name": {"t": "string", "v": "Ana"}})");
    EXPECT_EQ(doc, expected) << doc.dump(2);
}

TEST_F(PreferenceStoreTest, HandWrittenNumbersAreAccepted) {
    // The reader is looser than the writer: a whole number is fine for a float, and an extra
    // member such as "note" is ignored. The two ints are the exact ends of the 32-bit range.
    WriteBytes(file, R"({"a": {"t": "float", "v": 3}, "b": {"t": "int", "v": -2147483648},
                         "c": {"t": "float", "v": 1e-3}, "d": {"t": "int", "v": 2147483647, "note": "max"}})");
    PreferenceStore store(file);
    EXPECT_EQ(store.GetFloat("a"), 3.f);
    EXPECT_EQ(store.GetInt("b"), INT_MIN);
    EXPECT_EQ(store.GetFloat("c"), 1e-3f);
    EXPECT_EQ(store.GetInt("d"), INT_MAX);
    EXPECT_EQ(log.Errors(), 0);
}

TEST_F(PreferenceStoreTest, DamagedFileIsMovedAsideWholeAndTheStoreStartsEmpty) {
    // The garbage has an explicit length because of its NUL bytes: 8 + 2 + 2 + 8 = 20. The range
    // cases sit just outside: 4294967296 is 2^32 and would wrap to 0 if cut to 32 bits,
    // -2147483649 is INT_MIN - 1, and 1e300 fits a double but not a float. In the last case the
    // good "car" entry is dropped as well, since a file is taken whole or not at all.
    const std::pair<const char*, std::string> cases[] = {
        {"garbage bytes", std::string("\x89PNG\r\n\x1a\n\0\0\xff\xfe garbage", 20)},
        {"empty file", ""},
        {"cut short", R"({"coins": {"t": "int", "v": )"},
        {"array", "[1, 2, 3]"},
        {"bare string", R"("coins")"},
        {"untyped value", R"({"coins": 5})"},
        {"no value", R"({"coins": {"t": "int"}})"},
        {"type not a string", R"({"coins": {"t": 1, "v": 5}})"},
        {"unknown type", R"({"coins": {"t": "bool", "v": true}})"},
        {"int as text", R"({"coins": {"t": "int", "v": "5"}})"},
        {"int with fraction", R"({"coins": {"t": "int", "v": 1.5}})"},
        {"int too big", R"({"coins": {"t": "int", "v": 4294967296}})"},
        {"int too small", R"({"coins": {"t": "int", "v": -2147483649}})"},
        {"float too big", R"({"coins": {"t": "float", "v": 1e300}})"},
        {"float as other text", R"({"coins": {"t": "float", "v": "lots"}})"},
        {"string as number", R"({"coins": {"t": "string", "v": 5}})"},
        {"one bad entry among good ones", R"({"car": {"t": "int", "v": 2}, "coins": {"t": "int"}})"},
    };
    int n = 0;
    for (const auto& [name, bytes] : cases) {
        SCOPED_TRACE(name);
        // A folder per case keeps copies from earlier cases out of the count below.
        const fs::path folder = dir / std::to_string(n++);
        fs::create_directory(folder);
        const fs::path path = folder / "prefs.json";
        WriteBytes(path, bytes);
        // Cleared before the store opens, so exactly one error must come from this case.
        log.Clear();

        PreferenceStore store(path);
        EXPECT_FALSE(store.HasKey("coins"));
        EXPECT_FALSE(store.HasKey("car"));
        EXPECT_EQ(log.Errors(), 1);
        EXPECT_TRUE(log.Contains(LogLevel::Error, path.string()));

        auto copies = CorruptCopies(folder);
        ASSERT_EQ(copies.size(), 1u);
        EXPECT_TRUE(ReadBytes(copies[0]) == bytes);
        // The damaged file was moved, not copied, which leaves its name free for the next Save.
        EXPECT_FALSE(fs::exists(path));

        // The game carries on and saves normally; the copy stays for recovery.
        store.SetInt("coins", 1);
        ASSERT_TRUE(store.Save());
        EXPECT_EQ(PreferenceStore(path).GetInt("coins"), 1);
        EXPECT_TRUE(ReadBytes(copies[0]) == bytes);
    }
}

TEST_F(PreferenceStoreTest, AFolderWhereTheFileShouldBeIsLeftAloneAndNotSavedOver) {
    fs::create_directories(file);
    WriteBytes(file / "inside", "player data");
    PreferenceStore store(file);
    EXPECT_TRUE(log.Contains(LogLevel::Error, file.string()));
    EXPECT_TRUE(CorruptCopies(dir.path()).empty());
    store.SetString("name", "after");
    // Values can still be set in memory, but Save refuses while a folder has the file's name.
    EXPECT_FALSE(store.Save());
    EXPECT_EQ(ReadBytes(file / "inside"), "player data");
    fs::remove_all(file);
    // The same store object saves once the path is free, so the obstacle is judged again at each
    // Save and not remembered from loading.
    EXPECT_TRUE(store.Save());
    EXPECT_EQ(PreferenceStore(file).GetString("name"), "after");
}

TEST_F(PreferenceStoreTest, DamagedFileThatCannotBeMovedIsNeverSavedOver) {
    WriteBytes(file, "not json");
    // The optional lets the store be constructed inside the hook's scope and outlive it.
    std::optional<PreferenceStore> opened;
    {
        // The rename aside is refused as a read-only folder would refuse it.
        StepHook hook(FailStep(engine::AtomicFile::Step::MoveAside, EACCES));
        // Loading happens in the constructor, so the move aside is tried right here, while the
        // hook is in force.
        opened.emplace(file);
    }
    PreferenceStore& store = *opened;
    EXPECT_TRUE(CorruptCopies(dir.path()).empty());
    store.SetInt("coins", 1);
    // Drops the messages from loading, so the error found below must come from Save.
    log.Clear();
    EXPECT_FALSE(store.Save());
    EXPECT_TRUE(log.Contains(LogLevel::Error, file.string()));
    EXPECT_EQ(ReadBytes(file), "not json");

    // Once the player moves it away, saving works again.
    fs::rename(file, dir / "rescued");
    EXPECT_TRUE(store.Save());
    EXPECT_EQ(PreferenceStore(file).GetInt("coins"), 1);
}

TEST_F(PreferenceStoreTest, InterruptedSaveKeepsThePreviousFile) {
    PreferenceStore store(file);
    store.SetInt("coins", 100);
    store.SetString("car", "old");
    ASSERT_TRUE(store.Save());

    store.SetInt("coins", 999);
    store.SetString("car", "new");
    {
        // The save stops before the new content takes the old file's place, so coins and car must
        // both keep their old values, never a mix.
        CrashBeforeRename crash;
        EXPECT_FALSE(store.Save());
    }
    EXPECT_TRUE(store.dirty());

    log.Clear();
    // A second store on the same path stands for the next start of the game.
    PreferenceStore afterCrash(file);
    EXPECT_EQ(afterCrash.GetInt("coins"), 100);
    EXPECT_EQ(afterCrash.GetString("car"), "old");
    // Whatever the failed save left in the folder must not make the next load complain.
    EXPECT_EQ(log.Lines().size(), 0u);

    // The first store still holds 999 and is still dirty, so simply calling Save again is enough.
    ASSERT_TRUE(store.Save());
    EXPECT_EQ(PreferenceStore(file).GetInt("coins"), 999);
}

TEST_F(PreferenceStoreTest, SaveIntoAFolderThatCannotBeWrittenFailsAndLogs) {
    // Root-proof: the folder's name is taken by a plain file.
    WriteBytes(dir / "blocker", "");
    const fs::path blocked = dir / "blocker" / "prefs.json";
    PreferenceStore store(blocked);
    store.SetInt("coins", 3);
    log.Clear();
    EXPECT_FALSE(store.Save());
    EXPECT_TRUE(log.Contains(LogLevel::Error, (dir / "blocker").string()));
    EXPECT_TRUE(store.dirty());
    // A failed Save loses nothing in memory: the value stays readable and the store stays dirty.
    EXPECT_EQ(store.GetInt("coins"), 3);
}

TEST_F(PreferenceStoreTest, SaveIntoAReadOnlyFolderFailsAndKeepsTheOldFile) {
    PreferenceStore store(file);
    store.SetInt("coins", 1);
    ASSERT_TRUE(store.Save());
    store.SetInt("coins", 2);
    {
        // Only the creation of the temporary file is made to fail, so the folder needs no real
        // permission change.
        StepHook hook(FailStep(engine::AtomicFile::Step::CreateTemp, EROFS));
        EXPECT_FALSE(store.Save());
    }
    EXPECT_TRUE(log.Contains(LogLevel::Error, file.string()));
    EXPECT_TRUE(store.dirty());
    // The disk still has 1 while memory has 2.
    EXPECT_EQ(PreferenceStore(file).GetInt("coins"), 1);
}

TEST_F(PreferenceStoreTest, SaveCreatesAMissingFolder) {
    const fs::path nested = dir / "new" / "folder" / "prefs.json";
    PreferenceStore store(nested);
    store.SetInt("coins", 4);
    // Save has to create two levels, "new" and "folder", before it can write.
    ASSERT_TRUE(store.Save());
    EXPECT_EQ(PreferenceStore(nested).GetInt("coins"), 4);
}

TEST_F(PreferenceStoreTest, TextThatIsNotUtf8StillSaves) {
    PreferenceStore store(file);
    // The bytes 0xff and 0xfe never occur in valid UTF-8, and the JSON library's dump throws on
    // such text by default. One bad string must not stop the other keys from being saved.
    store.SetString("bad", "ok\xff\xfe");
    store.SetInt("coins", 8);
    ASSERT_TRUE(store.Save());
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "UTF-8"));
    PreferenceStore reopened(file);
    EXPECT_EQ(reopened.GetInt("coins"), 8);
    // Only the valid start of the text is checked; what becomes of the bad bytes is left open.
    EXPECT_EQ(reopened.GetString("bad").rfind("ok", 0), 0u);
}

TEST_F(PreferenceStoreTest, DefaultFileIsInTheSettingsFolder) {
    engine::DataPaths::SetDataDirOverride(dir.path());
    // EXPECT rather than ASSERT, so a mismatch does not skip the reset below. The override is
    // static state and would carry over into later tests.
    EXPECT_EQ(PreferenceStore::DefaultFile(), dir / "config" / "prefs.json");
    engine::DataPaths::SetDataDirOverride({});
}

} // namespace
