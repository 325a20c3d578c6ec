/*
 * Runs the market's transactions against a store and checks what they do to coins, quantities and
 * events, above all when they are refused. The fixture extends the default catalogue with a gem
 * currency, a nitro ticket and a starter pack before the store is made; the tests then set stocks
 * by hand so that a purchase just succeeds or just fails. The last tests go through Store instead,
 * where a successful transaction must also reach the save file.
 */
#include "MarketTestSupport.h"
#include "market/Store.h"
#include "market/TicketPack.h"
#include "market/TransactionCar.h"
#include "market/TransactionGift.h"
#include "market/TransactionMultiple.h"
#include "market/TransactionUpgrade.h"
#include "market/TransactionVirtual.h"
#include "market/TransactionVirtualPack.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

using namespace Market;
using namespace markettest;

namespace {

// Records every Success and Fail of a transaction, with what the listener saw at the time.
struct Outcomes {
    // The listeners capture this object's address, so it has to stay where it is and outlive the
    // last Excecute of the transaction.
    explicit Outcomes(ITransaction& t) {
        t.Success += [this](ITransaction& fired) {
            ++successes;
            sender = &fired;
            // Read inside the listener, because the level may change once the event is over. For a
            // ticket that is no upgrade the cast gives null and levelSeen stays at -1.
            if (auto* u = dynamic_cast<TicketCarUpgrade*>(fired.Ticket())) levelSeen = u->upgradeLevel();
        };
        t.Fail += [this](ITransaction& fired) {
            ++fails;
            sender = &fired;
        };
    }
    int successes = 0;
    int fails = 0;
    ITransaction* sender = nullptr;
    int levelSeen = -1;
};

class TransactionTest : public ::testing::Test {
protected:
    void SetUp() override {
        StoreCatalogue c = StoreCatalogue::Load(StoreCatalogue::DefaultPath());
        c.currencies.emplace_back("gem", "Gems", 0.f);
        c.items.push_back(std::make_unique<Ticket>("nitro", "Nitro", "", 0.f));
        // One unit holds 2 nitro and 5 gems. The other entries are edge cases, a name this set-up
        // adds nothing for and a quantity of 0.
        c.items.push_back(std::make_unique<TicketPack>(
            "starter", "Starter pack", "", 0.f,
            std::vector<PackItem>{{"nitro", 2}, {"gem", 5}, {"missing", 1}, {"nitro", 0}}));
        store = MakeStore(std::move(c));
        coin = store->FindCoin();
    }
    TicketCar* Car(ePlayerCarType t) { return store->FindCarTicket(t); }

