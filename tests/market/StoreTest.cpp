/*
 * Runs the store against a real engine and a data folder of its own. A test builds one Store from
 * the default catalogue or an edited copy, changes stock, quantities or equip flags through it,
 * and reads the result back from the same Currency and Ticket objects, because lookups return
 * pointers to the store's own entries. Store::Instance() is shared state: one store holds it at a
 * time, and a later one gives way. Ticket ids tie the tests to the catalogue, with C1 for a car
 * and C7B for one of its upgrades.
 */
#include "MarketTestSupport.h"
#include "market/Store.h"
#include "market/TicketPack.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

using namespace Market;
using namespace markettest;

namespace {

class StoreTest : public ::testing::Test {
protected:
    // Declared before the engine, so it is built first and destroyed last. The data folder
    // therefore still exists while the engine shuts down.
    DataDir dir;
    engine::Engine engine;
};

TEST_F(StoreTest, LookupsFindTheCatalogueEntriesInOrder) {
    // The lambda adds one currency and one item to the default catalogue, so the lookups below
    // have an entry of each kind whose place and values are known.
    Store* store = MakeStore([] {
        StoreCatalogue c = StoreCatalogue::Load(StoreCatalogue::DefaultPath());
        c.currencies.emplace_back("gem", "Gems", 7.f);
        c.items.push_back(std::make_unique<TicketPack>("P1", "Pack", "", 0.f));
        return c;
    }());
    ASSERT_EQ(Store::Instance(), store);
    EXPECT_TRUE(store->Initialized());

    // The coin has no special slot: it is whatever currency stands first. The gem was appended
    // after it and so does not displace it.
    EXPECT_EQ(store->FindCoin(), &store->Currencies()[0]);
    EXPECT_EQ(store->FindCurrency("gem")->Stock(), 7.f);
    EXPECT_EQ(store->FindCurrency("ruby"), nullptr);
    EXPECT_EQ(store->FindTicket("nope"), nullptr);

    // Items first, then upgrades, then cars.
    const auto& tickets = store->Tickets();
    // One added item, 24 upgrades and 8 cars make 33 tickets. The upgrades fill indexes 1 to 24,
    // so the first car, C0, is at 1 + 24 = 25.
    ASSERT_EQ(tickets.size(), 1u + 24u + 8u);
    EXPECT_EQ(tickets.front()->Id(), "P1");
    EXPECT_EQ(tickets[1]->Id(), "C0E");
    EXPECT_EQ(tickets[25]->Id(), "C0");

    EXPECT_NE(store->FindTicket<TicketPack>("P1"), nullptr);
    EXPECT_EQ(store->FindTicket<TicketCar>("P1"), nullptr) << "a ticket of another kind is none";
    // The car's number is in its id: looking up C5 by text and the Camaro by type must reach the
    // same object, not two equal ones.
    EXPECT_EQ(store->FindTicket<TicketCar>("C5"), store->FindCarTicket(ePlayerCarType::CarCamaro));
    TicketCarUpgrade* brake = store->FindUpgradeTicket(ePlayerCarType::CarAston, eUpgradeType::Brake);
    ASSERT_NE(brake, nullptr);
    EXPECT_EQ(brake->Id(), "C7B");
    // A new upgrade is at level 0, so its current price is the first entry of its price list.
    EXPECT_EQ(brake->actualPrice(), brake->Prices()[0]);
}

TEST_F(StoreTest, CoinsAndUpgradeCount) {
    Store* store = MakeStore();
    store->SetCoins(100);
    store->GainCoins(23.5f);
    EXPECT_EQ(store->Coins(), 123.5f);
    EXPECT_EQ(store->FindCoin()->Stock(), 123.5f);

    store->FindUpgradeTicket(ePlayerCarType::CarPontiac, eUpgradeType::Engine)->SetQuantity(1.9f);
    store->FindUpgradeTicket(ePlayerCarType::CarShelby, eUpgradeType::Brake)->SetQuantity(2.2f);
    // 1.9 counts as 1 and 2.2 as 2, which gives 3. Adding first and cutting afterwards would give
    // 4.1 and then 4.
    EXPECT_EQ(store->getUpgradesQuantity(), 3) << "each quantity is cut to a whole number first";
}

TEST_F(StoreTest, CoinsWithoutAnyCurrencyIsZeroAndCannotBeSet) {
    // With the currency list empty there is no first entry to act as coin. Reads then give 0 and
    // writes are dropped without a crash.
    Store* store = MakeStore(EditedCatalogue([](StoreCatalogue& c) { c.currencies.clear(); }));
    EXPECT_EQ(store->Coins(), 0.f);
    store->SetCoins(50);
    store->GainCoins(5);
    EXPECT_EQ(store->Coins(), 0.f);
    EXPECT_EQ(store->FindCoin(), nullptr);
}

TEST_F(StoreTest, GiveAndTakeFollowTheirRules) {
    Store* store = MakeStore();
    Currency* coin = store->FindCoin();
    Ticket* car = store->FindCarTicket(ePlayerCarType::CarShelby);
    // Typed null pointers pick the overload of Give and Take. A bare nullptr would fit both the
    // currency and the ticket version.
    Currency* noCurrency = nullptr;
    Ticket* noTicket = nullptr;
    coin->SetStock(10);
    car->SetQuantity(2);

    // The rows share one coin and one car and run in order, so each row's expected values include
    // what earlier rows did. Inserting or moving a row shifts the numbers after it. An amount of 0
    // is accepted for a currency but refused for a ticket.
    struct Case {
        const char* what;
        std::function<bool()> call;
        bool acts;
        float coinAfter, carAfter;
    } cases[] = {
        {"give currency 0", [&] { return store->Give(coin, 0); }, true, 10, 2},
        {"give ticket 0", [&] { return store->Give(car, 0); }, false, 10, 2},
        {"take currency 0", [&] { return store->Take(coin, 0); }, true, 10, 2},
        {"take ticket 0", [&] { return store->Take(car, 0); }, false, 10, 2},
        {"give currency 5", [&] { return store->Give(coin, 5); }, true, 15, 2},
        {"give ticket 1", [&] { return store->Give(car, 1); }, true, 15, 3},
        {"take ticket above quantity", [&] { return store->Take(car, 4); }, false, 15, 3},
        {"take ticket all", [&] { return store->Take(car, 3); }, true, 15, 0},
        {"take currency above stock", [&] { return store->Take(coin, 15.5f); }, false, 15, 0},
        {"take currency all", [&] { return store->Take(coin, 15); }, true, 0, 0},
        {"give by ticket id", [&] { return store->Give("C1", 2); }, true, 0, 2},
        {"give by ticket id 0", [&] { return store->Give("C1", 0); }, false, 0, 2},
        {"give by currency id", [&] { return store->Give("coin", 4); }, true, 4, 2},
        {"give by currency id 0", [&] { return store->Give("coin", 0); }, true, 4, 2},
        {"give by unknown id", [&] { return store->Give("X9", 1); }, false, 4, 2},
        {"give no currency", [&] { return store->Give(noCurrency, 1); }, false, 4, 2},
        {"give no ticket", [&] { return store->Give(noTicket, 1); }, false, 4, 2},
        {"take no currency", [&] { return store->Take(noCurrency, 0); }, false, 4, 2},
        {"take no ticket", [&] { return store->Take(noTicket, 1); }, false, 4, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.call(), c.acts);
        EXPECT_EQ(coin->Stock(), c.coinAfter);
        EXPECT_EQ(car->Quantity(), c.carAfter);
    }

    EXPECT_TRUE(store->Enough(coin, 4));
    // Having exactly the amount is enough: 4 covers 4 but not 4.01. No currency is never enough,
    // not even for 0.
    EXPECT_FALSE(store->Enough(coin, 4.01f));
    EXPECT_FALSE(store->Enough(nullptr, 0));
}

TEST_F(StoreTest, EquipNeedsAnOwnedTicket) {
    Store* store = MakeStore();
    // The default catalogue has to start with the Pontiac owned and the McLaren not owned, or the
    // first checks below fail.
    Ticket* owned = store->FindCarTicket(ePlayerCarType::CarPontiac);
    Ticket* notOwned = store->FindCarTicket(ePlayerCarType::CarMcLaren);

    EXPECT_FALSE(store->Equip(notOwned));
    EXPECT_FALSE(notOwned->Equipped());
    EXPECT_FALSE(store->Unequip(owned)) << "not equipped yet";
    EXPECT_TRUE(store->Equip(owned));
    EXPECT_TRUE(store->IsEquipped(owned));
    // Losing the ticket does not clear its equipped flag. IsEquipped needs both the flag and a
    // quantity, while Unequip looks past the missing quantity and still clears the flag.
    owned->SetQuantity(0);
    EXPECT_FALSE(store->IsEquipped(owned)) << "equipped but no longer owned";
    EXPECT_TRUE(store->Unequip(owned));
    EXPECT_FALSE(owned->Equipped());
    EXPECT_FALSE(store->Equip(nullptr));
    EXPECT_FALSE(store->Unequip(nullptr));
    EXPECT_FALSE(store->IsEquipped(nullptr));
}

TEST_F(StoreTest, ASecondStoreDestroysItselfAndTheFirstSurvivesSceneLoads) {
    Store* first = MakeStore();
    first->SetCoins(42);
    ASSERT_TRUE(first->Save());
    // The bytes are read before the second store exists, so any write made while it wakes or is
    // destroyed shows up as a difference.
    const std::string saved = iotest::ReadBytes(dir.SaveFile());

    auto* secondObject = engine::GameObject::Create("Store 2");
    Store* second = secondObject->AddComponent<Store>();
    EXPECT_FALSE(second->Initialized());
    EXPECT_TRUE(secondObject->destroyQueued());
    EXPECT_EQ(Store::Instance(), first);
    // Destruction is only queued when the component is added. The object disappears during the
    // next frame, so the lookup by name has to wait for it.
    engine.Frame(0.02f);
    EXPECT_EQ(engine::GameObject::Find("Store 2"), nullptr);
    EXPECT_EQ(iotest::ReadBytes(dir.SaveFile()), saved) << "the second store's end saves nothing";

    engine.scenes().Register("Next", [] {});
    engine.LoadSceneNow("Next");
    EXPECT_EQ(Store::Instance(), first);
    EXPECT_EQ(first->Coins(), 42.f);
}

TEST_F(StoreTest, TicketIdsEqualityAndHash) {
    // The cast gives an upgrade type that the other tests never use. The id then ends in 0 where
    // known types end in a letter such as E or B, and the quantity follows the level, 1.
    TicketCarUpgrade odd(ePlayerCarType::CarBugatti, static_cast<eUpgradeType>(7), 1, {1, 2, 3});
    EXPECT_EQ(odd.Id(), "C40");
    EXPECT_EQ(odd.Quantity(), 1.f);
    EXPECT_EQ(odd.upgradeLevel(), 1);
    TicketCar car(ePlayerCarType::CarAston, 5);
    EXPECT_EQ(car.Id(), "C7");
    EXPECT_EQ(car.Quantity(), 1.f);
    EXPECT_FALSE(car.Equipped());
    // Equality goes by id alone: name and price differ here, and one side is a plain Ticket. Equal
    // tickets must also hash alike, or unordered containers would hold them twice.
    Ticket same("C7", "other", "", 0);
    EXPECT_TRUE(same == car);
    EXPECT_EQ(std::hash<Ticket>{}(same), std::hash<Ticket>{}(car));
    EXPECT_FALSE(Ticket("C6", "", "", 0) == car);
}

} // namespace
