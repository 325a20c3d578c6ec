#include "menus/GuiInputSelection.h"

#include "engine/core/GameObject.h"
#include "menus/BtnController.h"
#include "race/Configuration.h"

void GuiInputSelection::Start() {
    ScaleScreen();
    MarkScheme();
}

void GuiInputSelection::MarkScheme() {
    BtnController* buttons[3] = {_btn_input1.get(), _btn_input2.get(), _btn_input3.get()};
    for (BtnController* b : buttons)
        if (b) b->changeSprite(false);
    const sInputMode mode = Configuration::Instance()->getInputMode();
    for (int i = 0; i < 3; ++i)
        if (buttons[i] && mode.turnMode == kTurn[i] && mode.accelerateMode == kAccelerate[i])
            buttons[i]->changeSprite(true);
}

void GuiInputSelection::Back() { LoadScene("SceneTimeSelection"); }

void GuiInputSelection::OnTouchEnded(engine::GameObject* hit, engine::Vector2) {
    if (!hit) return;
    const std::string& name = hit->name();
    static constexpr const char* kNames[3] = {"btn_inputmode1", "btn_inputmode2", "btn_inputmode3"};
    for (int i = 0; i < 3; ++i) {
        if (name != kNames[i]) continue;
        Configuration::Instance()->setTurnMode(kTurn[i]);
        Configuration::Instance()->setAccelerationMode(kAccelerate[i]);
        MarkScheme();
        return;
    }
    if (name == "btn_play") {
        Configuration::Instance()->setInputSelectionShowed();
        Configuration::Instance()->loadIngame();
    } else if (name == "btn_back") {
        Back();
    }
}