    // Declared before the engine and so destroyed after it: a save made while the engine closes
    // still finds its directory.
    DataDir dir;
    engine::Engine engine;
    Store* store = nullptr;
    Currency* coin = nullptr;
};

TEST_F(TransactionTest, CarPurchaseTakesExactlyItsPriceOrNothing) {
    TicketCar* shelby = Car(ePlayerCarType::CarShelby);
    const auto price = static_cast<float>(shelby->getPrice());

    // Ten times the price rules out lack of money as the reason for refusing an owned car. The
    // first two rows pin the limit: price itself goes through and leaves 0, price - 1 is refused.
    struct Case {
        const char* what;
        float coins;
        float ownedBefore;
        bool goes;
    } cases[] = {
        {"exactly the price", price, 0, true},
        {"one coin less", price - 1, 0, false},
        {"already owned, plenty of coins", price * 10, 1, false},
        {"already owned, no coins", 0, 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        coin->SetStock(c.coins);
        shelby->SetQuantity(c.ownedBefore);
        TransactionCar buy(shelby, coin);
        EXPECT_EQ(buy.Price(), price);
        EXPECT_EQ(buy.Quantity(), 1.f);
        EXPECT_TRUE(buy.BuyOnce());
        Outcomes seen(buy);
        EXPECT_EQ(buy.Excecute(), c.goes);
        EXPECT_EQ(seen.successes, c.goes ? 1 : 0);
        EXPECT_EQ(seen.fails, c.goes ? 0 : 1);
        EXPECT_EQ(seen.sender, &buy);
        EXPECT_EQ(coin->Stock(), c.goes ? c.coins - price : c.coins);
        EXPECT_EQ(shelby->Quantity(), c.goes ? c.ownedBefore + 1 : c.ownedBefore);
    }
}

TEST_F(TransactionTest, VirtualChecksInOrderAndChangesNothingWhenRefused) {
    Ticket* nitro = store->FindTicket("nitro");
    coin->SetStock(100);
    // The rows share one purse, so their order matters. The first spends 2 x 30 and leaves 40
    // coins and 2 nitro, which the refused rows must keep. The last asks 41, one more than is
    // left; the row without a currency is refused although its price is 0.
    struct Case {
        const char* what;
        float price, quantity;
        Ticket* ticket;
        Currency* currency;
        bool goes;
    } cases[] = {
        {"two at 30", 30, 2, nitro, coin, true},   {"quantity 0 cannot be given", 30, 0, nitro, coin, false},
        {"no ticket", 1, 1, nullptr, coin, false}, {"no currency", 0, 1, nitro, nullptr, false},
        {"too dear", 41, 1, nitro, coin, false},
    };
    float coins = 100, held = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TransactionVirtual t(c.price, c.quantity, c.ticket, c.currency, false);
        EXPECT_EQ(t.Excecute(), c.goes);
        if (c.goes) {
            coins -= c.price * c.quantity;
            held += c.quantity;
        }
        EXPECT_EQ(coin->Stock(), coins);
        EXPECT_EQ(nitro->Quantity(), held);
    }
}

TEST_F(TransactionTest, UpgradeRaisesTheLevelAfterItsEventsAndStopsAtTheTop) {
    TicketCarUpgrade* up = store->FindUpgradeTicket(ePlayerCarType::CarMercedes, eUpgradeType::Engine);
    up->setUpgradeLevel(2);
    up->SetQuantity(2);
    // The price at index 2 pays the step from level 2 to level 3. The coins are set to just that,
    // so the purse must end at 0.
    coin->SetStock(static_cast<float>(up->Prices()[2]));
    TransactionUpgrade buy(up, coin);
    EXPECT_EQ(buy.Price(), static_cast<float>(up->Prices()[2]));
    EXPECT_FALSE(buy.BuyOnce());
    Outcomes seen(buy);
    EXPECT_TRUE(buy.Excecute());
    EXPECT_EQ(seen.successes, 1);
    EXPECT_EQ(seen.levelSeen, 2) << "Success fires before the level rises";
    EXPECT_EQ(up->upgradeLevel(), 3);
    EXPECT_EQ(up->Quantity(), 3.f);
    EXPECT_EQ(coin->Stock(), 0.f);

    coin->SetStock(1e12f);
    TransactionUpgrade beyond(up, coin);
    EXPECT_FALSE(beyond.Excecute()) << "no price beyond the top level: never free";
    EXPECT_EQ(up->upgradeLevel(), 3);
    EXPECT_FALSE(store->buyCarUpgrade(up));
    EXPECT_EQ(coin->Stock(), 1e12f);
}

// Units are paid one at a time: 250 coins buy two at 100, and the 50 left cannot pay the third.
// The result is false with a single Fail, yet the two units stay, with 2 x 2 nitro and 2 x 5 gems.
TEST_F(TransactionTest, PackBuysWholeUnitsWhileTheMoneyLasts) {
    auto* pack = store->FindTicket<TicketPack>("starter");
    coin->SetStock(250);
    TransactionVirtualPack buy(100, 3, pack, coin, false);
    Outcomes seen(buy);
    EXPECT_FALSE(buy.Excecute());
    EXPECT_EQ(seen.fails, 1);
    EXPECT_EQ(seen.successes, 0);
    EXPECT_EQ(pack->Quantity(), 2.f);
    EXPECT_EQ(coin->Stock(), 50.f);
    EXPECT_EQ(store->FindTicket("nitro")->Quantity(), 4.f) << "contents given per unit";
    EXPECT_EQ(store->FindCurrency("gem")->Stock(), 10.f);
}

TEST_F(TransactionTest, PackEdges) {
    auto* pack = store->FindTicket<TicketPack>("starter");
    TransactionVirtualPack none(100, 0, pack, nullptr, false);
    Outcomes seen(none);
    EXPECT_TRUE(none.Excecute()) << "nothing to buy succeeds, even with no currency";
    EXPECT_EQ(seen.successes, 1);
    EXPECT_EQ(pack->Quantity(), 0.f);

    pack->SetQuantity(1);
    coin->SetStock(1000);
    TransactionVirtualPack once(100, 1, pack, coin, true);
    EXPECT_FALSE(once.Excecute());
    EXPECT_EQ(coin->Stock(), 1000.f);

    // Packs count in whole units, cut toward zero: 2.9 becomes 2 and -1.5 becomes -1, where
    // rounding down would give -2.
    once.SetQuantity(2.9f);
    EXPECT_EQ(once.Quantity(), 2.f);
    once.SetQuantity(-1.5f);
    EXPECT_EQ(once.Quantity(), -1.f);
    once.SetTicket(Car(ePlayerCarType::CarAston));
    EXPECT_EQ(once.Ticket(), nullptr) << "only packs are kept";
    once.SetTicket(pack);
    EXPECT_EQ(once.Ticket(), pack);
}

TEST_F(TransactionTest, GiftNeedsNoMoney) {
    Ticket* nitro = store->FindTicket("nitro");
    TransactionGift gift(3, nitro, true);
    EXPECT_EQ(gift.Price(), 0.f);
    gift.SetPrice(5);
    gift.SetExchange(coin);
    EXPECT_EQ(gift.Price(), 0.f);
    EXPECT_EQ(gift.Exchange(), nullptr);
    EXPECT_TRUE(gift.Excecute());
    EXPECT_EQ(nitro->Quantity(), 3.f);
    EXPECT_FALSE(gift.Excecute()) << "buy-once and now owned";
    // A gift of 0 is refused, unlike a pack purchase of 0 units, which succeeds.
    TransactionGift nothing(0, store->FindTicket("starter"), false);
    EXPECT_FALSE(nothing.Excecute());
}

// The parts run in order against the same purse: 100 - 10 leaves 90, the part at 1000 is refused,
// and the gift still goes through. Nothing is rolled back, so a false result does not mean that
// nothing changed.
TEST_F(TransactionTest, CompositeRunsEveryPartAndCountsOutcomes) {
    coin->SetStock(100);
    Ticket* nitro = store->FindTicket("nitro");
    auto first = std::make_shared<TransactionVirtual>(10, 1, nitro, coin, false);
    auto failing = std::make_shared<TransactionVirtual>(1000, 1, nitro, coin, false);
    auto third = std::make_shared<TransactionGift>(1, Car(ePlayerCarType::CarCamaro), false);
    TransactionMultiple all({first, failing, third});
    Outcomes seen(all);
    EXPECT_FALSE(all.Excecute());
    EXPECT_EQ(seen.fails, 1);
    EXPECT_EQ(seen.successes, 0);
    EXPECT_EQ(seen.sender, &all);
    EXPECT_EQ(all.SuccessCount(), 2);
    EXPECT_EQ(nitro->Quantity(), 1.f) << "the first part happened and was not undone";
    EXPECT_EQ(coin->Stock(), 90.f);
    EXPECT_TRUE(Car(ePlayerCarType::CarCamaro)->IsBought()) << "the third part ran after the failure";

    auto failsToo = std::make_shared<TransactionGift>(0, nitro, false);
    // The part at 1000 is used again and still fails against 90 coins. A listener hears Fail once
    // per failing part, but Success only once for a composite that goes through whole.
    TransactionMultiple twoBad({failing, failsToo});
    Outcomes seenTwo(twoBad);
    EXPECT_FALSE(twoBad.Excecute());
    EXPECT_EQ(seenTwo.fails, 2) << "one Fail per failing part";

    TransactionMultiple good({std::make_shared<TransactionGift>(1, nitro, false),
                              std::make_shared<TransactionVirtual>(5, 2, nitro, coin, false)});
    Outcomes seenGood(good);
    EXPECT_TRUE(good.Excecute());
    EXPECT_EQ(seenGood.successes, 1);
    EXPECT_EQ(seenGood.fails, 0);

    good.SetPrice(3);
    good.SetQuantity(3);
    good.SetTicket(nitro);
    good.SetExchange(coin);
    good.SetBuyOnce(true);
    EXPECT_EQ(good.Price(), 0.f);
    EXPECT_EQ(good.Quantity(), 0.f);
    EXPECT_EQ(good.Ticket(), nullptr);
    EXPECT_EQ(good.Exchange(), nullptr);
    EXPECT_FALSE(good.BuyOnce());
}

// The save file's existence is the evidence, so nothing may save before the refused purchase. A
// caller who needs the outcome has to listen to the events.
TEST_F(TransactionTest, BuySavesOnSuccessOnly) {
    EXPECT_FALSE(store->Buy(nullptr));
    coin->SetStock(10);
    TransactionCar tooDear(Car(ePlayerCarType::CarAston), coin);
    EXPECT_TRUE(store->Buy(&tooDear)) << "Buy reports that it ran, not the outcome";
    EXPECT_FALSE(fs::exists(dir.SaveFile())) << "a refusal saves nothing";

    TransactionGift gift(1, Car(ePlayerCarType::CarAston), true);
    EXPECT_TRUE(store->Buy(&gift));
    ASSERT_TRUE(fs::exists(dir.SaveFile()));
    auto saved = nlohmann::json::parse(iotest::ReadBytes(dir.SaveFile()));
    EXPECT_EQ(saved["Tickets"]["C7"]["Quantity"], "1");
}

TEST_F(TransactionTest, BuyCarAndUpgradeSaveTheNewState) {
    TicketCar* car = Car(ePlayerCarType::CarShelby);
    TicketCarUpgrade* up = store->FindUpgradeTicket(ePlayerCarType::CarShelby, eUpgradeType::Brake);
    coin->SetStock(static_cast<float>(car->getPrice() + up->Prices()[0]));
    EXPECT_TRUE(store->buyCar(car));
    EXPECT_TRUE(store->buyCarUpgrade(up));
    EXPECT_EQ(coin->Stock(), 0.f);
    auto saved = nlohmann::json::parse(iotest::ReadBytes(dir.SaveFile()));
    EXPECT_EQ(saved["Tickets"]["C1"]["Quantity"], "1");
    // Success fires while the level is still the old one, so a save made at that moment alone
    // would store 0 here.
    EXPECT_EQ(saved["Tickets"]["C1B"]["Upgrade Level"], "1") << "saved again after the level rose";
    EXPECT_EQ(saved["Currencies"]["coin"]["Stock"], "0");
    EXPECT_FALSE(store->buyCar(car)) << "owned";
}

} // namespace
