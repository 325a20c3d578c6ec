/*
 * Lets the player pick one of three control schemes and then start the race. A tap on a scheme
 * stores its two modes in Configuration at once and moves the marker, so the play button has no
 * choice left to save.
 */
#include "menus/GuiInputSelection.h"

#include "engine/core/GameObject.h"
#include "menus/BtnController.h"
#include "menus/ControlSchemes.h"
#include "race/Configuration.h"

void GuiInputSelection::Start() {
    ScaleScreen();
    controlschemes::ShowOffered({_btn_input1.get(), _btn_input2.get(), _btn_input3.get()});
    MarkScheme();
    const BtnController* buttons[3] = {_btn_input1.get(), _btn_input2.get(), _btn_input3.get()};
    // A negative index means that no scheme is chosen; the focus then stays where it was.
    if (const int chosen = controlschemes::Chosen(); chosen >= 0 && buttons[chosen])
        FocusOn(&buttons[chosen]->gameObject());
}

void GuiInputSelection::MarkScheme() {
    controlschemes::Mark({_btn_input1.get(), _btn_input2.get(), _btn_input3.get()});
}

void GuiInputSelection::Back() { LoadScene("SceneTimeSelection"); }

void GuiInputSelection::OnTouchEnded(engine::GameObject* hit, engine::Vector2) {
    if (!hit) return;
    const std::string& name = hit->name();
    if (const int i = controlschemes::IndexOf(name); i >= 0) {
        // One index reads both tables, so the turn and acceleration modes stay a matching pair.
        // MarkScheme has to follow both setters, since it shows the stored scheme.
        Configuration::Instance()->setTurnMode(controlschemes::kTurn[i]);
        Configuration::Instance()->setAccelerationMode(controlschemes::kAccelerate[i]);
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
