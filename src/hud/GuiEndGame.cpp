#include "hud/GuiEndGame.h"

#include "ads/KeloAds.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/gui/NumberText.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/TextMesh.h"
#include "hud/LabelsGuiEndGame.h"
#include "market/Store.h"
#include "menus/GuiRay.h"
#include "platform/SystemOverlays.h"
#include "race/Game.h"
#include "startup/Logger.h"

#include <string>

using engine::GameObject;

namespace {
constexpr const char* kClass = "GuiEndGame";
constexpr float kRayDistance = 10.f;
constexpr const char* kGarageScene = "SceneCarSelection";
} // namespace

void GuiEndGame::SetActive(const engine::Ref<GameObject>& go, bool active) {
    if (GameObject* g = go.get()) g->SetActive(active);
}

void GuiEndGame::Awake() {
    // Delayed calls find their target by name, so these strings must match the ones passed to
    // Schedule and Invoke further down.
    DefineMethod("goRestart", [this] { goRestart(); });
    DefineMethod("goMenu", [this] { goMenu(); });
    DefineMethod("goAdsReward", [this] { goAdsReward(); });
    DefineMethod("ConDelayOnLose", [this] { ConDelayOnLose(); });

    // popupShown reads the object's active flag, so a popup left on in the template would start
    // the screen with its other buttons locked.
    SetActive(_Popup_Reward, false);
    MenuScreen::Awake(); // the screen rule's x stretch

    _game = Game::Find();
    SetActive(_Botonera, false);
    Game* game = _game.get();
    if (!game) engine::Log::Error("GuiEndGame: no race controller \"Game\"; nothing is booked");

    // The race's coins go into the store here and nowhere else, so one end screen pays once.
    if (game) game->SavePlayerGameInfo();

    KeloAds* ads = KeloAds::GetInstance();
    if (ads) {
        // Registering comes before the win notice, so a report that arrives straight away still
        // finds this listener.
        ads->AddListener(this);
        listening_ = true;
        // Only a won eGameMode::Race counts as a win. Another mode, a lost race or an absent
        // controller takes the lose path, which goes out after half a second.
        if (game && game->GameMode == eGameMode::Race && game->_playerWinRace)
            ads->OnWin();
        else
            Invoke("ConDelayOnLose", cLoseNoticeDelay);
    } else {
        // No facade (a race scene started on its own): no closed report will ever come.
        engine::Log::Warning("GuiEndGame: no KeloAds facade, the buttons show at once");
        ActivarBotones();
    }

    if (engine::Camera* cam = GuiRay::FindGuiCamera()) {
        _guiCamera = cam;
        // The offset runs along world z, whatever way the camera is turned: a camera at z = -10
        // puts the panel at z = -8, with x and y taken from the camera.
        transform().setPosition(cam->transform().position() + engine::Vector3(0, 0, cPanelDistance));
    }

    if (ads && ads->IsRewardedAvailable()) {
        SetActive(_btn_adsReward, true);
    } else {
        SetActive(_btn_adsReward, false);
        if (GameObject* table = _Labels.get()) {
            engine::Vector3 p = table->transform().localPosition();
            // With no offer button to make room for, the table moves to height 0 under its parent;
            // x and z keep their template values.
            p.y = 0;
            table->transform().setLocalPosition(p);
        }
    }

    _CoinsRewards = game ? game->getEarnedCoins() : 0;
}

void GuiEndGame::OnDestroy() {
    // Undoes only what Awake did. The facade is fetched again and checked, since it may not be
    // there any more at this point.
    if (listening_)
        if (KeloAds* ads = KeloAds::GetInstance()) ads->RemoveListener(this);
    listening_ = false;
    // The focus glow lives outside the panel (it is sized in world units); it goes with it.
    if (GameObject* glow = highlight.get()) engine::Destroy(glow);
}

LabelsGuiEndGame* GuiEndGame::labels() const {
    GameObject* table = _Labels.get();
    return table ? table->GetComponent<LabelsGuiEndGame>() : nullptr;
}

bool GuiEndGame::popupShown() const {
    GameObject* popup = _Popup_Reward.get();
    return popup && popup->activeSelf();
}

void GuiEndGame::ActivarBotones() { SetActive(_Botonera, true); }

void GuiEndGame::Update() {
    // An outside service's screen over the game takes the input.
    if (platform::SystemOverlayHasInput()) return;
    // Back is handled before the touches, and the return keeps a touch of the same frame from
    // pressing a button as well.
    if (engine::Input::backPressed()) {
        Back();
        return;
    }
    for (const engine::Touch& touch : engine::Input::touches()) {
        if (touch.phase == engine::TouchPhase::Began)
            OnTouchBegan(GuiRay::HitAny(touch.position, kRayDistance, Layer), touch.position);
        else if (touch.phase == engine::TouchPhase::Moved)
            OnTouchMoved(GuiRay::HitAny(touch.position, kRayDistance, Layer), touch.position);
        // A touch may have hidden this panel or queued it for destruction; the remaining touches
        // of the frame must not act on it then.
        if (!gameObject().activeSelf() || gameObject().destroyQueued()) return;
    }
    // The popup is one big button: Enter / A close it. Nothing else is focusable meanwhile, and the
    // key that closed it must not also press the button that gets the focus next.
    if (popupShown() && (engine::Input::GetKeyDown(engine::KeyCode::Return) ||
                         engine::Input::GetButtonDown(engine::ControllerButton::A))) {
        ClosePopup();
        return;
    }
    ReadKeys();
}

