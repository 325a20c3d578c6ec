/*
 * Stores the choice of day or night and goes straight on to the game, with the keys starting on
 * the last choice.
 */
#include "menus/GuiTimeSelection.h"

#include "engine/core/GameObject.h"
#include "race/Configuration.h"

void GuiTimeSelection::Start() {
    // Keys start on the time of day chosen last.
    FocusOn(engine::GameObject::Find(Configuration::Instance()->getNightMode() ? "btn_night" : "btn_day"));
}

void GuiTimeSelection::Back() { LoadScene("SceneModeSelection"); }

void GuiTimeSelection::OnTouchEnded(engine::GameObject* hit, engine::Vector2) {
    if (!hit) return;
    const std::string& name = hit->name();
    if (name == "btn_day" || name == "btn_night") {
        // The comparison is true for the night button and false for the day button. It is stored
        // before loadIngame so that the load finds the new value.
        Configuration::Instance()->setNightMode(name == "btn_night");
        Configuration::Instance()->loadIngame();
    } else if (name == "btn_back") {
        Back();
    }
}
