// The end-of-race screen in the real race scene: how a race reaches it, what it books and shows,
// the double-coins video through the editor platform, and the ways out (restart, garage, back key),
// by touch and by keys. Pictures of the screen are written to /tmp as endgame_*.png.
#include "RaceScene.h"

#include "engine/gui/NumberText.h"
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screen.h"
#include "engine/render/TextMesh.h"
#include "engine/render/Window.h"
#include "hud/GUIController.h"
#include "hud/GuiEndGame.h"
#include "hud/LabelsGuiEndGame.h"
#include "menus/GuiRay.h"
#include "race/RaceTestSupport.h"
#include "support/ShotWindow.h"
#include "support/NeedsGl.h"

#include <SDL2/SDL_video.h>
#include <stb_image.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <string>

namespace gui = engine::gui;

namespace {

using engine::GameObject;
using engine::Vector3;
using racetest::kFrame;

// Drives a real race to its end and then works the end screen as a player would, checking labels,
// coins, ad reports and scene changes. StartRace loads a race and starts recording ad reports.
// TimeRunsOut, FinishRace or VideoOnTheEndScreen then ends it and returns on the first frame the
// panel exists, so a test can still see the state before the buttons appear. Score and counters
// have to be set before the race ends, because the screen books the coins as it opens. Screen()
// and Table() look the panel up afresh on each call and give null while there is none.
class EndGameScene : public racetest::RaceScene {
protected:
    EndGameScene() { input = engine::InputSystem::Current(); }
    // The recorder is a member, so it is destroyed before the base class tears the scene down.
    // Taking it off the ads facade here keeps the facade from holding a pointer to a dead listener
    // during that teardown.
    ~EndGameScene() override {
        if (KeloAds* ads = KeloAds::GetInstance()) ads->RemoveListener(&reports);
    }

    GUIController* Gui() {
        GameObject* go = GameObject::Find("GUI Camera");
        return go ? go->GetComponent<GUIController>() : nullptr;
    }
    GuiEndGame* Screen() {
        GUIController* gui = Gui();
        GameObject* panel = gui ? gui->_guiEndGame.get() : nullptr;
        return panel ? panel->GetComponent<GuiEndGame>() : nullptr;
    }
    LabelsGuiEndGame* Table() { return Screen() ? Screen()->labels() : nullptr; }
    std::string Text(const engine::Ref<engine::TextMesh>& label) { return label ? label->text() : "<none>"; }
    const std::string& Scene() { return engine.scenes().activeSceneName(); }
    float Coins() { return store().Coins(); }

    // A scored race in `mode` running, with the reports of the ads facade recorded from here on.
    void StartRace(eGameMode mode = eGameMode::OneWay) {
        // An ASSERT in a helper returns from the helper only and the calling test runs on, which
        // is why tests check Screen() or Table() again before using them.
        Load(mode);
        ASSERT_NE(game, nullptr);
        ASSERT_GE(RunUntil(eGameState::play), 0);
        store().SetCoins(0); // no revive for coins: the race goes straight to its end
        // Each call registers the recorder, so a test that starts several races through here takes
        // it off again between them.
        KeloAds::GetInstance()->AddListener(&reports);
    }
    // Sets the score so the race pays exactly `coins`.
    void EarnCoins(int coins) { game->_score = (static_cast<float>(coins) + 0.5f) / game->getCoeficienteMoney(); }
    // A traffic race running out of time, then the 4 seconds the switcher waits.
    void TimeRunsOut() {
        // One frame is a sixtieth of a second, about 0.0167, so 0.01 is used up by the single
        // frame that follows.
        game->_timer = 0.01f;
        engine.Frame(kFrame);
        ASSERT_EQ(game->getGameState(), eGameState::end);
        WaitForScreen();
    }
    // The rival behind or ahead at the finish gate.
    void FinishRace(bool win) {
        GameObject* rival = GameObject::FindWithTag("IACarRace");
        ASSERT_NE(rival, nullptr);
        const Vector3 car = game->getPlayerCar()->transform().position();
        // The rival has to be moved before addcheckPoint, since the winner is already decided when
        // that call returns. A rival 20 units behind on z makes the player win, one 20 units ahead
        // makes the player lose.
        rival->transform().setPosition(car + Vector3(0, 0, win ? -20.f : 20.f));
        game->addcheckPoint();
        ASSERT_EQ(game->getPlayerWinRace(), win);
        engine.Frame(kFrame);
        ASSERT_EQ(game->getGameState(), eGameState::end);
        WaitForScreen();
    }
    // Time runs out with no video to revive by; one is there by the time the end screen opens.
    void VideoOnTheEndScreen(bool earned = true) {
        game->_timer = 0.01f;
        engine.Frame(kFrame);
        ASSERT_EQ(game->getGameState(), eGameState::end);
        // The video becomes available only once the state is `end`: earlier it could offer a
        // revive and hold the race open. It has to be there before the screen opens, which is when
        // the offer is laid out. With `earned` false the video plays but closes without its
        // reward.
        EditorPlatform::Test().rewardedAvailable = true;
        EditorPlatform::Test().rewardEarned = earned;
        WaitForScreen();
        Settle();
    }
    void WaitForScreen() {
        // 300 frames are 5 seconds, one more than the switcher's wait. The loop stops on the first
        // frame with a panel, so the half second before the lose notice is still ahead of the
        // caller.
        for (int i = 0; i < 300 && !Screen(); ++i) engine.Frame(kFrame);
        ASSERT_NE(Screen(), nullptr) << "no end screen 5 s after the end";
    }
    // Long enough for the delayed lose notice and any button delay.
    void Settle() { Frames(45); }

