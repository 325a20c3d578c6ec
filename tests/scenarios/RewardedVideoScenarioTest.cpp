// Rewarded videos of the real ads library in a real race: the Android platform, the ads manager and
// the local ad network, whose video card the player leaves before its end. The revive offer and the
// end screen's double-coins offer must each hear that the reward was not earned, and go on.
#include "AdsLibraryScene.h"
#include "engine/input/InputSystem.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Camera.h"
#include "hud/GUIController.h"
#include "hud/GuiEndGame.h"
#include "menus/GuiRay.h"
#include "platform/AdOverlay.h"

#include <algorithm>

namespace {

using engine::GameObject;
using racetest::kFrame;

class RewardedVideoScenario : public racetest::AdsLibraryScene {
protected:
    RewardedVideoScenario() {
        platform::LocalAdNetwork::Settings s;
        s.interstitialSeconds = 0;
        s.rewardedSeconds = 10; // long enough to be left
        s.autoClose = false;
        StartAds(s);
        StepUntil([] { return ads()->IsRewardedAvailable(); }, 20);
    }

    GUIController* Gui() { return GameObject::Find("GUI Camera")->GetComponent<GUIController>(); }
    GuiEndGame* EndScreen() {
        GameObject* panel = Gui()->_guiEndGame.get();
        return panel ? panel->GetComponent<GuiEndGame>() : nullptr;
    }
    bool ReviveOffered() {
        GameObject* panel = Gui()->_guiRevive.get();
        return panel && !panel->destroyQueued();
    }
    // A touch on the button called `name`, down one frame and up the next.
    void Tap(const char* name) { Tap(GameObject::Find(name)); }
    void Tap(GameObject* button) {
        ASSERT_NE(button, nullptr);
        const engine::Vector3 p =
            GuiRay::FindGuiCamera()->WorldToScreenPoint(button->GetComponent<engine::BoxCollider>()->worldCenter());
        engine::InputSystem::Current()->InjectTouch(1, engine::TouchPhase::Began, {p.x, p.y});
        Step();
        engine::InputSystem::Current()->InjectTouchUp(1);
        Step();
    }
    // The video card opens (a screen may act a moment after its button); the player closes it
    // before its end.
    void LeaveTheVideoEarly() {
        for (int i = 0; i < 120 && !platform::AdOverlay::Current(); ++i) Step();
        platform::AdOverlay* card = platform::AdOverlay::Current();
        ASSERT_NE(card, nullptr) << "no video card";
        ASSERT_TRUE(card->canClose());
        card->PressClose();
        Steps(10);
    }
    // A one-way race with no coins runs out of health; the revive offer (by video) comes.
    void RaceUntilTheReviveOffer() {
        ASSERT_TRUE(ads()->IsRewardedAvailable()) << "the local network has no video loaded";
        store().SetCoins(0);
        ASSERT_NE(Load(), nullptr);
        ASSERT_GE(RunUntil(eGameState::play), 0);
        Steps(30);
        game->_healt = 0;
        Step();
        ASSERT_EQ(game->getGameState(), eGameState::revive);
        for (int i = 0; i < 300 && !ReviveOffered(); ++i) Step();
        ASSERT_TRUE(ReviveOffered());
        Step();
    }
    std::vector<bool> RewardReports() const {
        std::vector<bool> out;
        for (const auto& r : ReportsOf(Placements::AdRewarded)) out.push_back(r.result);
        return out;
    }
};

TEST_F(RewardedVideoScenario, AReviveVideoLeftBeforeItsRewardEndsTheRaceAtOnce) {
    RaceUntilTheReviveOffer();
    if (HasFatalFailure()) return;
    Tap("btn_reviveVideo_yes");
    LeaveTheVideoEarly();
    if (HasFatalFailure()) return;
    EXPECT_EQ(RewardReports(), (std::vector<bool>{false}));
    EXPECT_EQ(game->getGameState(), eGameState::end) << "the offer does not wait for a \"No\"";
    EXPECT_FALSE(ReviveOffered());
    EXPECT_FALSE(game->viendoVideo);
    EXPECT_NE(EndScreen(), nullptr);
}

TEST_F(RewardedVideoScenario, ADoubleCoinsVideoLeftBeforeItsRewardGivesTheButtonsBack) {
    RaceUntilTheReviveOffer();
    if (HasFatalFailure()) return;
    Tap("btn_revive_no");
    for (int i = 0; i < 300 && !EndScreen(); ++i) Step();
    GuiEndGame* screen = EndScreen();
    ASSERT_NE(screen, nullptr);
    Steps(60); // the lose notice is asked for and reported
    ASSERT_TRUE(ads()->IsRewardedAvailable()) << "the next video is loaded";
    ASSERT_TRUE(screen->_btn_adsReward && screen->_btn_adsReward->activeInHierarchy());
    const float coins = store().Coins();
    Tap(screen->_btn_adsReward.get());
    LeaveTheVideoEarly();
    if (HasFatalFailure()) return;
    EXPECT_EQ(RewardReports(), (std::vector<bool>{false}));
    EXPECT_FLOAT_EQ(store().Coins(), coins);
    EXPECT_FALSE(screen->_Popup_Reward->activeInHierarchy());
    EXPECT_TRUE(screen->_Botonera->activeInHierarchy()) << "restart and garage are there again";
}

} // namespace
