/*
 * Matches the stored input mode against the scheme table, and button names against their indices.
 */
#include "menus/ControlSchemes.h"

#include "menus/BtnController.h"
#include "race/Configuration.h"

void controlschemes::Mark(BtnController* const (&buttons)[3]) {
    // Cleared first, so the previous choice loses its marker. Null entries are skipped.
    for (BtnController* b : buttons)
        if (b) b->changeSprite(false);
    const sInputMode mode = Configuration::Instance()->getInputMode();
    for (int i = 0; i < 3; ++i)
        if (buttons[i] && mode.turnMode == kTurn[i] && mode.accelerateMode == kAccelerate[i])
            buttons[i]->changeSprite(true);
}

int controlschemes::IndexOf(std::string_view name) {
    for (int i = 0; i < 3; ++i)
        if (name == kButtonNames[i]) return i;
    return -1;
}
