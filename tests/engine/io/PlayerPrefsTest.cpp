/*
 * Checks the static preference calls, which hold no values themselves and pass everything to
 * whichever store was set last. Values are written on one side and read on the other to prove that
 * both see the same data. Without a store, getters return the caller's default, changes are
 * dropped, and one error is logged until a store has been set and removed again.
 */
#include "engine/io/PlayerPrefs.h"

#include "IoTestSupport.h"
#include "engine/io/PreferenceStore.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

using engine::LogLevel;
using engine::PlayerPrefs;
using engine::PreferenceStore;
using namespace iotest;

namespace {

class PlayerPrefsTest : public ::testing::Test {
protected:
    void SetUp() override { PlayerPrefs::SetStore(nullptr); }
    // The stores are locals of the test bodies and are gone by now, so the static pointer to them
    // has to be cleared.
    void TearDown() override { PlayerPrefs::SetStore(nullptr); }

    TempDir dir;
    LogCapture log;
};

TEST_F(PlayerPrefsTest, ForwardsEveryCallToTheCurrentStore) {
    PreferenceStore store(dir / "prefs.json");
    PlayerPrefs::SetStore(&store);
    EXPECT_EQ(PlayerPrefs::Store(), &store);

    PlayerPrefs::SetInt("coins", 250);
    PlayerPrefs::SetFloat("volume", 0.25f);
    PlayerPrefs::SetString("car", "blue");
    EXPECT_EQ(store.GetInt("coins"), 250);
    EXPECT_EQ(store.GetFloat("volume"), 0.25f);
    EXPECT_EQ(store.GetString("car"), "blue");

    store.SetInt("best", 9);
    EXPECT_EQ(PlayerPrefs::GetInt("best", 0), 9);
    EXPECT_EQ(PlayerPrefs::GetFloat("volume", 1.f), 0.25f);
    EXPECT_EQ(PlayerPrefs::GetString("car", "red"), "blue");
    // "volume" holds a float, so the int getter treats it as absent and returns the default.
    EXPECT_EQ(PlayerPrefs::GetInt("volume", -1), -1);
    EXPECT_TRUE(PlayerPrefs::HasKey("coins"));
    EXPECT_FALSE(PlayerPrefs::HasKey("nope"));

    PlayerPrefs::DeleteKey("best");
    EXPECT_FALSE(store.HasKey("best"));
    ASSERT_TRUE(PlayerPrefs::Save());
    EXPECT_FALSE(store.dirty());
    // A second store reads the file from disk, which shows that Save wrote it and did not just
    // clear the dirty flag.
    EXPECT_EQ(PreferenceStore(dir / "prefs.json").GetInt("coins"), 250);

    PlayerPrefs::DeleteAll();
    EXPECT_FALSE(store.HasKey("coins"));
    EXPECT_EQ(log.Lines().size(), 0u);
}

TEST_F(PlayerPrefsTest, WithoutAStoreGettersGiveDefaultsAndChangesLogOnce) {
    EXPECT_EQ(PlayerPrefs::GetInt("coins", 7), 7);
    EXPECT_EQ(PlayerPrefs::GetFloat("volume", 0.5f), 0.5f);
    EXPECT_EQ(PlayerPrefs::GetString("car", "red"), "red");
    EXPECT_FALSE(PlayerPrefs::HasKey("coins"));
    EXPECT_EQ(log.Lines().size(), 0u);

    PlayerPrefs::SetInt("coins", 1);
    PlayerPrefs::SetFloat("volume", 1.f);
    PlayerPrefs::SetString("car", "x");
    PlayerPrefs::DeleteKey("coins");
    PlayerPrefs::DeleteAll();
    // The sixth changing call in a row without a store, yet the log may hold only one error. The
    // getters before them logged nothing.
    EXPECT_FALSE(PlayerPrefs::Save());
    EXPECT_EQ(log.Errors(), 1);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "PlayerPrefs used before the engine started"));
    EXPECT_EQ(PlayerPrefs::GetInt("coins", 7), 7);
}

TEST_F(PlayerPrefsTest, SwitchingStoresRedirectsCalls) {
    PreferenceStore first(dir / "first.json");
    PreferenceStore second(dir / "second.json");
    PlayerPrefs::SetStore(&first);
    PlayerPrefs::SetInt("coins", 1);
    PlayerPrefs::SetStore(&second);
    PlayerPrefs::SetInt("coins", 2);
    EXPECT_EQ(first.GetInt("coins"), 1);
    EXPECT_EQ(second.GetInt("coins"), 2);

    // Each stretch without a store says so once.
    PlayerPrefs::SetStore(nullptr);
    PlayerPrefs::SetInt("coins", 3);
    PlayerPrefs::SetStore(&first);
    PlayerPrefs::SetStore(nullptr);
    PlayerPrefs::SetInt("coins", 4);
    // Two calls in this stretch add one message. With the one from SetInt("coins", 3), that makes
    // the 2 expected below; setting &first in between is what allowed the second.
    PlayerPrefs::SetInt("coins", 5);
    EXPECT_EQ(log.Count("PlayerPrefs used before the engine started"), 2);
    EXPECT_EQ(first.GetInt("coins"), 1);
    EXPECT_EQ(second.GetInt("coins"), 2);
}

} // namespace