    // Searches depth first, starting with `root` itself, and returns the first match. It walks the
    // transforms without looking at active flags, so a button inside a hidden bar is found too.
    GameObject* Named(const GameObject* root, const char* name) {
        if (!root) return nullptr;
        if (root->name() == name) return const_cast<GameObject*>(root);
        for (engine::Transform* child : root->transform().children())
            if (GameObject* found = Named(&child->gameObject(), name)) return found;
        return nullptr;
    }
    GameObject* Part(const char* name) { return Screen() ? Named(&Screen()->gameObject(), name) : nullptr; }
    // Asks for activity through the whole hierarchy, so an object under a hidden parent counts as
    // not shown. Tests that mean the object's own switch ask activeSelf instead.
    bool Shown(const engine::Ref<GameObject>& go) { return go && go->activeInHierarchy(); }
    engine::Vector2 At(const GameObject* go) {
        engine::Camera* cam = GuiRay::FindGuiCamera();
        EXPECT_NE(cam, nullptr);
        EXPECT_NE(go, nullptr);
        // The failure is already recorded by the expectations above; the point off the screen only
        // lets the caller go on without dereferencing null.
        if (!cam || !go) return {-1, -1};
        const Vector3 p = cam->WorldToScreenPoint(go->transform().position());
        return {p.x, p.y};
    }
    // A finger goes down (the screen acts on this) and comes up the next frame.
    void Tap(const GameObject* go) {
        input->InjectTouch(1, engine::TouchPhase::Began, At(go));
        Frames(1);
        input->InjectTouchUp(1);
        Frames(1);
    }
    // For a place remembered from earlier, where the object that stood there may be hidden by now.
    void TapAt(engine::Vector2 p) {
        input->InjectTouch(1, engine::TouchPhase::Began, p);
        Frames(1);
        input->InjectTouchUp(1);
        Frames(1);
    }
    void Key(engine::KeyCode key) {
        input->InjectKey(key, true);
        Frames(1);
        input->InjectKey(key, false);
        Frames(1);
    }
    // Counts the reports for a placement whatever their result, so a notice that showed no ad
    // counts as well.
    int ReportsOf(Placements placement) {
        return static_cast<int>(std::count_if(reports.reports.begin(), reports.reports.end(),
                                              [&](const auto& r) { return r.placement == placement; }));
    }

