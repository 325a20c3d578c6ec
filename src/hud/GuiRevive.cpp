#include "hud/GuiRevive.h"

#include "ads/KeloAds.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/gui/NumberText.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/TextMesh.h"
#include "hud/GUIController.h"
#include "market/Store.h"
#include "menus/EffectButton.h"
#include "menus/MenuScreen.h"
#include "race/Common.h"
#include "race/Game.h"
#include "startup/Logger.h"

#include <algorithm>
#include <string>

namespace gui = engine::gui;

using engine::Color;
using engine::GameObject;

namespace {

// Greyed labels and icons of a button that cannot be used now.
constexpr Color kOffText = Color(0.70f, 0.72f, 0.78f, 0.75f);
constexpr Color kOffArt = Color(0.55f, 0.57f, 0.62f, 0.55f);
constexpr Color kBalanceOk = Color(0.72f, 0.78f, 0.88f, 1.f);
constexpr Color kBalanceShort = Color(1.f, 0.45f, 0.40f, 1.f);

GUIController* FindGuiController() {
    GameObject* go = GameObject::Find("GUI Camera");
    return go ? go->GetComponent<GUIController>() : nullptr;
}

float CoinStock() {
    Market::Store* store = Market::Store::Instance();
    Market::Currency* coin = store ? store->FindCoin() : nullptr;
    return coin ? coin->Stock() : 0.f;
}

} // namespace

void GuiRevive::Start() {
    const float coins = CoinStock();
    KeloAds* ads = KeloAds::GetInstance();
    const bool video = ads && ads->IsRewardedAvailable();
    const bool affordable = coins >= static_cast<float>(Common::revive_coins);
    ShowBalance(coins);
    if (!affordable && !video) {
        // Nothing to offer: the race controller normally never gets here, but the money or the video can
        // go in the 3 s before the panel appears.
        goReviveNo();
        return;
    }
    if (!video)
        SwitchOff(_btn_Yes_Video.get());
    else if (!affordable)
        SwitchOff(_btn_Yes_Coins.get());
    if (_labelVideo) _labelVideo->setText(video ? "A short ad, then drive on" : "No video right now");
    if (ads) {
        ads->AddListener(this);
        listening_ = true;
    }
}

void GuiRevive::OnDestroy() {
    if (!listening_) return;
    if (KeloAds* ads = KeloAds::GetInstance()) ads->RemoveListener(this);
    listening_ = false;
}

void GuiRevive::ShowBalance(float coins) {
    if (!_labelBalance) return;
    _labelBalance->setText("You have " + gui::NumberText::N0(coins));
    _labelBalance->color = coins >= static_cast<float>(Common::revive_coins) ? kBalanceOk : kBalanceShort;
}

bool GuiRevive::Usable(const engine::Ref<GameObject>& button) {
    if (!button) return false;
    const auto* effect = button->GetComponent<EffectButton>();
    return !effect || effect->getBtnEnable();
}

void GuiRevive::SwitchOff(GameObject* button) {
    if (!button) return;
    if (auto* effect = button->GetComponent<EffectButton>()) effect->setBtnEnable(false);
    // The plate turns grey through the EffectButton's disabled sprite; its labels and icons fade with it
    // so the whole button reads as unavailable.
    for (engine::TextMesh* text : button->GetComponentsInChildren<engine::TextMesh>(true)) text->color = kOffText;
    for (engine::MeshRenderer* art : button->GetComponentsInChildren<engine::MeshRenderer>(true))
        if (const auto& m = art->material()) m->setColor(kOffArt);
    // Keys and pads skip it.
    std::erase_if(navButtons, [button](const engine::Ref<GameObject>& b) { return b.get() == button; });
}

void GuiRevive::OnTouchBegan(GameObject* hit, engine::Vector2) {
    touched = false;
    _ObjectPressed = hit;
}

void GuiRevive::OnTouchMoved(GameObject* hit, engine::Vector2) {
    if (_ObjectPressed && (!hit || hit->name() != _ObjectPressed->name())) _ObjectPressed.reset();
}

void GuiRevive::OnTouchEnded(GameObject* hit, engine::Vector2) {
    touched = false;
    if (!hit || closed_) return;
    const std::string& name = hit->name();
    if (name == "btn_reviveCoins_yes") {
        if (Usable(_btn_Yes_Coins)) goReviveYesCoins();
    } else if (name == "btn_reviveVideo_yes") {
        if (Usable(_btn_Yes_Video)) goReviveYesVideo();
    } else if (name == "btn_revive_no") {
        goReviveNo();
    }
}

void GuiRevive::goReviveYesCoins() {
    if (closed_) return;
    Market::Store* store = Market::Store::Instance();
    Market::Currency* coin = store ? store->FindCoin() : nullptr;
    if (coin) {
        // Straight off the stock, not a transaction: the price was checked when the offer was made.
        coin->SetStock(coin->Stock() - static_cast<float>(Common::revive_coins));
        store->Save();
    } else {
        engine::Log::Error("GuiRevive: no coin currency to pay the revive with");
    }
    Logger::Write("GuiRevive", "Revive paid with coins");
    if (Game* game = Game::Find())
        game->setRevive();
    else
        engine::Log::Error("GuiRevive: no race controller to revive");
    Close();
}

void GuiRevive::goReviveYesVideo() {
    if (closed_) return;
    KeloAds* ads = KeloAds::GetInstance();
    if (!ads) {
        engine::Log::Error("GuiRevive: no KeloAds facade to show the video");
        goReviveNo();
        return;
    }
    // Set before asking: the platform may report the outcome inside the call.
    if (Game* game = Game::Find()) game->viendoVideo = true;
    ads->ShowRewarded();
}

void GuiRevive::OnAdClose(Placements placement, bool result) {
    if (placement != Placements::AdRewarded || closed_) return;
    if (!result) {
        // The video is over either way; a flag left set would keep the next race in this scene from
        // pausing when the app goes to the background.
        if (Game* game = Game::Find()) game->viendoVideo = false;
        goReviveNo();
        return;
    }
    Logger::Write("GuiRevive", "Revive earned by video");
    if (Game* game = Game::Find()) {
        game->viendoVideo = false;
        game->setRevive();
    } else {
        engine::Log::Error("GuiRevive: no race controller to revive");
    }
    Close();
}

void GuiRevive::goReviveNo() {
    if (closed_) return;
    if (Game* game = Game::Find())
        game->setSimpleGameState(eGameState::end);
    else
        engine::Log::Error("GuiRevive: no race controller to end");
    if (GUIController* gui = FindGuiController())
        gui->llamarEndSinDelay();
    else
        engine::Log::Error("GuiRevive: no GUIController on \"GUI Camera\" to show the end screen");
    Close();
}

void GuiRevive::Close() {
    if (closed_) return;
    closed_ = true;
    if (!gameObject().destroyQueued()) engine::Destroy(&gameObject());
}
