// The store on the engine's writer thread, as the game runs it: a failure reaches the screen only once
// the write has failed, saves on their way survive a scene change, and closing the game writes the
// last state.
#include "MarketTestSupport.h"
#include "engine/io/FileWriter.h"
#include "market/SaveNotice.h"
#include "market/SaveText.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

using namespace Market;
using namespace markettest;
using Step = engine::AtomicFile::Step;

namespace {

double CoinsIn(const fs::path& file) {
    const JsonNode h = JsonNode::parse(iotest::ReadBytes(file), nullptr, false);
    return SaveText::ToNumber(SaveText::Member(SaveText::Member(SaveText::Member(&h, "Currencies"), "coin"), "Stock"));
}

class StoreSavesOffTheFrameTest : public ::testing::Test {
protected:
    StoreSavesOffTheFrameTest() {
        writer = &engine.Add(std::make_unique<engine::FileWriter>());
        engine.scenes().Register("First", [] {});
        engine.scenes().Register("Second", [] {});
        engine.LoadSceneNow("First");
        ForgetStore();
        store = MakeStore();
        store->SetCoins(5000);
        EXPECT_TRUE(store->Save());
        writer->Flush();
    }

    DataDir dir;
    engine::Engine engine;
    engine::FileWriter* writer = nullptr;
    Store* store = nullptr;
};

// The race's reward saved at the end screen, then the player leaves for the garage while the disk
// refuses the write: the notice shows in the next scene once the write has failed, not before, and
// the coins stay in memory for the next save.
TEST_F(StoreSavesOffTheFrameTest, AFailedSaveIsShownAfterItFailsEvenAcrossASceneChange) {
    iotest::HoldWrites hold(dir.SaveFile());
    iotest::StepHook hook([&](Step step, const fs::path& file) {
        hold.Pass(step, file);
        return step == Step::FlushTemp ? ENOSPC : engine::AtomicFile::kProceed;
    });
    ASSERT_TRUE(store->Give(store->FindCoin(), 1234));
    EXPECT_TRUE(store->Save()) << "on its way";
    hold.WaitUntilHeld();
    engine.LoadSceneNow("Second");
    engine.Frame(1.f / 60);
    EXPECT_EQ(SaveNotice::Current(), nullptr) << "nothing has failed yet";
    hold.Open();
    writer->Settle();
    EXPECT_EQ(SaveNotice::Current(), nullptr) << "told on the main thread, at a frame";
    engine.Frame(1.f / 60);
    ASSERT_NE(SaveNotice::Current(), nullptr);
    EXPECT_NE(SaveNotice::Current()->message().find("could not be saved"), std::string::npos);
    EXPECT_EQ(CoinsIn(dir.SaveFile()), 5000);
    EXPECT_EQ(store->Coins(), 6234);
}

// A save on its way when the scene changes is written all the same, and only the newest of the saves
// waiting behind it reaches the disk.
TEST_F(StoreSavesOffTheFrameTest, SavesOnTheirWayOutliveASceneChangeAndTheLastStateWins) {
    iotest::HoldWrites hold(dir.SaveFile());
    int renames = 0;
    iotest::StepHook hook([&](Step step, const fs::path& file) {
        hold.Pass(step, file);
        if (step == Step::Rename && file == dir.SaveFile()) ++renames;
        return engine::AtomicFile::kProceed;
    });
    store->SetCoins(6000);
    ASSERT_TRUE(store->Save());
    hold.WaitUntilHeld();
    for (int coins : {7000, 8000, 9000}) {
        store->SetCoins(coins);
        ASSERT_TRUE(store->Save());
    }
    engine.LoadSceneNow("Second");
    hold.Open();
    for (int f = 0; f < 3; ++f) engine.Frame(1.f / 60);
    writer->Flush();
    EXPECT_EQ(CoinsIn(dir.SaveFile()), 9000);
    EXPECT_EQ(renames, 2) << "the one under way, then the newest of those behind it";
    EXPECT_EQ(SaveNotice::Current(), nullptr);
}

// Quitting right after a reward: the store's closing save and the reward's save are both on their
// way when the engine closes, and the file holds the last state when it has.
TEST(StoreExitTest, ClosingTheGameWritesTheSavesOnTheirWay) {
    DataDir dir;
    iotest::HoldWrites hold(dir.SaveFile());
    iotest::StepHook hook([&](Step step, const fs::path& file) {
        hold.Pass(step, file);
        return engine::AtomicFile::kProceed;
    });
    {
        engine::Engine engine;
        engine.Add(std::make_unique<engine::FileWriter>());
        ForgetStore();
        Store* store = MakeStore();
        store->SetCoins(100);
        ASSERT_TRUE(store->Save());
        hold.WaitUntilHeld();
        ASSERT_TRUE(store->Give(store->FindCoin(), 900));
        ASSERT_TRUE(store->Save());
        store->SetCoins(1500); // no save of its own: the store's closing save carries it
        hold.Open();
    }
    EXPECT_EQ(CoinsIn(dir.SaveFile()), 1500);
    EXPECT_EQ(iotest::Listing(dir.Progress()), std::vector<std::string>{dir.SaveFile().filename().string()});
}

} // namespace
