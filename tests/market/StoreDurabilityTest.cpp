// The player's progress against kills, disk faults and hand-edited files: every purchase is one
// save of the whole new state, so a kill at any moment leaves the state before or the state after.
// Each case runs with the saves written at once and on the engine's writer thread, as the game has it.
#include "MarketTestSupport.h"
#include "engine/io/FileWriter.h"
#include "market/SaveNotice.h"
#include "market/SaveText.h"
#include "market/TicketPack.h"
#include "market/TransactionGift.h"
#include "market/TransactionVirtualPack.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <functional>
#include <nlohmann/json.hpp>

using namespace Market;
using namespace markettest;
using Step = engine::AtomicFile::Step;

namespace {

// What the tests compare: the save file's possessions (its date left out).
using Holding = JsonNode;

// A catalogue with a pack of 2 upgrades' worth of coins and a bonus ticket, for the pack purchase.
StoreCatalogue WithPack() {
    return EditedCatalogue([](StoreCatalogue& c) {
        c.items.push_back(
            std::make_unique<TicketPack>("P1", "Pack", "", 0, std::vector<PackItem>{{"coin", 50}, {"C3", 1}}));
    });
}

struct Purchase {
    const char* name;
    std::function<void(Store&)> run;
};

const Purchase kPurchases[] = {
    {"car", [](Store& s) { ASSERT_TRUE(s.buyCar(s.FindCarTicket(ePlayerCarType::CarCamaro))); }},
    {"upgrade",
     [](Store& s) {
         ASSERT_TRUE(s.buyCarUpgrade(s.FindUpgradeTicket(ePlayerCarType::CarPontiac, eUpgradeType::Engine)));
     }},
    {"pack",
     [](Store& s) {
         TransactionVirtualPack pack(100, 1, s.FindTicket<TicketPack>("P1"), s.FindCoin(), false);
         s.Buy(&pack);
     }},
    {"gift",
     [](Store& s) {
         TransactionGift gift(1, s.FindCarTicket(ePlayerCarType::CarCamaro), true);
         s.Buy(&gift);
     }},
    // The revive payment and the race's reward change the coins and save, as their screens do.
    {"revive payment",
     [](Store& s) {
         ASSERT_TRUE(s.Take(s.FindCoin(), 10000));
         s.Save();
     }},
    {"race reward",
     [](Store& s) {
         ASSERT_TRUE(s.Give(s.FindCoin(), 1234));
         s.Save();
     }},
};

class StoreDurabilityTest : public ::testing::TestWithParam<bool> {
protected:
    StoreDurabilityTest() {
        if (GetParam()) writer = &engine.Add(std::make_unique<engine::FileWriter>());
    }
    // The saves on their way are written and their outcomes reported, as by the next frames.
    void Settle() {
        if (writer) writer->Flush();
    }
    // The store goes, with its closing save.
    void Forget() {
        ForgetStore();
        Settle();
    }
    // A store that has saved 400,000 coins and nothing else, in an empty progress folder.
    Store& Fresh() {
        Forget();
        engine::AtomicFile::SetStepHook(nullptr);
        fs::remove_all(dir.Progress());
        Store* s = MakeStore(WithPack());
        s->SetCoins(400000);
        EXPECT_TRUE(s->Save());
        Settle();
        return *s;
    }
    // What the save file holds once the saves asked for are done.
    Holding OnDisk() {
        Settle();
        Holding h = JsonNode::parse(iotest::ReadBytes(dir.SaveFile()), nullptr, false);
        if (h.is_object()) h.erase("Reward Date");
        return h;
    }
    double CoinsOnDisk() {
        const Holding h = OnDisk();
        return SaveText::ToNumber(
            SaveText::Member(SaveText::Member(SaveText::Member(&h, "Currencies"), "coin"), "Stock"));
    }

    DataDir dir;
    engine::Engine engine;
    engine::FileWriter* writer = nullptr;
};

INSTANTIATE_TEST_SUITE_P(Saves, StoreDurabilityTest, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& param) {
                             return param.param ? "OffTheFrame" : "AtOnce";
                         });

