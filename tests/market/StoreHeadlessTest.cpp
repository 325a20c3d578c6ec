/*
 * Runs two engines one after the other on one data folder and checks that what was bought in the
 * first is there in the second. The launch scene creates the store and at once loads the menu, so
 * the store must live through a scene change. The test never calls Save itself: the end of the
 * first engine writes the file, and the second engine's store reads it.
 */
#include "MarketTestSupport.h"
#include "market/Store.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <memory>

using namespace Market;
using namespace markettest;

namespace {

// A launch scene that creates the store, as the game's first scene does, and a menu scene after it.
void RegisterScenes(engine::Engine& engine) {
    engine.scenes().Register("Launch", [&engine] {
        engine::GameObject::Create("Store")->AddComponent<Store>();
        engine.scenes().LoadScene("Menu");
    });
    engine.scenes().Register("Menu", [] { engine::GameObject::Create("Menu"); });
}

TEST(StoreHeadlessTest, PurchasesSurviveARestartOfTheGame) {
    // Declared before both engines so that it is destroyed after them; the save at shutdown still
    // needs the folder.
    DataDir dir;
    LogCapture log;
    const auto shelbyId = ePlayerCarType::CarShelby;
    float coinsLeft = 0;
    {
        engine::Engine engine;
        RegisterScenes(engine);
        engine.LoadSceneNow("Launch");
        engine.RunFrames(3, 0.02f);
        ASSERT_EQ(engine.scenes().activeSceneName(), "Menu");
        Store* store = Store::Instance();
        ASSERT_NE(store, nullptr) << "the store outlives the launch scene";

        TicketCar* car = store->FindCarTicket(shelbyId);
        TicketCarUpgrade* engineUp = store->FindUpgradeTicket(shelbyId, eUpgradeType::Engine);
        TicketCarUpgrade* brakeUp = store->FindUpgradeTicket(shelbyId, eUpgradeType::Brake);
        const float cost = static_cast<float>(car->getPrice() + engineUp->Prices()[0] + brakeUp->Prices()[0]);
        // Gives the exact cost plus 123, so a wrong or repeated charge leaves something other than
        // 123.
        store->GainCoins(cost + 123);
        engine.Frame(0.02f);
        EXPECT_TRUE(store->buyCar(car));
        engine.Frame(0.02f);
        EXPECT_TRUE(store->buyCarUpgrade(engineUp));
        EXPECT_TRUE(store->buyCarUpgrade(brakeUp));
        engine.RunFrames(2, 0.02f);
        coinsLeft = store->Coins();
        EXPECT_EQ(coinsLeft, 123.f);
    } // the engine goes: the store saves at shutdown

    engine::Engine engine;
    RegisterScenes(engine);
    engine.LoadSceneNow("Launch");
    engine.RunFrames(2, 0.02f);
    // Looked up afresh, as the pointers from the first block died with their engine.
    Store* store = Store::Instance();
    ASSERT_NE(store, nullptr);
    EXPECT_EQ(store->Coins(), coinsLeft);
    EXPECT_TRUE(store->FindCarTicket(shelbyId)->IsBought());
    EXPECT_FALSE(store->FindCarTicket(ePlayerCarType::CarMercedes)->IsBought());
    EXPECT_EQ(store->FindUpgradeTicket(shelbyId, eUpgradeType::Engine)->upgradeLevel(), 1);
    EXPECT_EQ(store->FindUpgradeTicket(shelbyId, eUpgradeType::Brake)->upgradeLevel(), 1);
    EXPECT_EQ(store->FindUpgradeTicket(shelbyId, eUpgradeType::Handling)->upgradeLevel(), 0);
    // One engine and one brake upgrade were bought, 1 + 1 = 2.
    EXPECT_EQ(store->getUpgradesQuantity(), 2);
    EXPECT_EQ(log.Errors(), 0);
}

} // namespace
