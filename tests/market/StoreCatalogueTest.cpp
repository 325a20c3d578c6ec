/*
 * Checks the store's catalogue in three steps: the shipped file loads without an error line and
 * holds eight cars and 24 upgrades on rising prices; broken texts are each refused with an error
 * line naming the file and the fault; and a store given a path to nothing still stands on a
 * fallback of the same size that sells nothing. Most broken texts are the shipped file with one
 * spot changed at run time, so rewording or reindenting that file can fail the second test without
 * any change to the loader.
 */
#include "MarketTestSupport.h"
#include "market/Store.h"
#include "market/StoreCatalogue.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

using namespace Market;
using namespace markettest;

namespace {

// Runs in step with the letters in the first test: index k picks both the type to look up and the
// last letter of the ticket id, as 1 gives Handling and H.
constexpr eUpgradeType kTypes[] = {eUpgradeType::Engine, eUpgradeType::Handling, eUpgradeType::Brake};

TEST(StoreCatalogueTest, ShippedCatalogueHasEveryCarAndUpgradeOnARisingCurve) {
    LogCapture log;
    StoreCatalogue c = StoreCatalogue::Load(StoreCatalogue::DefaultPath());
    // Stops the test here because the fallback has eight cars and 24 upgrades as well, so the
    // sizes below would not tell the two apart.
    ASSERT_FALSE(c.fallback);
    EXPECT_EQ(log.Errors(), 0);
    ASSERT_EQ(c.currencies.size(), 1u);
    EXPECT_EQ(c.currencies[0].Id(), "coin");
    EXPECT_EQ(c.currencies[0].Stock(), 0.f);
    ASSERT_EQ(c.cars.size(), 8u);
    ASSERT_EQ(c.upgrades.size(), 24u);

    for (size_t n = 0; n < 8; ++n) {
        const TicketCar& car = c.cars[n];
        EXPECT_EQ(car.Id(), "C" + std::to_string(n));
        EXPECT_EQ(static_cast<size_t>(car.carType()), n);
        EXPECT_FALSE(car.Name().empty());
        EXPECT_EQ(car.Quantity(), n == 0 ? 1.f : 0.f) << "only the first car is owned from the start";
        if (n > 1) {
            EXPECT_GT(car.getPrice(), c.cars[n - 1].getPrice()) << car.Id();
        }
    }
    // A new car every three to five good races (docs/economy.md): 12,000-14,500 coins a race.
    EXPECT_GE(c.cars[1].getPrice(), 36000);
    // Five races at 12,000 coins make 60,000, as three make the 36,000 above.
    EXPECT_LE(c.cars[1].getPrice(), 60000);
    EXPECT_GE(c.cars[7].getPrice(), 50000);
    EXPECT_LE(c.cars[7].getPrice(), 72000);

    auto find = [&c](int car, eUpgradeType t) -> const TicketCarUpgrade* {
        for (auto& u : c.upgrades)
            if (static_cast<int>(u.carType()) == car && u.upgradeType() == t) return &u;
        return nullptr;
    };
    const char letters[] = {'E', 'H', 'B'};
    for (int n = 0; n < 8; ++n)
        for (int k = 0; k < 3; ++k) {
            const TicketCarUpgrade* u = find(n, kTypes[k]);
            ASSERT_NE(u, nullptr);
            EXPECT_EQ(u->Id(), "C" + std::to_string(n) + letters[k]);
            EXPECT_EQ(u->upgradeLevel(), 0);
            EXPECT_EQ(u->Quantity(), 0.f);
            ASSERT_GE(u->Prices().size(), 3u);
            EXPECT_LT(u->Prices()[0], u->Prices()[1]) << u->Id();
            EXPECT_LT(u->Prices()[1], u->Prices()[2]) << u->Id();
            // The check on n keeps car 0 from being compared with a car -1. The inner lookup needs
            // no check of its own: the round for n - 1 has already asserted that its ticket
            // exists.
            for (size_t level = 0; n > 0 && level < 3; ++level) {
                EXPECT_GT(u->Prices()[level], find(n - 1, kTypes[k])->Prices()[level])
                    << u->Id() << " level " << level << " costs more than on the car below";
            }
        }
}

// Each text must be refused as a whole, with the fault named in the error line.
TEST(StoreCatalogueTest, BrokenCataloguesFallBackWithAClearError) {
    DataDir dir;
    const std::string good = *engine::AtomicFile::Read(StoreCatalogue::DefaultPath());
    // Changes the first match only. A text no longer in the shipped file is reported by the check,
    // and then replace throws std::out_of_range, which ends the test.
    auto without = [&good](const std::string& from, const std::string& to) {
        std::string s = good;
        auto at = s.find(from);
        EXPECT_NE(at, std::string::npos) << from;
        return s.replace(at, from.size(), to);
    };
    // Removes a row together with the comma before it, so the rest is still valid JSON and the
    // fault found is the absent car, not the syntax. The search for the line's end starts at + 2
    // to step over the comma and the newline that the start text itself begins with.
    auto dropLine = [&good](const std::string& start) {
        std::string s = good;
        auto at = s.find(start);
        EXPECT_NE(at, std::string::npos) << start;
        return s.erase(at, s.find('\n', at + 2) - at); // from the comma to the end of its line
    };
    struct Case {
        const char* name;
        std::string text;
        const char* fault;
    } cases[] = {
        {"garbled", "{ \"cars\": [ oops", "not valid JSON"},
        {"not an object", "[1, 2]", "must be a JSON object"},
        {"twice the same car", without("{ \"car\": 3, \"name\": \"McLaren\"", "{ \"car\": 2, \"name\": \"McLaren\""),
         "used twice"},
        {"missing car", dropLine(",\n    { \"car\": 7, \"name\": \"Aston\""), "car 7 is missing"},
        {"car out of range", without("{ \"car\": 7, \"name\": \"Aston\"", "{ \"car\": 8, \"name\": \"Aston\""),
         "0 to 7"},
        {"short prices", without("\"prices\": [600, 1200, 2100]", "\"prices\": [600, 1200]"), "at least 3 prices"},
        {"bad type", without("\"type\": \"Brake\"", "\"type\": \"Nitro\""), "\"Nitro\""},
        {"no coin", without("\"id\": \"coin\"", "\"id\": \"gem\""), "\"coin\""},
        {"negative price", without("\"price\": 45000", "\"price\": -5"), "\"price\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path file = dir.Root() / (std::string(c.name) + ".json");
        iotest::WriteBytes(file, c.text);
        LogCapture log;
        StoreCatalogue loaded = StoreCatalogue::Load(file);
        EXPECT_TRUE(loaded.fallback);
        EXPECT_TRUE(log.Contains(engine::LogLevel::Error, file.string())) << "the line names the file";
        EXPECT_TRUE(log.Contains(engine::LogLevel::Error, c.fault));
    }
}

TEST(StoreCatalogueTest, StoreOnAMissingCatalogueRunsOnTheFallbackAndSellsNothing) {
    DataDir dir;
    engine::Engine engine;
    LogCapture log;
    auto* store = engine::GameObject::Create("Store")->AddComponent<Store>(dir.Root() / "nothing.json");
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "nothing.json"));
    ASSERT_TRUE(store->OnFallbackCatalogue());
    EXPECT_EQ(store->Coins(), 0.f);
    EXPECT_EQ(store->Cars().size(), 8u);
    EXPECT_EQ(store->Upgrades().size(), 24u);
    EXPECT_TRUE(store->FindCarTicket(ePlayerCarType::CarPontiac)->IsBought());

    // A billion coins, so the refusals below cannot come from a short balance.
    store->SetCoins(1e9f);
    EXPECT_FALSE(store->buyCar(store->FindCarTicket(ePlayerCarType::CarShelby)));
    EXPECT_FALSE(store->buyCarUpgrade(store->FindUpgradeTicket(ePlayerCarType::CarPontiac, eUpgradeType::Engine)));
    EXPECT_EQ(store->Coins(), 1e9f);
    EXPECT_EQ(store->FindUpgradeTicket(ePlayerCarType::CarPontiac, eUpgradeType::Engine)->upgradeLevel(), 0);
}

} // namespace
