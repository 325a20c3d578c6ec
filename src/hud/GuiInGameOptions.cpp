#include "hud/GuiInGameOptions.h"

#include "ads/KeloAds.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/gui/NumberText.h"
#include "engine/input/Input.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/TextMesh.h"
#include "market/Store.h"
#include "menus/BtnController.h"
#include "menus/ControlSchemes.h"
#include "platform/SystemOverlays.h"
#include "race/Configuration.h"
#include "race/Game.h"
#include "startup/Logger.h"
#include "startup/PrivacyManager.h"

#include <string>

namespace gui = engine::gui;

using engine::GameObject;

namespace {

constexpr const char* kClass = "GuiInGameOptions";
constexpr float kPressedGrowth = 1.06f;

void SetActive(const engine::Ref<GameObject>& go, bool active) {
    if (GameObject* g = go.get()) g->SetActive(active);
}

} // namespace

void GuiInGameOptions::Awake() {
    // Step 1 of the panel's set-up: the screen rule's x stretch.
    MenuScreen::Awake();
    mainNavButtons_ = navButtons;

    if (Configuration* config = Configuration::Instance()) {
        if (_btn_music) _btn_music->changeSprite(config->getMusic());
        if (_btn_sound) _btn_sound->changeSprite(config->getSound());
    }

    if (KeloAds* ads = KeloAds::GetInstance()) {
        ads->AddListener(this);
        listening_ = true;
    }

    _inGame = GameObject::Find("Game") != nullptr;
    ShowRole();
    controlschemes::ShowOffered({_btn_input1.get(), _btn_input2.get(), _btn_input3.get()});
    MarkScheme();
    // Keys and pad start on the way out of the panel: resume in the race, back in the options.
    const GameObject* start = _inGame ? _btn_resume.get() : _btn_back.get();
    for (size_t i = 0; i < navButtons.size(); ++i)
        if (start && navButtons[i].get() == start) navIndex = static_cast<int>(i);

    PrivacyManager* privacy = PrivacyManager::Instance();
    const bool consentAccepted = privacy && privacy->IsConsentAccepted();
    // The app's own consent can be revoked here; an answer given in the ad network's consent form can be
    // changed here, where that form applies (the app's status alone would hide both ways back).
    KeloAds* ads = KeloAds::GetInstance();
    const bool privacyOptions = !_inGame && !consentAccepted && ads && ads->IsPrivacyOptionsRequired();
    SetActive(_btn_privacy_options, privacyOptions);
    if (_inGame || !consentAccepted) {
        SetActive(_btn_gdpr, false);
        if (GameObject* policy = _btn_privacy_policy.get(); policy && !privacyOptions) {
            engine::Vector3 p = policy->transform().localPosition();
            p.x = 0;
            policy->transform().setLocalPosition(p);
        }
    }

    SetActive(_panel_gdpr, false);
    _panel_gdpr_active = false;
    ShowCoins();
}

void GuiInGameOptions::Start() {
    // The coins can still change between creation and the first frame (the pause lands mid-frame).
    ShowCoins();
}

void GuiInGameOptions::OnDestroy() {
    // True only when Awake found a facade, so a listener that was never added is not removed.
    if (listening_)
        if (KeloAds* ads = KeloAds::GetInstance()) ads->RemoveListener(this);
    listening_ = false;
}

// Sets every object of both roles, on or off, so the active flags saved in the template do not
// matter.
void GuiInGameOptions::ShowRole() {
    SetActive(_btn_back, !_inGame);
    SetActive(_btn_mainmenu, _inGame);
    SetActive(_btn_resume, _inGame);
    SetActive(_btn_restart, _inGame);
    for (auto& go : _inGameOnly) SetActive(go, _inGame);
    for (auto& go : _optionsOnly) SetActive(go, !_inGame);
}

void GuiInGameOptions::ShowCoins() {
    if (!_inGame) return;
    Game* game = Game::Find();
    if (_labelRaceCoins && game) _labelRaceCoins->setText("+" + gui::NumberText::N0(game->getEarnedCoins()));
    if (_labelBalance)
        if (Market::Store* store = Market::Store::Instance())
            _labelBalance->setText(gui::NumberText::N0(store->FindCoin() ? store->FindCoin()->Stock() : 0.f));
}