TEST_P(StoreDurabilityTest, EveryPurchaseIsOneSaveOfTheWholeNewState) {
    for (const Purchase& p : kPurchases) {
        SCOPED_TRACE(p.name);
        Store& store = Fresh();
        const Holding before = OnDisk();
        int saves = 0;
        iotest::StepHook hook([&](Step step, const fs::path& file) {
            if (step == Step::Rename && file == dir.SaveFile()) ++saves;
            return engine::AtomicFile::kProceed;
        });
        p.run(store);
        Settle();
        EXPECT_EQ(saves, 1);
        EXPECT_NE(OnDisk(), before);
        EXPECT_EQ(CoinsOnDisk(), store.Coins());
    }
}

// The game stopped right after each single step of the file layer during a purchase (then nothing
// more reaches the disk): the next start finds the state before or the state after, nothing between.
TEST_P(StoreDurabilityTest, AKillAtAnyStepOfAPurchaseLeavesTheStateBeforeOrAfter) {
    for (const Purchase& p : kPurchases) {
        // How many steps the purchase takes and what it leaves, then a kill after each step in turn.
        int total = 0;
        Holding after;
        {
            Store& store = Fresh();
            iotest::StepHook count([&](Step, const fs::path&) { return ++total, engine::AtomicFile::kProceed; });
            p.run(store);
            after = OnDisk();
        }
        ASSERT_GT(total, 0) << p.name;
        for (int killAt = 0; killAt <= total; ++killAt) {
            SCOPED_TRACE(std::string(p.name) + ", killed before step " + std::to_string(killAt + 1));
            Store& store = Fresh();
            const Holding before = OnDisk();
            ASSERT_NE(before, after);
            int seen = 0;
            iotest::StepHook hook([&](Step, const fs::path&) {
                return seen++ >= killAt ? engine::AtomicFile::kKilled : engine::AtomicFile::kProceed;
            });
            p.run(store);
            Forget(); // its shutdown save dies with the game too
            const Holding found = OnDisk();
            EXPECT_TRUE(found == before || found == after) << found.dump();
            if (killAt == total) {
                EXPECT_EQ(found, after) << "every step done: the purchase is on disk";
            }
        }
    }
}

// A save that fails (disk full, read-only folder) keeps the state in memory; the next save writes it.
TEST_P(StoreDurabilityTest, AFailedSaveIsTriedAgainByTheNextOne) {
    for (int err : {ENOSPC, EROFS}) {
        SCOPED_TRACE(err);
        Store& store = Fresh();
        {
            iotest::StepHook full(iotest::FailStep(err == ENOSPC ? Step::WriteTemp : Step::CreateTemp, err));
            ASSERT_TRUE(store.buyCar(store.FindCarTicket(ePlayerCarType::CarCamaro)));
            Settle();
        }
        EXPECT_EQ(CoinsOnDisk(), 400000) << "nothing reached the disk";
        // The player is told on screen, and play goes on: the notice goes by itself.
        ASSERT_NE(SaveNotice::Current(), nullptr);
        EXPECT_NE(SaveNotice::Current()->message().find("could not be saved"), std::string::npos);
        for (int f = 0; f < 60 * (SaveNotice::kSeconds + 1); ++f) engine.Frame(1.f / 60);
        EXPECT_EQ(SaveNotice::Current(), nullptr);
        ASSERT_TRUE(store.Give(store.FindCoin(), 5)); // the next change saves it all
        ASSERT_TRUE(store.Save());
        EXPECT_EQ(CoinsOnDisk(), 400005 - store.FindCarTicket(ePlayerCarType::CarCamaro)->getPrice());
    }
}

