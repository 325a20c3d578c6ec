// The whole loop a player goes through, on the real screens: title -> garage -> set-up screens -> race
// -> end screen -> garage -> buy a car -> race with it; the save file on disk holds the result.
#include "ScreenScene.h"
#include "devtools/Autopilot.h"
#include "market/TicketCar.h"
#include "vehicles/CarController.h"

#include <nlohmann/json.hpp>

#include <fstream>

namespace {

using engine::GameObject;

class GameLoop : public racetest::ScreenScene {
protected:
    ~GameLoop() override { Autopilot::Enable(false); }
    nlohmann::json SaveFile() {
        SavesWritten();
        const auto path = store().SaveFileLocation();
        EXPECT_TRUE(path.has_value());
        std::ifstream in(path.value_or(""));
        EXPECT_TRUE(in.good()) << path.value_or("(no files folder)");
        return nlohmann::json::parse(in, nullptr, false);
    }
    static float Stock(const nlohmann::json& save) {
        return std::stof(save["Currencies"]["coin"]["Stock"].get<std::string>());
    }
};

TEST_F(GameLoop, MenuRaceEndGarageBuyAndRaceWithTheNewCar) {
    engine::PlayerPrefs::SetInt("InputSelection", 0);
    engine::PlayerPrefs::SetInt("popUpMotos", 1);

    // First play: title, garage, mode, time, controls, race.
    Open("SceneMainMenu");
    Tap("btn_play");
    ASSERT_EQ(Scene(), "SceneCarSelection");
    Frames(30);
    Tap("btn_play");
    ASSERT_EQ(Scene(), "SceneModeSelection");
    Tap("btn_oneway", 20);
    Tap("btn_day");
    ASSERT_EQ(Scene(), "SceneInputSelection");
    Autopilot::Enable(true); // the test driver takes the wheel of the first race
    Tap("btn_play");
    ASSERT_EQ(Scene(), "SceneInGame");
    game = Game::Find();
    ASSERT_NE(game, nullptr);
    EXPECT_EQ(game->getPlayerCar()->GetComponent<CarController>()->_carType, ePlayerCarType::CarPontiac);

    // The test driver earns something, then the clock runs out.
    ASSERT_GE(RunUntil(eGameState::play, 600), 0);
    Frames(20 * 60);
    Autopilot::Enable(false);
    game->_timer = 0.01f;
    ASSERT_GE(RunUntil(eGameState::end, 120), 0);
    const int earned = game->getEarnedCoins();
    EXPECT_GT(earned, 0);

    // The end screen books the coins, then its buttons appear once the lose notice is closed.
    ASSERT_TRUE(WaitFor("GuiEndGame", 6 * 60));
    ASSERT_TRUE(WaitFor("btn_mainmenu", 2 * 60));
    EXPECT_FLOAT_EQ(store().Coins(), static_cast<float>(earned));
    EXPECT_FLOAT_EQ(Stock(SaveFile()), static_cast<float>(earned));
    Tap("btn_mainmenu", 60);
    ASSERT_EQ(Scene(), "SceneCarSelection");

    // Buy the next car with what the race paid plus a gift for the price.
    const int price = store().FindCarTicket(ePlayerCarType::CarShelby)->getPrice();
    store().GainCoins(static_cast<float>(price));
    engine.LoadSceneNow("SceneCarSelection");
    Frames(30);
    Tap("btn_right");
    ASSERT_NE(GameObject::Find("btn_buy"), nullptr);
    Tap("btn_buy");
    Tap("btn_confirm_yes");
    EXPECT_GT(store().FindCarTicket(ePlayerCarType::CarShelby)->Quantity(), 0);
    EXPECT_FLOAT_EQ(store().Coins(), static_cast<float>(earned));
    const nlohmann::json save = SaveFile();
    EXPECT_FLOAT_EQ(Stock(save), static_cast<float>(earned));
    EXPECT_EQ(save["Tickets"]["C1"]["Quantity"], "1");

    // Race again with the new car; the controls screen is not asked a second time.
    Tap("btn_play");
    ASSERT_EQ(Scene(), "SceneModeSelection");
    Tap("btn_twoway", 20);
    Tap("btn_night");
    ASSERT_EQ(Scene(), "SceneInGameNight");
    game = Game::Find();
    ASSERT_NE(game, nullptr);
    EXPECT_EQ(game->getPlayerCar()->GetComponent<CarController>()->_carType, ePlayerCarType::CarShelby);
    EXPECT_GE(RunUntil(eGameState::play, 600), 0);
}

} // namespace