void GuiEndGame::OnTouchBegan(GameObject* hit, engine::Vector2) {
    engine::Transform* parent = hit ? hit->transform().parent() : nullptr;
    _ObjectPressed = parent ? &parent->gameObject() : nullptr;
    Press(hit);
}

void GuiEndGame::OnTouchMoved(GameObject* hit, engine::Vector2) {
    engine::Transform* parent = hit ? hit->transform().parent() : nullptr;
    if (!parent || &parent->gameObject() != _ObjectPressed.get()) _ObjectPressed.reset();
}

void GuiEndGame::OnTouchEnded(GameObject* hit, engine::Vector2) { Press(hit); }

void GuiEndGame::Press(GameObject* hit) {
    // A touch that hit nothing arrives as null and is ignored, even while the popup is up.
    if (!hit) return;
    const std::string& name = hit->name();
    if (popupShown()) {
        if (name == "popup-reward") ClosePopup();
        return;
    }
    if (name == "btn_restart")
        Schedule("goRestart");
    else if (name == "btn_mainmenu")
        Schedule("goMenu");
    else if (name == "btn_AdsReward")
        Schedule("goAdsReward");
}

void GuiEndGame::Schedule(const char* action) {
    // The check is by action name, so a waiting action keeps its first deadline instead of being
    // queued twice.
    if (IsInvoking(action)) return;
    Invoke(action, _TimerInvoke);
}

void GuiEndGame::Back() {
    if (popupShown()) {
        ClosePopup();
        return;
    }
    if (Game* game = _game.get()) game->setMusic(false);
    LoadScene(kGarageScene);
}

void GuiEndGame::goRestart() {
    // The facade is told first, because init starts the state change that takes this panel away.
    if (KeloAds* ads = KeloAds::GetInstance()) ads->EnterGame();
    // Entering `begin` makes the panel switcher remove this panel.
    if (Game* game = _game.get()) game->init();
}

void GuiEndGame::goMenu() {
    if (Game* game = _game.get()) game->setMusic(false);
    LoadScene(kGarageScene);
}

void GuiEndGame::goAdsReward() { CoinsRewards(); }

void GuiEndGame::CoinsRewards() {
    // This flag is not set back anywhere, so even a video that failed cannot be asked for again
    // from the same screen.
    if (rewardUsed_) return;
    rewardUsed_ = true;
    // The amount is read again when the offer is taken; without a controller the value from Awake
    // stays.
    if (Game* game = _game.get()) _CoinsRewards = game->getEarnedCoins();
    SetActive(_btn_adsReward, false);
    if (KeloAds* ads = KeloAds::GetInstance()) ads->ShowRewarded();
}

void GuiEndGame::ConDelayOnLose() {
    if (KeloAds* ads = KeloAds::GetInstance()) ads->OnLose();
}

void GuiEndGame::ClosePopup() {
    navIndex = 0; // the keys start again from the first button shown
    SetActive(_gameOverBox, true);
    SetActive(_Labels, true);
    ActivarBotones();
    SetActive(_Popup_Reward, false);
}

void GuiEndGame::OnAdClose(Placements placement, bool result) {
    switch (placement) {
    case Placements::Win:
    case Placements::Lose: ActivarBotones(); break;
    case Placements::AdRewarded:
        if (!result) {
            ClosePopup();
            return;
        }
        // One reward per screen, however many reports arrive.
        if (rewardPaid_) return;
        rewardPaid_ = true;
        if (Market::Store* store = Market::Store::Instance()) {
            // Saved when paid, as the revive payment is: a quit or a crash on this screen keeps them.
            if (store->Give(store->FindCoin(), _CoinsRewards)) store->Save();
        } else
            engine::Log::Error("GuiEndGame: no store, the video's coins are lost");
        Logger::Write(kClass, "Rewarded coins: " + std::to_string(_CoinsRewards));
        if (engine::TextMesh* text = Text_Popup_Reward.get()) text->setText(engine::gui::NumberText::N0(_CoinsRewards));
        SetActive(_Popup_Reward, true);
        if (LabelsGuiEndGame* table = labels()) table->doubleCoins();
        SetActive(_Labels, false);
        SetActive(_Botonera, false);
        SetActive(_gameOverBox, false);
        break;
    default: break;
    }
}
