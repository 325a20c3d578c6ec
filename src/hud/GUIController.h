#pragma once
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Templates.h"
#include "race/Enums.h"

namespace engine {
class GameObject;
}

// The race's panel switcher, on the scene object "GUI Camera". Each race state change (told by
// GameState) creates and destroys the four panels — in-game HUD, pause, revive offer and end screen —
// sets the master volume for the state and tells the ads facade when the player leaves the race.
// Delays run on the scaled clock, which is at 1 in `end` and `revive`.
class GUIController : public engine::Component {
public:
    static constexpr float cEndPanelDelay = 4.f;    // end: the end panel appears
    static constexpr float cExitGameDelay = 4.3f;   // end: KeloAds ExitGame
    static constexpr float cRevivePanelDelay = 3.f; // revive: the offer appears
    static constexpr float cDimmedVolume = 0.3f;    // end and revive, when sound is on

    // Reacts to the race entering `state`.
    void changeGui(eGameState state);
    // The end panel at once (the revive panel calls this when the player declines).
    void llamarEndSinDelay();

    void Awake() override;

    // The panel templates (set by the scene's content).
    engine::Template GuiEndGameType, GuiInGameType, GuiInGameOptionsType, GuiReviveType;
    // The panels alive now; empty when absent.
    engine::Ref<engine::GameObject> _guiEndGame, _guiInGame, _guiInGameOptions, _guiRevive;

private:
    // Delayed calls, by name: "llamarEnd", "llamarExitGame", "llamarRevive".
    void llamarEnd();
    void llamarExitGame();
    void llamarRevive();
    // A fresh copy of `type` at the origin, replacing `slot`'s panel if one is still there.
    static void Create(engine::Ref<engine::GameObject>& slot, const engine::Template& type);
    static void DestroyPanel(engine::Ref<engine::GameObject>& slot);
};