void GuiInGameOptions::MarkScheme() { controlschemes::Mark({_btn_input1.get(), _btn_input2.get(), _btn_input3.get()}); }

void GuiInGameOptions::Update() {
    if (platform::SystemOverlayHasInput()) return;
    // The pause key of the race (P, or Start on a pad) also lets go of the pause.
    if (_inGame && !_panel_gdpr_active &&
        (engine::Input::GetKeyDown(engine::KeyCode::P) ||
         engine::Input::GetButtonDown(engine::ControllerButton::Start))) {
        // The return keeps the base update from handling the same key press on a panel that is
        // already on its way out.
        Resume();
        return;
    }
    MenuScreen::Update();
}

void GuiInGameOptions::Back() {
    if (_inGame) {
        Resume();
    } else if (_panel_gdpr_active) {
        HideGDPR();
    } else {
        goMenuNoIngame();
    }
}

// Moves the press look to another button, or to none when given null. The old button gets its
// saved scale back before the new one is saved and enlarged, so growth cannot add up: a scale of 1
// goes to 1.06 and returns to exactly 1.
void GuiInGameOptions::SetPressed(GameObject* button) {
    if (pressed_.get() == button) return;
    if (GameObject* old = pressed_.get()) old->transform().setLocalScale(pressedScale_);
    pressed_.reset();
    // Objects without a BoxCollider get no press look, and pressed_ stays empty for them.
    if (!button || !button->GetComponent<engine::BoxCollider>()) return;
    pressed_ = button;
    pressedScale_ = button->transform().localScale();
    button->transform().setLocalScale(pressedScale_ * kPressedGrowth);
}

void GuiInGameOptions::OnTouchBegan(GameObject* hit, engine::Vector2) { SetPressed(hit); }

void GuiInGameOptions::OnTouchMoved(GameObject* hit, engine::Vector2) {
    // Sliding off the button lets go of the press look (the touch then ends elsewhere).
    if (pressed_ && hit != pressed_.get()) SetPressed(nullptr);
}

void GuiInGameOptions::OnTouchEnded(GameObject* hit, engine::Vector2) {
    SetPressed(nullptr);
    if (!hit) return;
    const std::string& name = hit->name();
    KeloAds* ads = KeloAds::GetInstance();

    if (const int i = controlschemes::IndexOf(name); i >= 0) {
        setInputMode(controlschemes::kTurn[i], controlschemes::kAccelerate[i]);
        return;
    }

    if (name == "btn_resume") {
        if (ads) ads->EnterGame();
        Resume();
    } else if (name == "btn_cruz") {
        if (_inGame)
            Resume();
        else
            goMenuNoIngame();
    } else if (name == "btn_back") {
        goMenuNoIngame();
    } else if (name == "btn_restart" || name == "btn_mainmenu") {
        // One lose notice at a time: a second press before the first is answered would book the
        // race's coins twice.
        if (losePending_) return;
        losePending_ = true;
        _restartPressed = name == "btn_restart";
        if (ads) {
            if (_restartPressed) ads->EnterGame();
            ads->OnLose();
        } else {
            // A race scene started on its own has no facade to answer; go on as if no ad showed.
            engine::Log::Warning("GuiInGameOptions: no KeloAds facade, going on without the lose notice");
            OnAdClose(Placements::Lose, false);
        }
    } else if (name == "btn_sound") {
        changeSound();
    } else if (name == "btn_music") {
        changeMusic();
    } else if (name == "btn_gdpr_show") {
        ShowGDPR();
    } else if (name == "btn_gdpr_no") {
        HideGDPR();
    } else if (name == "btn_gdpr_revoke") {
        RevokeGDPR();
    } else if (name == "btn_privacy_policy") {
        ShowPrivacyPolicy();
    } else if (name == "btn_privacy_options") {
        if (KeloAds* keloAds = KeloAds::GetInstance()) keloAds->ShowPrivacyOptionsForm();
    }
}

void GuiInGameOptions::Resume() {
    if (Game* game = Game::Find()) game->setGameState(eGameState::begin);
    // Entering `begin` can already have queued this panel for destruction through the panel
    // switcher; the check avoids queueing it a second time.
    if (!gameObject().destroyQueued()) engine::Destroy(&gameObject());
}

void GuiInGameOptions::goMenuNoIngame() { LoadScene("SceneMainMenu"); }

