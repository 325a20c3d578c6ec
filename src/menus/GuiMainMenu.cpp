/*
 * Runs the title screen, from which the player moves on to other scenes, the games service or out
 * of the app. Start adds the screen to the ads facade's listeners and OnDestroy takes it off
 * again. Leaving takes two steps: Back or the exit button calls OnExitGame, and the app exits when
 * OnAdClose hears that the exit placement has closed. While guinew holds the popup, the base class
 * reads no navigation keys.
 */
#include "menus/GuiMainMenu.h"

#include "ads/KeloAds.h"
#include "crosspromo/CrossPromotionController.h"
#include "crosspromo/CrossPromotionManager.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/io/PlayerPrefs.h"
#include "menus/ExitActivity.h"
#include "menus/GUINEwMotos.h"
#include "race/LeaderBoard.h"
#include "services/GameServicesManager.h"

using KeloLib::KeloAds::CrossPromotion::CrossPromotionController;
using KeloLib::KeloAds::CrossPromotion::CrossPromotionManager;

void GuiMainMenu::Start() {
    if (auto* services = GameServicesManager::GetInstance(); services && !services->Authenticated())
        services->Connect([](bool) {});
    _cpc = engine::Ref<CrossPromotionController>(engine::FindObjectOfType<CrossPromotionController>(true));
    ScaleScreen();
    // Without a LeaderBoard object the button would have nothing to open, so it is removed from
    // the screen.
    if (!engine::GameObject::Find("LeaderBoard"))
        if (engine::GameObject* btn = engine::GameObject::Find("btn_leaderboard")) engine::Destroy(btn);
    // The new-cars popup, once, and only when there is a car to tell of.
    if (engine::PlayerPrefs::GetInt(GUINEwMotos::kPrefKey, 0) != 1 && _guiPopupTemplate.valid()) {
        if (std::optional<ePlayerCarType> car = GUINEwMotos::CarToAnnounce()) {
            _guiPopup = engine::Instantiate(_guiPopupTemplate);
            // KeysBlocked and Back look at guinew, not at _guiPopup, so this assignment is what
            // makes the popup hold the keys and the next back press close it.
            guinew = _guiPopup;
            if (auto* popup = _guiPopup ? _guiPopup->GetComponent<GUINEwMotos>() : nullptr) popup->Announce(*car);
        }
    }
    if (auto* ads = KeloAds::GetInstance()) {
        ads->AddListener(this);
        // Remembers that AddListener was really called, so OnDestroy removes only a listener that
        // was added.
        listening_ = true;
    }
}

void GuiMainMenu::OnDestroy() {
    if (!listening_) return;
    // The instance is asked for again because the facade may be gone by the time the screen is
    // destroyed.
    if (auto* ads = KeloAds::GetInstance()) ads->RemoveListener(this);
    listening_ = false;
}

// Each press undoes one layer and returns: bubble mode, then the info panel, then the popup. With
// none of them open the press asks to leave the game.
void GuiMainMenu::Back() {
    // The bubbles first: the back key leaves bubble mode before it leaves anything else.
    if (CrossPromotionManager* catalogue = CrossPromotionManager::GetInstance();
        catalogue && catalogue->isInBubbleMode) {
        catalogue->ExitBubbleMode();
        return;
    }
    if (_cpc && _cpc->InfoPanelShown()) {
        _cpc->InfoPanelActive(false);
        return;
    }
    if (guinew) {
        engine::Destroy(guinew.get());
        // Cleared at once instead of waiting for the object to go, so KeysBlocked turns false and
        // another back press gets past the popup.
        guinew.reset();
        return;
    }
    if (auto* ads = KeloAds::GetInstance()) ads->OnExitGame();
}

void GuiMainMenu::OnTouchEnded(engine::GameObject* hit, engine::Vector2) {
    if (!hit) return;
    const std::string& name = hit->name();
    if (name == "btn_play") {
        LoadScene("SceneCarSelection");
    } else if (name == "btn_options") {
        LoadScene("SceneOptions");
    } else if (name == "btn_achievements") {
        if (auto* services = GameServicesManager::GetInstance()) services->OpenAchievements();
    } else if (name == "btn_leaderboard") {
        if (engine::GameObject* go = engine::GameObject::Find("LeaderBoard"))
            if (auto* board = go->GetComponent<LeaderBoard>()) board->showLeaderBoard();
    } else if (name == "btn_exit") {
        // Desktop has no back key on the screen: the exit button takes the same way out.
        if (auto* ads = KeloAds::GetInstance()) ads->OnExitGame();
    }
    // "btn_share" and "btn_rate" do nothing here.
}

// Closings of other placements are ignored. The bool plays no part: the app exits whatever the
// result of the exit placement was.
void GuiMainMenu::OnAdClose(Placements placement, bool) {
    if (placement == Placements::Exit) ExitActivity::Instance()->AN_Exit();
}
