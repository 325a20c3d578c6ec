#pragma once
#include "engine/core/Object.h"
#include "menus/MenuScreen.h"

class BtnController;

// The options reached from the title screen: sound and music on or off, back to the title.
class GuiMenuOptions : public MenuScreen {
public:
    void Start() override;
    void OnTouchEnded(engine::GameObject* hit, engine::Vector2 position) override;
    void Back() override;
    void Refresh();

    engine::Ref<BtnController> _btn_sound, _btn_music;
};
