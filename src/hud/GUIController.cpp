#include "hud/GUIController.h"

#include "ads/KeloAds.h"
#include "engine/audio/AudioListener.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "hud/CountDown.h"
#include "race/Configuration.h"

using engine::GameObject;
using engine::Ref;

void GUIController::Awake() {
    DefineMethod("llamarEnd", [this] { llamarEnd(); });
    DefineMethod("llamarExitGame", [this] { llamarExitGame(); });
    DefineMethod("llamarRevive", [this] { llamarRevive(); });
}

void GUIController::changeGui(eGameState state) {
    const bool sound = Configuration::Instance()->getSound();
    switch (state) {
    case eGameState::end:
        if (sound) engine::AudioListener::setVolume(cDimmedVolume);
        Invoke("llamarEnd", cEndPanelDelay);
        Invoke("llamarExitGame", cExitGameDelay);
        break;
    case eGameState::pause:
        // The app can be sent away mid-countdown: its digit must not stand over the pause panel
        // (resume runs the countdown again from the start).
        if (GameObject* go = GameObject::Find("CountDown"))
            if (auto* countDown = go->GetComponent<CountDown>()) countDown->setCount(-1);
        DestroyPanel(_guiRevive);
        Create(_guiInGameOptions, GuiInGameOptionsType);
        engine::AudioListener::setVolume(0);
        if (GameObject* hud = _guiInGame.get()) hud->SetActive(false);
        DestroyPanel(_guiInGame);
        break;
    case eGameState::begin:
        Create(_guiInGame, GuiInGameType);
        if (GameObject* hud = _guiInGame.get()) hud->SetActive(true);
        DestroyPanel(_guiEndGame);
        DestroyPanel(_guiInGameOptions);
        DestroyPanel(_guiRevive);
        if (sound) engine::AudioListener::setVolume(1);
        break;
    case eGameState::revive:
        if (sound) engine::AudioListener::setVolume(cDimmedVolume);
        Invoke("llamarRevive", cRevivePanelDelay);
        break;
    case eGameState::play: break;
    }
}

void GUIController::llamarEndSinDelay() {
    Create(_guiEndGame, GuiEndGameType);
    DestroyPanel(_guiInGame);
    DestroyPanel(_guiRevive);
    llamarExitGame();
}

void GUIController::llamarEnd() {
    Create(_guiEndGame, GuiEndGameType);
    DestroyPanel(_guiInGame);
    DestroyPanel(_guiRevive);
}

void GUIController::llamarExitGame() {
    // The facade lives in the first scene; a race scene started on its own (tests, --scene) has none.
    if (KeloAds* ads = KeloAds::GetInstance())
        ads->ExitGame();
    else
        engine::Log::Warning("GUIController: no KeloAds facade, ExitGame not sent");
}

void GUIController::llamarRevive() {
    Create(_guiRevive, GuiReviveType);
    DestroyPanel(_guiInGame);
}

void GUIController::Create(Ref<GameObject>& slot, const engine::Template& type) {
    // At most one copy of each panel: a stale one goes before the fresh one comes.
    DestroyPanel(slot);
    if (!type.valid()) {
        engine::Log::Error("GUIController: panel template missing");
        return;
    }
    slot = engine::Instantiate(type, engine::Vector3(0), engine::math::Identity());
}

void GUIController::DestroyPanel(Ref<GameObject>& slot) {
    if (GameObject* go = slot.get()) engine::Destroy(go);
    slot.reset();
}
