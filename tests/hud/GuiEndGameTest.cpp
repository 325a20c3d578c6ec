// The end-of-race screen on the HUD stage: the result table's texts and sums for every mode and
// result, the doubling of the total, and the reactions to the ads facade's closed reports.
#include "HudTestSupport.h"

#include "engine/gui/NumberText.h"
#include "engine/render/TextMesh.h"
#include "hud/GuiEndGame.h"
#include "hud/LabelsGuiEndGame.h"
#include "market/MarketTestSupport.h"
#include "market/Store.h"
#include "race/Configuration.h"

#include <nlohmann/json.hpp>
#include <string>

namespace {

// Fixture with fixed weights, so the sums in the table can be worked out by hand: a row pays its
// amount times its weight times the day or night coefficient. A test sets the race's results,
// calls Open, then reads the labels or sends the screen an ad report. The results must be set
// before Open, because the coins are booked as the panel opens.
class EndGamePanel : public hudtest::HudStage {
protected:
    EndGamePanel() {
        game->ScoreOverTake = 100;
        game->ScoreHighSpeedTime = 50;
        game->ScoreDistance = 1;
        game->ScoreOppositeDistance = 2;
        game->ScoreCheckpoint = 1000;
        game->ScoreWinRace = 1000;
        game->CoeficienteMoneyDay = 0.1f;
        game->CoeficienteMoneyNight = 0.2f;
        // Starting at zero coins lets later checks name the exact balance. dataDir already exists
        // here, since members are built before the constructor body runs.
        store = markettest::MakeStore();
        store->SetCoins(0);
    }

    // The race is over: the end state, then the panel at once (as after a declined revive).
    GuiEndGame* Open() {
        game->setSimpleGameState(eGameState::end);
        gui->llamarEndSinDelay();
        engine::GameObject* panel = gui->_guiEndGame.get();
        // EXPECT, because the ASSERT macros return without a value and do not compile in a
        // function that has a result. Null is passed on to the caller.
        EXPECT_NE(panel, nullptr);
        return panel ? panel->GetComponent<GuiEndGame>() : nullptr;
    }
    // A missing label gives a text that no case expects, so the comparison fails readably instead
    // of crashing on null.
    static std::string Text(const engine::Ref<engine::TextMesh>& label) { return label ? label->text() : "<none>"; }

