/*
 * Declares the mode screen, which tells its buttons apart mostly by object identity, so the
 * references have to be set for their touches to count.
 */
#pragma once
#include "engine/core/Object.h"
#include "menus/MenuScreen.h"
#include "race/Enums.h"

// Game mode choice: one-way, two-way or race, then the time of day.
class GuiModeSelection : public MenuScreen {
public:
    // Moved touches are cast without the Layer mask, so OnTouchMoved can receive objects outside
    // that layer.
    GuiModeSelection() { layerOnMoved = false; }
    void Start() override;
    void Update() override;
    void OnTouchBegan(engine::GameObject* hit, engine::Vector2 position) override;
    void OnTouchMoved(engine::GameObject* hit, engine::Vector2 position) override;
    void OnTouchEnded(engine::GameObject* hit, engine::Vector2 position) override;
    void Back() override;
    void ClosePopup();

    // Delay between the release on a mode button and the storing of the mode with its scene
    // change.
    float _TimerInvoke = 0.2f;
    engine::Ref<engine::GameObject> _button_Back, _button_OneWay, _button_TwoWay, _button_Race;
    engine::Ref<engine::GameObject> _modeButtons;
    engine::Ref<engine::GameObject> _ratePopUp, _button_Yes, _button_No;
    engine::Ref<engine::GameObject> _ObjectPressed;
    engine::Vector3 actualRatio{1};

private:
    void ChooseLater(eGameMode mode);
    // Expects a non-null object, since null would match an empty button reference.
    bool IsScreenButton(const engine::GameObject* go) const;
};