    engine::InputSystem* input = nullptr;
    racetest::RecordingListener reports;
};

TEST_F(EndGameScene, AOneWayRaceShowsItsTableAndBooksTheCoinsOnce) {
    StartRace();
    // At 0.12 coins a point this sets a score of 1234.5 / 0.12 = 10287.5. The extra half coin
    // keeps float rounding from dropping the payout to 1233.
    EarnCoins(1234);
    game->_distance = 4567;
    game->_oppositeDistance = 850;
    game->_totalHighSpeedTime = 12.34f;
    game->_cantOverTakes = 1234;
    game->_checkPointCount = 3;
    // The overtake total is kept in the configuration across races, so the test compares against
    // this starting value rather than against zero.
    const int overtakesBefore = Configuration::Instance()->getPlayerOvertakes();
    TimeRunsOut();

    LabelsGuiEndGame* table = Table();
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(Text(table->LabelGameOver), "Game Over");
    EXPECT_EQ(Text(table->LabelCheckPoint), "CheckPoints");
    EXPECT_EQ(Text(table->InfoLabelCheckpoints), "3");
    // Distances are rounded to the nearest tenth of a kilometre, not cut: 4567 gives 4.6 and 850
    // gives 0.9.
    EXPECT_EQ(Text(table->InfoLabelDistance), "4.6 Km");
    EXPECT_EQ(Text(table->InfoLabelOppositeDistance), "0.9 Km");
    EXPECT_EQ(Text(table->InfoLabelHighSpeedTime), "12.3s");
    EXPECT_EQ(Text(table->InfoLabelOverTakes), "1,234");
    // 0.12 coins a point: 4567 x 1, 850 x 2, 12.34 x 50, 1234 x 100, 3 x 1000.
    EXPECT_EQ(Text(table->MoneyLabelDistance), "548");
    EXPECT_EQ(Text(table->MoneyLabelOppositeDistance), "204");
    EXPECT_EQ(Text(table->MoneyLabelHighSpeedTime), "74");
    EXPECT_EQ(Text(table->MoneyLabelOverTakes), "14,808");
    EXPECT_EQ(Text(table->MoneyLabelCheckpoints), "360");
    EXPECT_EQ(Text(table->LabelScore), "score " + gui::NumberText::N0(game->_score));
    // The total comes from the score and not from adding up the rows: the rows here sum to 548 +
    // 204 + 74 + 14,808 + 360 = 15,994, while EarnCoins set the score for 1,234.
    EXPECT_EQ(Text(table->LabelMoney), "total 1,234") << "thousands grouped, as in the rows";

    // Booked when the screen opened, and only then.
    EXPECT_FLOAT_EQ(Coins(), 1234.f);
    EXPECT_EQ(Configuration::Instance()->getPlayerOvertakes(), overtakesBefore + 1234);
    // Two more seconds take the screen past its lose notice and the appearance of the buttons, so
    // a second booking at either step would show up below.
    Frames(120);
    EXPECT_FLOAT_EQ(Coins(), 1234.f);
    EXPECT_EQ(Configuration::Instance()->getPlayerOvertakes(), overtakesBefore + 1234);

    // The panel stands in front of the GUI camera, stretched by the screen rule.
    engine::Camera* cam = GuiRay::FindGuiCamera();
    ASSERT_NE(cam, nullptr);
    const Vector3 p = Screen()->transform().position();
    EXPECT_FLOAT_EQ(p.z, cam->transform().position().z + 2.f);
    EXPECT_FLOAT_EQ(Screen()->transform().localScale().x, Configuration::Instance()->getScaleXFactor());
    EXPECT_EQ(Gui()->_guiInGame.get(), nullptr) << "the in-game panel went";
}

// The player's best score stands beside this race's; a race that beats it says so, once.
TEST_F(EndGameScene, TheBestScoreShowsAndANewBestIsNamed) {
    Configuration::Instance()->setPlayerBestScore(20000);
    StartRace();
    game->_score = 15000;
    TimeRunsOut();
    ASSERT_NE(Table(), nullptr);
    EXPECT_EQ(Text(Table()->LabelBest), "best 20,000");
    EXPECT_FALSE(Table()->newBest());
    EXPECT_FLOAT_EQ(Configuration::Instance()->getPlayerBestScore(), 20000);

    Settle();
    Screen()->goRestart();
    ASSERT_GE(RunUntil(eGameState::play), 0);
    // The first race paid 15000 x 0.12 = 1800 coins, which could buy a revive and keep the second
    // race from ending, so the purse is emptied again.
    store().SetCoins(0);
    game->_score = 24321.4f;
    TimeRunsOut();
    // The restart removed the first panel, so the table has to be looked up again; a pointer kept
    // from the first race would be stale.
    ASSERT_NE(Table(), nullptr);
    EXPECT_EQ(Text(Table()->LabelBest), LabelsGuiEndGame::kNewBest);
    EXPECT_TRUE(Table()->newBest());
    EXPECT_EQ(Table()->LabelBest->color, Table()->newBestColor);
    EXPECT_FLOAT_EQ(Configuration::Instance()->getPlayerBestScore(), 24321.4f) << "kept for the next race";
}

// Every caption of the result table is drawn in capitals, as the other screens' are, while the
// labels keep the race's own words; the coins read in one format, rows and total alike.
TEST_F(EndGameScene, OneStyleOfCapitalsAndOneNumberFormat) {
    StartRace();
    EarnCoins(12345);
    TimeRunsOut();
    Frames(1); // shadows copy their labels before the frame is drawn
    ASSERT_NE(Screen(), nullptr);
    for (engine::TextMesh* text : engine::FindObjectsOfType<engine::TextMesh>(false)) {
        // The search returns texts from the whole scene, and only those under the result table are
        // held to this rule.
        if (!text->transform().IsChildOf(Table()->transform())) continue;
        const std::string& s = text->text();
        // A text counts as a value when it starts with a digit, such as "12.3s". An empty text is
        // not a value, but it has no letters to check and passes. The cast matters because isdigit
        // is undefined for negative char values.
        const bool value = std::isdigit(static_cast<unsigned char>(s.empty() ? ' ' : s[0]));
        if (value || text->capitals()) continue; // numbers with their units, or drawn in capitals
        for (char ch : s)
            EXPECT_FALSE(std::islower(static_cast<unsigned char>(ch)))
                << text->gameObject().name() << " \"" << s << "\"";
    }
    // text() gives the words as they were set, in small letters, because capitals are applied only
    // when the label is drawn.
    EXPECT_EQ(Text(Table()->LabelMoney), "total 12,345");
    EXPECT_EQ(Text(Table()->LabelGameOver), "Game Over");
}

// The screen has just opened when TimeRunsOut returns. The checks at 0, 20 and 40 frames fall at
// 0, 0.33 and 0.67 seconds, on both sides of the half second after which the notice goes out.
TEST_F(EndGameScene, TheButtonBarWaitsForTheLoseNoticeToClose) {
    StartRace();
    TimeRunsOut();
    GuiEndGame* screen = Screen();
    EXPECT_FALSE(Shown(screen->_Botonera));
    EXPECT_EQ(ReportsOf(Placements::Lose), 0);
    Frames(20); // a third of a second
    EXPECT_FALSE(Shown(screen->_Botonera));
    EXPECT_EQ(ReportsOf(Placements::Lose), 0);
    Frames(20);
    EXPECT_EQ(ReportsOf(Placements::Lose), 1) << "the lose notice, half a second in";
    EXPECT_EQ(ReportsOf(Placements::Win), 0);
    EXPECT_TRUE(Shown(screen->_Botonera));
    EXPECT_TRUE(Shown(screen->_Labels));
    EXPECT_TRUE(Shown(screen->_gameOverBox));
    EXPECT_FALSE(Shown(screen->_Popup_Reward));
}

TEST_F(EndGameScene, AWonRaceShowsTheWinAndSendsNoLoseNotice) {
    Configuration::Instance()->setPlayerCarType(ePlayerCarType::CarCamaro);
    store().FindCarTicket(ePlayerCarType::CarCamaro)->SetQuantity(1); // only an owned car is raced with
    StartRace(eGameMode::Race);
    FinishRace(true);
    LabelsGuiEndGame* table = Table();
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(Text(table->LabelGameOver), "You Win");
    EXPECT_EQ(Text(table->LabelCheckPoint), "Win Race");
    EXPECT_EQ(Text(table->InfoLabelCheckpoints), "");
    const int carType = static_cast<int>(ePlayerCarType::CarCamaro);
    // The prize grows with the car's place in the enum: type 0 earns ScoreWinRace once, type 1
    // twice, and so on, before the points are turned into coins.
    const float win = game->getCoeficienteMoney() * static_cast<float>(game->ScoreWinRace * (1 + carType));
    EXPECT_EQ(Text(table->MoneyLabelCheckpoints), gui::NumberText::N0(win));
    EXPECT_EQ(ReportsOf(Placements::Win), 1) << "told at once";
    EXPECT_TRUE(Shown(Screen()->_Botonera)) << "the editor platform closes the win placement inside the call";
    // Waits past the moment a lose notice would go out, so the two counts below also rule out a
    // late lose notice and a repeated win.
    Settle();
    EXPECT_EQ(ReportsOf(Placements::Lose), 0);
    EXPECT_EQ(ReportsOf(Placements::Win), 1);
}

TEST_F(EndGameScene, ALostRaceShowsTheLossAndNoWinMoney) {
    StartRace(eGameMode::Race);
    FinishRace(false);
    LabelsGuiEndGame* table = Table();
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(Text(table->LabelGameOver), "You Lose");
    EXPECT_EQ(Text(table->LabelCheckPoint), "Win Race");
    EXPECT_EQ(Text(table->MoneyLabelCheckpoints), "0");
    EXPECT_EQ(Text(table->InfoLabelCheckpoints), "");
    // Unlike a win, a loss is not told at once, so the bar is still hidden here and appears only
    // after the delayed notice.
    EXPECT_FALSE(Shown(Screen()->_Botonera));
    Settle();
    EXPECT_EQ(ReportsOf(Placements::Lose), 1);
    EXPECT_EQ(ReportsOf(Placements::Win), 0);
    EXPECT_TRUE(Shown(Screen()->_Botonera));
}

TEST_F(EndGameScene, OfflineTheNoticesCloseAtOnceAndTheButtonsStillShow) {
    for (bool win : {true, false}) {
        SCOPED_TRACE(win ? "won" : "lost");
        StartRace(eGameMode::Race);
        // Both passes share one recorder, so the win's reports have to go before the loss is
        // counted.
        reports.reports.clear();
        // The network goes away after the race has loaded but before it finishes, because a win is
        // reported as soon as the end screen opens.
        engine::Application::SetInternetReachabilityOverride(engine::NetworkReachability::NotReachable);
        FinishRace(win);
        Settle();
        EXPECT_EQ(ReportsOf(win ? Placements::Win : Placements::Lose), 1);
        ASSERT_FALSE(reports.reports.empty());
        EXPECT_FALSE(reports.reports.back().result) << "no interstitial offline";
        EXPECT_TRUE(Shown(Screen()->_Botonera));
        engine::Application::ClearInternetReachabilityOverride();
        // The next pass calls StartRace, which adds the listener again; left registered, it could
        // be told of each report twice.
        KeloAds::GetInstance()->RemoveListener(&reports);
    }
}

TEST_F(EndGameScene, WithoutARewardedVideoTheOfferIsHiddenAndTheTableCentred) {
    StartRace();
    TimeRunsOut();
    GuiEndGame* screen = Screen();
    ASSERT_TRUE(screen->_btn_adsReward);
    // Looks at the button's own switch, so the check does not pass merely because a parent is
    // still hidden.
    EXPECT_FALSE(screen->_btn_adsReward->activeSelf());
    EXPECT_FLOAT_EQ(screen->_Labels->transform().localPosition().y, 0.f);
    EXPECT_FLOAT_EQ(screen->_Labels->transform().localPosition().x, 0.f);
}

TEST_F(EndGameScene, ARewardedVideoDoublesTheCoinsOnce) {
    StartRace();
    EarnCoins(1234);
    VideoOnTheEndScreen();
    GuiEndGame* screen = Screen();
    ASSERT_TRUE(Shown(screen->_btn_adsReward));
    EXPECT_GT(screen->_Labels->transform().localPosition().y, 0.f) << "the table makes room for the offer";
    EXPECT_EQ(screen->_CoinsRewards, 1234);
    EXPECT_EQ(Text(Table()->LabelMoney), "total 1,234");
    EXPECT_FLOAT_EQ(Coins(), 1234.f);

    // The place is taken while the offer is showing, for the tap further down that checks that
    // nothing answers there once it is gone.
    const engine::Vector2 offer = At(screen->_btn_adsReward.get());
    Tap(screen->_btn_adsReward.get());
    Frames(15); // the button's short delay
    // The video pays the race's coins a second time: 1234 already booked plus 1234 makes 2468. The
    // popup names only the added 1,234.
    EXPECT_FLOAT_EQ(Coins(), 2468.f);
    EXPECT_EQ(Text(Table()->LabelMoney), "total 2,468");
    EXPECT_EQ(Table()->totalScore(), 2468);
    EXPECT_FALSE(screen->_btn_adsReward->activeSelf());
    EXPECT_TRUE(Shown(screen->_Popup_Reward));
    EXPECT_EQ(Text(screen->Text_Popup_Reward), "1,234");
    EXPECT_FALSE(Shown(screen->_Labels));
    EXPECT_FALSE(Shown(screen->_Botonera));
    EXPECT_FALSE(Shown(screen->_gameOverBox));

    // Touches off the popup do nothing; the popup closes by its own touch.
    TapAt({5, 5});
    Frames(15);
    EXPECT_TRUE(Shown(screen->_Popup_Reward));
    Tap(Part("popup-reward"));
    EXPECT_FALSE(Shown(screen->_Popup_Reward));
    EXPECT_TRUE(Shown(screen->_Labels));
    EXPECT_TRUE(Shown(screen->_Botonera));
    EXPECT_TRUE(Shown(screen->_gameOverBox));

    // The offer is gone: its place, its action and the store stay put.
    TapAt(offer);
    Frames(15);
    // Calls the action directly, past the touch rays, so the offer has to refuse a second payment
    // itself and not just be out of reach.
    screen->goAdsReward();
    EXPECT_FLOAT_EQ(Coins(), 2468.f);
    EXPECT_EQ(Text(Table()->LabelMoney), "total 2,468");
    EXPECT_EQ(Scene(), "SceneInGame");
}

TEST_F(EndGameScene, AVideoClosedWithoutTheRewardAddsNothing) {
    StartRace();
    EarnCoins(500);
    VideoOnTheEndScreen(false);
    GuiEndGame* screen = Screen();
    ASSERT_TRUE(Shown(screen->_btn_adsReward));
    Tap(screen->_btn_adsReward.get());
    Frames(15);
    // The video is still reported once although it earned nothing; the coins depend on the reward,
    // not on the video having been shown.
    EXPECT_EQ(ReportsOf(Placements::AdRewarded), 1);
    EXPECT_FLOAT_EQ(Coins(), 500.f);
    EXPECT_EQ(Text(Table()->LabelMoney), "total 500");
    EXPECT_FALSE(Shown(screen->_Popup_Reward));
    EXPECT_TRUE(Shown(screen->_Labels));
    EXPECT_TRUE(Shown(screen->_Botonera));
    EXPECT_FALSE(screen->_btn_adsReward->activeSelf()) << "one try per screen";
}

TEST_F(EndGameScene, BackKeyClosesThePopupFirstThenLeavesForTheGarage) {
    StartRace();
    VideoOnTheEndScreen();
    GuiEndGame* screen = Screen();
    screen->goAdsReward();
    ASSERT_TRUE(Shown(screen->_Popup_Reward));
    Key(engine::KeyCode::Escape);
    EXPECT_FALSE(Shown(screen->_Popup_Reward));
    EXPECT_TRUE(Shown(screen->_Labels));
    // Gives a scene change time to happen, so the check below would catch a key press that closed
    // the popup and left the race as well.
    Frames(2);
    EXPECT_EQ(Scene(), "SceneInGame") << "only the popup closed";
    Key(engine::KeyCode::Escape);
    Frames(2);
    EXPECT_EQ(Scene(), "SceneCarSelection");
}

TEST_F(EndGameScene, BackKeyLeavesAtOnceEvenBeforeTheButtonsShow) {
    StartRace();
    TimeRunsOut();
    ASSERT_FALSE(Shown(Screen()->_Botonera));
    Key(engine::KeyCode::Escape);
    Frames(2);
    EXPECT_EQ(Scene(), "SceneCarSelection");
}

TEST_F(EndGameScene, RestartStartsAFreshRaceAndRemovesTheScreen) {
    // The recording platform goes in before the race starts, so that the notices the game sends to
    // its platform end up in `calls`.
    racetest::RecordingPlatform* platform = racetest::InstallRecordingPlatform(*KeloAds::GetInstance());
    StartRace();
    EarnCoins(300);
    game->_cantOverTakes = 4;
    TimeRunsOut();
    Settle();
    ASSERT_TRUE(Shown(Screen()->_Botonera));
    // Drops what the first race sent, leaving only the notices caused by the restart to be
    // counted.
    platform->calls.clear();
    // Down is enough: the screen acts on touch-down.
    input->InjectTouch(1, engine::TouchPhase::Began, At(Part("btn_restart")));
    Frames(20);
    EXPECT_EQ(game->getGameState(), eGameState::begin);
    EXPECT_EQ(Screen(), nullptr);
    EXPECT_NE(Gui()->_guiInGame.get(), nullptr);
    EXPECT_EQ(game->getOverTakes(), 0) << "a fresh race";
    // The screen's own notice, then the race's at `begin`.
    EXPECT_EQ(std::count(platform->calls.begin(), platform->calls.end(), "EnterGame"), 2);
    // The finger is lifted only now, after the checks, which shows that touch-down alone caused
    // the restart.
    input->InjectTouchUp(1);
    Frames(2);
    EXPECT_FLOAT_EQ(Coins(), 300.f) << "the restart books nothing more";
}

TEST_F(EndGameScene, TheGarageButtonLoadsTheGarage) {
    StartRace();
    TimeRunsOut();
    // The bar has to be showing first, since hidden buttons take no touch.
    Settle();
    Tap(Part("btn_mainmenu"));
    Frames(15);
    EXPECT_EQ(Scene(), "SceneCarSelection");
}

TEST_F(EndGameScene, HiddenButtonsDoNothing) {
    StartRace();
    TimeRunsOut();
    // The bar is laid out but hidden for the first half second: its places take no touch.
    const engine::Vector2 restart = At(Part("btn_restart"));
    input->InjectTouch(1, engine::TouchPhase::Began, restart);
    Frames(1);
    input->InjectTouchUp(1);
    // Runs past the moment the bar appears, so a touch that was remembered and acted on late would
    // be caught as well as one acted on at once.
    Frames(40);
    EXPECT_EQ(game->getGameState(), eGameState::end);
    EXPECT_NE(Screen(), nullptr);
}

TEST_F(EndGameScene, KeysAndPadWorkTheScreen) {
    StartRace();
    EarnCoins(100);
    VideoOnTheEndScreen();
    GuiEndGame* screen = Screen();
    // The offer has the focus first; Enter takes it.
    Key(engine::KeyCode::Return);
    Frames(15);
    EXPECT_TRUE(Shown(screen->_Popup_Reward));
    // The 100 coins of the race and 100 more from the video.
    EXPECT_FLOAT_EQ(Coins(), 200.f);
    // The popup alone takes the keys; A closes it.
    input->InjectControllerButton(engine::ControllerButton::A, true);
    Frames(1);
    input->InjectControllerButton(engine::ControllerButton::A, false);
    Frames(1);
    EXPECT_FALSE(Shown(screen->_Popup_Reward));
    // Restart and garage: right moves from one to the other, Enter presses.
    Key(engine::KeyCode::RightArrow);
    // Restart holds the focus once the popup has closed, so one step right reaches the garage
    // button. Landing in the garage scene proves the step, since Enter without it would have
    // restarted the race.
    Key(engine::KeyCode::Return);
    Frames(15);
    EXPECT_EQ(Scene(), "SceneCarSelection");
}

// --- Pictures ---

// The colour of screen pixel `p` (origin bottom-left) of a written picture.
engine::Color PixelOf(const std::string& path, engine::Vector2 p) {
    int w = 0, h = 0, comp = 0;
    // The last argument asks for three channels whatever the file holds, which the index below
    // relies on; `comp` receives the file's own count and is not used.
    unsigned char* data = stbi_load(path.c_str(), &w, &h, &comp, 3);
    if (!data) return engine::Color(-1, -1, -1, 1);
    const int x = std::clamp(static_cast<int>(p.x), 0, w - 1);
    const int y = std::clamp(static_cast<int>(p.y), 0, h - 1);
    // The picture stores its top row first while `p` counts from the bottom, so the row is
    // flipped: in a 720-line picture y = 0 reads row 719 and y = 719 reads row 0.
    const size_t i = static_cast<size_t>((h - 1 - y) * w + x) * 3;
    const engine::Color c = engine::Color::Rgb(data[i], data[i + 1], data[i + 2]);
    stbi_image_free(data);
    return c;
}

engine::Window* ShotWindow() { return testsupport::ShotWindow(); }

TEST_F(EndGameScene, PicturesOfTheScreen) {
    engine::Window* window = ShotWindow();
    if (!window) TARNWAY_SKIP_WITHOUT_GL() << "no OpenGL context could be made";
    auto* renderer = &engine.Add(std::make_unique<engine::Renderer>(window));
    if (!renderer->ready()) TARNWAY_SKIP_WITHOUT_GL() << "renderer not ready";
    // Only the pictures are drawn: the race frames before them run headless.
    renderer->autoRender = false;
    struct Shot {
        const char* file;
        int w, h;
        eGameMode mode;
        int result; // traffic modes 0; race: 1 won, 2 lost
        bool video;
        // Needs `video` as well, because the popup is reached by taking the rewarded offer.
        bool popup;
    };
    for (const Shot& s : {Shot{"endgame_oneway", 1280, 720, eGameMode::OneWay, 0, true, false},
                          Shot{"endgame_oneway_4x3", 1024, 768, eGameMode::OneWay, 0, false, false},
                          Shot{"endgame_win", 1280, 720, eGameMode::Race, 1, true, false},
                          Shot{"endgame_win_4x3", 1024, 768, eGameMode::Race, 1, false, false},
                          Shot{"endgame_lose", 1280, 720, eGameMode::Race, 2, false, false},
                          Shot{"endgame_lose_4x3", 1024, 768, eGameMode::Race, 2, true, false},
                          Shot{"endgame_popup", 1280, 720, eGameMode::OneWay, 0, true, true},
                          Shot{"endgame_oneway_21x9", 1680, 720, eGameMode::OneWay, 0, true, false}}) {
        SCOPED_TRACE(s.file);
        testsupport::SizeWindow(window, s.w, s.h);
        renderer->RenderFrame(); // takes the screen size from the window
        ASSERT_EQ(engine::Screen::width(), s.w);
        // Clears the video left available by the previous shot, which could otherwise offer a
        // revive when this race's time runs out.
        EditorPlatform::ResetTest();
        StartRace(s.mode);
        // The loop starts a race for each shot and no report is read here, so the recorder is
        // taken off at once rather than added again on each pass.
        KeloAds::GetInstance()->RemoveListener(&reports);
        Frames(60); // some road behind the car
        game->_distance = 6843;
        game->_oppositeDistance = 1270;
        game->_totalHighSpeedTime = 23.6f;
        game->_cantOverTakes = 37;
        if (s.mode == eGameMode::Race) {
            game->_score = 9100;
            game->_distance = 2000;
            GameObject* rival = GameObject::FindWithTag("IACarRace");
            ASSERT_NE(rival, nullptr);
            const Vector3 car = game->getPlayerCar()->transform().position();
            rival->transform().setPosition(car + Vector3(0, 0, s.result == 1 ? -20.f : 20.f));
            game->addcheckPoint();
        } else {
            game->_checkPointCount = 4;
            // Built from the counters above so that the pictured total agrees with its rows: 6843
            // + 1270 x 2 + 23.6 x 50 + 37 x 100 + 4 x 1000 = 18,263 points.
            game->_score = 6843 + 2540 + 23.6f * 50 + 3700 + 4000;
            game->_timer = 0.01f;
        }
        engine.Frame(kFrame);
        ASSERT_EQ(game->getGameState(), eGameState::end);
        // Set between the end of the race and the opening of the screen, for the same reason as in
        // VideoOnTheEndScreen.
        EditorPlatform::Test().rewardedAvailable = s.video;
        WaitForScreen();
        Settle();
        if (s.popup) Screen()->goAdsReward();
        Key(engine::KeyCode::RightArrow); // the focus glow shows in the picture
        Frames(30);
        renderer->RenderFrame();
        const std::string path = std::string("/tmp/") + s.file + ".png";
        ASSERT_TRUE(renderer->Screenshot(path));

        // The buttons are drawn where the touch rays find them: the plate just under each caption.
        auto plateAt = [&](const char* name, Vector3 offset = Vector3(0, -0.36f, 0)) {
            GameObject* go = Part(name);
            EXPECT_NE(go, nullptr) << name;
            if (!go) return engine::Color(-1, -1, -1, 1);
            const Vector3 centre = go->GetComponent<engine::BoxCollider>()->worldCenter();
            const Vector3 p = GuiRay::FindGuiCamera()->WorldToScreenPoint(centre + offset);
            // The same point is used for the touch ray and for the pixel, so a button drawn away
            // from its collider, or covered by another one, fails here or at the colour check.
            EXPECT_EQ(GuiRay::HitAny({p.x, p.y}, 10.f, Screen()->Layer), go) << name;
            return PixelOf(path, {p.x, p.y});
        };
        if (s.popup) {
            const engine::Color face = plateAt("popup-reward", Vector3(-3.f, 0, 0)); // beside the coin and number
            EXPECT_LT(face.r + face.g + face.b, 0.6f);
            // The popup has hidden the button bar, so there are no restart or offer plates to
            // sample in this shot.
            continue;
        }
        const engine::Color restart = plateAt("btn_restart");
        EXPECT_GT(restart.r, 0.8f) << "amber";
        EXPECT_GT(restart.g, 0.5f);
        EXPECT_LT(restart.b, 0.4f);
        if (s.video) {
            const engine::Color offer = plateAt("btn_AdsReward");
            EXPECT_GT(offer.g, 0.6f) << "green";
            EXPECT_LT(offer.r, 0.4f);
        }
    }
    // The loop leaves the window at 1680x720, so both the window and the static screen size are
    // put back for whatever runs next in this process.
    testsupport::SizeWindow(window, 1280, 720);
    engine::Screen::SetSize(1280, 720);
}

} // namespace