TEST_P(StoreDurabilityTest, CoinsAreHeldExactlyFarBeyondAFloat) {
    Store& store = Fresh();
    store.SetCoins(16777216);
    ASSERT_TRUE(store.Give(store.FindCoin(), 1));
    EXPECT_EQ(store.Coins(), 16777217.0);
    store.SetCoins(4503599627370495.0); // 2^52 - 1
    ASSERT_TRUE(store.Give(store.FindCoin(), 1));
    ASSERT_TRUE(store.Save());
    EXPECT_EQ(CoinsOnDisk(), 4503599627370496.0);
    EXPECT_NE(iotest::ReadBytes(dir.SaveFile()).find("\"Stock\":\"4503599627370496\""), std::string::npos);

    // Where a double would start to round, the change is refused and said, never made wrong.
    Store& top = Fresh();
    top.SetCoins(Store::kMaxExact);
    LogCapture log;
    EXPECT_FALSE(top.Give(top.FindCoin(), 1));
    EXPECT_EQ(top.Coins(), Store::kMaxExact);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "beyond what is held exactly"));
}

// A file of ours with values of the wrong kind: each is named in a warning, the file is kept aside
// before the next save writes less than it held, and the good values are read.
TEST_P(StoreDurabilityTest, WrongTypedValuesAreNamedAndTheFileIsKeptAside) {
    const std::string key = StoreCatalogue::DefaultKey;
    const struct {
        const char* name;
        std::string tickets;
        std::string currencies;
        const char* said;
    } cases[] = {
        {"Stock not a number", R"({})", R"({"coin":{"Stock":"lots"}})", R"(Currencies "coin" "Stock" is not a number)"},
        {"Currencies not an object", R"({})", R"(["coin"])", R"("Currencies" is not an object)"},
        {"Quantity not a number", R"({"C3":{"Equipped":"False","Quantity":"one","Car":"3"}})",
         R"({"coin":{"Stock":"70"}})", R"(Tickets "C3" "Quantity" is not a number)"},
        {"level not whole",
         R"({"C0E":{"Equipped":"False","Quantity":"1","Car":"0","Upgrade Type":"0","Upgrade Level":"2.5"}})",
         R"({"coin":{"Stock":"70"}})", R"("Upgrade Level" is not a whole number)"},
        {"Equipped not a flag", R"({"C0":{"Equipped":"yes","Quantity":"0","Car":"0"}})", R"({"coin":{"Stock":"70"}})",
         R"("Equipped" is not True or False)"},
        {"ticket not in the catalogue", R"({"C99":{"Equipped":"False","Quantity":"1","Car":"99"}})",
         R"({"coin":{"Stock":"70"}})", R"(Tickets "C99" is not in the catalogue)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Forget();
        fs::remove_all(dir.Progress());
        fs::create_directories(dir.Progress());
        const std::string bytes = R"({"Key":")" + key + R"(","Reward Date":"01/02/2020 03:04:05","Currencies":)" +
                                  c.currencies + R"(,"Tickets":)" + c.tickets + "}";
        iotest::WriteBytes(dir.SaveFile(), bytes);
        LogCapture log;
        Forget();
        Store* store = MakeStore();
        EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, c.said));
        std::vector<fs::path> aside;
        for (auto& e : fs::directory_iterator(dir.Progress()))
            if (e.path() != dir.SaveFile()) aside.push_back(e.path());
        ASSERT_EQ(aside.size(), 1u);
        EXPECT_NE(aside[0].filename().string().find(".dropped-values-"), std::string::npos) << aside[0];
        EXPECT_EQ(iotest::ReadBytes(aside[0]), bytes);
        EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, aside[0].string()));
        if (c.currencies.find("70") != std::string::npos) {
            EXPECT_EQ(store->Coins(), 70) << "the good values are read";
        }
        ASSERT_TRUE(store->Save());
        Settle();
        EXPECT_EQ(iotest::ReadBytes(aside[0]), bytes) << "the save leaves the copy alone";
    }
}

// A good file says nothing and stays where it is.
TEST_P(StoreDurabilityTest, AFileOfOurOwnIsReadSilently) {
    Store& store = Fresh();
    ASSERT_TRUE(store.buyCarUpgrade(store.FindUpgradeTicket(ePlayerCarType::CarPontiac, eUpgradeType::Brake)));
    Forget();
    LogCapture log;
    MakeStore(WithPack());
    EXPECT_EQ(log.Lines().size(), 0u);
    EXPECT_EQ(iotest::Listing(dir.Progress()), std::vector<std::string>{dir.SaveFile().filename().string()});
}

} // namespace
