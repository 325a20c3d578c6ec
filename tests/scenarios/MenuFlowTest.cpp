// The menu screens as the player meets them: real scenes, touches through the GUI camera at the
// buttons' screen positions, keys for back, and a picture of every screen.
#include "ScreenScene.h"
#include "engine/gui/NumberText.h"
#include "engine/input/Input.h"
#include "engine/io/IoTestSupport.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screen.h"
#include "engine/render/TextMesh.h"
#include "engine/render/Window.h"
#include "crosspromo/CrossPromotionController.h"
#include "market/Currency.h"
#include "market/TicketCar.h"
#include "market/TicketCarUpgrade.h"
#include "menus/GUINEwMotos.h"
#include "menus/GuiCarSelection.h"
#include "menus/GuiRay.h"
#include "platform/AdBannerStrip.h"
#include "platform/AdOverlay.h"
#include "platform/LocalAdNetwork.h"
#include "platform/GameServicesOverlay.h"
#include "race/Common.h"
#include "support/ShotWindow.h"
#include "vehicles/CarController.h"
#include "support/NeedsGl.h"

#include <SDL2/SDL_video.h>

#include <cctype>
#include <string>

namespace gui = engine::gui;

namespace {

using engine::GameObject;

class MenuFlow : public racetest::ScreenScene {};

TEST_F(MenuFlow, SetUpScreensLeadIntoTheRaceAndTheInputScreenOnlyOnce) {
    engine::PlayerPrefs::SetInt("InputSelection", 0);
    Open("SceneModeSelection");
    Tap("btn_twoway", 20); // after the screen's short delay
    EXPECT_EQ(Scene(), "SceneTimeSelection");
    EXPECT_EQ(Configuration::Instance()->getGameMode(), eGameMode::TwoWay);
    Tap("btn_night");
    EXPECT_EQ(Scene(), "SceneInputSelection");
    EXPECT_TRUE(Configuration::Instance()->getNightMode());
    Tap("btn_inputmode3");
    EXPECT_EQ(Configuration::Instance()->getInputMode().turnMode, eInputMode::turnTouchArea);
    EXPECT_EQ(Configuration::Instance()->getInputMode().accelerateMode, eInputMode::accelerateAutomatic);
    EXPECT_TRUE(GameObject::Find("btn_inputmode3")->transform().Find("on")->gameObject().activeSelf());
    EXPECT_EQ(GameObject::Find("btn_inputmode1"), nullptr) << "no accelerometer here: TILT is not offered";
    Tap("btn_play");
    EXPECT_EQ(Scene(), "SceneInGameNight");

    // A later play goes from the time of day straight into the race.
    Open("SceneTimeSelection");
    Tap("btn_day");
    EXPECT_EQ(Scene(), "SceneInGame");
    EXPECT_FALSE(Configuration::Instance()->getNightMode());
}

TEST_F(MenuFlow, BackKeyOnEachScreen) {
    struct Case {
        const char* scene;
        const char* back;
    };
    for (const Case& c :
         {Case{"SceneModeSelection", "SceneCarSelection"}, Case{"SceneTimeSelection", "SceneModeSelection"},
          Case{"SceneInputSelection", "SceneTimeSelection"}, Case{"SceneOptions", "SceneMainMenu"}}) {
        Open(c.scene);
        if (!engine.scenes().Has(c.back)) continue; // the garage may be missing from this build
        Key(engine::KeyCode::Escape);
        EXPECT_EQ(Scene(), c.back) << "back from " << c.scene;
    }
    // The same through the on-screen back buttons.
    Open("SceneTimeSelection");
    Tap("btn_back");
    EXPECT_EQ(Scene(), "SceneModeSelection");
}

// The new-cars popup shows once, the first time it has a car to tell of: a first start with no coins
// meets no popup; the first visit with a car within reach names the dearest such car.
TEST_F(MenuFlow, MainMenuPopupShowsOnceAndLeaderboardButtonNeedsItsObject) {
    Open("SceneMainMenu");
    EXPECT_EQ(GameObject::Find("GUINewMotos"), nullptr) << "no coins, nothing to announce";
    EXPECT_EQ(engine::PlayerPrefs::GetInt("popUpMotos", 0), 0) << "kept for a visit with news";
    struct Case {
        const char* what;
        float coins;
        ePlayerCarType car; // MaxCars: no popup
    };
    const int shelby = store().FindCarTicket(ePlayerCarType::CarShelby)->getPrice();
    const int mercedes = store().FindCarTicket(ePlayerCarType::CarMercedes)->getPrice();
    ASSERT_LT(shelby, mercedes);
    for (const Case& c : {Case{"one coin short", static_cast<float>(shelby - 1), ePlayerCarType::MaxCars},
                          Case{"exactly the Shelby", static_cast<float>(shelby), ePlayerCarType::CarShelby},
                          Case{"up to the Mercedes", static_cast<float>(mercedes + 1), ePlayerCarType::CarMercedes},
                          Case{"every car", 1e7f, ePlayerCarType::CarAston}}) {
        store().SetCoins(c.coins);
        EXPECT_EQ(GUINEwMotos::CarToAnnounce().value_or(ePlayerCarType::MaxCars), c.car) << c.what;
    }
    store().FindCarTicket(ePlayerCarType::CarAston)->SetQuantity(1);
    EXPECT_EQ(GUINEwMotos::CarToAnnounce(), ePlayerCarType::CarTransAm) << "an owned car is no news";
    store().FindCarTicket(ePlayerCarType::CarAston)->SetQuantity(0);

    store().SetCoins(static_cast<float>(mercedes + 1));
    Open("SceneMainMenu");
    ASSERT_NE(GameObject::Find("GUINewMotos"), nullptr);
    EXPECT_EQ(engine::PlayerPrefs::GetInt("popUpMotos", 0), 1);
    auto* popup = GameObject::Find("GUINewMotos")->GetComponent<GUINEwMotos>();
    ASSERT_TRUE(popup->LabelCaption);
    EXPECT_NE(popup->LabelCaption->text().find("Mercedes"), std::string::npos) << popup->LabelCaption->text();
    EXPECT_NE(popup->LabelCaption->text().find(gui::NumberText::N0(mercedes)), std::string::npos);
    const bool board = GameObject::Find("LeaderBoard") != nullptr;
    EXPECT_EQ(GameObject::Find("btn_leaderboard") != nullptr, board);
    Key(engine::KeyCode::Escape); // closes only the popup
    EXPECT_EQ(GameObject::Find("GUINewMotos"), nullptr);
    EXPECT_EQ(Scene(), "SceneMainMenu");
    Open("SceneMainMenu");
    EXPECT_EQ(GameObject::Find("GUINewMotos"), nullptr);
    Tap("btn_options");
    EXPECT_EQ(Scene(), "SceneOptions");
    const bool sound = Configuration::Instance()->getSound();
    Tap("btn_sound");
    EXPECT_NE(Configuration::Instance()->getSound(), sound);
}

// SCORES shows the player's bests; AWARDS the achievements, each saying what it takes.
// SEE IT opens the garage on the announced car, which stays a car to look at until it is bought.
TEST_F(MenuFlow, TheNewCarsPopupOpensTheGarageOnTheCarItNames) {
    store().SetCoins(static_cast<float>(store().FindCarTicket(ePlayerCarType::CarShelby)->getPrice()));
    Open("SceneMainMenu");
    ASSERT_NE(GameObject::Find("GUINewMotos"), nullptr);
    Tap("btn_continue");
    EXPECT_EQ(Scene(), "SceneCarSelection");
    ASSERT_NE(GuiCarSelection::s_instance, nullptr);
    EXPECT_EQ(GuiCarSelection::s_instance->_selectedCarType, ePlayerCarType::CarShelby);
    EXPECT_TRUE(GameObject::Find("btn_buy")) << "the player can buy it at once";
    EXPECT_EQ(Configuration::Instance()->getPlayerCarType(), ePlayerCarType::CarPontiac);
}

TEST_F(MenuFlow, ScoresShowTheLeaderboardsAndAwardsTheAchievements) {
    engine::PlayerPrefs::SetInt("popUpMotos", 1);
    Open("SceneMainMenu");
    if (!GameObject::Find("btn_leaderboard")) GTEST_SKIP() << "no leaderboard object in this build";
    Tap("btn_leaderboard");
    auto* overlay = engine::FindObjectOfType<platform::GameServicesOverlay>();
    ASSERT_NE(overlay, nullptr);
    EXPECT_EQ(overlay->kind(), platform::GameServicesOverlay::Kind::Leaderboards);
    ASSERT_EQ(overlay->rows().size(), services().Leaderboards().size());
    EXPECT_EQ(overlay->rows()[0].rfind("Best Score", 0), 0u) << overlay->rows()[0];
    Key(engine::KeyCode::Escape);
    // A distance says what it counts.
    services().ReportScore(1189, services().Leaderboards()[1].id, [](bool) {});
    Tap("btn_leaderboard");
    overlay = engine::FindObjectOfType<platform::GameServicesOverlay>();
    ASSERT_NE(overlay, nullptr);
    EXPECT_NE(overlay->rows()[1].find("Best  1,189 m"), std::string::npos) << overlay->rows()[1];
    Key(engine::KeyCode::Escape);
    EXPECT_FALSE(platform::GameServicesOverlay::IsOpen());
    EXPECT_EQ(Scene(), "SceneMainMenu");

    Tap("btn_achievements");
    overlay = engine::FindObjectOfType<platform::GameServicesOverlay>();
    ASSERT_NE(overlay, nullptr);
    EXPECT_EQ(overlay->kind(), platform::GameServicesOverlay::Kind::Achievements);
    for (const std::string& row : overlay->rows())
        EXPECT_NE(row.find(" | ", row.find(" | ") + 3), std::string::npos) << "no condition in: " << row;
}

// While a banner shows at the top, every screen draws below it: no title, balance or button under it.
TEST_F(MenuFlow, NothingOfAScreenIsUnderTheBanner) {
    engine::PlayerPrefs::SetInt("popUpMotos", 1);
    float bannerBottom = 0;
    auto view = ShowTopBanner(bannerBottom);
    if (HasFailure()) return;
    for (const char* scene : {"SceneMainMenu", "SceneCarSelection", "SceneModeSelection", "SceneTimeSelection",
                              "SceneInputSelection", "SceneOptions"}) {
        Open(scene);
        Frames(30); // titles and buttons slide in
        for (const std::string& hidden : ReachingAbove(bannerBottom)) ADD_FAILURE() << scene << ": " << hidden;
    }
    // The games service's own screens (SCORES, AWARDS) lay out beside the banner too.
    Open("SceneMainMenu");
    for (const char* button : {"btn_leaderboard", "btn_achievements"}) {
        if (!GameObject::Find(button)) continue;
        Tap(button);
        auto* overlay = engine::FindObjectOfType<platform::GameServicesOverlay>();
        ASSERT_NE(overlay, nullptr) << button;
        engine::Transform* camT = overlay->transform().Find("OverlayCamera");
        ASSERT_NE(camT, nullptr);
        engine::Camera* cam = camT->gameObject().GetComponent<engine::Camera>();
        for (engine::TextMesh* text : engine::FindObjectsOfType<engine::TextMesh>(false)) {
            if (!text->transform().IsChildOf(overlay->transform()) || text->text().empty()) continue;
            const engine::Bounds b = text->bounds();
            EXPECT_LE(cam->WorldToScreenPoint(b.center + b.extents).y, bannerBottom + 0.5f)
                << button << ": \"" << text->text() << "\" under the banner";
        }
        // Its backdrop covers the whole of that view, edge to edge.
        engine::Transform* backdrop = overlay->transform().Find("backdrop");
        ASSERT_NE(backdrop, nullptr);
        ExpectCoversView(*cam, backdrop->gameObject().GetComponent<engine::MeshRenderer>()->bounds(), button);
        Key(engine::KeyCode::Escape);
        ASSERT_FALSE(platform::GameServicesOverlay::IsOpen());
    }

    // Gone, the screens have the whole window again.
    view->Destroy();
    Frames(3);
    EXPECT_EQ(GuiRay::FindGuiCamera()->rect, (engine::Rect{0, 0, 1, 1}));
}

TEST_F(MenuFlow, TheBackKeyThatClosesAnAdIsTheAdsAlone) {
    store().SetCoins(static_cast<float>(store().FindCarTicket(ePlayerCarType::CarShelby)->getPrice()));
    Open("SceneMainMenu");
    ASSERT_NE(GameObject::Find("GUINewMotos"), nullptr); // the new-cars popup, under the ad
    platform::AdOverlay::Options ad;
    ad.countdownSeconds = 0;
    bool closed = false;
    ad.onClosed = [&](bool) { closed = true; };
    platform::AdOverlay::Open(ad);
    Frames(2); // the countdown is over: the card may be closed
    Key(engine::KeyCode::Escape);
    EXPECT_TRUE(closed);
    EXPECT_FALSE(platform::AdOverlay::IsOpen());
    EXPECT_NE(GameObject::Find("GUINewMotos"), nullptr) << "the popup under the ad stays";
    EXPECT_EQ(Scene(), "SceneMainMenu");
    Key(engine::KeyCode::Escape); // now the game's: closes the popup
    EXPECT_EQ(GameObject::Find("GUINewMotos"), nullptr);
    EXPECT_EQ(Scene(), "SceneMainMenu");
}

// A bubble field still waiting to know whether it runs draws nothing: no empty count badge in the
// middle of the menus.
TEST_F(MenuFlow, AWaitingBubbleFieldShowsNoBadge) {
    engine::PlayerPrefs::SetInt("popUpMotos", 1);
    Open("SceneMainMenu");
    Frames(10);
    auto* field = engine::FindObjectOfType<KeloLib::KeloAds::CrossPromotion::CrossPromotionController>(true);
    ASSERT_NE(field, nullptr);
    if (field->started()) GTEST_SKIP() << "the field is running here";
    EXPECT_EQ(GameObject::Find("Badge"), nullptr) << "the badge shows before the field is set up";
}

// A choice screen's keys start on what was chosen last.
TEST_F(MenuFlow, TheFocusOfAChoiceScreenStartsOnTheChosenItem) {
    engine::PlayerPrefs::SetInt("popUpMotos", 1);
    for (eGameMode mode : {eGameMode::Race, eGameMode::TwoWay, eGameMode::OneWay}) {
        Configuration::Instance()->setGameMode(mode);
        Open("SceneModeSelection");
        Key(engine::KeyCode::Return, 20); // after the screen's short delay
        EXPECT_EQ(Scene(), "SceneTimeSelection");
        EXPECT_EQ(Configuration::Instance()->getGameMode(), mode);
    }
    Configuration::Instance()->setNightMode(true);
    Open("SceneTimeSelection");
    Key(engine::KeyCode::Return);
    EXPECT_EQ(Scene(), "SceneInGameNight");
    Configuration::Instance()->setTurnMode(eInputMode::turnTouchArea);
    Configuration::Instance()->setAccelerationMode(eInputMode::accelerateAutomatic);
    Open("SceneInputSelection");
    Key(engine::KeyCode::Return); // presses TOUCH again, the chosen one
    EXPECT_EQ(Configuration::Instance()->getInputMode().turnMode, eInputMode::turnTouchArea);
}

// The controls screen and the options panel show each scheme with the same picture, the chosen
// one ticked alike.
TEST_F(MenuFlow, TheControlsScreenAndTheOptionsDrawTheSchemesAlike) {
    auto vertices = [](const char* button, const char* part) {
        GameObject* b = GameObject::Find(button);
        engine::Transform* t = b ? b->transform().Find(part) : nullptr;
        auto* r = t ? t->gameObject().GetComponent<engine::MeshRenderer>() : nullptr;
        return r && r->mesh ? r->mesh->vertexCount() : -1;
    };
    Configuration::Instance()->setTurnMode(eInputMode::turnTouchButton);
    Configuration::Instance()->setAccelerationMode(eInputMode::accelerateTouchButton);
    Open("SceneInputSelection");
    const int screenPicture = vertices("btn_inputmode2", "icon"), screenMark = vertices("btn_inputmode2", "on");
    Open("SceneOptions");
    const int panelPicture = vertices("btn_inputmode2", "picture"), panelMark = vertices("btn_inputmode2", "on");
    ASSERT_GT(screenPicture, 0);
    EXPECT_EQ(screenPicture, panelPicture);
    // The marks differ in their frames' size, not in the tick: a frame of the same make on each.
    EXPECT_EQ(screenMark, panelMark);
}

TEST_F(MenuFlow, KeysMoveTheFocusAndEnterPresses) {
    engine::PlayerPrefs::SetInt("popUpMotos", 1);
    Open("SceneTimeSelection");
    Key(engine::KeyCode::RightArrow); // day -> night
    Key(engine::KeyCode::Return);
    // No controls screen comes between here, unlike in the tests that first set InputSelection to
    // 0.
    EXPECT_EQ(Scene(), "SceneInGameNight");
}

TEST_F(MenuFlow, FirstPlayRouteFromTheTitleThroughTheGarage) {
    engine::PlayerPrefs::SetInt("InputSelection", 0);
    // Marks the popup as seen, so that it doesn't come up over the title when btn_play is tapped.
    engine::PlayerPrefs::SetInt("popUpMotos", 1);
    Open("SceneMainMenu");
    Tap("btn_play");
    EXPECT_EQ(Scene(), "SceneCarSelection");
    Frames(30); // the car drops onto the turntable
    Tap("btn_play");
    EXPECT_EQ(Scene(), "SceneModeSelection");
    Tap("btn_oneway", 20);
    EXPECT_EQ(Scene(), "SceneTimeSelection");
    Tap("btn_day");
    EXPECT_EQ(Scene(), "SceneInputSelection");
    Tap("btn_play");
    EXPECT_EQ(Scene(), "SceneInGame");
}

class Garage : public MenuFlow {
protected:
    // This hides the inherited Open(scene), hence the qualified call inside. The instance is read
    // only after the scene has opened, and it can be null if the garage didn't come up.
    GuiCarSelection* Open() {
        MenuFlow::Open("SceneCarSelection");
        return GuiCarSelection::s_instance;
    }
    // Being shown means that the object can be found by name, so hidden buttons must not turn up
    // in GameObject::Find.
    bool Shown(const char* name) { return GameObject::Find(name) != nullptr; }
    float Coins() { return store().FindCoin()->Stock(); }
};

TEST_F(Garage, FlippingWrapsAroundAndStoresOnlyAnOwnedCarShownBefore) {
    GuiCarSelection* g = Open();
    ASSERT_NE(g, nullptr);
    ASSERT_TRUE(g->_selectedCar);
    EXPECT_EQ(g->_selectedCarType, ePlayerCarType::CarPontiac);
    Tap("btn_left");
    EXPECT_EQ(g->_selectedCarType, ePlayerCarType::CarAston);
    EXPECT_EQ(g->_selectedCar->GetComponent<CarController>()->_carType, ePlayerCarType::CarAston);
    EXPECT_EQ(Configuration::Instance()->getPlayerCarType(), ePlayerCarType::CarPontiac);
    Tap("btn_right");
    EXPECT_EQ(g->_selectedCarType, ePlayerCarType::CarPontiac);
    // The Aston shown before is not owned: the car raced with stays.
    EXPECT_EQ(Configuration::Instance()->getPlayerCarType(), ePlayerCarType::CarPontiac);
    Key(engine::KeyCode::RightArrow);
    EXPECT_EQ(g->_selectedCarType, ePlayerCarType::CarShelby);
}

TEST_F(Garage, BuyWithExactCoinsAfterConfirmingAndBackClosesOnlyThePopup) {
    const int price = store().FindCarTicket(ePlayerCarType::CarShelby)->getPrice();
    // Tests the price limit from both sides: one coin less offers no buy button, the exact price
    // does.
    store().SetCoins(static_cast<float>(price - 1));
    GuiCarSelection* g = Open();
    Tap("btn_right");
    EXPECT_FALSE(Shown("btn_play"));
    EXPECT_TRUE(Shown("Ob_buy"));
    EXPECT_FALSE(Shown("btn_buy")); // one coin short
    // Upgrades are not offered for a car the player doesn't own yet.
    EXPECT_FALSE(Shown("btn_buyupgradeEngine"));
    EXPECT_FALSE(g->LabelCarPrice->text().empty());

    store().SetCoins(static_cast<float>(price));
    // The coins were changed from outside while the screen was open, so it is told to refresh
    // before its buttons are checked.
    g->showCarInfo();
    ASSERT_TRUE(Shown("btn_buy"));
    Tap("btn_buy");
    ASSERT_TRUE(Shown("GUIConfirm(Clone)"));
    // Cancelling must neither buy nor charge: the exact price is still needed for the second try,
    // which ends at 0 coins.
    Key(engine::KeyCode::Escape);
    EXPECT_FALSE(Shown("GUIConfirm(Clone)"));
    EXPECT_EQ(Scene(), "SceneCarSelection");
    Tap("btn_buy");
    Tap("btn_confirm_yes");
    EXPECT_FALSE(Shown("GUIConfirm(Clone)"));
    EXPECT_GT(store().FindCarTicket(ePlayerCarType::CarShelby)->Quantity(), 0);
    EXPECT_FLOAT_EQ(Coins(), 0);
    EXPECT_TRUE(Shown("btn_play"));
    EXPECT_FALSE(Shown("Ob_buy"));
    EXPECT_TRUE(g->LabelCarPrice->text().empty());
    EXPECT_EQ(g->LabelMoney->text(), "0");
}

TEST_F(Garage, UpgradeAtLevelTwoWithExactCoinsReachesTheTop) {
    auto* ticket = store().FindUpgradeTicket(ePlayerCarType::CarPontiac, eUpgradeType::Engine);
    ticket->setUpgradeLevel(2);
    const int price = ticket->actualPrice();
    store().SetCoins(static_cast<float>(price));
    GuiCarSelection* g = Open();
    ASSERT_TRUE(Shown("btn_buyupgradeEngine"));
    EXPECT_EQ(g->LabelUpgradeEnginePrice->text(), gui::NumberText::N0(price));
    Tap("btn_buyupgradeEngine");
    Tap("btn_confirm_yes");
    EXPECT_EQ(ticket->upgradeLevel(), 3);
    EXPECT_FLOAT_EQ(Coins(), 0);
    EXPECT_FALSE(Shown("btn_buyupgradeEngine"));
    EXPECT_TRUE(g->LabelUpgradeEnginePrice->text().empty());
    EXPECT_EQ(g->_selectedCar->GetComponent<CarController>()->engine.upgradeLevel, 3);
}

// Looking at a car in the garage never makes it the car raced with unless it is owned, and a race
// always starts with an owned car, whatever the settings file says.
TEST_F(Garage, OnlyAnOwnedCarIsRacedWith) {
    engine::PlayerPrefs::SetInt("popUpMotos", 1);
    GuiCarSelection* g = Open();
    ASSERT_NE(g, nullptr);
    ASSERT_EQ(store().FindCarTicket(ePlayerCarType::CarShelby)->Quantity(), 0.f);
    Tap("btn_right"); // on to the Shelby, not owned
    EXPECT_EQ(g->_selectedCarType, ePlayerCarType::CarShelby);
    Tap("btn_right"); // paging past it stores nothing either
    Tap("btn_back");
    EXPECT_EQ(Scene(), "SceneMainMenu");
    EXPECT_EQ(Configuration::Instance()->getPlayerCarType(), ePlayerCarType::CarPontiac);

    struct Case {
        const char* what;
        int stored;
    };
    for (const Case& c : {Case{"a car not owned", 3}, Case{"past the last car", 42}, Case{"negative", -1}}) {
        engine::PlayerPrefs::SetInt("PlayerCar", c.stored);
        Configuration::ResetInstance();
        Load();
        ASSERT_NE(game, nullptr) << c.what;
        EXPECT_EQ(game->PlayerCarType, ePlayerCarType::CarPontiac) << c.what;
        ASSERT_NE(game->getPlayerCar(), nullptr) << c.what;
        EXPECT_EQ(game->getPlayerCar()->GetComponent<CarController>()->getCarType(), ePlayerCarType::CarPontiac)
            << c.what;
    }
}

// Every car is named; a price out of reach stays in view, greyed, with the coins missing.
TEST_F(Garage, EveryCarIsNamedAndAPriceOutOfReachSaysWhatIsMissing) {
    store().SetCoins(400); // under the first car's engine (600), over its brakes (350)
    GuiCarSelection* g = Open();
    ASSERT_NE(g, nullptr);
    ASSERT_NE(g->LabelCarName, nullptr);
    for (int i = 0; i < static_cast<int>(ePlayerCarType::MaxCars); ++i) {
        std::string name = store().FindCarTicket(g->_selectedCarType)->Name();
        for (char& c : name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        EXPECT_FALSE(name.empty());
        EXPECT_EQ(g->LabelCarName->text(), name) << "car " << i;
        Tap("btn_right");
    }
    ASSERT_EQ(g->_selectedCarType, ePlayerCarType::CarPontiac);

    // The owned first car: the engine's price greyed in the button's place, the brakes' button there.
    auto* engineTicket = store().FindUpgradeTicket(ePlayerCarType::CarPontiac, eUpgradeType::Engine);
    ASSERT_EQ(engineTicket->actualPrice(), 600) << "the table below follows the catalogue";
    EXPECT_FALSE(Shown("btn_buyupgradeEngine"));
    EXPECT_TRUE(Shown("locked_engine"));
    EXPECT_EQ(g->_engineRow.lockedPrice->text(), "600");
    EXPECT_EQ(g->_engineRow.missing->text(), "NEED 200 MORE");
    EXPECT_EQ(g->_engineRow.level->text(), "LV 0/3");
    EXPECT_TRUE(Shown("btn_buyupgradeBrake"));
    EXPECT_FALSE(Shown("locked_brake"));

    // A car out of reach: its price greyed, and where BUY would be, how much is missing.
    Tap("btn_right");
    const int price = store().FindCarTicket(ePlayerCarType::CarShelby)->getPrice();
    EXPECT_FALSE(Shown("btn_buy"));
    EXPECT_TRUE(Shown("buy_locked"));
    EXPECT_EQ(g->LabelCarPrice->text(), gui::NumberText::N0(price));
    EXPECT_EQ(g->LabelCarPrice->color, g->greyedColor);
    EXPECT_EQ(g->LabelCarMissing->text(), "NEED " + gui::NumberText::N0(price - 400) + " MORE");
    EXPECT_FALSE(Shown("locked_engine")) << "a car not owned has no upgrades to buy";

    // Affordable, the price takes its own colour and BUY is back.
    store().SetCoins(static_cast<float>(price));
    g->showCarInfo();
    EXPECT_TRUE(Shown("btn_buy"));
    EXPECT_FALSE(Shown("buy_locked"));
    EXPECT_EQ(g->LabelCarPrice->color, g->priceColor);
}

// The popup names what is bought and its price; a finished purchase says what it did.
TEST_F(Garage, TheConfirmationNamesItemAndPriceAndAPurchaseIsShown) {
    auto label = [](const char* name) {
        GameObject* go = GameObject::Find(name);
        return go && go->GetComponent<engine::TextMesh>() ? go->GetComponent<engine::TextMesh>()->text()
                                                          : std::string("<none>");
    };
    const int price = store().FindCarTicket(ePlayerCarType::CarShelby)->getPrice();
    store().SetCoins(static_cast<float>(price + 1000));
    GuiCarSelection* g = Open();
    Tap("btn_right");
    Tap("btn_buy");
    ASSERT_TRUE(Shown("GUIConfirm(Clone)"));
    EXPECT_EQ(label(GuiCarSelection::kConfirmItem), "SHELBY");
    EXPECT_EQ(label(GuiCarSelection::kConfirmPrice), gui::NumberText::N0(price) + " coins");
    Tap("btn_confirm_yes");
    ASSERT_TRUE(Shown("LabelNotice"));
    EXPECT_EQ(g->LabelNotice->text(), "SHELBY UNLOCKED");
    EXPECT_TRUE(Shown("btn_play"));

    auto* ticket = store().FindUpgradeTicket(ePlayerCarType::CarShelby, eUpgradeType::Engine);
    const int upgrade = ticket->actualPrice();
    ASSERT_LE(upgrade, 1000);
    Tap("btn_buyupgradeEngine");
    EXPECT_EQ(label(GuiCarSelection::kConfirmItem), "ENGINE LEVEL 1");
    EXPECT_EQ(label(GuiCarSelection::kConfirmPrice), gui::NumberText::N0(upgrade) + " coins");
    Tap("btn_confirm_no");
    EXPECT_EQ(ticket->upgradeLevel(), 0);
    Tap("btn_buyupgradeEngine");
    Tap("btn_confirm_yes");
    EXPECT_EQ(ticket->upgradeLevel(), 1);
    EXPECT_EQ(g->LabelNotice->text(), "ENGINE NOW LEVEL 1");
    EXPECT_EQ(g->_engineRow.level->text(), "LV 1/3");
    Frames(static_cast<int>(g->noticeSeconds * 60) + 10);
    EXPECT_FALSE(Shown("LabelNotice")) << "the notice goes after a moment";
}

TEST_F(Garage, PaintIndexStaysInsideTheCarsPaints) {
    GuiCarSelection* g = Open();
    // The size is cast before subtracting, so a car without paints gives -1 and stops at the
    // assert, where unsigned arithmetic would wrap to a huge number.
    const int last = static_cast<int>(g->_selectedCar->GetComponent<CarController>()->_pinturas.size()) - 1;
    ASSERT_GE(last, 0);
    Tap("btn_colorleft");
    EXPECT_EQ(Configuration::Instance()->getPlayerCarColor(ePlayerCarType::CarPontiac), 0);
    // Two taps more than needed to get from 0 to the last paint: with 5 paints that is 6 taps, and
    // the index must stop at 4 without wrapping.
    for (int i = 0; i < last + 2; ++i) Tap("btn_colorright");
    EXPECT_EQ(Configuration::Instance()->getPlayerCarColor(ePlayerCarType::CarPontiac), last);
    Tap("btn_back");
    EXPECT_EQ(Scene(), "SceneMainMenu");
}

TEST_F(Garage, TuneMyRideNeedsTwentyFiveUpgradeLevels) {
    // Asks the services anew on each call, so it can be used before and after the purchase. An
    // achievement that isn't listed counts as locked.
    auto unlocked = [&] {
        for (const auto& a : services().Achievements())
            if (a.id == Common::IDAchievement_tune_my_ride) return a.unlocked;
        return false;
    };
    // Upgrade purchases over all cars: one short of the count on another car's brakes.
    const int start = store().getUpgradesQuantity();
    auto* other = store().FindUpgradeTicket(ePlayerCarType::CarShelby, eUpgradeType::Brake);
    // Fills up whatever the save already holds: with a limit of 25 and 0 purchases so far, 24 are
    // added. The assert below confirms that the store's total moved by the same amount.
    other->SetQuantity(other->Quantity() + static_cast<float>(Common::IDAchievement_tune_my_ride_limit - 1 - start));
    ASSERT_EQ(store().getUpgradesQuantity(), Common::IDAchievement_tune_my_ride_limit - 1);
    Open();
    Frames(5);
    EXPECT_FALSE(unlocked());

    // One more level bought in the garage reaches the count.
    auto* engineTicket = store().FindUpgradeTicket(ePlayerCarType::CarPontiac, eUpgradeType::Engine);
    if (engineTicket->upgradeLevel() >= 3) GTEST_SKIP() << "no level left to buy on the first car";
    // Coins are set before the garage is opened again, so the new screen already offers the
    // upgrade.
    store().SetCoins(static_cast<float>(engineTicket->actualPrice()));
    Open();
    Tap("btn_buyupgradeEngine");
    Tap("btn_confirm_yes");
    Frames(5);
    EXPECT_EQ(store().getUpgradesQuantity(), Common::IDAchievement_tune_my_ride_limit);
    EXPECT_TRUE(unlocked());
}

engine::Window* ShotWindow() { return testsupport::ShotWindow(); }

TEST_F(MenuFlow, PictureOfEveryScreen) {
    engine::Window* window = ShotWindow();
    if (!window) TARNWAY_SKIP_WITHOUT_GL() << "no OpenGL context could be made";
    auto* renderer = &engine.Add(std::make_unique<engine::Renderer>(window));
    if (!renderer->ready()) TARNWAY_SKIP_WITHOUT_GL() << "renderer not ready";
    store().SetCoins(50000); // enough for the upgrades to show in the garage, and a car to announce
    iotest::TempDir shots;
    struct Shot {
        const char* scene;
        const char* file;
        int w, h;
    };
    for (const Shot& s :
         {Shot{"SceneMainMenu", "menu_main_popup", 1280, 720}, Shot{"SceneMainMenu", "menu_main", 1280, 720},
          Shot{"SceneModeSelection", "menu_mode", 1280, 720}, Shot{"SceneTimeSelection", "menu_time", 1280, 720},
          Shot{"SceneInputSelection", "menu_input", 1280, 720}, Shot{"SceneOptions", "menu_options", 1280, 720},
          Shot{"SceneCarSelection", "menu_garage", 1280, 720}, Shot{"SceneCarSelection", "menu_garage_4x3", 1024, 768},
          Shot{"SceneMainMenu", "menu_main_4x3", 1024, 768}, Shot{"SceneModeSelection", "menu_mode_21x9", 1680, 720}}) {
        testsupport::SizeWindow(window, s.w, s.h);
        Frames(1);
        Open(s.scene);
        if (std::string(s.scene) == "SceneCarSelection")
            Frames(90); // the car settles on the turntable
        else
            Key(engine::KeyCode::RightArrow, 3);
        EXPECT_TRUE(renderer->Screenshot((shots.path() / (std::string(s.file) + ".png")).string())) << s.file;
        if (const char* keep = std::getenv("TARNWAY_KEEP_SHOTS"))
            renderer->Screenshot(std::string(keep) + "/" + s.file + ".png");
    }
    // A purchase's notice on every screen shape, clear of every button.
    for (const Shot& s : {Shot{"SceneCarSelection", "menu_garage_notice", 1280, 720},
                          Shot{"SceneCarSelection", "menu_garage_notice_4x3", 1024, 768}}) {
        testsupport::SizeWindow(window, s.w, s.h);
        Frames(1);
        Open(s.scene);
        Frames(90);
        Tap("btn_buyupgradeBrake");
        Tap("btn_confirm_yes");
        GameObject* notice = GameObject::Find("LabelNotice");
        ASSERT_NE(notice, nullptr) << s.file;
        const engine::Bounds n =
            notice->transform().Find("plate")->gameObject().GetComponent<engine::MeshRenderer>()->bounds();
        for (const char* arrow : {"btn_left", "btn_right", "btn_colorleft", "btn_colorright", "btn_buyupgradeEngine",
                                  "btn_buyupgradeHandling", "btn_buyupgradeBrake", "btn_play", "btn_back"}) {
            auto* box = GameObject::Find(arrow)->GetComponent<engine::BoxCollider>();
            const engine::Vector3 half = box->size() * 0.5f * box->transform().lossyScale();
            const engine::Vector3 c = box->worldCenter();
            const bool apart = c.x + half.x < n.min().x || c.x - half.x > n.max().x || c.y + half.y < n.min().y ||
                               c.y - half.y > n.max().y;
            EXPECT_TRUE(apart) << s.file << ": the notice covers " << arrow;
        }
        EXPECT_TRUE(renderer->Screenshot((shots.path() / (std::string(s.file) + ".png")).string())) << s.file;
        if (const char* keep = std::getenv("TARNWAY_KEEP_SHOTS"))
            renderer->Screenshot(std::string(keep) + "/" + s.file + ".png");
    }
    testsupport::SizeWindow(window, 1280, 720);
}

} // namespace
