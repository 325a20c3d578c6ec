#pragma once
#include "menus/MenuScreen.h"

// Day or night, then the race (or the control-scheme screen the first time).
class GuiTimeSelection : public MenuScreen {
public:
    void Start() override;
    void OnTouchEnded(engine::GameObject* hit, engine::Vector2 position) override;
    void Back() override;
};
