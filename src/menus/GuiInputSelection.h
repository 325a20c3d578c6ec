#pragma once
#include "engine/core/Object.h"
#include "menus/MenuScreen.h"
#include "race/Enums.h"

class BtnController;

// The control scheme, shown until the player has passed it once.
class GuiInputSelection : public MenuScreen {
public:
    void Start() override;
    void OnTouchEnded(engine::GameObject* hit, engine::Vector2 position) override;
    void Back() override;
    // Shows the on-marker of the stored scheme only (none for a pair outside the table).
    void MarkScheme();

    engine::Ref<engine::GameObject> _btn_back, _btn_play;
    engine::Ref<BtnController> _btn_input1, _btn_input2, _btn_input3;
};
