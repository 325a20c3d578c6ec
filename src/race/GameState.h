#pragma once
#include "race/Enums.h"

// The race's current state and the side effects of entering one: time scale (0.00001 in begin and
// pause, 1 otherwise), the global listener volume (0 in pause; the sound switch in begin), the ads
// facade (ExitGame on pause, EnterGame on begin), and, on request, the GUI panel switcher on
// "GUI Camera". One per race scene, owned by Game.
class GameState {
public:
    static constexpr float cFrozenTimeScale = 0.00001f;

    // Applies the entry effects of `pState`, stores it, then tells the GUI when `changeGui`.
    void setGameState(eGameState pState, bool changeGui);
    eGameState getGameState() const { return _gameState; }

private:
    eGameState _gameState = eGameState::play;
};
