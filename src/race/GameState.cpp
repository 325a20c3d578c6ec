/*
 * Applies a state change in a fixed order: time scale, volume and ads calls first, then the stored
 * state and the race statistics, and the GUI last, so the panel switcher runs with the new state
 * already in place.
 */
#include "race/GameState.h"

#include "ads/KeloAds.h"
#include "engine/audio/AudioListener.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "hud/GUIController.h"
#include "race/Configuration.h"
#include "race/RaceStats.h"

void GameState::setGameState(eGameState pState, bool changeGui) {
    switch (pState) {
    case eGameState::play:
    case eGameState::end:
    case eGameState::revive: engine::Time::setTimeScale(1.f); break;
    case eGameState::pause:
        // Practically frozen rather than stopped: the countdown measures its steps in scaled time.
        engine::Time::setTimeScale(cFrozenTimeScale);
        // Entering play, end or revive leaves the volume as it is, so after a pause this switch
        // restores sound only through begin.
        engine::AudioListener::setVolume(0.f);
        if (KeloAds* ads = KeloAds::GetInstance()) ads->ExitGame();
        break;
    case eGameState::begin:
        engine::Time::setTimeScale(cFrozenTimeScale);
        engine::AudioListener::setVolume(Configuration::Instance()->getSound() ? 1.f : 0.f);
        if (KeloAds* ads = KeloAds::GetInstance()) ads->EnterGame();
        break;
    }
    _gameState = pState;
    RaceStats::Current().StateEntered(pState);

    if (!changeGui) return;
    if (engine::GameObject* gui = engine::GameObject::Find("GUI Camera"))
        if (auto* controller = gui->GetComponent<GUIController>()) controller->changeGui(pState);
}