    markettest::DataDir dataDir; // the save file of these tests, before the store is made
    Market::Store* store = nullptr;
};

TEST_F(EndGamePanel, TheTableShowsEachModeAndResult) {
    struct Case {
        const char* name;
        eGameMode mode;
        bool won;
        bool night;
        ePlayerCarType car;
        // In race mode the checkpoint row holds the win bonus instead: car 5 gives 0.1 x (1000 + 5
        // x 1000) = 600, the first car 100, and a lost race 0.
        const char *title, *checkpointCaption, *checkpointValue, *checkpointMoney;
        const char *distanceMoney, *oppositeMoney, *highSpeedMoney, *overtakesMoney;
    } cases[] = {
        // c = 0.1: 12345 m x 1, 2560 m x 2, 12.34 s x 50, 1234 x 100, 3 x 1000.
        {"one way", eGameMode::OneWay, false, false, ePlayerCarType::CarPontiac, "Game Over", "CheckPoints", "3", "300",
         "1,235", "512", "62", "12,340"},
        {"two way, night", eGameMode::TwoWay, false, true, ePlayerCarType::CarPontiac, "Game Over", "CheckPoints", "3",
         "600", "2,469", "1,024", "123", "24,680"},
        // Won: c x (1000 + 1000 x car type); the checkpoint count is not shown against the rival.
        {"race won, first car", eGameMode::Race, true, false, ePlayerCarType::CarPontiac, "You Win", "Win Race", "",
         "100", "1,235", "512", "62", "12,340"},
        {"race won, car 5", eGameMode::Race, true, false, static_cast<ePlayerCarType>(5), "You Win", "Win Race", "",
         "600", "1,235", "512", "62", "12,340"},
        {"race lost", eGameMode::Race, false, false, static_cast<ePlayerCarType>(5), "You Lose", "Win Race", "", "0",
         "1,235", "512", "62", "12,340"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The mode is held by both Configuration and the game, so both get the same value before
        // the panel opens.
        Configuration::Instance()->setGameMode(c.mode);
        Configuration::Instance()->setNightMode(c.night);
        Configuration::Instance()->setPlayerCarType(c.car);
        game->GameMode = c.mode;
        game->_playerWinRace = c.won;
        game->_score = 48210.6f;
        game->_distance = 12345;
        game->_oppositeDistance = 2560;
        game->_totalHighSpeedTime = 12.34f;
        game->_cantOverTakes = 1234;
        game->_checkPointCount = 3;
        GuiEndGame* screen = Open();
        ASSERT_NE(screen, nullptr);
        LabelsGuiEndGame* t = screen->labels();
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(t->_gameMode, c.mode);
        EXPECT_EQ(Text(t->LabelGameOver), c.title);
        EXPECT_EQ(Text(t->LabelCheckPoint), c.checkpointCaption);
        EXPECT_EQ(Text(t->InfoLabelCheckpoints), c.checkpointValue);
        EXPECT_EQ(Text(t->MoneyLabelCheckpoints), c.checkpointMoney);
        EXPECT_EQ(Text(t->LabelScore), "score 48,211");
        EXPECT_EQ(Text(t->InfoLabelDistance), "12.3 Km");
        EXPECT_EQ(Text(t->InfoLabelOppositeDistance), "2.6 Km");
        EXPECT_EQ(Text(t->InfoLabelHighSpeedTime), "12.3s");
        EXPECT_EQ(Text(t->InfoLabelOverTakes), "1,234");
        EXPECT_EQ(Text(t->MoneyLabelDistance), c.distanceMoney);
        EXPECT_EQ(Text(t->MoneyLabelOppositeDistance), c.oppositeMoney);
        EXPECT_EQ(Text(t->MoneyLabelHighSpeedTime), c.highSpeedMoney);
        EXPECT_EQ(Text(t->MoneyLabelOverTakes), c.overtakesMoney);
        // The total is the race's coins, grouped like the rows' coins.
        const int earned = game->getEarnedCoins();
        // The total is checked against the game's own figure, not against a sum of the rows. The
        // score and the row amounts are set independently here, so the rows need not add up to it.
        EXPECT_EQ(t->totalScore(), earned);
        EXPECT_EQ(Text(t->LabelMoney), "total " + engine::gui::NumberText::N0(earned));
        // From 1000 coins on, the compared text really contains a grouping comma.
        EXPECT_GE(earned, 1000);
        // The old panel goes and its reference is cleared, so the next Open yields a panel filled
        // from the next case's results.
        engine::Destroy(&screen->gameObject());
        gui->_guiEndGame.reset();
        Frame();
    }
}

// One-way mode is chosen because it shows a checkpoint count; in race mode that cell is blank.
// Without results the checked cells read 0 or 0.0 instead of staying empty.
TEST_F(EndGamePanel, ZeroResultsShowZeros) {
    Configuration::Instance()->setGameMode(eGameMode::OneWay);
    GuiEndGame* screen = Open();
    LabelsGuiEndGame* t = screen->labels();
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(Text(t->LabelScore), "score 0");
    EXPECT_EQ(Text(t->LabelMoney), "total 0");
    EXPECT_EQ(Text(t->InfoLabelDistance), "0.0 Km");
    EXPECT_EQ(Text(t->InfoLabelHighSpeedTime), "0.0s");
    EXPECT_EQ(Text(t->InfoLabelCheckpoints), "0");
    EXPECT_EQ(Text(t->MoneyLabelCheckpoints), "0");
}

// 12345 x 0.1 = 1234.5 is booked as 1234, so the earned coins lose the half that a table row would
// round up to 1,235.
TEST_F(EndGamePanel, DoubleCoinsDoublesTheShownTotal) {
    game->_score = 12345; // 1234 coins at 0.1
    GuiEndGame* screen = Open();
    LabelsGuiEndGame* t = screen->labels();
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(Text(t->LabelMoney), "total 1,234");
    EXPECT_FLOAT_EQ(store->Coins(), 1234.f) << "booked when the panel opened";
    // Each call doubles the total shown now, not the first one: 1234, 2468, 4936. Holding it to
    // one doubling per screen is left to the screen's OnAdClose.
    t->doubleCoins();
    EXPECT_EQ(Text(t->LabelMoney), "total 2,468");
    t->doubleCoins();
    EXPECT_EQ(Text(t->LabelMoney), "total 4,936");
    EXPECT_FLOAT_EQ(store->Coins(), 1234.f) << "the table only shows";
}

TEST_F(EndGamePanel, ReactsOnlyToItsOwnPlacements) {
    GuiEndGame* screen = Open();
    Frames(40); // the lose notice closes at once on the editor platform
    ASSERT_TRUE(screen->_Botonera->activeSelf());
    // The button bar returns after a win or lose notice, or after a rewarded video that gave
    // nothing. The other three reports leave it hidden.
    struct Case {
        Placements placement;
        bool result;
        bool showsBar;
    } cases[] = {
        {Placements::Load, true, false}, {Placements::Exit, true, false}, {Placements::AdInterstitial, true, false},
        {Placements::Win, false, true},  {Placements::Lose, true, true},  {Placements::AdRewarded, false, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.placement));
        // Hidden again before each report, so a visible bar can only be the work of that report.
        screen->_Botonera->SetActive(false);
        screen->OnAdClose(c.placement, c.result);
        EXPECT_EQ(screen->_Botonera->activeSelf(), c.showsBar);
        EXPECT_FALSE(screen->_Popup_Reward->activeSelf());
        EXPECT_FLOAT_EQ(store->Coins(), 0.f);
    }
}

TEST_F(EndGamePanel, TheVideosRewardIsPaidOncePerScreen) {
    game->_score = 12345; // 1234 coins at 0.1
    GuiEndGame* screen = Open();
    ASSERT_FLOAT_EQ(store->Coins(), 1234.f);
    // The video pays the race's coins a second time, 1234 + 1234 = 2468, while the popup names
    // only the 1,234 added.
    screen->OnAdClose(Placements::AdRewarded, true);
    EXPECT_FLOAT_EQ(store->Coins(), 2468.f);
    // On disk when it is paid, not at some later save: a quit from this screen keeps the reward.
    const auto saved = nlohmann::json::parse(iotest::ReadBytes(*store->SaveFileLocation()));
    EXPECT_EQ(saved["Currencies"]["coin"]["Stock"], "2468");
    EXPECT_TRUE(screen->_Popup_Reward->activeSelf());
    EXPECT_EQ(Text(screen->Text_Popup_Reward), "1,234");
    EXPECT_EQ(Text(screen->labels()->LabelMoney), "total 2,468");
    EXPECT_FALSE(screen->_Labels->activeSelf());
    EXPECT_FALSE(screen->_gameOverBox->activeSelf());
    EXPECT_FALSE(screen->_Botonera->activeSelf());
    // If the reward were not held to once per screen, this report would raise the store to 3702
    // and the shown total to 4,936.
    screen->OnAdClose(Placements::AdRewarded, true); // a repeated report
    EXPECT_FLOAT_EQ(store->Coins(), 2468.f);
    EXPECT_EQ(Text(screen->labels()->LabelMoney), "total 2,468");
    screen->ClosePopup();
    EXPECT_FALSE(screen->_Popup_Reward->activeSelf());
    EXPECT_TRUE(screen->_Labels->activeSelf());
    EXPECT_TRUE(screen->_gameOverBox->activeSelf());
    EXPECT_TRUE(screen->_Botonera->activeSelf());
}

TEST_F(EndGamePanel, TheTouchedObjectIsKeptUntilTheFingerMovesOff) {
    GuiEndGame* screen = Open();
    Frames(40);
    engine::GameObject* restart = nullptr;
    for (auto* collider : screen->gameObject().GetComponentsInChildren<engine::BoxCollider>())
        if (collider->gameObject().name() == "btn_restart") restart = &collider->gameObject();
    ASSERT_NE(restart, nullptr);
    const engine::Vector3 at = guiCamera->WorldToScreenPoint(restart->transform().position());
    input->InjectTouch(1, engine::TouchPhase::Began, {at.x, at.y});
    Frame();
    // The screen remembers the parent of the object that carries the collider, not that object
    // itself.
    EXPECT_EQ(screen->_ObjectPressed.get(), &restart->transform().parent()->gameObject());
    // Four pixels of drift stay inside the button's collider, while the later move to (5, 5)
    // leaves it.
    input->InjectTouch(1, engine::TouchPhase::Moved, {at.x + 4, at.y});
    Frame();
    EXPECT_NE(screen->_ObjectPressed.get(), nullptr) << "still on the same button";
    input->InjectTouch(1, engine::TouchPhase::Moved, {5, 5});
    Frame();
    EXPECT_EQ(screen->_ObjectPressed.get(), nullptr);
    input->InjectTouchUp(1);
    Frame();
}

TEST_F(EndGamePanel, LeavesTheListenersWhenItGoes) {
    const size_t before = ads->listeners().size();
    GuiEndGame* screen = Open();
    EXPECT_EQ(ads->listeners().size(), before + 1);
    engine::Destroy(&screen->gameObject());
    // The frames let the destruction finish. A panel still in the list afterwards would get ad
    // reports for an object that is gone.
    Frames(2);
    EXPECT_EQ(ads->listeners().size(), before);
    EXPECT_EQ(engine::GameObject::Find("Highlight"), nullptr) << "the focus glow goes with it";
}

} // namespace