void GuiInGameOptions::changeSound() {
    Configuration* config = Configuration::Instance();
    config->changeSound();
    const bool on = config->getSound();
    if (_btn_sound) _btn_sound->changeSprite(on);
    // A paused race stays silent; the countdown that resumes it sets the volume from the choice.
    Game* game = Game::Find();
    if (game && game->getGameState() == eGameState::pause) return;
    engine::AudioListener::setVolume(on ? 1.f : 0.f);
}

void GuiInGameOptions::changeMusic() {
    Configuration* config = Configuration::Instance();
    config->changeMusic();
    const bool on = config->getMusic();
    if (_btn_music) _btn_music->changeSprite(on);
    // The scene may have no "MusicSource"; the setting and the sprite have changed all the same.
    if (GameObject* music = GameObject::Find("MusicSource"))
        if (auto* source = music->GetComponent<engine::AudioSource>()) source->volume = on ? 1.f : 0.f;
}

void GuiInGameOptions::setInputMode(eInputMode turn, eInputMode acceleration) {
    Configuration* config = Configuration::Instance();
    config->setTurnMode(turn);
    config->setAccelerationMode(acceleration);
    MarkScheme();
}

void GuiInGameOptions::ShowGDPR() {
    // When the panel is already open, going on would throw the focus back to the first button.
    if (_panel_gdpr_active) return;
    SetActive(_panel_gdpr, true);
    _panel_gdpr_active = true;
    // Keys and pad move over the consent panel's two buttons until it closes.
    navButtons = _gdprNavButtons;
    navIndex = 0;
}

void GuiInGameOptions::HideGDPR() {
    SetActive(_panel_gdpr, false);
    _panel_gdpr_active = false;
    // The main list has to be back before the search below, which looks for the opening button in
    // it. If that button is not listed, the focus stays on index 0.
    navButtons = mainNavButtons_;
    // The focus goes back to the button that opened the consent panel.
    navIndex = 0;
    for (size_t i = 0; i < navButtons.size(); ++i)
        if (_btn_gdpr && navButtons[i].get() == _btn_gdpr.get()) navIndex = static_cast<int>(i);
}

void GuiInGameOptions::RevokeGDPR() {
    Logger::Write(kClass, "RevokeGDPR()");
    if (PrivacyManager* privacy = PrivacyManager::Instance())
        privacy->RevokeConsent();
    else
        engine::Log::Error("GuiInGameOptions: no PrivacyManager, consent not revoked");
}

void GuiInGameOptions::ShowPrivacyPolicy() {
    PrivacyManager* privacy = PrivacyManager::Instance();
    if (!privacy) {
        engine::Log::Error("GuiInGameOptions: no PrivacyManager, privacy policy not opened");
        return;
    }
    const bool opened = privacy->OnPrivacyButtonClick();
    // The address is always shown: a launcher that started says nothing of whether a browser came
    // up (xdg-open with no browser installed fails later, out of sight), and without one the player
    // still learns where to read the policy.
    if (_labelPolicyNote)
        _labelPolicyNote->setText(
            (opened ? "If no browser comes up, the policy is at " : "No browser could be opened. The policy is at ") +
            privacy->PrivacyPolicyUrl());
    if (!opened) engine::Log::Warning("GuiInGameOptions: the privacy policy could not be opened");
}

void GuiInGameOptions::OnAdClose(Placements placement, bool) {
    // Reports for other placements are not an answer to restart or leave. The result is not looked
    // at, so a failed ad does not hold the player here.
    if (placement != Placements::Lose) return;
    // Cleared before the callback, so the buttons answer again if the panel outlives it, as when
    // RestartCallback finds no Game.
    losePending_ = false;
    if (_restartPressed)
        RestartCallback();
    else
        ExitIngameCallback();
}

void GuiInGameOptions::RestartCallback() {
    Game* game = Game::Find();
    if (!game) return;
    // Booking comes before init, so the run being given up is paid before the race starts over.
    game->SavePlayerGameInfo();
    game->init();
}

void GuiInGameOptions::ExitIngameCallback() {
    if (Game* game = Game::Find()) {
        game->SavePlayerGameInfo();
        game->setMusic(false);
    }
    // The time scale is global and near 0 during the pause. Carried into the next scene, it would
    // leave everything on the scaled clock there almost standing still.
    engine::Time::setTimeScale(1);
    LoadScene("SceneCarSelection");
}
